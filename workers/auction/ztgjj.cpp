/*
 * Gathers at most one row of auction figures for each limit-up stock of a day, with each reply
 * deciding what is asked next. An accepted page of stocks asks for the next page; a live page also
 * looks up the plates of its stocks, while a history line already names its plate. Each plate
 * leads to its stock list, in which the stock's own line is turned into cells. The inFlight count
 * holds the chain together: handlers send their follow-ups before counting themselves off, so zero
 * means nothing is left to ask. The run number keeps replies of an earlier run out of the shared
 * state.
 */
#include "ztgjj.h"

#include <algorithm>

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/replyrows.h"
#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/timewindow.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace ztgjj {

namespace {
const QString POOL_PATH = QStringLiteral("/dataapi/limit_up/limit_up_pool");
const QString POOL_FIELDS = QStringLiteral(
    "199112,10,9001,330323,330324,330325,9002,330329,133971,133970,1968584,3475914,9003,9004");
// Goes out as VerSion with the live plate requests, beside the device id; the history requests
// carry neither.
const QString APP_VERSION = QStringLiteral("5.13.0.2");

// Six significant digits without trailing zeros: 2.50 shows as 2.5, and 1234567 as 1.23457e+06. An
// index past the end of the line reads as an undefined value, not as an error.
QString number(const QJsonArray &line, int i)
{
    return QString::number(jsonvalues::numberOnly(line.at(i)), 'g', 6);
}

QString amount(const QJsonArray &line, int i)
{
    return formatAmount(jsonvalues::toInt64(line.at(i)));
}

// Hands the same query back, so that a caller can go on chaining, as plateStocksRequest does with
// PlateID.
Query &account(Query &q)
{
    return q.add(QStringLiteral("UserID"), Services::userId(ACCOUNT))
        .add(QStringLiteral("Token"), Services::token(ACCOUNT));
}
}

// The day loses its dashes here, 2024-02-07 going out as 20240207, while the other requests send
// it as it came. Host key, path and query are set by hand, as this service is not reached through
// vrn::get.
ApiRequest poolRequest(int page, const QString &dates)
{
    Query q;
    q.add(QStringLiteral("page"), qint64(page))
        .add(QStringLiteral("limit"), qint64(LIVE_PAGE))
        .add(QStringLiteral("field"), POOL_FIELDS)
        .add(QStringLiteral("filter"), QStringLiteral("HS,GEM2STAR"))
        .add(QStringLiteral("order_field"), QStringLiteral("133970"))
        .add(QStringLiteral("order_type"), QStringLiteral("0"))
        .add(QStringLiteral("date"), QString(dates).remove(QLatin1Char('-')))
        .add(QStringLiteral("_"), QStringLiteral("1707267293877"));
    ApiRequest request;
    request.hostKey = Keys::THS_DATA_HOST;
    request.path = POOL_PATH;
    request.query = q.text();
    return request;
}

// Index is the offset of the page's first entry, so with 60 to a page, page 1 asks from 0 and page
// 3 from 120. Pages count from 1; a page 0 would give a negative offset.
ApiRequest historyRequest(int page, const QString &dates)
{
    Query q;
    q.add(QStringLiteral("Order"), QStringLiteral("1"))
        .add(QStringLiteral("a"), QStringLiteral("HisDaBanList"))
        .add(QStringLiteral("st"), qint64(HISTORY_PAGE))
        .add(QStringLiteral("c"), QStringLiteral("HisHomeDingPan"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("Index"), qint64(page - 1) * HISTORY_PAGE)
        .add(QStringLiteral("Is_st"), QStringLiteral("1"))
        .add(QStringLiteral("PidType"), QStringLiteral("1"))
        .add(QStringLiteral("Type"), QStringLiteral("9"))
        .add(QStringLiteral("FilterMotherboard"), QStringLiteral("0"))
        .add(QStringLiteral("Filter"), QStringLiteral("0"))
        .add(QStringLiteral("FilterTIB"), QStringLiteral("0"))
        .add(QStringLiteral("Day"), dates)
        .add(QStringLiteral("FilterGem"), QStringLiteral("0"))
        .raw(QStringLiteral("&"));
    return vrn::get(Keys::VRN_HISTORY_HOST, q.text());
}

// Names no day, which is why only the live run uses it. The settings listed as needed match what
// the query carries: the account's keys and the device's.
ApiRequest platesOfStockRequest(const QString &code)
{
    Query q;
    q.add(QStringLiteral("a"), QStringLiteral("GetKLineZhangTing"))
        .add(QStringLiteral("apiv"), QStringLiteral("w35"))
        .add(QStringLiteral("c"), QStringLiteral("StockLineData"))
        .add(QStringLiteral("StockID"), code)
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("DeviceID"), Services::deviceId(DEVICE))
        .add(QStringLiteral("VerSion"), APP_VERSION);
    account(q);
    return needing(vrn::get(Keys::VRN_LIVE_HOST, q.text(), Headers::AgentOnly),
                   Services::accountKeys(ACCOUNT) << Services::deviceKey(DEVICE));
}

