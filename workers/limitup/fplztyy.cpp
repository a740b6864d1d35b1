/*
 * Turns one reply, a list of plates each holding its stocks, into a flat table of 11-column rows.
 * run() holds off while another run is going, empties allData, has requestPlates() pick the live
 * or the dated query, and sends whatever rows came. parsePlates() does the flattening without
 * touching the object's state. The finished signal goes out even when no request was made, so a
 * receiver may get an empty list.
 */
#include "fplztyy.h"

#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/amount.h"
#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace fplztyy {

namespace {
// Keeps the text on one line and free of ASCII commas: "a,b\r\nc" becomes "a，bc".
QString analysisText(QString text)
{
    text.remove(QLatin1Char('\n'));
    text.replace(QLatin1Char(','), QStringLiteral("，"));
    text.remove(QLatin1Char('\r'));
    return text;
}
}

QString liveQuery()
{
    return QStringLiteral("a=GetPlateInfo_w38&st=100&c=DailyLimitResumption&PhoneOSNew=1&Index=0&");
}

QString historyQuery(const QString &date)
{
    return QStringLiteral("a=GetPlateInfo_w38&st=100&c=HisLimitResumption&PhoneOSNew=1&Index=0&Date=") + date;
}

QStringList plateRow(const QJsonObject &plate)
{
    QStringList row;
    // The caption lands at index 10, the column where a stock row carries its analysis text, so
    // both kinds of row are equally wide.
    for (int i = 0; i < COLUMNS - 1; ++i)
        row.append(QString());
    row.append(plate.value(QStringLiteral("GroupStr")).toString() + QLatin1Char(' ')
               + plate.value(QStringLiteral("ZSName")).toString() + QStringLiteral("     ")
               + QString::number(jsonvalues::wholeNumber(plate.value(QStringLiteral("num")))) + QStringLiteral("家涨停"));
    return row;
}

QStringList stockRow(const QJsonArray &stock)
{
    // The columns do not follow the order of the reply: element 11 comes after element 16. An
    // index past the end yields an undefined value, which toString() turns into an empty text, so
    // a short array still gives a full row.
    return {stock.at(0).toString(),
            stock.at(1).toString(),
            QString::number(jsonvalues::toInt64(stock.at(6))),
            stock.at(9).toString(),
            formatAmount(jsonvalues::toInt64(stock.at(12))),
            formatAmount(jsonvalues::toInt64(stock.at(13))),
            QString::number(jsonvalues::numberOnly(stock.at(14)), 'g', 6),
            formatAmount(jsonvalues::toInt64(stock.at(15))),
            stock.at(16).toString(),
            stock.at(11).toString(),
            analysisText(stock.at(17).toString())};
}

QList<QStringList> parsePlates(const QJsonObject &reply)
{
    QList<QStringList> rows;
    // A plate's caption is its group and name: a plate of other types heads nothing, nor do its stocks stand.
    const auto isPlate = [](const QJsonValue &value) {
        const QJsonObject plate = value.toObject();
        return value.isObject() && entrychecks::isName(plate.value(QStringLiteral("GroupStr")))
               && entrychecks::isName(plate.value(QStringLiteral("ZSName")));
    };
    const QJsonArray plates =
        entrychecks::kept(reply.value(QStringLiteral("list")).toArray(), isPlate, "limit-up review: no entry is a plate's");
    for (const QJsonValue &plateValue : plates) {
        const QJsonObject plate = plateValue.toObject();
        // The caption goes in before the stocks are looked at, so a plate without usable stocks
        // still shows its caption.
        rows.append(plateRow(plate));
        const QJsonArray stocks = replyrows::stocks(plate.value(QStringLiteral("StockList")), replyrows::codeAt(0),
                                                    "limit-up review: no entry is a stock's");
        for (const QJsonValue &stock : stocks)
            rows.append(stockRow(stock.toArray()));
    }
    return rows;
}

}

FPLZTYY::FPLZTYY(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void FPLZTYY::run(QString date, bool jxNew)
{
    if (!runs.begin(this, [=] { run(date, jxNew); }))
        return;
    // Needed before requestPlates(), which returns early on a bad date and would otherwise leave
    // the rows of the previous run to be sent.
    allData.clear();
    requestPlates(date, jxNew);
    emit fplztyyFinished(allData);
    runs.end();
}

void FPLZTYY::requestPlates(const QString &date, bool jxNew)
{
    // Only the dated query uses the date; a live run goes ahead whatever the text holds.
    if (!jxNew && !validate::isDate(date))
        return;
    const ApiRequest request = jxNew ? vrn::get(Keys::VRN_LIVE_HOST2, fplztyy::liveQuery())
                                     : vrn::get(Keys::VRN_HISTORY_HOST, fplztyy::historyQuery(date));
    // An error page that happens to hold a list is no review.
    allData = fplztyy::parsePlates(replyrows::fetch(manager, request, QStringLiteral("list"), replyrows::Objects,
                                                    "limit-up review: the reply holds no list"));
}
