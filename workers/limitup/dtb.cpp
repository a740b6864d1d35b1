/*
 * Collects the limit-down stocks of one day page by page and emits them as rows of display texts.
 * For each page run() builds a query with pageQuery(), checks the form of the reply, hands the
 * entries to PageGuard and appends the stocks that pass the board flags, formatted by row(). A
 * failed page ends the loop but keeps the rows already gathered. In that case dtbFailed is emitted
 * before dtbFinished, which follows in either case.
 */
#include "dtb.h"

#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/amount.h"
#include "common/markettime.h"
#include "common/paging.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"

namespace dtb {

namespace {
// Rounds to a whole number, while number() below keeps the fraction for prices and percentages.
qint64 wholeNumber(const QJsonValue &value)
{
    return jsonvalues::roundedInt64(jsonvalues::numberOnly(value));
}

double number(const QJsonValue &value)
{
    return jsonvalues::numberOnly(value);
}
}

// Pages count from 0, as in run(). The day is sent without dashes: "2024-05-06" goes out as
// "20240506".
QString pageQuery(int page, const QString &date)
{
    QString day = date;
    day.remove(QLatin1Char('-'));
    return Query()
        .add(QStringLiteral("cb"), QStringLiteral("callbackdata5474025"))
        .add(QStringLiteral("ut"), Services::value(Keys::EASTMONEY_UT))
        .add(QStringLiteral("dpt"), QStringLiteral("wz.ztzt"))
        .add(QStringLiteral("Pageindex"), page)
        .add(QStringLiteral("pagesize"), PAGE_SIZE)
        .add(QStringLiteral("sort"), QStringLiteral("zdp%3Adesc"))
        .add(QStringLiteral("date"), day)
        .text();
}

QJsonArray pool(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("pool")).toArray();
}

QString sealTime(qint64 hhmmss)
{
    // A missing seal time reads as 0: no clock time.
    if (hhmmss <= 0 || hhmmss > 235959)
        return markettime::NO_TIME;
    // A morning time arrives without its leading zero: 93005 is padded to "093005". The colon at 4
    // goes in before the one at 2, since the other order would shift the later position:
    // "0930:05", then "09:30:05".
    QString digits = QString::number(hhmmss).rightJustified(6, QLatin1Char('0'));
    digits.insert(4, QLatin1Char(':'));
    digits.insert(2, QLatin1Char(':'));
    return digits;
}

// 12340 thousandths are shown as "12.34". The first two columns must stay code and name, because
// run() gives them to the board flags.
QStringList row(const QJsonObject &e)
{
    // Prices come in thousandths of a yuan.
    return {e.value(QStringLiteral("c")).toString(),
            e.value(QStringLiteral("n")).toString(),
            QString::number(number(e.value(QStringLiteral("p"))) / 1000.0, 'g', 6),
            jsonvalues::fixedText(number(e.value(QStringLiteral("zdp"))), 2),
            jsonvalues::fixedText(number(e.value(QStringLiteral("hs"))), 2),
            formatAmount(wholeNumber(e.value(QStringLiteral("fund")))),
            sealTime(wholeNumber(e.value(QStringLiteral("lbt")))),
            formatAmount(wholeNumber(e.value(QStringLiteral("amount")))),
            formatAmount(wholeNumber(e.value(QStringLiteral("ltsz")))),
            formatAmount(wholeNumber(e.value(QStringLiteral("tshare")))),
            QString::number(wholeNumber(e.value(QStringLiteral("oc")))),
            QString::number(wholeNumber(e.value(QStringLiteral("days")))),
            e.value(QStringLiteral("hybk")).toString()};
}

}

DTB::DTB(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

DTB::~DTB() = default;

void DTB::run(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    if (!runs.begin(this, [=] { run(dates, ST, KC, CY, ZHUBAN); }))
        return;
    allData.clear();
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    bool failed = false;
    // A malformed date keeps the loop from starting, so an empty list is emitted without
    // dtbFailed.
    if (!validate::isDate(dates))
        stopped = true;
    // Bounds the loop at MAX_PAGES. It also ends early when the guard refuses a page or a page
    // fails.
    PageGuard pages(dtb::MAX_PAGES);
    for (int page = 0; !stopped && pages.next(); ++page) {
        ApiRequest request;
        request.hostKey = Keys::EASTMONEY_PUSH_HOST;
        request.path = QStringLiteral("/getTopicDTPool");
        request.query = dtb::pageQuery(page, dates);
        request.needs = QStringList{Keys::EASTMONEY_UT};
        request.headers = Headers::AgentOnly;
        bool pageFailed = false;
        const QJsonObject reply = fetchJson(manager, request, &pageFailed);
        // A day without stocks sends "data":null; a pool of another type is no such day.
        const QJsonValue dataValue = reply.value(QStringLiteral("data"));
        // A null data converts to an empty object, so the pool reads as undefined here and the
        // check below can still accept the day.
        const QJsonValue poolValue = dataValue.toObject().value(QStringLiteral("pool"));
        const QJsonArray pool = replyrows::entries(poolValue, replyrows::Objects);
        // Accepted are a null data, an object whose pool is missing, null or an empty array, and a
        // pool with at least one object. A reply with no data at all is refused, and so is a pool
        // like [1, 2], which is not empty but holds no object.
        const bool shape = dataValue.isNull()
                           || (dataValue.isObject()
                               && (poolValue.isUndefined() || poolValue.isNull()
                                   || (poolValue.isArray() && (!pool.isEmpty() || poolValue.toArray().isEmpty()))));
        // A fetch that already failed is not checked again; a reply of the wrong form counts as a
        // failed page from here on.
        if (!pageFailed && !replyrows::holds(shape, "limit-down pool: the reply holds no pool"))
            pageFailed = true;
        failed = failed || pageFailed;
        if (pageFailed)
            break;
        // The guard gets the page before stocks and flags are filtered, so a page whose rows are
        // all dropped is not mistaken for an empty one.
        if (!pages.take(pool))
            break;
        for (const QJsonValue &value :
             replyrows::stocks(pool, replyrows::codeAt(QStringLiteral("c")), "limit-down pool: no entry is a stock's")) {
            const QStringList row = dtb::row(value.toObject());
            if (!flags.drops(row.at(0), row.at(1)))
                allData.append(row);
        }
    }
    // Pages the guard reports as partial count as a failure too, although no single request
    // failed.
    failed = failed || pages.partial();
    if (failed)
        emit dtbFailed();
    emit dtbFinished(allData);
    // Must be reset before the next run reaches its loop, or that run would fetch nothing.
    stopped = false;
    runs.end();
}