// The live form asks for the time range from 0925 to the rounded end and names no day; the history
// form names the day instead. Both ask from Index 0 and no later page follows, so a stock missing
// from the reply gets no row from this plate.
ApiRequest plateStocksRequest(bool jxNew, const QString &plate, const QString &dates)
{
    Query q;
    if (jxNew) {
        q.add(QStringLiteral("Order"), QStringLiteral("1"))
            .add(QStringLiteral("a"), QStringLiteral("ZhiShuStockList_W8"))
            .add(QStringLiteral("st"), QStringLiteral("30"))
            .add(QStringLiteral("c"), QStringLiteral("ZhiShuRanking"))
            .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
            .add(QStringLiteral("RStart"), QStringLiteral("0925"))
            .add(QStringLiteral("old"), QStringLiteral("1"))
            .add(QStringLiteral("DeviceID"), Services::deviceId(DEVICE))
            .add(QStringLiteral("VerSion"), APP_VERSION)
            .add(QStringLiteral("IsZZ"), QStringLiteral("0"))
            .add(QStringLiteral("Index"), QStringLiteral("0"))
            .add(QStringLiteral("REnd"), currentREndRounded(dates))
            .add(QStringLiteral("apiv"), QStringLiteral("w35"))
            .add(QStringLiteral("Type"), QStringLiteral("6"))
            .add(QStringLiteral("IsKZZType"), QStringLiteral("0"));
        account(q).add(QStringLiteral("PlateID"), plate);
        return needing(vrn::get(Keys::VRN_LIVE_HOST3, q.text(), Headers::AgentOnly),
                       Services::accountKeys(ACCOUNT) << Services::deviceKey(DEVICE));
    }
    q.add(QStringLiteral("Order"), QStringLiteral("1"))
        .add(QStringLiteral("a"), QStringLiteral("ZhiShuStockList_W8"))
        .add(QStringLiteral("st"), QStringLiteral("45"))
        .add(QStringLiteral("c"), QStringLiteral("ZhiShuRanking"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("old"), QStringLiteral("1"))
        .add(QStringLiteral("IsZZ"), QStringLiteral("0"))
        .add(QStringLiteral("Index"), QStringLiteral("0"))
        .add(QStringLiteral("Type"), QStringLiteral("6"))
        .add(QStringLiteral("IsKZZType"), QStringLiteral("0"));
    account(q).add(QStringLiteral("PlateID"), plate).add(QStringLiteral("Date"), dates);
    // No device key is listed, because this form sends no DeviceID.
    return needing(vrn::get(Keys::VRN_HISTORY_HOST, q.text(), Headers::AgentOnly), Services::accountKeys(ACCOUNT));
}

// Tells a stock in no plate from a reply that cannot be read. A first entry that is no object
// reads as an empty one, so its ZSCode is missing and the reply is refused.
bool listsPlates(const QJsonObject &reply)
{
    const QJsonValue list = reply.value(QStringLiteral("List"));
    if (!list.isArray())
        return false;
    if (list.toArray().isEmpty())
        return true;
    const QJsonValue ids = list.toArray().at(0).toObject().value(QStringLiteral("ZSCode"));
    if (!ids.isArray())
        return false;
    const QJsonArray plates = ids.toArray();
    // The empty case needs its own test, since any_of over nothing is false. One plate id among
    // several others is enough; a filled list without any is another shape.
    return plates.isEmpty() || std::any_of(plates.begin(), plates.end(), [](const QJsonValue &id) {
               return vrnapi::isPlateCode(vrnapi::valueText(id));
           });
}

// Returns the ids unfiltered, so the caller has to check each before asking for its list. A
// missing or misshapen level reads as empty and gives no plates.
QStringList platesOfStock(const QJsonObject &reply)
{
    const QJsonArray list = reply.value(QStringLiteral("List")).toArray();
    if (list.isEmpty())
        return {};
    const QJsonValue ids = list.at(0).toObject().value(QStringLiteral("ZSCode"));
    QStringList plates;
    for (const QJsonValue &id : ids.toArray())
        plates.append(vrnapi::valueText(id));
    return plates;
}

// The order of the cells is the order of the columns delivered. The highest position read is 50,
// so a line needs at least 51 elements; rowFor sees to that before calling.
QStringList row(const QJsonArray &l)
{
    return {l.at(0).toString(), l.at(1).toString(), number(l, 34), amount(l, 35), number(l, 36),
            amount(l, 29),      amount(l, 28),      amount(l, 13), amount(l, 50), amount(l, 7),
            number(l, 8),       amount(l, 11),      amount(l, 12), number(l, 15), number(l, 16),
            number(l, 14),      l.at(4).toString()};
}

QStringList rowFor(const QJsonArray &lines, const QString &code)
{
    for (const QJsonValue &value : replyrows::entries(lines, replyrows::Arrays)) {
        const QJsonArray line = value.toArray();
        // A line of exactly 50 elements is passed over and one of 51 is read. The first match
        // wins.
        if (line.size() > SHORT_LINE && line.at(0).toString() == code)
            return row(line);
    }
    return {};
}

}

