/*
 * Turns loosely typed JSON fields into numbers and display text, and picks plate names and reasons
 * out of a surge object. Absent keys need no check here, because Qt's JSON readers give empty
 * values that end up as 0 or empty text.
 */
#include "poolfields.h"

#include <cmath>

#include <QJsonArray>
#include <QStringList>

#include "common/jsonvalues.h"
#include "common/request.h"

namespace poolfields {

namespace {
QJsonArray relatedPlates(const QJsonObject &surge)
{
    return surge.value(QStringLiteral("related_plates")).toArray();
}

// Without plates the result is an empty object, from which callers read empty texts.
QJsonObject firstPlate(const QJsonObject &surge)
{
    const QJsonArray plates = relatedPlates(surge);
    return plates.isEmpty() ? QJsonObject() : plates.first().toObject();
}
}

qint64 int64Of(const QJsonValue &value)
{
    return jsonvalues::toInt64(value);
}

// The range leaves out -2147483648, and 3000000000 gives 0 instead of a wrapped int.
int wholeOf(const QJsonValue &value)
{
    const qint64 n = jsonvalues::wholeNumber(value);
    return n >= -2147483647 && n <= 2147483647 ? int(n) : 0;
}

QString price(double value)
{
    return QString::number(value, 'g', 6);
}

QString fixed2(double value)
{
    return jsonvalues::fixedText(value, 2);
}

QString withoutLineFeeds(QString text)
{
    text.remove(QLatin1Char('\n'));
    return text;
}

// A plate without a name still takes its place in the join, so A, unnamed, B gives "A++B".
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
