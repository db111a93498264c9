#pragma once

#include "core/geometry/BoundaryReport.h"
#include "core/geometry/CoordRow.h"
#include "core/geometry/PlotGeometry.h"
#include "core/geometry/PlotView.h"
#include "gui/geometry/PlotLayerCache.h"
#include "gui/geometry/PlotRenderer.h"

#include <QDialog>
#include <QPoint>

class QLabel;
class QMouseEvent;
class QToolButton;
class QWheelEvent;

namespace kq {

class PlotImage;

// "地块预览": draws the corner points of one application in one reference system as closed
// polygons, one per ring of each plot, with numbered corners, longitude to the right and
// latitude upward. The user zooms with "放 大" / "缩 小" (a click zooms by 1.25 or 0.8 and
// centres the clicked point; dragging with "放 大" zooms to the box), pans by dragging with
// "平移" and returns to the whole drawing with "还原"; the wheel zooms about the pointer. It
// reads the rows once when shown (nothing else can change them while it is open, modally) and
// writes nothing. The drawing is kept as pixels while only the pan changes (PlotLayerCache).
class TMine_PreviewPlot_F : public QDialog
{
    Q_OBJECT
public:
    explicit TMine_PreviewPlot_F(QWidget* parent = nullptr);

    // Whose points to draw: set before showing.
    void setSource(CoordSystem system, int applyId);
    CoordSystem system() const { return m_system; }
    int applyId() const { return m_applyId; }

    // What is drawn (empty while fewer than three rows exist) and how.
    const PlotSet& plots() const { return m_plots; }
    const PlotView& view() const { return m_view; }
    // The check of the drawn system (faults drawn in red, area and blocks in the status bar)
    // and the other system's points, drawn faintly; both read with the rows.
    const BoundaryReport& report() const { return m_report; }
    const PlotSet& otherPlots() const { return m_otherPlots; }

    QToolButton* BTN_ZoomOut;
    QToolButton* BTN_ZoomIn;
    QToolButton* Tbn_Move;
    QToolButton* Tbn_Grid; // the 1′ block grid, off at start
    QToolButton* Tbn_Other; // the other system, faintly; on at start
    QToolButton* Tbn_OldBmp;
    QToolButton* BTN_EXIT;
    PlotImage* Image;

public Q_SLOTS:
    // Zoom 1 without pan, then reads the rows and draws them. False when the rows could not be
    // read; the window then closes itself without a message.
    bool FormShow();
    void Tbn_OldBmpClick();
    void BTN_ZoomOutClick();
    void BTN_ZoomInClick();
    void Tbn_MoveClick();
    void BTN_EXITClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the rows. With fewer than three: "坐标点的总数小于3个，不能构成面。", nothing drawn.
    bool LoadAndDraw();
    void ImageMouseDown(QMouseEvent* event);
    void ImageMouseMove(QMouseEvent* event);
    void ImageMouseUp(QMouseEvent* event);
    void ImageWheel(QWheelEvent* event);
    // Zooms by `factor` centring the pixel `at` (or keeping it in place, for the wheel), and
    // enables or disables the zoom buttons as the limits are reached.
    void ZoomAt(const QPointF& at, double factor, bool keepPoint = false);
    void paintImage(QPainter& painter);
    // Everything that moves with the drawing: plots, grid, the other system, faults.
    void paintDrawing(QPainter& painter, const PlotView& view);
    void updateCursor();
    void updateStatus(const QPoint* mouse = nullptr);

    CoordSystem m_system = CoordSystem::Sys80;
    int m_applyId = 0;
    PlotSet m_plots;
    PlotSet m_otherPlots;
    BoundaryReport m_report;
    PlotView m_view;
    bool m_drawn = false; // at least three rows were read
    quint64 m_generation = 0; // counts readings, so kept drawings of older rows are not reused
    PlotLayerCache m_layer;
    CornerThinning m_thinning;
    double m_thinningScale = 0; // the scale m_thinning was worked out for (0: none yet)

    QPoint m_downPt; // where the left button went down
    QPoint m_curPt; // the last point seen while dragging
    bool m_dragging = false;
    bool m_rectDrawn = false; // a zoom box was drawn during this drag

    QLabel* m_systemLabel;
    QLabel* m_positionLabel;
    QLabel* m_noteLabel;
    QLabel* m_zoomLabel;
    QLabel* m_areaLabel;
};

} // namespace kq
