/*
 * Shows one application's plot boundaries in a modal dialog that the user zooms and pans with tool
 * buttons, mouse drags and the wheel. When the dialog is shown, LoadAndDraw reads the corner rows
 * of both coordinate systems, checks the drawn system's boundary once and builds the plot sets.
 * Every later paint, zoom and pan only reuses them. m_view holds the committed zoom and pan. A
 * drag in progress is applied to a copy in paintImage and is committed to m_view on release. The
 * moving drawing goes through m_layer, keyed on the reading generation and the two overlay
 * toggles, and the scale bar and zoom box are painted over it on each paint.
 */
#include "gui/geometry/TMine_PreviewPlot_F.h"

#include "core/data/Database.h"
#include "core/geometry/BoundaryCheck.h"
#include "core/geometry/CoordStore.h"
#include "gui/common/Dialogs.h"
#include "gui/geometry/BoundaryRenderer.h"
#include "gui/geometry/PlotIcons.h"
#include "gui/geometry/PlotImage.h"
#include "gui/geometry/PlotRenderer.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace kq {

namespace {

// Creates a button owned by the bar and appends it to the bar. With no focus policy, clicking a
// button leaves keyboard focus where it was. The 56-pixel minimum keeps the text-under-icon labels
// from being squeezed.
QToolButton* toolButton(QToolBar* bar, const char* name, const QString& text, ui::PlotIcon icon,
    const QString& tip, bool checkable)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setIcon(ui::plotIcon(icon));
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setCheckable(checkable);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(56);
    bar->addWidget(b);
    return b;
}

