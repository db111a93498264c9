/*
 * Converts between packed degree text (degrees, dot, two digits of minutes, two of seconds, then
 * decimal fractions of a second) and decimal degrees. The conversion to text rounds to whole
 * ten-thousandths of a second.
 */
#include "core/geometry/PackedDegrees.h"

#include "core/geometry/CoordText.h"

#include <cmath>

namespace kq {

bool packedToDegreesExact(const QString& text, double* degrees)
{
    const QString t = text.trimmed();
    double value = 0;
    if (!parseDecimalText(t, &value) || !std::isfinite(value))
        return false;
    // The sign comes from the text, so "-0.3000" stays negative even though its whole part is 0.
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QString body = negative || t.startsWith(QLatin1Char('+')) ? t.mid(1) : t;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? body : body.left(dot);
    // Minutes and seconds are two digits each; what follows is a decimal fraction of a second.
    const QString digits = (dot < 0 ? QString() : body.mid(dot + 1)).leftJustified(4, QLatin1Char('0'));
    bool ok = true;
    const double d = whole.isEmpty() ? 0 : whole.toDouble(&ok);
    const int m = digits.left(2).toInt();
    // For "116.301525", the digits "301525" give m = 30 and s = 15.25, so 116 + 0.5 + 0.0042361.
    const double s = QString(digits.mid(2, 2) + QLatin1Char('.') + digits.mid(4)).toDouble();
    if (!ok || m >= 60 || s >= 60)
        return false;
    const double result = d + m / 60.0 + s / 3600.0;
    *degrees = negative ? -result : result;
    return true;
}

QString degreesToPackedText(double degrees)
{
    const bool negative = degrees < 0;
    // Whole ten-thousandths of a second, so carrying into minutes and degrees is exact.
    constexpr qint64 perSecond = 10000;
    // 116.5 becomes 4194000000 units, printed as "116.30000000" before trimming.
    const qint64 ms = qint64(std::llround(std::fabs(degrees) * 3600.0 * perSecond));
    const qint64 d = ms / (3600 * perSecond);
    const qint64 m = ms / (60 * perSecond) % 60;
    const qint64 s = ms / perSecond % 60;
    const qint64 f = ms % perSecond;
    QString text = QStringLiteral("%1.%2%3%4")
                       .arg(d)
                       .arg(m, 2, 10, QLatin1Char('0'))
                       .arg(s, 2, 10, QLatin1Char('0'))
                       .arg(f, 4, 10, QLatin1Char('0'));
    // Trailing zeros are dropped, but at least four digits stay after the dot: "116.30000000" ends
    // as "116.3000".
    while (text.endsWith(QLatin1Char('0')) && text.size() - text.indexOf(QLatin1Char('.')) > 5)
        text.chop(1);
    // A value that rounds to zero gets no minus sign.
    return negative && ms != 0 ? QLatin1Char('-') + text : text;
}

} // namespace kq
