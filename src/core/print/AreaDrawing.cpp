/*
 * Draws a plan of plots to scale. Longitude and latitude are turned into kilometres at the
 * latitude of the bounds' centre, and fittingScale picks a scale at which the extent fits the
 * area. Each plot's rings, corner markers, corner numbers and plot number are drawn, then a scale
 * bar sized by scaleBarKm and a north arrow. Every painter length is millimetres times unitsPerMm,
 * so the same code draws at any device resolution.
 */
#include "core/print/AreaDrawing.h"

#include "core/print/PageComposer.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <cmath>

namespace kq {

namespace {

constexpr double KmPerDegreeLat = 110.574; // a degree of latitude, mean over the country
constexpr double KmPerDegreeLonEquator = 111.320;
constexpr double MarginMm = 12; // room for the scale bar, the arrow and the numbers
constexpr int MaxNumbers = 400; // corner numbers a drawing shows at most

QString distanceText(double km)
{
    // Below one kilometre the distance prints in whole metres, e.g. 0.5 km as 500 米. From 1 km up
    // it prints in kilometres with up to six significant digits, e.g. 2 千米.
    if (km < 1)
        return QStringLiteral("%1 米").arg(std::lround(km * 1000));
    return QStringLiteral("%1 千米").arg(km, 0, 'g', 6);
}

} // namespace

double fittingScale(double widthKm, double heightKm, double paperWidthMm, double paperHeightMm)
{
    // Paper millimetres per ground kilometre at scale 1:N is 1e6 / N.
    const double needed = std::max(
        widthKm * 1e6 / std::max(paperWidthMm, 1.0), heightKm * 1e6 / std::max(paperHeightMm, 1.0));
    // Paper sizes are clamped to at least 1 mm, and a zero or NaN need, as for a single point,
    // gives 1:10,000.
    if (!(needed > 0))
        return 10000;
    // Example: 3.2 km on 150 mm needs 1:21,333. The decade is 10,000; 2 × 10,000 is too small and
    // 2.5 × 10,000 fits, giving 1:25,000. The tolerance keeps an exact fit such as 20,000 from
    // moving up a step through rounding.
    double decade = std::pow(10.0, std::floor(std::log10(needed)));
    for (;;) {
        for (double step : { 1.0, 2.0, 2.5, 5.0 }) {
            if (step * decade >= needed * (1 - 1e-12))
                return step * decade;
        }
        decade *= 10;
    }
}

double scaleBarKm(double scale, double maxMm)
{
    // Example: at 1:20,000 a 40 mm bar may cover 0.8 km. Of 0.1, 0.2 and 0.5 km, the largest that
    // fits is 0.5 km, drawn 25 mm long.
    const double maxKm = maxMm * scale / 1e6;
    double decade = std::pow(10.0, std::floor(std::log10(maxKm)));
    double best = decade;
    for (double step : { 1.0, 2.0, 5.0 })
        if (step * decade <= maxKm * (1 + 1e-12))
            best = step * decade;
    return best;
}

void paintAreaDrawing(QPainter& p, const QRectF& rect, const PlotSet& plots, double unitsPerMm)
{
    p.fillRect(rect, Qt::white);
    // The bottom margin is one and a half times the others, 18 mm, leaving room for the scale bar
    // below the plots.
    const QRectF area = rect.adjusted(
        MarginMm * unitsPerMm, MarginMm * unitsPerMm, -MarginMm * unitsPerMm, -MarginMm * unitsPerMm * 1.5);
    const QFont numberFont = PageComposer::font(8);
    const QFont textFont = PageComposer::font(9);

    // With no vertices only this message is drawn, with no scale bar or arrow.
    if (!plots.hasVertices()) {
        p.setFont(textFont);
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter, QStringLiteral("无可绘制的拐点"));
        return;
    }

    const QRectF b = plots.bounds;
    const double midLat = b.center().y() * M_PI / 180;
    // A degree of longitude shrinks with the cosine of latitude: at 26° it is about 100 km,
    // against 110.6 km for a degree of latitude.
    const double kx = KmPerDegreeLonEquator * std::cos(midLat);
    const double ky = KmPerDegreeLat;
    const double scale = fittingScale(
        b.width() * kx, b.height() * ky, area.width() / unitsPerMm, area.height() / unitsPerMm);
    // At 1:20,000 one ground kilometre is 50 mm on paper, times unitsPerMm.
    const double unitsPerKm = 1e6 / scale * unitsPerMm;
    const QPointF centre = area.center();
    auto toPaper = [&](double lon, double lat) {
        // The centre of the bounds lands on the centre of the area. Latitude is subtracted because
        // paper y grows downward.
        return QPointF(centre.x() + (lon - b.center().x()) * kx * unitsPerKm,
            centre.y() - (lat - b.center().y()) * ky * unitsPerKm);
    };