// Plain-text format means text set later is never interpreted as markup.
QLabel* statusLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TMine_PreviewPlot_F::TMine_PreviewPlot_F(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TMine_PreviewPlot_F"));
    setWindowTitle(QStringLiteral("地块预览"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setIconSize(QSize(24, 24));
    bar->setMovable(false);
    bar->setFloatable(false);
    BTN_ZoomOut = toolButton(bar, "BTN_ZoomOut", QStringLiteral("缩 小"), ui::PlotIcon::ZoomOut,
        QStringLiteral("单击图形缩小"), true);
    BTN_ZoomIn = toolButton(bar, "BTN_ZoomIn", QStringLiteral("放 大"), ui::PlotIcon::ZoomIn,
        QStringLiteral("单击图形放大，或拖出矩形放大该区域"), true);
    Tbn_Move = toolButton(
        bar, "Tbn_Move", QStringLiteral("平移"), ui::PlotIcon::Move, QStringLiteral("拖动图形平移"), true);
    bar->addSeparator();
    Tbn_Grid = toolButton(bar, "Tbn_Grid", QStringLiteral("网格"), ui::PlotIcon::Grid,
        QStringLiteral("显示1′×1′基本区块网格"), true);
    Tbn_Other = toolButton(bar, "Tbn_Other", QStringLiteral("对照"), ui::PlotIcon::Compare,
        QStringLiteral("淡色显示另一坐标系的范围"), true);
    // Checked before the toggled signal is connected below, so this starting state requests no
    // repaint.
    Tbn_Other->setChecked(true);
    bar->addSeparator();
    Tbn_OldBmp = toolButton(bar, "Tbn_OldBmp", QStringLiteral("还原"), ui::PlotIcon::Restore,
        QStringLiteral("显示全部图形"), false);
    BTN_EXIT = toolButton(
        bar, "BTN_EXIT", QStringLiteral("退 出"), ui::PlotIcon::Exit, QStringLiteral("关闭预览"), false);
    // Only the three mode buttons are exclusive; grid and comparison toggle independently. The
    // mouse handlers read the mode from these checked states, not from a stored field.
    auto* modes = new QButtonGroup(this);
    modes->setExclusive(true);
    modes->addButton(BTN_ZoomOut);
    modes->addButton(BTN_ZoomIn);
    modes->addButton(Tbn_Move);
    Tbn_Move->setChecked(true);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    Image = new PlotImage(this);
    Image->setMinimumSize(240, 160);
    // Each paint of the image widget goes through paintImage, which combines the layered drawing
    // with the overlays.
    Image->setPainter([this](QPainter& painter) { paintImage(painter); });

    m_systemLabel = statusLabel(this, "lblSystem");
    m_positionLabel = statusLabel(this, "lblPosition");
    m_noteLabel = statusLabel(this, "lblNote");
    m_noteLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_zoomLabel = statusLabel(this, "lblZoom");
    m_areaLabel = statusLabel(this, "lblArea");
    auto* status = new QHBoxLayout;
    status->setContentsMargins(8, 3, 20, 3);
    status->setSpacing(18);
    status->addWidget(m_systemLabel);
    status->addWidget(m_positionLabel);
    status->addWidget(m_areaLabel);
    status->addWidget(m_noteLabel);
    status->addStretch(1);
    status->addWidget(m_zoomLabel);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(bar);
    outer->addWidget(bevel);
    outer->addWidget(Image, 1);
    outer->addLayout(status);

    connect(BTN_ZoomOut, &QToolButton::clicked, this, &TMine_PreviewPlot_F::BTN_ZoomOutClick);
    connect(BTN_ZoomIn, &QToolButton::clicked, this, &TMine_PreviewPlot_F::BTN_ZoomInClick);
    connect(Tbn_Move, &QToolButton::clicked, this, &TMine_PreviewPlot_F::Tbn_MoveClick);
    connect(Tbn_OldBmp, &QToolButton::clicked, this, &TMine_PreviewPlot_F::Tbn_OldBmpClick);
    // Toggling an overlay only repaints; the content key built in paintImage then changes, so the
    // layer is drawn again.
    connect(Tbn_Grid, &QToolButton::toggled, Image, qOverload<>(&QWidget::update));
    connect(Tbn_Other, &QToolButton::toggled, Image, qOverload<>(&QWidget::update));
    connect(BTN_EXIT, &QToolButton::clicked, this, &TMine_PreviewPlot_F::BTN_EXITClick);
    connect(Image, &PlotImage::mousePressed, this, &TMine_PreviewPlot_F::ImageMouseDown);
    connect(Image, &PlotImage::mouseMoved, this, &TMine_PreviewPlot_F::ImageMouseMove);
    connect(Image, &PlotImage::mouseReleased, this, &TMine_PreviewPlot_F::ImageMouseUp);
    connect(Image, &PlotImage::wheelTurned, this, &TMine_PreviewPlot_F::ImageWheel);
    // Leaving the image clears the coordinate readout, because updateStatus without a point shows
    // no position.
    connect(Image, &PlotImage::left, this, [this] { updateStatus(); });
    // Keeps the committed view in step with the widget size. The paint and mouse paths also set
    // the size on the view before using it.
    connect(Image, &PlotImage::resized, this, [this] { m_view.setSize(Image->size()); });

    resize(900, 640);
    setMinimumSize(420, 320);
    // Move mode is checked at start, so this gives the open hand.
    updateCursor();
    updateStatus();
}

// Only records what to read and names the system in the status bar; nothing is read until the
// dialog is shown.
void TMine_PreviewPlot_F::setSource(CoordSystem system, int applyId)
{
    m_system = system;
    m_applyId = applyId;
    m_systemLabel->setText(
        system == CoordSystem::Sys54 ? QStringLiteral("54坐标") : QStringLiteral("80坐标"));
}

void TMine_PreviewPlot_F::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // restored from the task bar: keep the view as it was
    // Closing from inside showEvent would leave exec() waiting on a hidden window; close once
    // the dialog's own loop runs.
    if (!FormShow())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool TMine_PreviewPlot_F::FormShow()
{
    // Zoom and pan are reset before loading so each showing starts from the whole drawing. Both
    // zoom buttons are re-enabled because limits reached earlier may have disabled them.
    m_view.reset();
    m_view.setSize(Image->size());
    BTN_ZoomOut->setEnabled(true);
    BTN_ZoomIn->setEnabled(true);
    return LoadAndDraw();
}

bool TMine_PreviewPlot_F::LoadAndDraw()
{
    QList<CoordRow> rows;
    QList<CoordRow> otherRows;
    // The other system is the one not drawn. Both reads must succeed, or the function returns
    // before any member changes and the previous drawing stays in place.
    const CoordSystem other = m_system == CoordSystem::Sys54 ? CoordSystem::Sys80 : CoordSystem::Sys54;
    if (!ReadCoords(m_system, m_applyId, &rows, mainDb())
        || !ReadCoords(other, m_applyId, &otherRows, mainDb()))
        return false;
    // Checked once per read: redraws, zooms and pans reuse the report.
    ++m_generation;
    // The new generation changes the content key, so pixels kept from older rows are not reused.
    // Zero marks the corner thinning as not yet worked out, so the next paint recomputes it.
    m_thinningScale = 0;
    // The report is computed even with fewer than three rows, but the status bar shows it only
    // while m_drawn is set.
    m_report = checkBoundary(rows, m_system);
    m_otherPlots = buildPlotSet(otherRows);
    // With fewer than three rows no face can be closed. The plot set is emptied but keeps the row
    // count, the world rectangle is null, and the mouse handlers ignore input because m_drawn is
    // false.
    if (rows.size() < 3) {
        m_plots = PlotSet();
        m_plots.rowCount = int(rows.size());
        m_drawn = false;
        m_view.setWorld(QRectF());
        // Shown once the window is up, so the message stands over the empty preview.
        QMetaObject::invokeMethod(
            this, [this] { ui::info(this, QStringLiteral("坐标点的总数小于3个，不能构成面。")); },
            Qt::QueuedConnection);
    } else {
        m_plots = buildPlotSet(rows);
        m_drawn = true;
        m_view.setWorld(m_plots.bounds);
    }
    Image->update();
    updateStatus();
    // True even when nothing is drawn; only a failed read makes the dialog close itself.
    return true;
}

void TMine_PreviewPlot_F::Tbn_OldBmpClick()
{
    // The rows read at show still hold: the window is modal, so nobody changed them since.
    m_view.reset();
    BTN_ZoomOut->setEnabled(true);
    BTN_ZoomIn->setEnabled(true);
    Image->update();
    updateStatus();
}

void TMine_PreviewPlot_F::BTN_ZoomOutClick()
{
    // The mode buttons carry no action of their own. The checked one is read on each mouse event,
    // so only the cursor needs updating.
    updateCursor();
}

void TMine_PreviewPlot_F::BTN_ZoomInClick()
{
    updateCursor();
}

void TMine_PreviewPlot_F::Tbn_MoveClick()
{
    updateCursor();
}

void TMine_PreviewPlot_F::BTN_EXITClick()
{
    // Closing ends the modal loop the same way the window's close box does.
    close();
}

void TMine_PreviewPlot_F::ImageMouseDown(QMouseEvent* event)
{
    // Right and middle presses, and presses on an empty preview, start no drag, so the move and
    // release handlers ignore them as well.
    if (event->button() != Qt::LeftButton || !m_drawn)
        return;
    // Setting the current point equal to the down point makes the live pan offset zero until the
    // mouse moves.
    m_downPt = m_curPt = event->position().toPoint();
    m_dragging = true;
    m_rectDrawn = false;
    // In move mode this switches to the closed hand.
    updateCursor();
}

void TMine_PreviewPlot_F::ImageMouseMove(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The coordinate readout follows the pointer whether or not a button is held.
    updateStatus(&pos);
    if (!m_dragging)
        return;
    // A zoom box is drawn only while zooming in is still possible. At the maximum, or with the
    // button disabled, the drag falls to the move branch, which acts only in move mode. For
    // example, with a drag distance of 10, a move of 3 right and 4 down sums to 7 and leaves
    // m_rectDrawn false. Once a box is drawn, it follows the pointer even back near the start.
    if (BTN_ZoomIn->isChecked() && BTN_ZoomIn->isEnabled() && m_view.zoom() < PlotView::MaxZoom) {
        // A click that wobbles by a pixel or two is still a click, not a tiny box.
        if (!m_rectDrawn && (pos - m_downPt).manhattanLength() < QApplication::startDragDistance())
            return;
        m_curPt = pos;
        m_rectDrawn = true;
        Image->update();
    } else if (Tbn_Move->isChecked()) {
        m_curPt = pos; // the drawing follows the mouse while the button is held
        Image->update();
    }
}

void TMine_PreviewPlot_F::ImageMouseUp(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    const QPoint pos = event->position().toPoint();
    // The committed view gets the current size before any zoom or pan, so pixel positions map to
    // the world points that were painted.
    m_view.setSize(Image->size());
    // A drawn box takes precedence and replaces the click zoom of the zoom-in mode for this
    // release.
    if (m_rectDrawn) {
        m_curPt = pos;
        m_view.zoomToRect(m_downPt, m_curPt);
    } else if (BTN_ZoomOut->isChecked()) {
        // Click zooms centre the released point because keepPoint is left false.
        ZoomAt(pos, PlotView::ZoomOutFactor);
    } else if (BTN_ZoomIn->isChecked()) {
        ZoomAt(pos, PlotView::ZoomInFactor);
    } else if (Tbn_Move->isChecked()) {
        m_curPt = pos;
        // The pan shown live in paintImage is now committed to m_view. Clearing m_dragging below
        // stops paintImage from adding it a second time.
        m_view.pan(m_downPt, m_curPt);
    }
    m_dragging = false;
    m_rectDrawn = false;
    updateCursor();
    Image->update();
    updateStatus(&pos);
}

void TMine_PreviewPlot_F::ImageWheel(QWheelEvent* event)
{
    // Accepted even when ignored, so the wheel never passes on to a parent widget.
    event->accept();
    // A standard notch reports 120, so one notch is one step; finer wheels give fractions. Two
    // notches toward the user give -240, which is -2 steps and a factor of ZoomInFactor to the
    // power -2, a zoom out.
    const double steps = event->angleDelta().y() / 120.0;
    // Skipped during a drag because the drag's down point is a pixel of the view as it was when
    // the button was pressed.
    if (!m_drawn || m_dragging || steps == 0)
        return;
    m_view.setSize(Image->size());
    // keepPoint true keeps the world point under the pointer in place instead of centring it.
    ZoomAt(event->position(), std::pow(PlotView::ZoomInFactor, steps), true);
    const QPoint pos = event->position().toPoint();
    updateStatus(&pos);
}

void TMine_PreviewPlot_F::ZoomAt(const QPointF& at, double factor, bool keepPoint)
{
    const PlotView::ZoomResult result = keepPoint ? m_view.zoomAbout(at, factor) : m_view.zoomAt(at, factor);
    switch (result) {
    // At the lower limit only zoom-out is disabled and nothing is repainted; zoom-in keeps its
    // state.
    case PlotView::ZoomResult::BelowMinimum:
        BTN_ZoomOut->setEnabled(false);
        return;
    // At the upper limit zoom-in is disabled and zoom-out is enabled again, also without a
    // repaint.
    case PlotView::ZoomResult::AboveMaximum:
        BTN_ZoomOut->setEnabled(true);
        BTN_ZoomIn->setEnabled(false);
        return;
    // A successful zoom leaves room in both directions, so both buttons are enabled.
    case PlotView::ZoomResult::Zoomed:
        BTN_ZoomOut->setEnabled(true);
        BTN_ZoomIn->setEnabled(true);
        break;
    }
    Image->update();
}

void TMine_PreviewPlot_F::paintImage(QPainter& painter)
{
    // Works on a copy, so the live pan of a drag never changes m_view before the release.
    PlotView shown = m_view;
    shown.setSize(Image->size());
    // Only a move-mode drag pans live; a zoom-box drag leaves the drawing still.
    const bool panning = m_dragging && !m_rectDrawn && Tbn_Move->isChecked();
    if (panning)
        shown.pan(m_downPt, m_curPt);
    // The key packs the reading generation above two overlay bits. Generation 3 with the grid off
    // and comparison on gives 3<<2 | 0<<1 | 1 = 13. A new reading or a toggle changes the key.
    const quint64 content
        = m_generation << 2 | quint64(Tbn_Grid->isChecked()) << 1 | quint64(Tbn_Other->isChecked());
    // paintDrawing is passed as the callback that paints into the layer. The panning flag tells
    // the layer that only the pan differs.
    m_layer.draw(painter, shown, Image->devicePixelRatioF(), content, panning,
        [this](QPainter& layer, const PlotView& view) { paintDrawing(layer, view); });
    // The scale bar stays in its corner and the zoom box follows the pointer: drawn on top.
    if (m_drawn)
        paintScaleBar(painter, shown, m_system);
    // Normalizing makes a drag up or to the left still give a positive rectangle.
    if (m_dragging && m_rectDrawn)
        paintZoomBox(painter, QRect(m_downPt, m_curPt).normalized());
}

void TMine_PreviewPlot_F::paintDrawing(QPainter& painter, const PlotView& view)
{
    painter.setFont(plotLabelFont(Image->font()));
    // Which corners are marked and numbered depends on the scale alone.
    const double scale = view.baseScale() * view.zoom();
    // The thinning is recomputed only when baseScale times zoom differs from the last scale used,
    // so pans reuse it. The 0 set at each reading forces a recompute.
    if (scale != m_thinningScale) {
        m_thinning.update(m_plots, view, painter.fontMetrics());
        m_thinningScale = scale;
    }
    // Plots are painted even when nothing is drawn; the set is then empty.
    paintPlots(painter, m_plots, view, &m_thinning);
    if (!m_drawn)
        return;
    if (Tbn_Grid->isChecked())
        paintBlockGrid(painter, view);
    if (Tbn_Other->isChecked())
        paintFaintPlots(painter, m_otherPlots, view);
    // Faults are painted last, so the red marks lie over the grid and the other system.
    paintBoundaryFaults(painter, m_report.faults, view);
}

void TMine_PreviewPlot_F::updateCursor()
{
    if (BTN_ZoomIn->isChecked())
        Image->setCursor(ui::zoomCursor(true));
    else if (BTN_ZoomOut->isChecked())
        Image->setCursor(ui::zoomCursor(false));
    else
        Image->setCursor(m_dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void TMine_PreviewPlot_F::updateStatus(const QPoint* mouse)
{
    // A position is shown only for a pointer over a real drawing; calls without a point clear it.
    if (m_drawn && mouse) {
        // A copy sized like the widget maps the pixel to world coordinates without touching
        // m_view.
        PlotView shown = m_view;
        shown.setSize(Image->size());
        const QPointF at = shown.toWorld(*mouse);
        m_positionLabel->setText(
            QStringLiteral("经度 %1    纬度 %2").arg(degreesText(at.x()), degreesText(at.y())));
    } else {
        m_positionLabel->clear();
    }
    // Whenever rows were left out of the drawing, their count is shown in red, even when nothing
    // is drawn.
    m_noteLabel->setText(m_plots.skippedCount > 0
            ? QStringLiteral("%1 个坐标点的数值无效，未画出").arg(m_plots.skippedCount)
            : QString());
    QString area;
    if (m_drawn) {
        // A negative block count is shown as a dash instead of a number.
        const auto blocks = [](int n) { return n < 0 ? QStringLiteral("—") : QString::number(n); };
        area = QStringLiteral("面积 %1 平方千米  基本区块 %2 个（完整 %3 个）")
                   .arg(areaText(m_report.areaM2), blocks(m_report.blocksTouched),
                       blocks(m_report.blocksWhole));
        if (m_report.hasFaults())
            area += QStringLiteral("  错误 %1 处（红色标出）").arg(m_report.faults.size());
    }
    m_areaLabel->setText(area);
    m_zoomLabel->setText(m_drawn ? QStringLiteral("缩放 ") + zoomPercentText(m_view.zoom()) : QString());
}

} // namespace kq
