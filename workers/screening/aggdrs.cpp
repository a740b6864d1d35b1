#include "aggdrs.h"

#include <QJsonArray>

#include "common/jsonvalues.h"
#include "common/settingkeys.h"
#include "common/vrn.h"

namespace aggdrs {

namespace {
const QString GU_DONG = QStringLiteral("GuDong");
const QString COUNTS = QStringLiteral("GDRS");

QString withoutPercent(const QJsonValue &value)
{
    return jsonvalues::numberText(jsonvalues::shortText(value).remove(QLatin1Char('%')));
}

// The latest period, the first of the counts: an empty object where there is none.
QJsonObject latestPeriod(const QJsonObject &reply)
{
    return reply.value(GU_DONG).toObject().value(COUNTS).toArray().at(0).toObject();
}

// The latest count; the row stands on a count above 0.
int latestCount(const QJsonObject &reply)
{
    return jsonvalues::toInt(latestPeriod(reply).value(COUNTS));
}
}

ApiRequest shareholderRequest(const QString &code)
{
    return vrn::get(Keys::VRN_HISTORY_HOST,
                    QStringLiteral("a=GetGuDong&Type=2&c=YiDianCangWei&PhoneOSNew=1&StockID=%1").arg(code));
}

bool holdsShareholders(const QJsonObject &reply)
{
    // The service writes an empty map as an empty list: a stock it has no figures for.
    const QJsonValue guDong = reply.value(GU_DONG);
    if (guDong.isArray())
        return guDong.toArray().isEmpty();
    if (!guDong.isObject())
        return false;
    // The counts, where there are any, are a list whose latest, the first, is an object with its count a number (or
    // a numeric text): a list of another kind would read as a stock without figures.
    const QJsonValue counts = guDong.toObject().value(COUNTS);
    if (counts.isUndefined())
        return true;
    if (!counts.isArray())
        return false;
    if (counts.toArray().isEmpty())
        return true;
    const QJsonValue latest = counts.toArray().at(0);
    return latest.isObject()
           && (!latest.toObject().contains(COUNTS) || jsonvalues::isNumber(latest.toObject().value(COUNTS)));
}

bool withoutFigures(const QJsonObject &reply)
{
    // Changes, a price or a date without a count make no row: nothing to show, as no count at all.
    return latestCount(reply) <= 0;
}

QStringList parseShareholders(const QString &code, const QString &name, const QJsonObject &reply)
{
    const QJsonObject guDong = reply.value(GU_DONG).toObject();
    const int count = latestCount(reply);
    if (count <= 0)
        return {};
    const QJsonObject latest = latestPeriod(reply);
    const QJsonValue day = latest.value(QStringLiteral("Day"));
    return {code,
            name,
            QString::number(count),
            withoutPercent(guDong.value(QStringLiteral("JSQBH"))),
            withoutPercent(guDong.value(QStringLiteral("JSQBH3"))),
            jsonvalues::fixedText(jsonvalues::toDouble(latest.value(QStringLiteral("CMJZ"))), 2),
            jsonvalues::fixedText(jsonvalues::toDouble(latest.value(QStringLiteral("Price"))), 2),
            day.isString() ? day.toString() : QString()};
}

}

AGGDRS::AGGDRS(QObject *parent)
    : StockQueue(aggdrs::IN_FLIGHT, aggdrs::shareholderRequest, aggdrs::holdsShareholders, aggdrs::withoutFigures,
                 aggdrs::parseShareholders, parent)
{
}

void AGGDRS::emitProgress(int num)
{
    emit jdFinished(num);
}

void AGGDRS::emitResult(const QList<QStringList> &rows)
{
    emit aggdrsFinished(rows);
}