// Pool pages, plate lookups and plate lists each have a manager of their own, so a long queue of
// one kind does not hold back the others inside a shared manager. All three are children of this
// object and are deleted with it.
ZTGJJ::ZTGJJ(QObject *parent)
    : QObject(parent),
      manager(new QNetworkAccessManager(this)),
      manager2(new QNetworkAccessManager(this)),
      poolManager(new QNetworkAccessManager(this))
{
}

ZTGJJ::~ZTGJJ() = default;

void ZTGJJ::run(QString dates, bool jxNew)
{
    if (!runs.begin(this, [=] { run(dates, jxNew); }))
        return;
    // Raised before anything is sent, so that a late reply of an earlier run no longer matches and
    // cannot touch the state reset below.
    ++runNumber;
    allData.clear();
    expected = 0;
    completed = 0;
    seenStocks.clear();
    inFlight = 0;
    capReached = false;
    pages = PageGuard(ztgjj::MAX_POOL_PAGES);
    // The day goes into every list's query, today's too.
    if (!validate::isDate(dates)) {
        // With no request out, no reply would ever end this run, so the empty result and the end
        // both happen here.
        emitRows();
        runs.end();
        return;
    }
    requestPoolPage(poolManager, dates, jxNew, 1);
}

// Every request sent here must be matched by one replied() in its handler. A missed call would
// keep the run open for good, and an extra one would end it early.
QNetworkReply *ZTGJJ::send(QNetworkAccessManager *through, const ApiRequest &request)
{
    ++inFlight;
    return sendRequest(through, request);
}

// Has to be a handler's last step, after its follow-ups are sent. For a first page with two stocks
// the count goes from 1 to 4 (two lookups and page 2) and then to 3; counting off first would
// reach 0 and end the run with the lookups still to come.
void ZTGJJ::replied()
{
    if (--inFlight > 0)
        return;
    // The rows go out even when the cap cut the run, which is then also marked as failed. The run
    // is closed last, once its state is no longer needed.
    checkAllDone();
    if (capReached)
        failCurrentRun("limit-up auction fan-out cut at its cap");
    runs.end();
}

void ZTGJJ::requestPoolPage(QNetworkAccessManager *through, const QString &dates, bool jxNew, int page)
{
    // A refused page is neither sent nor counted, so the calling handler's own replied() can still
    // bring the run to its end.
    if (!pages.next())
        return;
    // A copy taken now: naming runNumber inside the lambda would read the member when the reply
    // arrives, and the comparison would then match every run.
    const int number = runNumber;
    QNetworkReply *reply =
        send(through, jxNew ? ztgjj::poolRequest(page, dates) : ztgjj::historyRequest(page, dates));
    connect(reply, &QNetworkReply::finished, this, [=] {
        if (jxNew)
            parsePoolPage(reply, number, dates, page);
        else
            parseHistoryPage(reply, number, dates, page);
    });
}

void ZTGJJ::parsePoolPage(QNetworkReply *reply, int number, const QString &dates, int page)
{
    // Comes before the run check so that a stale reply is freed too. That reply then leaves
    // without replied(), because inFlight was reset and now counts another run.
    reply->deleteLater();
    if (number != runNumber)
        return;
    const bool failed = replyFailed(reply);
    const QJsonObject body = readReply(reply);
    const QJsonValue info = body.value(QStringLiteral("data")).toObject().value(QStringLiteral("info"));
    if (!failed && !info.isArray())
        runs.fail();
    // A failed page reads as an empty one, while a page that arrived without its array also marks
    // the run as failed.
    const QJsonArray stocks = failed ? QJsonArray() : info.toArray();
    if (pages.take(stocks)) {
        const QJsonArray pool =
            replyrows::stocks(stocks, replyrows::codeAt(QStringLiteral("code")), "limit-up pool: no entry is a stock's");
        for (const QJsonValue &entry : pool) {
            const QString code = vrnapi::valueText(entry.toObject().value(QStringLiteral("code")));
            if (!validate::isStockCode(code))
                continue;
            QNetworkReply *lookup = send(manager, ztgjj::platesOfStockRequest(code));
            connect(lookup, &QNetworkReply::finished, this,
                    [=] { parsePlatesOfStock(lookup, number, code, dates); });
        }
        // The next page goes out at once, not once the lookups are answered.
        requestPoolPage(poolManager, dates, true, page + 1);
    } else if (page == 1) {
        qDebug().noquote() << QStringLiteral("第一页返回空，任务完成。");
    }
    replied();
}

