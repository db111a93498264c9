#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

namespace kq {

// Maps degrees (longitude to the right, latitude upward) to pixels of a drawing surface and
// back, with zoom and pan:
//
//   x = round((X + panX − originX) × baseScale × zoom) + 10
//   y = height − (round((Y + panY − originY) × baseScale × zoom) + 10)
//
// At zoom 1 without pan the world box fits, with one scale for both axes, into the drawing
// area between x = 10 and width − 20 and between y = 50 and height − 10, centred along the
// axis it does not fill. Pan is held in degrees and zoom as a factor between MinZoom and
// MaxZoom, so a resize keeps the part of the world shown.
class PlotView
{
public:
    static constexpr double MinZoom = 0.005;
    static constexpr double MaxZoom = 1000.0;
    static constexpr double ZoomInFactor = 1.0 / 0.8;
    static constexpr double ZoomOutFactor = 0.8;
    static constexpr int Margin = 10;
    static constexpr int BottomMargin = 40;

    enum class ZoomResult { Zoomed, BelowMinimum, AboveMaximum };

    // The box of degrees to fit (an empty or zero-extent box is allowed).
    void setWorld(const QRectF& bounds);
    // The drawing surface in pixels; recomputes the base scale.
    void setSize(const QSize& size);

    QSize size() const { return m_size; }
    QRectF world() const { return m_world; }
    // Pixels per degree at zoom 1.
    double baseScale() const { return m_baseScale; }
    double zoom() const { return m_zoom; }
    double panX() const { return m_panX; }
    double panY() const { return m_panY; }
    void setZoomAndPan(double zoom, double panX, double panY);

    // Zoom 1, no pan.
    void reset();

    // The same drawing on a surface larger by `dx` pixels left and right and `dy` pixels top and
    // bottom: same scale, everything shifted by (dx, dy). For drawing a margin around the view
    // that panning brings into sight.
    PlotView withBorder(int dx, int dy) const;

    // Whole pixels (halves to even).
    QPointF toScreen(const QPointF& degrees) const;
    QPointF toScreen(double x, double y) const { return toScreen(QPointF(x, y)); }
    // The degrees shown at a pixel (not rounded).
    QPointF toWorld(const QPointF& pixel) const;

    // Multiplies the zoom by `factor` and brings the point at pixel `at` to the middle of the
    // surface. A step that would leave MinZoom … MaxZoom changes nothing and says which limit
    // it would have passed.
    ZoomResult zoomAt(const QPointF& at, double factor);
    // Like zoomAt, but the point at pixel `at` stays where it is (zooming with the wheel).
    ZoomResult zoomAbout(const QPointF& at, double factor);
    // Zooms so that the rectangle between the two pixels fills the surface (wholly visible)
    // with its centre in the middle; the zoom is kept within its limits. False (nothing changed) for a
    // rectangle without width and height.
    bool zoomToRect(const QPointF& a, const QPointF& b);
    // Moves the content by the drag from one pixel to another.
    void pan(const QPointF& from, const QPointF& to);

private:
    void fit();
    double scale() const { return m_baseScale * m_zoom; }

    QRectF m_world;
    QSize m_size;
    double m_baseScale = 1.0;
    double m_originX = 0; // the degrees shown at the left margin at zoom 1 without pan
    double m_originY = 0; // and at the bottom margin
    double m_zoom = 1.0;
    double m_panX = 0;
    double m_panY = 0;
};

// A zoom factor as a plain percentage for the status line: whole percents from 100% up
// ("98430%"), one decimal from 10% ("12.5%"), two below ("0.35%"); no exponent, no trailing
// zeros.
QString zoomPercentText(double zoom);

} // namespace kq
