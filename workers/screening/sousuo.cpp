/*
 * Collects a live snapshot of one stock from three queries and merges it into a single JSON
 * object. Each request method fetches its reply, waits for it and passes it to a stateless parser,
 * which writes its own keys into the shared object. No two parsers write the same key, so a reply
 * without figures leaves what the others wrote alone. The object is emitted once, after the third
 * query, and the guard is released only then.
 */
#include "sousuo.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace sousuo {

namespace {
// Adds the keys of the account whose token and user ID the callers put into the query; both sides
// use ACCOUNT and have to change together.
ApiRequest withAccount(const QString &hostKey, const QString &query)
{
    return needing(vrn::get(hostKey, query), Services::accountKeys(ACCOUNT));
}
}

ApiRequest realDataRequest(const QString &code)
{
    // The three values go into one arg() call, which replaces all places in a single pass; chained
    // calls would also replace a "%2" that came in with the token. The order follows the numbers,
    // and panKouRequest() numbers its places differently.
    return withAccount(Keys::VRN_LIVE_HOST2,
                       QStringLiteral("a=StockDPRealData&c=StockYiDongKanPan&PhoneOSNew=1&Token=%1&StockID=%2&UserID=%3&")
                           .arg(Services::token(ACCOUNT), code, Services::userId(ACCOUNT)));
}

ApiRequest panKouRequest(const QString &code)
{
    return withAccount(Keys::VRN_LIVE_HOST3,
                       QStringLiteral("a=GetStockPanKou&c=StockL2Data&StockID=%1&PhoneOSNew=1&UserID=%2&Token=%3&")
                           .arg(code, Services::userId(ACCOUNT), Services::token(ACCOUNT)));
}

ApiRequest platesRequest(const QString &code)
{
    return withAccount(Keys::VRN_LIVE_HOST2,
                       QStringLiteral("a=GetStockIDPlate&c=StockL2Data&PhoneOSNew=1&Token=%1&Type=1&StockID=%2&UserID=%3&")
                           .arg(Services::token(ACCOUNT), code, Services::userId(ACCOUNT)));
}

void parseRealData(const QJsonObject &reply, QJsonObject *obj)
{
    const qint64 mainNetAmount = jsonvalues::toInt64(reply.value(QStringLiteral("ZLJE")));
    const QString turnoverRate = jsonvalues::shortText(reply.value(QStringLiteral("Turnover_rate")));
    obj->insert(QStringLiteral("zlje"), formatAmount(mainNetAmount));
    obj->insert(QStringLiteral("sjhsl"), turnoverRate);
}

void parsePanKou(const QJsonObject &reply, QJsonObject *obj)
{
    const qint64 limitUpBidAmount = jsonvalues::toInt64(reply.value(QStringLiteral("JJZTM")));
    const QString stockName = jsonvalues::shortText(reply.value(QStringLiteral("name")));
    // Without an order object this is empty, and both totals are then read from undefined values;
    // their keys are still written.
    const QJsonObject orders = reply.value(QStringLiteral("weituo")).toObject();
    const int totalBuy = jsonvalues::toInt(orders.value(QStringLiteral("totalb")));
    const int totalSell = jsonvalues::toInt(orders.value(QStringLiteral("totals")));
    obj->insert(QStringLiteral("ztwme"), formatAmount(limitUpBidAmount));
    obj->insert(QStringLiteral("names"), stockName);
    obj->insert(QStringLiteral("zm"), QString::number(totalBuy));
    obj->insert(QStringLiteral("zm1"), QString::number(totalSell));
}

void parsePlates(const QJsonObject &reply, QJsonObject *obj)
{
    // A plate is told by its name, a text; a list of none is of the wrong shape.
    const QJsonArray plates = entrychecks::kept(reply.value(QStringLiteral("List")).toArray(), vrnapi::isStockPlate,
                                                "stock search: no entry is a plate's");
    // With fewer than two plates "ssbk" is not set at all, so a reader has to expect the key to be
    // absent.
    if (plates.size() < 2)
        return;
    // The name is at position 1 of an entry. Plates named A, B and C give "A,B"; the third is not
    // used.
    const QString plateText = plates.at(0).toArray().at(1).toString() + QLatin1Char(',')
                              + plates.at(1).toArray().at(1).toString();
    obj->insert(QStringLiteral("ssbk"), plateText);
}

}

SOUSUO::SOUSUO(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void SOUSUO::run(QString name)
{
    // Only a six-digit code is asked for; anything else asks nothing and shows nothing.
    if (!validate::isStockCode(name))
        return;
    // A second search waits until the first has emitted: both would fill one object.
    if (!runs.begin(this, [=] { run(name); }))
        return;
    // A fresh object, not just overwritten keys: "ssbk" is written only at times, and the plates
    // of the stock searched before would otherwise remain.
    obj = QJsonObject();
    requestRealData(name);
    requestPanKou(name);
    requestPlates(name);
    emit sousuoFinished(obj);
    runs.end();
}

void SOUSUO::requestRealData(const QString &code)
{
    sousuo::parseRealData(fetchJson(manager, sousuo::realDataRequest(code)), &obj);
}

void SOUSUO::requestPanKou(const QString &code)
{
    QJsonObject reply = fetchJson(manager, sousuo::panKouRequest(code));
    // A name of another type names no stock: the order book reads as one that failed.
    if (!replyrows::holds(entrychecks::isName(reply.value(QStringLiteral("name"))),
                          "stock search: the order book's name is of another type"))
        reply = QJsonObject();
    // Also called with the emptied reply, so the four keys of the order book are in the result
    // either way.
    sousuo::parsePanKou(reply, &obj);
}

void SOUSUO::requestPlates(const QString &code)
{
    sousuo::parsePlates(replyrows::fetch(manager, sousuo::platesRequest(code), QStringLiteral("List"), replyrows::Arrays,
                                         "stock search: the reply holds no plates"),
                        &obj);
}
