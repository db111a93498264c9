#include "core/geometry/CoordText.h"

#include "core/data/StoreHelpers.h"

#include <QRegularExpression>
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

// Minutes or seconds: one or two digits (or more with leading zeros), below 60, as two digits.
bool sexagesimalPart(const QString& text, const QString& what, QString* twoDigits, QString* error)
{
    if (!isDigits(text)) {
        setError(error, QStringLiteral("%1“%2”不是整数").arg(what, text));
        return false;
    }
    const int value = text.toInt();
    if (value >= 60) {
        setError(error, QStringLiteral("%1“%2”不能大于或等于60").arg(what, text));
        return false;
    }
    *twoDigits = QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    return true;
}

} // namespace

bool parseDecimalText(const QString& text, double* value)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!re.match(text).hasMatch())
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

QString shortestNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    return QString::number(value, 'g', 15);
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
    QString minutes;
    QString seconds;
    QString reason;
    if (!sexagesimalPart(minutesText, QStringLiteral("分"), &minutes, &reason)
        || (dash2 >= 0 && !sexagesimalPart(secondsText, QStringLiteral("秒"), &seconds, &reason))) {
        setError(error, QStringLiteral("“%1”：%2").arg(text, reason));
        return false;
    }
    QString result = QString::number(degrees.toLongLong()) + QLatin1Char('.') + minutes;
    if (!seconds.isEmpty() && seconds != QLatin1String("00"))
        result += seconds;
    *packed = result;
    return true;
}

} // namespace kq
