#include "aggdrs.h"

#include <QJsonArray>

#include "common/jsonvalues.h"
#include "common/settingkeys.h"
#include "common/vrn.h"

namespace aggdrs {

namespace {
QString withoutPercent(const QJsonValue &value)
{
    return jsonvalues::numberText(jsonvalues::shortText(value).remove(QLatin1Char('%')));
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
    const QJsonValue guDong = reply.value(QStringLiteral("GuDong"));
    if (guDong.isArray())
        return guDong.toArray().isEmpty();
    if (!guDong.isObject())
        return false;
    // The latest count, where there is one, is a number (or a numeric text).
    const QJsonObject latest = guDong.toObject().value(QStringLiteral("GDRS")).toArray().at(0).toObject();
    return !latest.contains(QStringLiteral("GDRS")) || jsonvalues::isNumber(latest.value(QStringLiteral("GDRS")));
}

bool withoutFigures(const QJsonObject &reply)
{
    const QJsonValue guDong = reply.value(QStringLiteral("GuDong"));
    return guDong.isArray() || guDong.toObject().isEmpty();
}

QStringList parseShareholders(const QString &code, const QString &name, const QJsonObject &reply)
{
    const QJsonObject guDong = reply.value(QStringLiteral("GuDong")).toObject();
    const QJsonArray counts = guDong.value(QStringLiteral("GDRS")).toArray();
    if (counts.isEmpty() || !counts.at(0).isObject())
        return {};
    const QJsonObject latest = counts.at(0).toObject();
    const int count = jsonvalues::toInt(latest.value(QStringLiteral("GDRS")));
    if (count <= 0)
        return {};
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
