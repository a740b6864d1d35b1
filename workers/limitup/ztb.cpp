/*
 * Builds the limit-up pool of a day by joining two services: the pool pages give the stocks, and
 * one further request per stock gives its reason, analysis and leader text. run walks the pages
 * from 1, requestPoolPage reads one page and calls requestReason for each stock in turn. ztb::row
 * makes thirteen columns of the two parts, while the leader text goes to ltgData under the stock's
 * code. A failure anywhere sets one shared flag, and the rows gathered so far are still sent.
 */
#include "ztb.h"

#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/jsonvalues.h"
#include "common/amount.h"
#include "common/paging.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "poolfields.h"

using namespace poolfields;

namespace ztb {

namespace {
const QString REASON_SEPARATOR = QStringLiteral("；");

// "A；B" gives "A"; a text without the separator comes back whole, and an empty one stays empty.
QString firstPart(const QString &text)
{
    return text.split(REASON_SEPARATOR, Qt::KeepEmptyParts).value(0);
}

// Line breaks go without a space in their place, and ASCII commas become full-width ones:
// "a,b\r\nc" gives "a，bc".
QString analysisText(QString text)
{
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char(','), QStringLiteral("，"));
    return text;
}

QString leaderText(QString text)
{
    return text.remove(QStringLiteral("日内"));
}

// A missing, empty or non-text value counts as a first board.
QString boardText(const QJsonValue &value)
{
    const QString text = value.isString() ? value.toString() : QString();
    return text.isEmpty() ? QStringLiteral("首板") : text;
}
}

// The service takes the day without dashes: "2024-01-05" is sent as 20240105. The limit of 200 is
// written into the text, so a change of PAGE_SIZE has to be made here too.
QString poolQuery(int page, const QString &date)
{
    QString compact = date;
    compact.remove(QLatin1Char('-'));
    return QStringLiteral("page=%1&limit=200&field=199112,10,9001,330323,330324,330325,9002,330329,133971,133970,"
                          "1968584,3475914,9003,9004&filter=HS,GEM2STAR&order_field=133970&order_type=0&date=%2"
                          "&_=1707267293877")
        .arg(page)
        .arg(compact);
}

QString todayReasonQuery(const QString &code)
{
    return QStringLiteral("a=GetKLineZhangTing&c=StockLineData&PhoneOSNew=1&StockID=") + code;
}

QString historyReasonQuery(const QString &date, const QString &code)
{
    return QStringLiteral("a=KLineZhangTingReason&c=HisLimitResumption&PhoneOSNew=1&Date=%1&StockID=%2").arg(date, code);
}

// A missing level reads as an empty array. requestPoolPage looks at the info value itself, since
// it must tell a missing list from an empty one.
QJsonArray poolStocks(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("info")).toArray();
}

// Only the first entry counts. An empty reply, as after a failed request, gives the fallback
// reason with empty analysis and leader.
Reason todayReason(const QJsonObject &reply)
{
    const QJsonArray list = reply.value(QStringLiteral("List")).toArray();
    const QJsonObject first = list.isEmpty() ? QJsonObject() : list.first().toObject();
    Reason r;
    r.reason = firstPart(first.value(QStringLiteral("Reason")).toString());
    if (r.reason.isEmpty())
        r.reason = QStringLiteral("其他");
    r.analysis = analysisText(first.value(QStringLiteral("GNSM")).toString());
    r.leader = leaderText(first.value(QStringLiteral("SCLT")).toString());
    return r;
}

// One text serves twice: "A；B,C" gives the reason "A" and the analysis "A；B，C". Unlike
// todayReason, an empty reason stays empty.
Reason historyReason(const QJsonObject &reply)
{
    const QJsonObject info = reply.value(QStringLiteral("info")).toObject();
    const QString reason = info.value(QStringLiteral("reason")).toString();
    Reason r;
    r.reason = firstPart(reason);
    r.analysis = analysisText(reason);
    r.leader = leaderText(info.value(QStringLiteral("autoLt")).toString());
    return r;
}

