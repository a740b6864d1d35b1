/*
 * Builds one column of plates per day from the stocks in that day's limit-up pool, and an object
 * listing the stocks behind each plate and day. run() fetches the days one after another and
 * passes each pool to parsePool(), which adds to the shared jsonObj and returns the day's column.
 * A single tally spans all days, so one day of unusable entries does not discard the columns of
 * the others.
 */
#include "xgbbkld.h"

#include <algorithm>

#include <QMap>
#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/clock.h"
#include "common/jsonvalues.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "workers/sectors/daycolumn.h"

namespace xgbbkld {

namespace {
QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}
}

ApiRequest poolRequest(const QString &date, const QString &today)
{
    ApiRequest request;
    request.hostKey = Keys::XGB_FLASH_HOST;
    request.path = PATH;
    request.query = QStringLiteral("pool_name=limit_up");
    if (date != today)
        request.query += QStringLiteral("&date=") + date;
    return request;
}

QStringList parsePool(const QJsonArray &pool, const QString &day, QJsonObject *stocks, entrychecks::Tally *tally)
{
    QMap<QString, int> counts;
    const replyrows::CodeAt code = replyrows::codeAt(QStringLiteral("symbol"), replyrows::Affix::MarketSuffix);
    const QJsonArray kept = replyrows::stocks(pool, code, "limit-up pool: no entry is a stock's");
    if (tally)
        tally->count(pool.size(), kept.size());
    for (const QJsonValue &value : kept) {
        const QJsonObject stock = value.toObject();
        const QString name = textOf(stock.value(QStringLiteral("stock_chi_name")));
        // Letter case counts: "ST" marks special treatment, a lower-case "st" is part of a name.
        if (name.contains(QStringLiteral("ST")))
            continue;
        const QJsonArray plates = stock.value(QStringLiteral("surge_reason"))
                                      .toObject()
                                      .value(QStringLiteral("related_plates"))
                                      .toArray();
        // A stock with no related plates gives an undefined element, hence an empty name, and is
        // left out of both the count and the stock list.
        const QString plate = textOf(plates.at(0).toObject().value(QStringLiteral("plate_name")));
        if (plate.isEmpty())
            continue;
        ++counts[plate];
        // value() hands out a copy of the array, so it is extended and put back under the same
        // key; the append alone would not reach stocks.
        QJsonArray entries = stocks->value(plate + day).toArray();
        // left(6) cuts the market suffix: "600000.SS" becomes "600000".
        entries.append(QJsonArray{textOf(stock.value(QStringLiteral("symbol"))).left(6), name,
                                  jsonvalues::toInt64(stock.value(QStringLiteral("first_limit_up"))),
                                  QString::number(jsonvalues::toInt64(stock.value(QStringLiteral("limit_up_days"))))});
        stocks->insert(plate + day, entries);
    }
    return daycolumn::byCount(day, counts);
}

}

XGBBKLD::XGBBKLD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

XGBBKLD::~XGBBKLD() = default;

void XGBBKLD::run(QStringList dateList)
{
    if (!runs.begin(this, [=] { run(dateList); }))
        return;
    allData.clear();
    jsonObj = QJsonObject();
    const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    entrychecks::Tally tally;
    // mid() keeps the first 20 dates of a longer list and takes a shorter one whole.
    for (const QString &date : dateList.mid(0, xgbbkld::MAX_DAYS)) {
        QJsonArray pool;
        // A day of another form is not asked for; its column holds the day alone.
        if (validate::isDate(date)) {
            bool failed = false;
            const QJsonObject reply = fetchJson(manager, xgbbkld::poolRequest(date, today), &failed);
            if (!failed && !replyrows::isList(reply.value(QStringLiteral("data")), replyrows::Objects))
                failCurrentRun("limit-up pool: the reply holds no list");
            pool = reply.value(QStringLiteral("data")).toArray();
        }
        // Appended even when the day's fetch failed, so the columns stay in step with the dates.
        allData.append(xgbbkld::parsePool(pool, date, &jsonObj, &tally));
    }
    // Days whose pool entries were none a stock's: their columns stand for nothing.
    if (tally.noneKept()) {
        // Columns and stocks are dropped together, since the object's keys are made from the
        // plates and days of the columns.
        allData.clear();
        jsonObj = QJsonObject();
    }
    emit xgbbkldFinished(allData, jsonObj);
    runs.end();
}
