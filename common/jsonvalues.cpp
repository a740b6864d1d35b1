#include "jsonvalues.h"

#include <cmath>

#include <QLocale>

namespace jsonvalues {

namespace {
// Below 2^63, so the conversion is defined.
constexpr double INT64_LIMIT = 9.2e18;
}

double finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

QString shortText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return QString();
    const double d = finite(value.toDouble());
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

qint64 roundedInt64(double value)
{
    const double d = std::round(value);
    if (!(std::fabs(d) < INT64_LIMIT))
        return 0;
    return static_cast<qint64>(d);
}

qint64 truncatedInt64(double value)
{
    const double d = std::trunc(value);
    if (!(std::fabs(d) < INT64_LIMIT))
        return 0;
    return static_cast<qint64>(d);
}

qint64 toInt64(const QJsonValue &value)
{
    if (value.isDouble())
        return roundedInt64(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

int toInt(const QJsonValue &value)
{
    const qint64 n = toInt64(value);
    return n >= -2147483647 && n <= 2147483647 ? int(n) : 0;
}

qint64 wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    if (!(std::fabs(d) < INT64_LIMIT) || d != std::floor(d))
        return 0;
    return static_cast<qint64>(d);
}

double toDouble(const QJsonValue &value)
{
    if (value.isDouble())
        return finite(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        return ok ? finite(d) : 0.0;
    }
    return 0.0;
}

double numberOnly(const QJsonValue &value)
{
    return value.isDouble() ? finite(value.toDouble()) : 0.0;
}

double ratio(double a, double b)
{
    if (b == 0.0)
        return 0.0;
    return finite(a / b);
}

}