// The rates are passed on as sent, without the factor 100 that the broken-board pool needs. The
// leader text is no column; requestPoolPage stores it apart.
QStringList row(const QJsonObject &stock, const Reason &reason)
{
    return {stock.value(QStringLiteral("code")).toString(),
            stock.value(QStringLiteral("name")).toString(),
            reason.reason,
            price(jsonvalues::numberOnly(stock.value(QStringLiteral("latest")))),
            fixed2(jsonvalues::numberOnly(stock.value(QStringLiteral("change_rate")))),
            fixed2(jsonvalues::numberOnly(stock.value(QStringLiteral("turnover_rate")))),
            formatAmount(int64Of(stock.value(QStringLiteral("order_amount")))),
            formatAmount(int64Of(stock.value(QStringLiteral("currency_value")))),
            QString::number(int64Of(stock.value(QStringLiteral("first_limit_up_time")))),
            QString::number(int64Of(stock.value(QStringLiteral("last_limit_up_time")))),
            QString::number(wholeOf(stock.value(QStringLiteral("open_num")))),
            boardText(stock.value(QStringLiteral("high_days"))),
            reason.analysis};
}

}

ZTB::ZTB(QObject *parent)
    : QObject(parent),
      manager(new QNetworkAccessManager(this)),
      reasonManager(new QNetworkAccessManager(this))
{
}

ZTB::~ZTB() = default;

void ZTB::run(QString dates, bool jxNew)
{
    if (!runs.begin(this, [=] { run(dates, jxNew); }))
        return;
    data.clear();
    // Emptied along with the rows, or leader texts of another day would be sent out with this one.
    ltgData = QJsonObject();
    bool failed = !validate::isDate(dates);
    if (!failed) {
        PageGuard pages(ztb::MAX_POOL_PAGES);
        for (int page = 1; pages.next(); ++page)
            if (!requestPoolPage(dates, jxNew, page, &pages, &failed))
                break;
        failed = failed || pages.partial();
    }
    if (failed)
        emit ztbFailed();
    emit ztbFinished(data, ltgData);
    runs.end();
}

// False at the first empty (or failed) page, or one that repeats the page before: the pool has no more stocks.
bool ZTB::requestPoolPage(const QString &date, bool jxNew, int page, PageGuard *pages, bool *failed)
{
    ApiRequest request;
    request.hostKey = Keys::THS_DATA_HOST;
    request.path = QStringLiteral("/dataapi/limit_up/limit_up_pool");
    request.query = ztb::poolQuery(page, date);
    // Kept apart from the run's flag, which may already be set by an earlier page or reason
    // request.
    bool pageFailed = false;
    const QJsonObject reply = fetchJson(manager, request, &pageFailed);
    const QJsonValue info = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("info"));
    // An empty page ends the pool; a body without one (an error page, no JSON) is a failure.
    if (!pageFailed && !info.isArray())
        runs.fail();
    *failed = *failed || pageFailed || !info.isArray();
    // Without an array this is empty, so the failed page also ends the paging at take.
    const QJsonArray stocks = info.toArray();
    if (!pages->take(stocks))
        return false;
    // One stock after the other, as the reason services expect.
    QJsonArray pool;
    if (!replyrows::takeStocks(stocks, replyrows::codeAt(QStringLiteral("code")), &pool,
                               "limit-up pool: no entry is a stock's"))
        *failed = true;
    for (const QJsonValue &value : qAsConst(pool)) {
        const QJsonObject stock = value.toObject();
        const QString code = stock.value(QStringLiteral("code")).toString();
        // One request per stock, so a full page of 200 stocks means up to 200 requests before the
        // next page is asked for.
        const ztb::Reason reason = requestReason(date, jxNew, code, failed);
        // A code that comes twice gets two rows, but the later leader text replaces the earlier
        // one.
        ltgData.insert(code, reason.leader);
        data.append(ztb::row(stock, reason));
    }
    return true;
}

ztb::Reason ZTB::requestReason(const QString &date, bool jxNew, const QString &code, bool *failed)
{
    QJsonObject reply;
    // A code that is no stock code is not sent; the stock keeps the reason of a failed request.
    if (validate::isStockCode(code)) {
        const ApiRequest request = jxNew
            ? vrn::get(Keys::VRN_LIVE_HOST2, ztb::todayReasonQuery(code), Headers::AgentOnly)
            : vrn::get(Keys::VRN_HISTORY_HOST, ztb::historyReasonQuery(date, code), Headers::AgentOnly);
        // A failed reason request only sets the flag; the stock keeps its row.
        reply = fetchJsonNoting(reasonManager, request, failed);
    }
    return jxNew ? ztb::todayReason(reply) : ztb::historyReason(reply);
}
