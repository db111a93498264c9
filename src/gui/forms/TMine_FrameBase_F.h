#pragma once

#include <QSet>
#include <QWidget>

class QFrame;
class QTabWidget;

namespace kq {

class FormHost;
struct SaveResult;

// The frame every application form derives from: a page control with seven pages, each with
// a cream background, whose empty pages hide their tabs, and the six operations through which
// the main window loads and saves a form without knowing its class.
//
// A derived form places its controls on page(n), calls ApplyPageRule() at the end of its
// constructor (the rule only sees controls that exist when it runs) and trackChanges() once
// its widgets and models exist. After loading or saving it calls setModified(false).
class TMine_FrameBase_F : public QWidget
{
    Q_OBJECT
public:
    explicit TMine_FrameBase_F(QWidget* parent = nullptr);
    ~TMine_FrameBase_F() override;

    // The base class does no database work. LoadData and ReadData do nothing; CheckData clears
    // the fault marks and refuses a date editor holding text that is not a date, naming the
    // field and marking it (the derived forms' checks come after it); NewData, WriteData and SaveData write
    // nothing and so report no success (false), which keeps the host from announcing a save that did not
    // happen.
    virtual void LoadData(const QString& applyId);
    virtual void ReadData();
    virtual bool NewData();
    virtual bool WriteData();
    virtual bool CheckData();
    virtual bool SaveData();

    // Page n (1..7); nullptr outside that range.
    QWidget* page(int n) const;
    QTabWidget* pages() const;

    // Hides the tabs of pages without controls of their own; with at most one page left the
    // tab row goes as well. Activates the first remaining page.
    void ApplyPageRule();

    void setHost(FormHost* host) { m_host = host; }
    FormHost* host() const { return m_host; }

    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    // `source` (a tracked widget or model) has had its changes stored by other means: it no
    // longer counts as unsaved input, and the form is unmodified when nothing else changed.
    void forgetChangesOf(const QObject* source);

    // Connects the change signals of every input widget under the frame (edit boxes, memos,
    // combos, check and radio buttons, date editors, spin boxes, and the models of item views)
    // to setModified(true). Safe to call again after widgets or models were added. A widget
    // marked with markNotInput() (one that only switches what is shown) is left out.
    void trackChanges();
    static void markNotInput(QWidget* widget);
    static bool isNotInput(const QWidget* widget);

    // A view-only run: every input under the frame becomes read-only (and looks it) and a
    // "只读" banner is shown above the pages. Safe to call again.
    void showReadOnly();

Q_SIGNALS:
    void modifiedChanged(bool modified);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shows a failed save: the step's message with the database's reason, or the database
    // failure when the transaction itself failed. Returns result.ok.
    bool showSaveResult(const SaveResult& result);

private Q_SLOTS:
    void markModified();

private:
    QFrame* m_pnlWork = nullptr;
    QFrame* m_pnlWorkBG = nullptr;
    QTabWidget* m_pagesWork = nullptr;
    QList<QWidget*> m_pages;
    QList<QWidget*> m_shapes;
    FormHost* m_host = nullptr;
    bool m_modified = false;
    // What changed since the last load or save; nullptr stands for a change set directly.
    QSet<const QObject*> m_changedSources;
};

} // namespace kq
