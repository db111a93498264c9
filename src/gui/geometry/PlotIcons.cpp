/*
 * Draws the plot preview's tool bar icons and zoom cursors with QPainter on transparent pixmaps,
 * each drawing laid out on a 24-unit square. plotIcon picks one drawing function per PlotIcon
 * value and hands it to drawnIcon, which renders it at 1× and 2× into one QIcon. zoomCursor reuses
 * the magnifier drawing, scaled up into a 32-pixel pixmap over a white halo. Most drawings stroke
 * in the shared Ink colour; each sets its own pen and brush before it draws.
 */
#include "gui/geometry/PlotIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kq::ui {

namespace {

// Shared stroke colour; drawMagnifier takes its ink as a parameter instead, so the cursor can draw
// the same shape in black.
const QColor Ink(52, 64, 84);

// A 24×24 drawing, rendered at 1× and 2× so it stays sharp on high-density screens.
template <typename Draw> QIcon drawnIcon(Draw draw)
{
    QIcon icon;
    for (const int ratio : { 1, 2 }) {
        // The pixmap grows with the ratio while the drawing keeps its 24-unit coordinates: at
        // ratio 2 the pixmap is 48×48 and scale(2, 2) maps the point (21, 21) to (42, 42).
        QPixmap pixmap(24 * ratio, 24 * ratio);
        pixmap.fill(Qt::transparent);
        {
            // The painter lives only in the inner block, so it has finished with the pixmap before
            // the pixmap is handed to the icon.
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(ratio, ratio);
            draw(p);
        }
        // Marks the 48-pixel pixmap as 24 logical pixels, so the icon offers it on screens with a
        // device pixel ratio of 2.
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Lens centred at (9.5, 9.5), handle towards the lower right; sign: 0 none, +1 plus, −1 minus.
void drawMagnifier(QPainter& p, int sign, const QColor& ink)
{
    // The handle is drawn first: its round cap reaches back to about 6.3 units from the lens
    // centre, inside the lens's 7.5-unit outer edge, so the filled lens hides the handle's inner
    // end.
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(ink, 2));
    p.setBrush(QColor(214, 234, 250));
    p.drawEllipse(QPointF(9.5, 9.5), 6.5, 6.5);
    // Flat caps end the sign's bars exactly 3 units either side of the centre, from 6.5 to 12.5.
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::FlatCap));
    // sign −1 draws only the horizontal bar (minus), +1 adds the vertical one (plus), 0 leaves the
    // lens empty.
    if (sign != 0)
        p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (sign > 0)
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

void drawMove(QPainter& p)
{
    p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 4), QPointF(12, 20));
    p.drawLine(QPointF(4, 12), QPointF(20, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // One filled triangle per arm, its apex 1.5 units from the icon's edge, beyond the line ends
    // at 4 and 20.
    const QPointF tips[4][3] = {
        { { 12, 1.5 }, { 8, 6 }, { 16, 6 } },
        { { 12, 22.5 }, { 8, 18 }, { 16, 18 } },
        { { 1.5, 12 }, { 6, 8 }, { 6, 16 } },
        { { 22.5, 12 }, { 18, 8 }, { 18, 16 } },
    };
    for (const auto& tip : tips)
        p.drawPolygon(tip, 3);
}

// Four corner brackets around a small plot: back to the whole drawing.
void drawRestore(QPainter& p)
{
    p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::SquareCap));
    // a and b place the corners and l is the arm length: the top-left bracket runs from (3, 3) to
    // (8, 3) and to (3, 8).
    const double a = 3, b = 21, l = 5;
    p.drawLine(QPointF(a, a), QPointF(a + l, a));
    p.drawLine(QPointF(a, a), QPointF(a, a + l));
    p.drawLine(QPointF(b, a), QPointF(b - l, a));
    p.drawLine(QPointF(b, a), QPointF(b, a + l));
    p.drawLine(QPointF(a, b), QPointF(a + l, b));
    p.drawLine(QPointF(a, b), QPointF(a, b - l));
    p.drawLine(QPointF(b, b), QPointF(b - l, b));
    p.drawLine(QPointF(b, b), QPointF(b, b - l));
    QPolygonF plot;
    plot << QPointF(8, 9) << QPointF(15, 7.5) << QPointF(16.5, 15) << QPointF(10, 16.5);
    p.setPen(QPen(QColor(204, 40, 40), 1.5));
    // Alpha 40 of 255 gives the plot only a faint tint inside its red outline.
    p.setBrush(QColor(204, 40, 40, 40));
    p.drawPolygon(plot);
}