    // The corner count divided by 400, rounded up: 1,000 vertices give 3, so every third corner of
    // each ring is numbered, starting with its first.
    const int every = std::max(1, (plots.vertexCount() + MaxNumbers - 1) / MaxNumbers);
    const double marker = 0.6 * unitsPerMm;
    int plotIndex = 0;
    for (const Plot& plot : plots.plots) {
        QPainterPath outline;
        // Odd-even filling makes a ring that lies inside another ring of the same plot a hole.
        outline.setFillRule(Qt::OddEvenFill);
        for (const PlotRing& ring : plot.rings) {
            if (ring.vertices.isEmpty())
                continue;
            QPolygonF poly;
            for (const PlotVertex& v : ring.vertices)
                poly << toPaper(v.x, v.y);
            // Rings of three or more corners are closed back to their first corner; one or two
            // corners stay an open line.
            if (poly.size() >= 3)
                poly << poly.first();
            outline.addPolygon(poly);
        }
        p.setPen(QPen(Qt::black, 0.35 * unitsPerMm));
        // Neighbouring plots in the list get alternating tints.
        p.setBrush(QColor(plotIndex % 2 ? 215 : 230, 235, plotIndex % 2 ? 245 : 220));
        p.drawPath(outline);

        p.setFont(numberFont);
        for (const PlotRing& ring : plot.rings) {
            for (int i = 0; i < ring.vertices.size(); ++i) {
                const PlotVertex& v = ring.vertices[i];
                const QPointF at = toPaper(v.x, v.y);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.drawEllipse(at, marker, marker);
                // Every corner gets a marker; only the numbering is thinned.
                if (i % every != 0)
                    continue;
                p.setPen(Qt::black);
                p.drawText(at + QPointF(1.0 * unitsPerMm, -0.8 * unitsPerMm), QString::number(v.number));
            }
        }
        // The plot's number in the middle of its outline.
        p.setFont(textFont);
        p.setPen(QColor(0, 0, 140));
        const QRectF box = outline.boundingRect();
        // A 60 × 6 mm box centred on the outline's bounding box holds the label.
        p.drawText(QRectF(box.center().x() - 30 * unitsPerMm, box.center().y() - 3 * unitsPerMm,
                       60 * unitsPerMm, 6 * unitsPerMm),
            Qt::AlignCenter, QStringLiteral("%1号地块").arg(plot.plotId));
        ++plotIndex;
    }

    // Scale bar, bottom left: four alternating segments.
    const double barKm = scaleBarKm(scale, 40);
    // The bar is at most 40 mm long, and its length on paper follows from the drawing's scale.
    const double barLen = barKm * unitsPerKm;
    const double barH = 1.5 * unitsPerMm;
    // The origin is 8 mm in from the left and bottom edges of rect, inside the enlarged bottom
    // margin.
    const QPointF origin(rect.left() + 8 * unitsPerMm, rect.bottom() - 8 * unitsPerMm);
    p.setPen(QPen(Qt::black, 0.2 * unitsPerMm));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? Qt::white : Qt::black);
        p.drawRect(QRectF(origin.x() + barLen * i / 4, origin.y() - barH, barLen / 4, barH));
    }
    p.setFont(textFont);
    p.setPen(Qt::black);
    const double textH = 4 * unitsPerMm;
    p.drawText(QRectF(origin.x() - 5 * unitsPerMm, origin.y(), 10 * unitsPerMm, textH), Qt::AlignCenter,
        QStringLiteral("0"));
    p.drawText(QRectF(origin.x() + barLen - 15 * unitsPerMm, origin.y(), 30 * unitsPerMm, textH),
        Qt::AlignCenter, distanceText(barKm));
    // The scale label sits above the bar, with the 0 and the length centred below its two ends.
    p.drawText(QRectF(origin.x(), origin.y() - barH - textH - 0.5 * unitsPerMm, 60 * unitsPerMm, textH),
        Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("比例尺 1:%1").arg(std::llround(scale)));

    // North arrow, top right.
    const QPointF tip(rect.right() - 10 * unitsPerMm, rect.top() + 5 * unitsPerMm);
    const double aw = 3 * unitsPerMm;
    const double ah = 10 * unitsPerMm;
    // The two halves of the arrow meet on the tip's vertical line; the left half is filled black
    // and the right half white.
    QPolygonF left { tip, QPointF(tip.x() - aw, tip.y() + ah), QPointF(tip.x(), tip.y() + ah * 0.7) };
    QPolygonF right { tip, QPointF(tip.x() + aw, tip.y() + ah), QPointF(tip.x(), tip.y() + ah * 0.7) };
    p.setPen(QPen(Qt::black, 0.2 * unitsPerMm));
    p.setBrush(Qt::black);
    p.drawPolygon(left);
    p.setBrush(Qt::white);
    p.drawPolygon(right);
    p.setPen(Qt::black);
    p.drawText(QRectF(tip.x() - 5 * unitsPerMm, tip.y() + ah, 10 * unitsPerMm, textH), Qt::AlignCenter,
        QStringLiteral("北"));
}

} // namespace kq
