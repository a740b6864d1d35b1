/*
 * Builds two tables from a day's limit-up pool: the stocks with their figures and reasons, and the
 * plates with their stock counts and the change against the previous day. One reply for the chosen
 * day feeds both tables, and a second request supplies only the earlier counts. If that second
 * request fails, the stocks and counts are still delivered and just the change column stays blank.
 * The failure signal goes out ahead of the result, which is emitted in either case.
 */
#include "xgbzt.h"

#include <algorithm>

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/amount.h"
#include "common/clock.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "poolfields.h"

using namespace poolfields;

namespace xgbzt {

namespace {
const QString POOL_PATH = QStringLiteral("/api/pool/detail");

QJsonObject surgeOf(const QJsonObject &stock)
{
    return stock.value(QStringLiteral("surge_reason")).toObject();
}

ApiRequest poolRequest(const QString &query)
{
    ApiRequest request;
    request.hostKey = Keys::XGB_FLASH_HOST;
    request.path = POOL_PATH;
    request.query = query;
    return request;
}
}

// An empty array is a valid pool without stocks. A "data" that is absent or no array, or an array
// in which no entry is an object, does not count as a pool.
bool readable(const QJsonObject &reply)
{
    const QJsonValue data = reply.value(QStringLiteral("data"));
    return data.isArray() && (data.toArray().isEmpty() || !replyrows::entries(data, replyrows::Objects).isEmpty());
}

// The current day is asked for without a date. The two texts are compared as they stand, so today
// must be in the yyyy-MM-dd form of date.
QString poolQuery(const QString &date, const QString &today)
{
    const QString live = QStringLiteral("pool_name=limit_up");
    return date == today ? live : live + QStringLiteral("&date=") + date;
}

QString yesterdayQuery(const QString &yesDate)
{
    return QStringLiteral("pool_name=limit_up&date=") + yesDate;
}

// The service sends ratios as fractions, so 0.1 is shown as 10.00. The plate cell names all
// related plates, while counting and filtering look at the first one only.
QStringList stockRow(const QJsonObject &stock)
{
    const QJsonObject surge = surgeOf(stock);
    return {stock.value(QStringLiteral("symbol")).toString().left(6),
            stock.value(QStringLiteral("stock_chi_name")).toString(),
            QString::number(wholeOf(stock.value(QStringLiteral("limit_up_days")))),
            plateNames(surge),
            price(jsonvalues::numberOnly(stock.value(QStringLiteral("price")))),
            fixed2(jsonvalues::numberOnly(stock.value(QStringLiteral("change_percent"))) * 100),
            fixed2(jsonvalues::numberOnly(stock.value(QStringLiteral("buy_lock_volume_ratio"))) * 100),
            fixed2(jsonvalues::numberOnly(stock.value(QStringLiteral("turnover_ratio"))) * 100),
            formatAmount(int64Of(stock.value(QStringLiteral("non_restricted_capital")))),
            // Cut toward zero to the whole yuan, unlike the circulating value.
            formatAmount(jsonvalues::truncatedInt64(jsonvalues::numberOnly(stock.value(QStringLiteral("total_capital"))))),
            QString::number(int64Of(stock.value(QStringLiteral("first_limit_up")))),
            QString::number(int64Of(stock.value(QStringLiteral("last_limit_up")))),
            QString::number(wholeOf(stock.value(QStringLiteral("break_limit_up_times")))),
            surgeAnalysis(surge)};
}

// A stock whose first plate has no name is left out, even if a later plate has one. The board
// flags are applied after that.
QList<QStringList> stockRows(const QJsonObject &reply, const BoardFlags &flags)
{
    QList<QStringList> rows;
    const replyrows::CodeAt code = replyrows::codeAt(QStringLiteral("symbol"), replyrows::Affix::MarketSuffix);
    for (const QJsonValue &value :
         replyrows::stocks(reply.value(QStringLiteral("data")), code, "limit-up pool: no entry is a stock's")) {
        const QJsonObject stock = value.toObject();
        if (firstPlateName(surgeOf(stock)).isEmpty())
            continue;
        const QString code = stock.value(QStringLiteral("symbol")).toString().left(6);
        if (flags.drops(code, stock.value(QStringLiteral("stock_chi_name")).toString()))
            continue;
        rows.append(stockRow(stock));
    }
    return rows;
}

// Counts each stock once, under its first plate. The board flags play no part, so a plate's count
// can exceed the number of its rows in the stock table.
QMap<QString, int> plateCounts(const QJsonObject &reply)
{
    QMap<QString, int> counts;
    for (const QJsonValue &value : replyrows::entries(reply.value(QStringLiteral("data")), replyrows::Objects)) {
        const QString plate = firstPlateName(surgeOf(value.toObject()));
        if (!plate.isEmpty())
            ++counts[plate];
    }
    return counts;
}

// With 5 stocks today and 3 yesterday the change is "+2", the other way round "-2", and equal
// counts give "0". A plate new today is compared with 0, and one that occurred only yesterday gets
// no row.
QList<QStringList> plateRows(const QMap<QString, int> &today, const QMap<QString, int> &yesterday, bool yesterdayKnown)
{
    QList<QStringList> rows;
    for (auto it = today.begin(); it != today.end(); ++it) {
        const int change = it.value() - yesterday.value(it.key(), 0);
        QString changeText;
        // An unknown yesterday leaves the text empty; otherwise each plate would seem to have
        // gained its full count.
        if (yesterdayKnown)
            changeText = change > 0 ? QStringLiteral("+%1").arg(change) : QString::number(change);
        rows.append({it.key(), QString::number(it.value()), changeText});
    }
    // The map hands the plates over sorted by name, and the stable sort keeps that order among
    // equal counts.
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        return a.at(1).toInt() > b.at(1).toInt();
    });
    return rows;
}

}

