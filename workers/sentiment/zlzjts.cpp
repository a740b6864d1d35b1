#include "zlzjts.h"

#include <cmath>

#include <QNetworkAccessManager>
#include <QSet>

#include "common/replyrows.h"
#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/paging.h"
#include "common/settingkeys.h"

namespace zlzjts {

namespace {
// The seven segments of the A-share list and the nineteen fields asked for (the last five are not read).
const QString QUERY_TAIL = QStringLiteral(
    "&np=1&fltt=2&invt=2&fs=m%3A0%2Bt%3A6%2Bf%3A!2%2Cm%3A0%2Bt%3A13%2Bf%3A!2%2Cm%3A0%2Bt%3A80%2Bf%3A!2%2Cm%3A1%2Bt%3A2"
    "%2Bf%3A!2%2Cm%3A1%2Bt%3A23%2Bf%3A!2%2Cm%3A0%2Bt%3A7%2Bf%3A!2%2Cm%3A1%2Bt%3A3%2Bf%3A!2&fields=f12%2Cf14%2Cf2%2Cf3"
    "%2Cf62%2Cf184%2Cf66%2Cf69%2Cf72%2Cf75%2Cf78%2Cf81%2Cf84%2Cf87%2Cf204%2Cf205%2Cf124%2Cf1%2Cf13");

// The service sends "-" for a figure it has not got: a JSON number only.
QString number(const QJsonObject &stock, const char *key)
{
    return QString::number(jsonvalues::numberOnly(stock.value(QLatin1String(key))), 'g', 6);
}

// Whole yuan, halves upward; more than a 32-bit integer holds.
QString amount(const QJsonObject &stock, const char *key)
{
    const double yuan = jsonvalues::numberOnly(stock.value(QLatin1String(key)));
    return formatAmountWide(jsonvalues::roundedInt64(std::floor(yuan + 0.5)));
}
}

ApiRequest pageRequest(int page)
{
    ApiRequest request;
    request.hostKey = Keys::EASTMONEY_QUOTE_HOST;
    request.path = QStringLiteral("/api/qt/clist/get");
    request.query = QStringLiteral("fid=f3&po=1&pz=100&pn=") + QString::number(page) + QUERY_TAIL;
    request.headers = Headers::None;
    request.extraHeaders = {{"Content-Type", "application/json"}};
    return request;
}

QStringList stockRow(const QJsonObject &stock)
{
    return {stock.value(QStringLiteral("f12")).toString(),
            stock.value(QStringLiteral("f14")).toString(),
            number(stock, "f2"),
            number(stock, "f3"),
            amount(stock, "f62"),
            number(stock, "f184"),
            amount(stock, "f66"),
            number(stock, "f69"),
            amount(stock, "f72"),
            number(stock, "f75"),
            amount(stock, "f78"),
            number(stock, "f81"),
            amount(stock, "f84"),
            number(stock, "f87")};
}

}

ZLZJTS::ZLZJTS(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void ZLZJTS::run(QString types)
{
    if (!runs.begin(this, [=] { run(types); }))
        return;
    const bool ranking = types == QLatin1String("1");
    allData.clear();
    DCAllAgData = QJsonObject();
    // The list is sorted by the live change, so a stock can move onto the next page between two requests: each
    // stock is taken once.
    QSet<QString> seen;
    PageGuard pages(zlzjts::MAX_PAGES);
    for (int page = 1; pages.next(); ++page) {
        bool failed = false;
        const QJsonObject reply = fetchJson(manager, zlzjts::pageRequest(page), &failed);
        const QJsonValue diff = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("diff"));
        // A day's end is an empty page, or "data":null; any other shape is no quote list.
        if (!failed && !diff.isArray() && !reply.value(QStringLiteral("data")).isNull())
            runs.fail();
        const QJsonArray stocks = diff.toArray();
        if (!pages.take(stocks))
            break;
        for (const QJsonValue &value :
             replyrows::stocks(stocks, replyrows::codeAt(QStringLiteral("f12")), "fund flow: no entry is a stock's")) {
            const QJsonObject stock = value.toObject();
            const QStringList row = zlzjts::stockRow(stock);
            if (ranking) {
                if (seen.contains(row.at(0)))
                    continue;
                seen.insert(row.at(0));
                allData.append(row);
            } else {
                DCAllAgData.insert(row.at(0), row.at(1));
            }
        }
    }
    if (ranking)
        emit zlzjtsFinished(allData);
    else
        emit zlzjtsFinished(DCAllAgData);
    runs.end();
}