// A door with an arrow leaving it.
void drawExit(QPainter& p)
{
    p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The door's right side stops at y 7 and starts again at y 17, leaving the gap the arrow
    // passes through.
    p.drawPolyline(QPolygonF() << QPointF(13, 7) << QPointF(13, 3) << QPointF(3, 3) << QPointF(3, 21)
                               << QPointF(13, 21) << QPointF(13, 17));
    p.setPen(QPen(QColor(200, 48, 48), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(8, 12), QPointF(21, 12));
    p.drawPolyline(QPolygonF() << QPointF(17, 8) << QPointF(21, 12) << QPointF(17, 16));
}

// A 3×3 grid of cells: the 1′ blocks.
void drawGrid(QPainter& p)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(214, 234, 250));
    p.drawRect(QRectF(3, 3, 18, 18));
    // Lines at 9 and 15 split the square from 3 to 21 into three 6-unit cells each way.
    for (const double t : { 9.0, 15.0 }) {
        p.drawLine(QPointF(t, 3), QPointF(t, 21));
        p.drawLine(QPointF(3, t), QPointF(21, t));
    }
}

// Two offset outlines, one solid and one dashed: the two reference systems.
void drawCompare(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(204, 40, 40), 2));
    p.drawPolygon(QPolygonF() << QPointF(3, 6) << QPointF(16, 4) << QPointF(18, 16) << QPointF(5, 18));
    p.setPen(QPen(QColor(40, 90, 200), 1.5, Qt::DashLine));
    p.drawPolygon(QPolygonF() << QPointF(6, 8) << QPointF(19, 6) << QPointF(21, 19) << QPointF(8, 21));
}

} // namespace

QIcon plotIcon(PlotIcon which)
{
    // Each PlotIcon value has a case; the magnifiers need a lambda to pass their sign and ink,
    // while the other drawings are passed as they are.
    switch (which) {
    case PlotIcon::ZoomOut:
        return drawnIcon([](QPainter& p) { drawMagnifier(p, -1, Ink); });
    case PlotIcon::ZoomIn:
        return drawnIcon([](QPainter& p) { drawMagnifier(p, +1, Ink); });
    case PlotIcon::Move:
        return drawnIcon(drawMove);
    case PlotIcon::Restore:
        return drawnIcon(drawRestore);
    case PlotIcon::Exit:
        return drawnIcon(drawExit);
    case PlotIcon::Grid:
        return drawnIcon(drawGrid);
    case PlotIcon::Compare:
        return drawnIcon(drawCompare);
    }
    // An empty icon for a value the switch does not name.
    return {};
}

QCursor zoomCursor(bool zoomIn)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Scale 1.25 enlarges the 24-unit drawing to fill most of the 32-pixel cursor: the
        // handle's end at (21, 21) lands near (26, 26).
        p.scale(1.25, 1.25);
        // A white halo keeps the cursor visible over the red edges and blue markers.
        QPainterPath halo;
        // The halo disc has radius 8 against the lens's 6.5 and the handle is stroked 5 wide
        // against 3, so a white rim is left around the black magnifier drawn on top.
        halo.addEllipse(QPointF(9.5, 9.5), 8, 8);
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15, 15), QPointF(21, 21));
        p.fillPath(halo, Qt::white);
        drawMagnifier(p, zoomIn ? +1 : -1, Qt::black);
    }
    // Hot spot (12, 12) is the lens centre 9.5 × 1.25 = 11.875, rounded.
    return QCursor(pixmap, 12, 12);
}

} // namespace kq::ui
