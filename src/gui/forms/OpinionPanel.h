#pragma once

#include "core/forms/OpinionStore.h"

#include <QAbstractTableModel>
#include <QWidget>

class QLabel;
class QScrollArea;
class QTableView;
class QVBoxLayout;

namespace kq {

class TMine_FrameBase_F;

// The rows of one bureau's list of mining rights, read-only. Painted (the licence form's look),
// rows alternate between a blue and a cream tint, the first column counts rows from 1 and the
// enterprise nature shows its dictionary name; unpainted, cells show the stored texts only.
class OpinionSettingModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        ColRecNo,
        ColMineName,
        ColPermitNo,
        ColValidFrom,
        ColValidTo,
        ColOblegee,
        ColEconomy,
        ColAwardOrgan,
        ColRemark,
        ColumnCount
    };

    explicit OpinionSettingModel(QObject* parent = nullptr);

    void setRows(const QList<SettingInstanceRow>& rows);
    const QList<SettingInstanceRow>& rows() const { return m_rows; }
    void setPainted(bool painted);
    bool isPainted() const { return m_painted; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<SettingInstanceRow> m_rows;
    bool m_painted = true;
};

// One bureau's page (county "县局矿权设置情况说明表" or city "市局矿权设置情况说明表") of a
// handled application, shown read-only in a view-only run: the list of mining rights and the
// bureau's opinion panels, three visible at a time.
class OpinionPanel : public QWidget
{
    Q_OBJECT
public:
    OpinionPanel(Bureau bureau, QWidget* parent = nullptr);

    // Reads the bureau's rows for `applyNo` (none for an empty number).
    bool load(const QString& applyNo, QString* error = nullptr);
    void setCellsPainted(bool painted) { m_model->setPainted(painted); }

    Bureau bureau() const { return m_bureau; }
    QTableView* grid() const { return m_grid; }
    OpinionSettingModel* model() const { return m_model; }
    const QList<SettingIdeaRow>& ideas() const { return m_ideas; }
    QScrollArea* ideaList() const { return m_ideaList; }

    static QString pageCaption(Bureau bureau);

    // Shows the county page on page 4 and the city page on page 5 of `form` in a view-only run
    // (creating them the first time), filled for `applyNo`; otherwise hides their tabs.
    static void ShowOpinionPages(TMine_FrameBase_F* form, const QString& applyNo, bool viewOnly);

private:
    void showIdeas();

    Bureau m_bureau;
    OpinionSettingModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QScrollArea* m_ideaList = nullptr;
    QWidget* m_ideaBox = nullptr;
    QVBoxLayout* m_ideaLayout = nullptr;
    QList<SettingIdeaRow> m_ideas;
};

} // namespace kq