// Each line carries a plate at position 26, so the lookup step is skipped and a stock leads to at
// most one plate list, where a live stock may lead to several.
void ZTGJJ::parseHistoryPage(QNetworkReply *reply, int number, const QString &dates, int page)
{
    reply->deleteLater();
    if (number != runNumber)
        return;
    const bool failed = replyFailed(reply);
    const QJsonObject body = readReply(reply);
    const QJsonValue list = body.value(QStringLiteral("list"));
    if (!failed && !list.isArray())
        runs.fail();
    const QJsonArray items = failed ? QJsonArray() : list.toArray();
    if (pages.take(items)) {
        for (const QJsonValue &value : replyrows::stocks(items, replyrows::codeAt(0), "limit-up pool: no entry is a stock's")) {
            const QJsonArray item = value.toArray();
            const QString code = item.at(0).toString();
            const QString plate = item.at(26).toString();
            if (validate::isStockCode(code) && vrnapi::isPlateCode(plate))
                sendPlateStocks(false, plate, code, dates);
        }
        requestPoolPage(poolManager, dates, false, page + 1);
    } else if (page == 1) {
        qDebug().noquote() << QStringLiteral("第一页返回空，任务完成。");
    }
    replied();
}

void ZTGJJ::parsePlatesOfStock(QNetworkReply *reply, int number, const QString &code, const QString &dates)
{
    reply->deleteLater();
    if (number != runNumber)
        return;
    const bool failed = replyFailed(reply);
    const QJsonObject body = readReply(reply);
    // A lookup of another shape would read as a stock in no plate, and the stock would go missing unsaid.
    if (!failed && !ztgjj::listsPlates(body))
        failCurrentRun("limit-up auction: a plate lookup of another shape");
    // A lookup of another shape marks the run but does not stop it; whatever plate ids it still
    // yields are followed.
    for (const QString &plate : ztgjj::platesOfStock(body))
        if (vrnapi::isPlateCode(plate))
            sendPlateStocks(true, plate, code, dates);
    replied();
}

void ZTGJJ::sendPlateStocks(bool jxNew, const QString &plate, const QString &code, const QString &dates)
{
    // Past the cap nothing is sent or counted, so the run still drains to its end. The 12001st
    // list only sets the flag, which replied() reports once instead of at every list refused.
    if (expected >= ztgjj::MAX_PLATE_LISTS) {
        capReached = true;
        return;
    }
    const int number = runNumber;
    QNetworkReply *reply = send(manager2, ztgjj::plateStocksRequest(jxNew, plate, dates));
    ++expected;
    connect(reply, &QNetworkReply::finished, this, [=] { parsePlateStocks(reply, number, code); });
}

void ZTGJJ::parsePlateStocks(QNetworkReply *reply, int number, const QString &code)
{
    reply->deleteLater();
    if (number != runNumber)
        return;
    const bool failed = replyFailed(reply);
    const QJsonObject body = readReply(reply);
    const QJsonValue lines = body.value(QStringLiteral("list"));
    if (!failed && !lines.isArray())
        runs.fail();
    // A stock in three plates has three lists out, and the first to arrive with its line supplies
    // the row. Rows therefore stand in order of arrival, not in that of the pool.
    if (!seenStocks.contains(code)) {
        const QStringList cells = ztgjj::rowFor(lines.toArray(), code);
        // A list without the stock leaves it unmarked, so that a list still to come can supply the
        // row.
        if (!cells.isEmpty()) {
            allData.append(cells);
            seenStocks.insert(code);
        }
    }
    // Counts failed lists as well; it serves the closing log line, while inFlight decides when the
    // run ends.
    ++completed;
    replied();
}

void ZTGJJ::checkAllDone()
{
    // Only now, with no reply out: the lists counted so far may all be in while lookups still bring more, and an
    // empty page that comes back before the lookups is no empty day.
    if (expected > 0)
        qDebug().noquote() << QStringLiteral("所有请求完成，预期总数: %1 实际完成数: %2 结果数: %3")
                                  .arg(expected)
                                  .arg(completed)
                                  .arg(allData.size());
    emitRows();
}

// May send an empty list: for a day that is no date, or when no plate list held a wanted stock.
void ZTGJJ::emitRows()
{
    emit ztgjjFinished(allData);
}