XGBZT::XGBZT(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

XGBZT::~XGBZT() = default;

void XGBZT::run(QString dates, QString yesDates, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    // The members below belong to one run at a time, so a refused run leaves them alone. The
    // lambda copies the arguments for a repeat of the call.
    if (!runs.begin(this, [=] { run(dates, yesDates, ST, KC, CY, ZHUBAN); }))
        return;
    allData.clear();
    bkztData.clear();
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    bool failed = !validate::isDate(dates);
    if (!failed) {
        const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
        const QJsonObject reply = fetchJsonNoting(manager, xgbzt::poolRequest(xgbzt::poolQuery(dates, today)), &failed);
        if (!failed && !replyrows::holds(xgbzt::readable(reply), "limit-up pool: the reply holds no pool"))
            failed = true;
        allData = xgbzt::stockRows(reply, flags);
        bool known = false;
        // Needs its own flag, so that a failure here blanks the change column without discarding
        // today's rows.
        const QMap<QString, int> yesterday = requestYesterdayPool(yesDates, &known);
        bkztData = xgbzt::plateRows(xgbzt::plateCounts(reply), yesterday, known);
        // An unknown yesterday also counts as a failure of the run, although the stock rows may be
        // complete.
        failed = failed || !known;
    }
    if (failed)
        emit xgbFailed();
    emit xgbFinished(allData, bkztData);
    runs.end();
}

// Sets known to false before anything else, so an invalid date returns with it defined and sends
// no request. The counts may come back empty in either case; only known tells an empty pool from
// an unread one.
QMap<QString, int> XGBZT::requestYesterdayPool(const QString &yesDates, bool *known)
{
    *known = false;
    if (!validate::isDate(yesDates))
        return {};
    bool failed = false;
    const QJsonObject reply = fetchJsonNoting(manager, xgbzt::poolRequest(xgbzt::yesterdayQuery(yesDates)), &failed);
    *known = !failed && replyrows::holds(xgbzt::readable(reply), "limit-up pool: the reply holds no pool");
    return xgbzt::plateCounts(reply);
}
