#include "poolfields.h"

#include <cmath>

#include <QJsonArray>
#include <QStringList>

#include "common/request.h"

namespace poolfields {

namespace {
QJsonArray relatedPlates(const QJsonObject &surge)
{
    return surge.value(QStringLiteral("related_plates")).toArray();
}

QJsonObject firstPlate(const QJsonObject &surge)
{
    const QJsonArray plates = relatedPlates(surge);
    return plates.isEmpty() ? QJsonObject() : plates.first().toObject();
}
}

qint64 int64Of(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = std::round(value.toDouble());
        // Out of range or not a number: no sensible amount or time.
        if (!(std::fabs(d) < 9.2e18))
            return 0;
        return static_cast<qint64>(d);
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 v = value.toString().trimmed().toLongLong(&ok);
        return ok ? v : 0;
    }
    return 0;
}

int wholeOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    if (d != std::floor(d) || std::fabs(d) > 2147483647.0)
        return 0;
    return static_cast<int>(d);
}

QString price(double value)
{
    return QString::number(value, 'g', 6);
}

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

QString withoutLineFeeds(QString text)
{
    text.remove(QLatin1Char('\n'));
    return text;
}

QString plateNames(const QJsonObject &surge)
{
    QStringList names;
    for (const QJsonValue &plate : relatedPlates(surge))
        names << plate.toObject().value(QStringLiteral("plate_name")).toString();
    return names.join(QLatin1Char('+'));
}

QString firstPlateName(const QJsonObject &surge)
{
    return firstPlate(surge).value(QStringLiteral("plate_name")).toString();
}

QString surgeAnalysis(const QJsonObject &surge)
{
    const QString plateReason = firstPlate(surge).value(QStringLiteral("plate_reason")).toString();
    return withoutLineFeeds(plateReason)
        + withoutLineFeeds(surge.value(QStringLiteral("stock_reason")).toString());
}

}
