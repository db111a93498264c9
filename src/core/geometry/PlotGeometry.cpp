#include "core/geometry/PlotGeometry.h"

#include <QMap>
#include <charconv>
#include <cmath>
#include <limits>

namespace kq {

namespace {

// Nearest whole number, halves to even.
double roundHalfEven(double v)
{
    const double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5)
        return 2.0 * std::round(v / 2.0);
    return r;
}

} // namespace

double PackedToDegrees(double packed)
{
    if (!std::isfinite(packed))
        return packed;
    const double d = std::trunc(packed);
    const double f = (packed - d) * 100.0;
    const double nearest = roundHalfEven(f);
    // Binary floating point stores 106.31 as 106.30999…; such a value is the whole minute. Only
    // values within a hundredth of a minute of a whole minute are rounded, in either direction;
    // any other fraction is seconds and the minutes are truncated.
    const double m = std::fabs(f - nearest) < 0.01 ? nearest : std::trunc(f);
    const double s = roundHalfEven((f - m) * 100.0);
    return d + m / 60.0 + s / 3600.0;
}

bool packedTextToDegrees(const QString& text, double limit, double* degrees)
{
    return packedValueToDegrees(packedTextValue(text), limit, degrees);
}

bool plainDecimalValue(std::string_view text, double* value)
{
    if (text.empty() || text.size() > 40)
        return false;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = text[0] == '-' ? 1 : 0;
    const size_t whole = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == whole || (text[whole] == '0' && i - whole > 1))
        return false;
    if (i < text.size()) {
        if (text[i] != '.')
            return false;
        const size_t fraction = ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == fraction || i < text.size())
            return false;
    }
    // Both this and QString::toDouble round the decimal correctly, so they agree to the bit.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc() && end == text.data() + text.size();
}

double packedTextValue(const QString& text)
{
    // Stored coordinates are nearly always plain decimals; those skip the locale-aware reading.
    if (text.size() <= 40) {
        char ascii[40];
        qsizetype n = 0;
        for (QChar c : text) {
            if (c.unicode() >= 0x80)
                break;
            ascii[n++] = char(c.unicode());
        }
        double value = 0;
        if (n == text.size() && plainDecimalValue(std::string_view(ascii, size_t(n)), &value))
            return value;
    }
    bool ok = false;
    const double packed = text.trimmed().toDouble(&ok);
    return ok ? packed : std::numeric_limits<double>::quiet_NaN();
}

bool packedValueToDegrees(double packed, double limit, double* degrees)
{
    if (!std::isfinite(packed))
        return false;
    const double value = PackedToDegrees(packed);
    if (!std::isfinite(value) || std::fabs(value) > limit)
        return false;
    *degrees = value;
    return true;
}

PlotSet buildPlotSet(const QList<CoordRow>& rows)
{
    QList<QPointF> packed;
    packed.reserve(rows.size());
    for (const CoordRow& row : rows)
        packed << QPointF(packedTextValue(row.x), packedTextValue(row.y));
    return buildPlotSet(rows, packed);
}

PlotSet buildPlotSet(const QList<CoordRow>& rows, const QList<QPointF>& packed)
{
    PlotSet set;
    set.rowCount = rows.size();

    // Plot number → ring number → the ring; the maps keep plots and rings in number order even
    // if the rows come in another order. Corner numbers count the ring's rows as they come.
    QMap<int, QMap<int, PlotRing>> grouped;
    QMap<QPair<int, int>, int> rowsSeen;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const CoordRow& row = rows.at(k);
        const int number = ++rowsSeen[qMakePair(row.plotId, row.circleId)];
        PlotRing& ring = grouped[row.plotId][row.circleId];
        ring.circleId = row.circleId;
        PlotVertex v;
        v.number = number;
        if (!packedValueToDegrees(packed.at(k).x(), 180.0, &v.x)
            || !packedValueToDegrees(packed.at(k).y(), 90.0, &v.y)) {
            ++set.skippedCount;
            continue;
        }
        ring.vertices.append(v);
        if (!any) {
            minX = maxX = v.x;
            minY = maxY = v.y;
            any = true;
        } else {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    }
    for (auto p = grouped.cbegin(); p != grouped.cend(); ++p) {
        Plot plot;
        plot.plotId = p.key();
        for (const PlotRing& ring : p.value())
            plot.rings.append(ring);
        set.plots.append(plot);
    }
    if (any)
        set.bounds = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    return set;
}

QString degreesText(double degrees)
{
    if (!std::isfinite(degrees))
        return QString();
    const bool negative = degrees < 0;
    const long long totalSeconds = std::llround(std::fabs(degrees) * 3600.0);
    const long long d = totalSeconds / 3600;
    const int m = int(totalSeconds / 60 % 60);
    const int s = int(totalSeconds % 60);
    return QStringLiteral("%1%2°%3′%4″")
        .arg(negative && totalSeconds > 0 ? QStringLiteral("-") : QString())
        .arg(d)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace kq
