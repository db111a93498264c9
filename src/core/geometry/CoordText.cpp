#include "core/geometry/CoordText.h"

#include "core/data/StoreHelpers.h"

#include <QVarLengthArray>
#include <charconv>
#include <cmath>

namespace kq {

namespace {

bool isDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The value of a digit text bounded by `limit`, read without overflow: leading zeros are
// skipped and any value above `limit` gives -1.
int boundedValue(QStringView digits, int limit)
{
    qint64 value = 0;
    for (const QChar c : digits) {
        value = value * 10 + (c.unicode() - '0');
        if (value > limit)
            return -1;
    }
    return int(value);
}

// Minutes or seconds: digits (leading zeros allowed) of a value below 60, as two digits.
bool sexagesimalPart(const QString& text, const QString& what, QString* twoDigits, QString* error)
{
    if (!isDigits(text)) {
        setError(error, QStringLiteral("%1“%2”不是整数").arg(what, text));
        return false;
    }
    const int value = boundedValue(text, 59);
    if (value < 0) {
        setError(error, QStringLiteral("%1“%2”不能大于或等于60").arg(what, text));
        return false;
    }
    *twoDigits = QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    return true;
}

// Longitudes and latitudes both fit in 0..180 whole degrees.
constexpr int MaxDegrees = 180;

} // namespace

namespace {

// A plain decimal: an optional sign, then digits with an optional point and further digits, or
// a point and digits (ASCII digits only; one line break may end it, as a regular expression's
// "$" allows).
bool isPlainDecimal(QStringView text)
{
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        return i - start;
    };
    const qsizetype whole = digits();
    qsizetype fraction = 0;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        fraction = digits();
        if (whole == 0 && fraction == 0)
            return false;
    } else if (whole == 0) {
        return false;
    }
    return i == text.size();
}

} // namespace

bool parseDecimalText(const QString& text, double* value)
{
    if (!isPlainDecimal(text))
        return false;
    // The text is plain ASCII now, so it is converted with from_chars, which does not go
    // through QLocale (the locale-aware path of QString::toDouble is most of a sheet import's
    // parsing time). from_chars takes neither a leading "+" nor the trailing newline.
    QStringView digits(text);
    if (digits.endsWith(QLatin1Char('\n')))
        digits.chop(1);
    if (digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    QVarLengthArray<char, 64> ascii(digits.size());
    for (qsizetype i = 0; i < digits.size(); ++i)
        ascii[i] = char(digits[i].unicode());
    double v = 0;
    const auto [end, ec] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);
    if (ec != std::errc() || end != ascii.constData() + ascii.size() || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

QString shortestNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // Fifteen significant digits as QString::number(value, 'g', 15) gives them. When the
    // shortest exact text has no more than fifteen digits, rounding to fifteen cannot meet a
    // tie, so to_chars gives the same text without QLocale's slower path; longer values (where
    // Qt and to_chars round ties differently) keep Qt's formatting.
    char text[64];
    const auto shortest = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    int digits = 0;
    for (const char* p = text; p < shortest.ptr && *p != 'e'; ++p)
        digits += *p >= '0' && *p <= '9';
    if (shortest.ec != std::errc() || digits > 15)
        return QString::number(value, 'g', 15);
    const auto general = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return QString::fromLatin1(text, general.ptr - text);
}

bool ParseCoordText(const QString& input, QString* packed, QString* error)
{
    const QString text = input.trimmed();
    const int dash = text.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        if (!parseDecimalText(text)) {
            setError(error,
                text.isEmpty() ? QStringLiteral("坐标为空") : QStringLiteral("“%1”不是数字").arg(text));
            return false;
        }
        QStringView whole = QStringView(text).left(
            text.indexOf(QLatin1Char('.')) < 0 ? text.size() : text.indexOf(QLatin1Char('.')));
        if (whole.startsWith(QLatin1Char('+')))
            whole = whole.mid(1);
        if (boundedValue(whole, MaxDegrees) < 0) {
            setError(error, QStringLiteral("“%1”的度数超过%2").arg(text).arg(MaxDegrees));
            return false;
        }
        *packed = text;
        return true;
    }

    const QString degrees = text.left(dash).trimmed();
    const QString rest = text.mid(dash + 1);
    const int dash2 = rest.indexOf(QLatin1Char('-'));
    const QString minutesText = (dash2 < 0 ? rest : rest.left(dash2)).trimmed();
    const QString secondsText = dash2 < 0 ? QString() : rest.mid(dash2 + 1).trimmed();

    if (!isDigits(degrees)) {
        setError(error, QStringLiteral("“%1”的度“%2”不是整数").arg(text, degrees));
        return false;
    }
    const int degreeValue = boundedValue(degrees, MaxDegrees);
    if (degreeValue < 0) {
        setError(error, QStringLiteral("“%1”的度“%2”超过%3").arg(text, degrees).arg(MaxDegrees));
        return false;
    }
    QString minutes;
    QString seconds;
    QString reason;
    if (!sexagesimalPart(minutesText, QStringLiteral("分"), &minutes, &reason)
        || (dash2 >= 0 && !sexagesimalPart(secondsText, QStringLiteral("秒"), &seconds, &reason))) {
        setError(error, QStringLiteral("“%1”：%2").arg(text, reason));
        return false;
    }
    QString result = QString::number(degreeValue) + QLatin1Char('.') + minutes;
    if (!seconds.isEmpty() && seconds != QLatin1String("00"))
        result += seconds;
    *packed = result;
    return true;
}

} // namespace kq
