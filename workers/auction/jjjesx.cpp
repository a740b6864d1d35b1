/*
 * Collects the stocks of one plate, page after page, from the live list or from a past day's, and
 * emits them as rows of 13 text cells. The run method checks its arguments, then for each page
 * builds a request, fetches it and appends the rows to allData. Bad arguments and the last page
 * both set the stopped flag, which closes the loop. The signal is sent in either case, so a
 * refused call gives an empty list and not silence.
 */
#include "jjjesx.h"

#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/paging.h"
#include "common/services.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace jjjesx {

namespace {
const QString NO_RATIO = QStringLiteral("--");

// Six significant digits without trailing zeros: 12.3456789 becomes "12.3457", and 1234567 turns
// to exponent form, "1.23457e+06".
QString general(const QJsonArray &a, int i)
{
    return QString::number(jsonvalues::toDouble(a.at(i)), 'g', 6);
}
}

// The two branches differ in account, host, version text and order of keys. The live one leaves
// out the day, so the dates argument has no effect there.
ApiRequest pageRequest(int index, int filter, const QString &dates, bool jxNew, const QString &code)
{
    Query q;
    q.add(QStringLiteral("Order"), QStringLiteral("1"))
        .add(QStringLiteral("a"), QStringLiteral("GetBKJJBL"))
        .add(QStringLiteral("st"), QStringLiteral("60"))
        .add(QStringLiteral("IsLB"), QStringLiteral("0"))
        .add(QStringLiteral("c"), QStringLiteral("StockBidYiDong"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("IsZT"), QStringLiteral("0"));
    if (jxNew) {
        q.add(QStringLiteral("Isst"), QStringLiteral("1"))
            .add(QStringLiteral("Index"), qint64(index))
            .add(QStringLiteral("filter"), qint64(filter))
            .add(QStringLiteral("apiv"), QStringLiteral("w36"))
            .add(QStringLiteral("Type"), QStringLiteral("3"))
            .add(QStringLiteral("StockID"), code)
            .add(QStringLiteral("UserID"), Services::userId(LIVE_ACCOUNT))
            .add(QStringLiteral("Token"), Services::token(LIVE_ACCOUNT));
        // The keys named here belong to the account whose id and token went into the query; change
        // the account in both places together.
        return needing(vrn::get(Keys::VRN_LIVE_HOST2, q.text()), Services::accountKeys(LIVE_ACCOUNT));
    }
    q.add(QStringLiteral("DeviceID"), Services::deviceId(HISTORY_DEVICE))
        .add(QStringLiteral("Isst"), QStringLiteral("1"))
        .add(QStringLiteral("Token"), Services::token(HISTORY_ACCOUNT))
        .add(QStringLiteral("Index"), qint64(index))
        .add(QStringLiteral("filter"), qint64(filter))
        .add(QStringLiteral("apiv"), QStringLiteral("w42"))
        .add(QStringLiteral("Type"), QStringLiteral("3"))
        .add(QStringLiteral("StockID"), code)
        .add(QStringLiteral("UserID"), Services::userId(HISTORY_ACCOUNT))
        .add(QStringLiteral("Day"), dates);
    // The history query carries a device id as well, so the device's key joins the account's keys.
    return needing(vrn::get(Keys::VRN_HISTORY_HOST, q.text()),
                   Services::accountKeys(HISTORY_ACCOUNT) << Services::deviceKey(HISTORY_DEVICE));
}

QString netFlowRatio(qint64 net, qint64 floatValue)
{
    // A float of 350000000 counts as 3 whole 亿. With a net of -12000000, which is 1200 万 unsigned,
    // the ratio is 1200 / 3 = 400.
    const qint64 yi = floatValue / 100000000;
    if (yi == 0)
        return NO_RATIO;
    return jsonvalues::fixedText((qAbs(double(net)) / 10000.0) / double(yi), 1);
}

QStringList row(const QJsonArray &s)
{
    // Net and float are kept as numbers because each is used twice, formatted for its own cell and
    // raw for the ratio.
    const qint64 net = jsonvalues::toInt64(s.at(7));
    const qint64 floatValue = jsonvalues::toInt64(s.at(9));
    // The columns take positions 4, 8, 6 and 3 in that crossed order.
    return {s.at(0).toString(),
            s.at(1).toString(),
            general(s, 2),
            general(s, 4),
            formatAmount(jsonvalues::toInt64(s.at(5))),
            formatAmount(net),
            general(s, 8),
            general(s, 6),
            general(s, 3),
            formatAmount(floatValue),
            netFlowRatio(net, floatValue),
            s.at(13).toString(),
            s.at(10).toString()};
}

}

JJJESX::JJJESX(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

JJJESX::~JJJESX() = default;

void JJJESX::run(int filter, QString dates, bool jxNew, QString code)
{
    // The closure repeats this call with the same arguments, captured by value. When begin returns
    // false, nothing below runs, the shared rows stay untouched and end is not called.
    if (!runs.begin(this, [=] { run(filter, dates, jxNew, code); }))
        return;
    allData.clear();
    // The plate code comes from a table cell, the day from the calendar: neither goes out unless it has its form.
    if (!vrnapi::isPlateCode(code) || (!jxNew && !validate::isDate(dates)))
        stopped = true;
    PageGuard pages(jjjesx::MAX_PAGES);
    // With stopped already set by the argument check, no request is made at all.
    for (int page = 0; !stopped && pages.next(); ++page) {
        bool failed = false;
        const QJsonObject reply = fetchJson(
            manager, jjjesx::pageRequest(page * jjjesx::PAGE_SIZE, filter, dates, jxNew, code), &failed);
        const QJsonValue listValue = reply.value(QStringLiteral("List"));
        // A reply that came without a "List" array marks the run as failed; a fetch that failed by
        // itself is not marked again here.
        if (!failed && !listValue.isArray())
            runs.fail();
        const QJsonArray list = failed ? QJsonArray() : listValue.toArray();
        // A failed or misshapen page arrives here as an empty list and ends the loop, with the
        // rows read so far kept.
        if (!pages.take(list)) {
            stopped = true;
            break;
        }
        for (const QJsonValue &value : replyrows::stocks(list, replyrows::codeAt(0), "plate auction: no entry is a stock's"))
            allData.append(jjjesx::row(value.toArray()));
    }
    emit jjjesxFinished(allData);
    // The flag is a member and outlives the run, so it is reset before end, ahead of the next
    // start.
    stopped = false;
    runs.end();
}
