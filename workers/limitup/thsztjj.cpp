/*
 * Reads one day's limit-up pool page by page and turns every stock that the board flags let
 * through into a row of 15 texts. The run builds a query, fetches the page, checks its shape, lets
 * the page guard decide whether to go on, and then appends the parsed rows. Rows gather in a
 * member that is emitted once at the end, together with whatever was read before a failure. The
 * run must leave through runs.end() after runs.begin() has accepted it.
 */
#include "thsztjj.h"

#include <cmath>

#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/amount.h"
#include "common/paging.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "poolfields.h"

using namespace poolfields;

namespace thsztjj {

namespace {
QString boardText(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("首板") : text;
}

double realOf(const QJsonValue &value)
{
    return jsonvalues::toDouble(value);
}
}

// The service takes the date without dashes, so 2024-05-26 goes out as 20240526. The chained arg()
// calls fill %1 first, so page must stay ahead of the date.
QString poolQuery(int page, const QString &date)
{
    QString compact = date;
    compact.remove(QLatin1Char('-'));
    return QStringLiteral("page=%1&limit=200&field=199112,10,9001,330323,330324,330325,9002,330329,133971,133970,"
                          "1968584,3475914,9003,9004&filter=HS,GEM2STAR,ST,NEW&order_field=199112&order_type=0&date=%2"
                          "&_=1716690511551")
        .arg(page)
        .arg(compact);
}

// An absent or mistyped level gives an empty array, which looks the same as a page without stocks.
// That is why run() tests "info" itself before it trusts an empty result.
QJsonArray poolStocks(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("info")).toArray();
}

// The order of the cells is the contract with the receiver, since the rows carry no column names.
QStringList row(const QJsonObject &stock)
{
    // The rate arrives as a fraction: 0.856 becomes 85.6 and is shown as 86. A value such as -0.3
    // rounds to negative zero, which equals 0 and is therefore replaced by plain 0.0 in the last
    // cell.
    const double rate = realOf(stock.value(QStringLiteral("limit_up_suc_rate"))) * 100;
    return {stock.value(QStringLiteral("code")).toString(),
            stock.value(QStringLiteral("name")).toString(),
            fixed2(jsonvalues::numberOnly(stock.value(QStringLiteral("change_rate")))),
            price(jsonvalues::numberOnly(stock.value(QStringLiteral("latest")))),
            stock.value(QStringLiteral("reason_type")).toString(),
            QString::number(int64Of(stock.value(QStringLiteral("first_limit_up_time")))),
            QString::number(int64Of(stock.value(QStringLiteral("last_limit_up_time")))),
            stock.value(QStringLiteral("limit_up_type")).toString(),
            QString::number(wholeOf(stock.value(QStringLiteral("open_num")))),
            boardText(stock.value(QStringLiteral("high_days")).toString()),
            formatAmount(int64Of(stock.value(QStringLiteral("order_volume")))),
            formatAmount(int64Of(stock.value(QStringLiteral("order_amount")))),
            fixed2(jsonvalues::numberOnly(stock.value(QStringLiteral("turnover_rate")))),
            formatAmount(int64Of(stock.value(QStringLiteral("currency_value")))),
            // "-0" would read as a change of sign.
            jsonvalues::fixedText(std::round(rate) == 0 ? 0.0 : rate, 0)};
}

QList<QStringList> parsePool(const QJsonObject &reply, const BoardFlags &flags)
{
    QList<QStringList> rows;
    const QJsonArray stocks =
        replyrows::stocks(poolStocks(reply), replyrows::codeAt(QStringLiteral("code")), "limit-up pool: no entry is a stock's");
    for (const QJsonValue &value : stocks) {
        const QJsonObject stock = value.toObject();
        if (!flags.drops(stock.value(QStringLiteral("code")).toString(), stock.value(QStringLiteral("name")).toString()))
            rows.append(row(stock));
    }
    return rows;
}

}

// The manager is a child of this object, so it is deleted with it and follows it when it is moved
// to another thread.
THSZTJJ::THSZTJJ(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

THSZTJJ::~THSZTJJ() = default;

void THSZTJJ::run(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    // When begin() refuses, nothing below may run, as allData and done are shared by all runs. The
    // lambda holds copies of the arguments, so the same call can be repeated later.
    if (!runs.begin(this, [=] { run(dates, ST, KC, CY, ZHUBAN); }))
        return;
    allData.clear();
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    bool failed = !validate::isDate(dates);
    // A bad date skips the loop and sends no request, but both signals are still emitted.
    done = failed;
    PageGuard pages(thsztjj::MAX_PAGES);
    for (int page = 1; !done && pages.next(); ++page) {
        ApiRequest request;
        request.hostKey = Keys::THS_DATA_HOST;
        request.path = QStringLiteral("/dataapi/limit_up/limit_up_pool");
        request.query = thsztjj::poolQuery(page, dates);
        bool pageFailed = false;
        const QJsonObject reply = fetchJson(manager, request, &pageFailed);
        // An empty page ends the pool; a body without one (an error page, no JSON) is a failure.
        const QJsonValue info = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("info"));
        if (!pageFailed && !info.isArray()) {
            runs.fail();
            pageFailed = true;
        }
        // Sticky: a later good page does not clear an earlier failure.
        failed = failed || pageFailed;
        if (!pages.take(thsztjj::poolStocks(reply)))
            break;
        allData.append(thsztjj::parsePool(reply, flags));
    }
    failed = failed || pages.partial() || runs.failed();
    if (failed)
        emit thsztFailed();
    emit thsztFinished(allData);
    done = false;
    // Comes after the last use of allData and done, which the next run resets.
    runs.end();
}
