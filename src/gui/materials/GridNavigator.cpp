/*
 * Builds four navigation buttons for an item view and keeps their enabled state in step with the
 * model's row count and the view's current row. A click computes a target row, makes it current on
 * a visible column, scrolls to it and emits moved. updateButtons runs again on the model's reset,
 * insert and remove signals and on the current-index change that the move itself causes. The view,
 * its model and its selection model must exist when the navigator is built, because they are
 * connected only then.
 */
#include "gui/materials/GridNavigator.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTableView>
#include <QToolButton>

namespace kq {

namespace {

// Arrow glyphs drawn here, so they look the same whatever fonts the system has.
QIcon arrowIcon(GridNavigator::Button b, const QColor& colour)
{
    // Painted at twice the resolution onto a 32 by 32 pixmap so the glyph stays sharp on dense
    // screens. The coordinates below are in the 16-unit logical space.
    const qreal dpr = 2.0;
    QPixmap pm(QSize(16, 16) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // First and Prior point left, Next and Last point right. First and Last add a bar just beyond
    // the tip.
    const bool left = b == GridNavigator::First || b == GridNavigator::Prior;
    const bool bar = b == GridNavigator::First || b == GridNavigator::Last;
    const qreal tipX = left ? 4.5 : 11.5;
    const qreal baseX = left ? 11.5 : 4.5;
    const QPointF tri[3] = { { tipX, 8.0 }, { baseX, 3.0 }, { baseX, 13.0 } };
    p.drawPolygon(tri, 3);
    if (bar)
        p.drawRect(QRectF(left ? 2.5 : 12.0, 3.0, 1.6, 10.0));
    return QIcon(pm);
}

QIcon navIcon(GridNavigator::Button b)
{
    QIcon icon = arrowIcon(b, QColor(0, 0, 128));
    // A grey copy is registered for the disabled state, so a disabled button shows the grey arrow.
    icon.addPixmap(arrowIcon(b, QColor(160, 160, 160)).pixmap(QSize(16, 16)), QIcon::Disabled);
    return icon;
}

} // namespace

GridNavigator::GridNavigator(QAbstractItemView* view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
{
    static const char* const names[4] = { "nbFirst", "nbPrior", "nbNext", "nbLast" };
    static const char16_t* const hints[4] = { u"第一条", u"上一条", u"下一条", u"最后一条" };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(names[i]));
        b->setToolTip(QString::fromUtf16(hints[i]));
        b->setIcon(navIcon(Button(i)));
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(30, 24);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        m_buttons[i] = b;
        // The index is captured by value, so each button reports its own Button.
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
    }
    layout->addStretch();

    QAbstractItemModel* model = view->model();
    connect(model, &QAbstractItemModel::modelReset, this, &GridNavigator::updateButtons);
    connect(model, &QAbstractItemModel::rowsInserted, this, &GridNavigator::updateButtons);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &GridNavigator::updateButtons);
    connect(
        view->selectionModel(), &QItemSelectionModel::currentChanged, this, &GridNavigator::updateButtons);
    updateButtons();
}

QToolButton* GridNavigator::button(Button b) const
{
    return m_buttons[b];
}

void GridNavigator::updateButtons()
{
    // Without a current index the row is -1, so every button is enabled while rows exist. With 5
    // rows and row 4 current, Next and Last are disabled and First and Prior stay enabled.
    const int rows = m_view->model()->rowCount();
    const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    m_buttons[First]->setEnabled(rows > 0 && row != 0);
    m_buttons[Prior]->setEnabled(rows > 0 && row != 0);
    m_buttons[Next]->setEnabled(rows > 0 && row != rows - 1);
    m_buttons[Last]->setEnabled(rows > 0 && row != rows - 1);
}

void GridNavigator::click(Button b)
{
    const int rows = m_view->model()->rowCount();
    // An empty model leaves nothing to move to.
    if (rows == 0)
        return;
    const int row = m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
    // With no current row (-1), Prior gives qMax(0, -2) = 0 and Next gives qMin(rows - 1, 0) = 0,
    // so both land on the first row.
    int target = row;
    switch (b) {
    case First:
        target = 0;
        break;
    case Prior:
        target = qMax(0, row - 1);
        break;
    case Next:
        target = qMin(rows - 1, row + 1);
        break;
    case Last:
        target = rows - 1;
        break;
    }
    // A valid current row that would not change makes no move and emits nothing.
    if (target == row && row >= 0)
        return;
    int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : 0;
    // Land on a visible column of the row.
    if (auto* table = qobject_cast<QTableView*>(m_view)) {
        // Walks right past hidden columns, but stops at the last column even if it is hidden.
        while (column < table->model()->columnCount() - 1 && table->isColumnHidden(column))
            ++column;
    }
    const QModelIndex index = m_view->model()->index(target, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
    // Emitted after the current index changed, so updateButtons has already run for the new row.
    Q_EMIT moved(target);
}

} // namespace kq
