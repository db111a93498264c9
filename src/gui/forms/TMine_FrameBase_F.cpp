/*
 * Builds the common frame of every form: nested panels holding a seven-page tab widget, a painted
 * background on each page, and the page rule that hides the tabs of pages holding nothing but that
 * background. It also keeps the modified flag. markModified, fed by the signals trackChanges
 * connects, sets it; setModified(false) clears it, and forgetChangesOf clears it once the last
 * changed source is gone. The virtual data operations are empty or return false here, and the
 * derived form calls these versions first. An event filter on each page keeps its background sized
 * to the page.
 */
#include "gui/forms/TMine_FrameBase_F.h"

#include "core/forms/FormSave.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/FieldFaults.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kq {

namespace {

// Dynamic property names: ShapeProperty tags page backgrounds so the page rule can tell them from
// real controls; NotInputProperty tags widgets whose changes are not edits.
const char* const ShapeProperty = "kqPageShape";
const char* const NotInputProperty = "kqNotInput";

// The background of a page: cream fill with a red outline. It stays behind every control a
// derived form puts on the page and always covers the whole page.
class PageShape : public QWidget
{
public:
    explicit PageShape(QWidget* parent)
        : QWidget(parent)
    {
        setProperty(ShapeProperty, true);
        // Mouse events pass through the background to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 251, 240));
        p.setPen(QPen(Qt::red, 1));
        // Shrinking the rect by one pixel on the right and bottom keeps the 1-pixel outline inside
        // the widget, e.g. a 100x50 page gets its border drawn from (0,0) to (99,49).
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

bool isShape(const QWidget* w)
{
    return w->property(ShapeProperty).toBool();
}

QFont frameFont()
{
    QFont f;
    // "宋体" where it is installed, otherwise the closest Chinese faces of the platform.
    f.setFamilies({ QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei") });
    // A pixel size rather than a point size keeps the text height fixed in pixels whatever the
    // screen's logical DPI.
    f.setPixelSize(12);
    return f;
}

} // namespace

TMine_FrameBase_F::TMine_FrameBase_F(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TMine_FrameBase_F"));
    // Set on the frame so every child control inherits it unless it sets its own.
    setFont(frameFont());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pnlWork = new QFrame(this);
    m_pnlWork->setObjectName(QStringLiteral("pnlWork"));
    m_pnlWork->setFrameShape(QFrame::NoFrame);
    outer->addWidget(m_pnlWork);

    auto* workLayout = new QVBoxLayout(m_pnlWork);
    workLayout->setContentsMargins(0, 0, 0, 0);
    m_pnlWorkBG = new QFrame(m_pnlWork);
    m_pnlWorkBG->setObjectName(QStringLiteral("pnlWorkBG"));
    m_pnlWorkBG->setFrameShape(QFrame::NoFrame);
    workLayout->addWidget(m_pnlWorkBG);

    auto* bgLayout = new QVBoxLayout(m_pnlWorkBG);
    bgLayout->setContentsMargins(0, 0, 0, 0);
    m_pagesWork = new QTabWidget(m_pnlWorkBG);
    m_pagesWork->setObjectName(QStringLiteral("PagesWork"));
    m_pagesWork->setFocusPolicy(Qt::NoFocus);
    m_pagesWork->tabBar()->setFocusPolicy(Qt::NoFocus);
    bgLayout->addWidget(m_pagesWork);

    // The seven captions fix the page count at seven; page(n) maps n = 1..7 onto this order.
    const QStringList captions { QStringLiteral("基本信息"), QStringLiteral("坐标范围"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7") };
    for (int i = 0; i < captions.size(); ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        m_pagesWork->addTab(page, captions.at(i));
        // The background is a child of the page but in no layout; eventFilter sizes it on every
        // resize of the page.
        auto* shape = new PageShape(page);
        shape->setObjectName(QStringLiteral("shpWPage_%1").arg(i + 1));
        // Lowered so it paints beneath the page's other children.
        shape->lower();
        page->installEventFilter(this);
        m_pages << page;
        m_shapes << shape;
    }
    m_pagesWork->setCurrentIndex(0);
    // Run here with only the backgrounds present, every page counts as empty: only the first tab
    // stays visible and the tab row is hidden until a derived form calls the rule again.
    ApplyPageRule();
}

TMine_FrameBase_F::~TMine_FrameBase_F() = default;

void TMine_FrameBase_F::LoadData(const QString&) { }

void TMine_FrameBase_F::ReadData() { }

bool TMine_FrameBase_F::NewData()
{
    return false;
}

bool TMine_FrameBase_F::WriteData()
{
    return false;
}

bool TMine_FrameBase_F::CheckData()
{
    // Marks from an earlier check are cleared first, so only this run's faults stay marked.
    clearFaultMarks(this);
    QList<QWidget*> fields;
    // The loop below pairs faults.at(i) with fields.at(i), reading one field per fault.
    const QStringList faults = invalidDateFaults(this, &fields);
    if (faults.isEmpty())
        return true;
    for (int i = 0; i < faults.size(); ++i)
        markFaulty(fields.at(i), faults.at(i));
    // Focus goes to the first faulty field only; the warning lists every fault, one per line.
    showFaultyField(fields.first());
    ui::warn(this, faults.join(QLatin1Char('\n')));
    return false;
}

bool TMine_FrameBase_F::SaveData()
{
    return false;
}

QWidget* TMine_FrameBase_F::page(int n) const
{
    // The index is 1-based: page(1) is the first tab, while 0 or 8 give nullptr.
    if (n < 1 || n > m_pages.size())
        return nullptr;
    return m_pages.at(n - 1);
}

QTabWidget* TMine_FrameBase_F::pages() const
{
    return m_pagesWork;
}

void TMine_FrameBase_F::ApplyPageRule()
{
    int visibleCount = 0;
    int firstVisible = 0;
    QList<bool> keep(m_pagesWork->count(), false);
    // Walking from the last page down leaves firstVisible on the lowest kept index, e.g. pages 2
    // and 5 kept gives firstVisible 1.
    for (int i = m_pagesWork->count() - 1; i >= 0; --i) {
        QWidget* p = m_pagesWork->widget(i);
        int controls = 0;
        bool onlyShape = true;
        for (QObject* child : p->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            // Top-level windows parented to the page are not page content.
            if (!w || w->isWindow())
                continue;
            ++controls;
            if (!isShape(w))
                onlyShape = false;
        }
        // Two or more child widgets, or one that is not the background, keep a page; the
        // background alone (controls 1, onlyShape true) or no widget at all leaves it out.
        keep[i] = controls > 1 || (controls == 1 && !onlyShape);
        if (keep[i]) {
            ++visibleCount;
            firstVisible = i;
        }
    }
    // The active page first: hiding the tab of the current page would switch pages.
    m_pagesWork->setCurrentIndex(firstVisible);
    for (int i = 0; i < m_pagesWork->count(); ++i) {
        // With at most one page left its tab stays "visible" (so its content shows) and the
        // whole tab row is hidden instead.
        const bool visible = keep[i] || (visibleCount <= 1 && i == firstVisible);
        m_pagesWork->setTabVisible(i, visible);
    }
    // Set again after the visibility pass, so the current page is the first kept one whatever the
    // hidden tabs did to the index.
    m_pagesWork->setCurrentIndex(firstVisible);
    // With zero or one kept page the tab row is hidden; with two or more it shows.
    m_pagesWork->tabBar()->setVisible(visibleCount > 1);
}

void TMine_FrameBase_F::setModified(bool modified)
{
    // nullptr stands for a direct change, so after setModified(true) forgetting any one widget
    // leaves the form modified; clearing drops every source, including those recorded by
    // markModified.
    if (modified)
        m_changedSources.insert(nullptr);
    else
        m_changedSources.clear();
    // modifiedChanged is emitted only when the state actually flips.
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

void TMine_FrameBase_F::markModified()
{
    // sender() is the widget or model whose signal fired; a direct call records nullptr, which
    // counts like setModified(true).
    m_changedSources.insert(sender());
    if (m_modified)
        return;
    m_modified = true;
    Q_EMIT modifiedChanged(true);
}

void TMine_FrameBase_F::forgetChangesOf(const QObject* source)
{
    // Example: a line edit and the coordinate model changed; forgetting the model leaves the edit,
    // so the form stays modified, and forgetting both clears it.
    m_changedSources.remove(source);
    if (m_changedSources.isEmpty())
        setModified(false);
}

void TMine_FrameBase_F::trackChanges()
{
    // UniqueConnection lets trackChanges run again after new widgets appear without connecting a
    // signal twice.
    constexpr auto unique = Qt::UniqueConnection;
    for (QLineEdit* w : findChildren<QLineEdit*>())
        connect(w, &QLineEdit::textChanged, this, &TMine_FrameBase_F::markModified, unique);
    for (QTextEdit* w : findChildren<QTextEdit*>())
        connect(w, &QTextEdit::textChanged, this, &TMine_FrameBase_F::markModified, unique);
    for (QPlainTextEdit* w : findChildren<QPlainTextEdit*>())
        connect(w, &QPlainTextEdit::textChanged, this, &TMine_FrameBase_F::markModified, unique);
    for (QComboBox* w : findChildren<QComboBox*>()) {
        // Both a selection change and typing into an editable combo count as edits.
        connect(w, &QComboBox::currentIndexChanged, this, &TMine_FrameBase_F::markModified, unique);
        connect(w, &QComboBox::editTextChanged, this, &TMine_FrameBase_F::markModified, unique);
    }
    for (QAbstractButton* w : findChildren<QAbstractButton*>()) {
        // Only checkable buttons are connected, and not those marked with markNotInput.
        if (w->isCheckable() && !w->property(NotInputProperty).toBool())
            connect(w, &QAbstractButton::toggled, this, &TMine_FrameBase_F::markModified, unique);
    }
    for (QDateTimeEdit* w : findChildren<QDateTimeEdit*>())
        connect(w, &QDateTimeEdit::dateTimeChanged, this, &TMine_FrameBase_F::markModified, unique);
    for (QSpinBox* w : findChildren<QSpinBox*>())
        connect(w, &QSpinBox::valueChanged, this, &TMine_FrameBase_F::markModified, unique);
    for (QDoubleSpinBox* w : findChildren<QDoubleSpinBox*>())
        connect(w, &QDoubleSpinBox::valueChanged, this, &TMine_FrameBase_F::markModified, unique);
    // For item views the model's data changes, inserted rows and removed rows count as edits; a
    // view without a model is skipped, and two views sharing one model connect it once.
    for (QAbstractItemView* v : findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* m = v->model();
        if (!m)
            continue;
        connect(m, &QAbstractItemModel::dataChanged, this, &TMine_FrameBase_F::markModified, unique);
        connect(m, &QAbstractItemModel::rowsInserted, this, &TMine_FrameBase_F::markModified, unique);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &TMine_FrameBase_F::markModified, unique);
    }
}

bool TMine_FrameBase_F::showSaveResult(const SaveResult& result)
{
    if (result.ok)
        return true;
    // An empty message shows the database error alone; otherwise result.warning picks a warning
    // rather than an information box, with the database's reason on the line under the message.
    if (result.message.isEmpty())
        ui::databaseError(this, result.error);
    else
        ui::message(this, result.title, result.message + QStringLiteral("\n") + result.error,
            result.warning ? ui::Icon::Warning : ui::Icon::Information);
    return false;
}

bool TMine_FrameBase_F::isNotInput(const QWidget* widget)
{
    return widget->property(NotInputProperty).toBool();
}

void TMine_FrameBase_F::markNotInput(QWidget* widget)
{
    widget->setProperty(NotInputProperty, true);
}

bool TMine_FrameBase_F::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // This filter is installed on the pages here; indexOf gives -1 for anything else, which is
        // skipped.
        const int i = m_pages.indexOf(static_cast<QWidget*>(watched));
        if (i >= 0)
            m_shapes.at(i)->setGeometry(m_pages.at(i)->rect());
    }
    // The event is never consumed, so the page still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace kq
