/*
 * Walks the fund-flow quote list page by page and gathers a name-to-code object, which is written
 * out and emitted only if no failure was recorded and at least one stock was found. Requests come
 * from zlzjts, and each entry is filtered by stocklist::entry. Failure is kept in the run state,
 * so it is read before the run is ended.
 */
#include "stocklist.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/paging.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/stockdata.h"
#include "zlzjts.h"

namespace stocklist {

// Both outputs are overwritten even when the result is false, so use them only after a true
// result.
bool entry(const QJsonValue &value, QString *name, QString *code)
{
    const QJsonObject stock = value.toObject();
    *code = replyrows::stockCode(stock.value(QStringLiteral("f12")));
    *name = stock.value(QStringLiteral("f14")).toString().trimmed();
    return !name->isEmpty() && stockdata::isAShareCode(*code);
}

}

StockList::StockList(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void StockList::run()
{
    if (!runs.begin(this, [=] { run(); }))
        return;
    QJsonObject stocks;
    PageGuard pages(zlzjts::MAX_PAGES);
    for (int page = 1; pages.next(); ++page) {
        bool failed = false;
        const QJsonObject reply = fetchJson(manager, zlzjts::pageRequest(page), &failed);
        // A missing "data" reads as undefined, not null, so it goes on to the array check below.
        const QJsonValue data = reply.value(QStringLiteral("data"));
        // The list's end is an empty page, or "data":null.
        if (failed || data.isNull())
            break;
        const QJsonValue diff = data.toObject().value(QStringLiteral("diff"));
        if (!replyrows::holds(diff.isArray(), "stock list: no quote list"))
            break;
        if (!pages.take(diff.toArray()))
            break;
        // Keyed by name, a stock met again on a later page replaces its own entry.
        for (const QJsonValue &value :
             replyrows::stocks(diff, replyrows::codeAt(QStringLiteral("f12")), "stock list: no entry is a stock's")) {
            QString name;
            QString code;
            if (stocklist::entry(value, &name, &code))
                stocks.insert(name, code);
        }
        // A list with a page of the wrong shape is no list: the rest is not asked for.
        if (runs.failed())
            break;
    }
    // A market of nothing is no list.
    if (stocks.isEmpty())
        runs.fail();
    if (runs.failed()) {
        emit stockListFinished(QJsonObject(), false);
    } else {
        // Written before the signal, which carries the outcome.
        const bool written = stockdata::writeStockData(stocks);
        emit stockListFinished(stocks, written);
    }
    runs.end();
}
