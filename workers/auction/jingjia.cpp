/*
 * Walks the call-auction list page by page and turns each stock into a row of text cells, while
 * counting the concepts named on the way. The free functions keep no state: one builds a page's
 * request, others read its stocks and format them, and the run method drives them. Rows gather in
 * allData and concept names in a local list, and both go out in one signal after the last page.
 * The stopped flag closes the page loop and is put back before the run ends.
 */
#include "jingjia.h"

#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/paging.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace jingjia {

namespace {
// The account these lists present.
constexpr int ACCOUNT = 1;
const QString NO_RATIO = QStringLiteral("--");

QString text(const QJsonArray &a, int i)
{
    return a.at(i).toString();
}

double number(const QJsonArray &a, int i)
{
    return jsonvalues::toDouble(a.at(i));
}

qint64 yuan(const QJsonArray &a, int i)
{
    return jsonvalues::toInt64(a.at(i));
}

QString amount(const QJsonArray &a, int i)
{
    return formatAmount(yuan(a, i));
}

QString fixed(double value, int decimals)
{
    return jsonvalues::fixedText(value, decimals);
}

// Net amount in 万 over the float in whole 亿: under 1亿 of float there is no ratio.
QString netFlowRatio(qint64 net, qint64 floatValue)
{
    // Integer division drops the part under a whole 亿: a float of 250000000 gives 2. A net of
    // -30000000 is then 3000 万 without its sign, and the ratio is 3000 / 2 = 1500.
    const qint64 yi = floatValue / 100000000;
    if (yi == 0)
        return NO_RATIO;
    return fixed(jsonvalues::finite((qAbs(double(net)) / 10000.0) / double(yi)), 1);
}

QString bidToFloat(qint64 bid, qint64 floatValue)
{
    if (floatValue == 0)
        return NO_RATIO;
    // The operands become doubles before the division, since whole numbers would give 0 for a bid
    // smaller than the float. A bid of 5000000 over a float of 1000000000 gives 0.5 percent.
    return fixed(jsonvalues::finite(double(bid) / double(floatValue) * 100), 2);
}
}

// The index is the offset of the page's first stock, not a page number: the third page asks for
// 120.
ApiRequest pageRequest(int index, const QString &dates, bool jxNew)
{
    Query q;
    q.add(QStringLiteral("Order"), QStringLiteral("1"))
        .add(QStringLiteral("a"), QStringLiteral("MorningBiddingList"))
        .add(QStringLiteral("st"), QStringLiteral("60"))
        .add(QStringLiteral("c"), jxNew ? QStringLiteral("HomeDingPan") : QStringLiteral("HisHomeDingPan"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("UserID"), Services::userId(ACCOUNT))
        .add(QStringLiteral("Token"), Services::token(ACCOUNT))
        .add(QStringLiteral("Index"), qint64(index))
        .add(QStringLiteral("PidType"), QStringLiteral("0"));
    if (!jxNew)
        q.add(QStringLiteral("Date"), dates);
    q.add(QStringLiteral("Type"), QStringLiteral("4"));
    ApiRequest request = vrn::get(jxNew ? Keys::VRN_LIVE_HOST2 : Keys::VRN_HISTORY_HOST, q.text());
    request.needs = QStringList{Keys::accountUserIdKey(ACCOUNT), Keys::accountTokenKey(ACCOUNT)};
    return request;
}

// A missing "info" and an empty one both come back as an empty array; only *shaped tells them
// apart.
QJsonArray stocks(const QJsonObject &reply, bool *shaped)
{
    const QJsonValue info = reply.value(QStringLiteral("info"));
    if (shaped)
        *shaped = info.isArray();
    return info.toArray();
}

// A position past the end of a short entry reads as an undefined value, so its text cells come out
// empty. Position 9 is used twice, as an amount and as the bid set against the float.
QStringList row(const QJsonArray &s)
{
    const qint64 net = yuan(s, 6);
    const qint64 floatValue = yuan(s, 12);
    return {text(s, 0),
            text(s, 1),
            fixed(number(s, 5), 2),
            fixed(number(s, 3), 2),
            amount(s, 4),
            amount(s, 9),
            text(s, 11),
            formatAmount(net),
            amount(s, 8),
            fixed(number(s, 7), 2),
            formatAmount(floatValue),
            netFlowRatio(net, floatValue),
            text(s, 16),
            QString::number(number(s, 2)),
            amount(s, 13),
            amount(s, 14),
            amount(s, 15),
            bidToFloat(yuan(s, 9), floatValue)};
}

// A text without the separator gives one part, and an empty text gives one empty part, so a stock
// without concepts is counted under the empty name.
QStringList concepts(const QJsonArray &stock)
{
    return text(stock, 11).split(QStringLiteral("、"));
}

QMap<QString, int> countConcepts(const QStringList &concepts)
{
    QMap<QString, int> counts;
    for (const QString &concept : concepts)
        ++counts[concept];
    return counts;
}

}

JINGJIA::JINGJIA(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

JINGJIA::~JINGJIA() = default;

void JINGJIA::run(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    if (!runs.begin(this, [=] { run(dates, jxNew, ST, KC, CY, ZHUBAN); }))
        return;
    allData.clear();
    QStringList conceptList;
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    // Only the history list names the day in its query.
    if (!jxNew && !validate::isDate(dates))
        stopped = true;
    PageGuard pages(jingjia::MAX_PAGES);
    for (int page = 0; !stopped && pages.next(); ++page) {
        bool failed = false;
        const QJsonObject reply = fetchJson(manager, jingjia::pageRequest(page * jingjia::PAGE_SIZE, dates, jxNew),
                                            &failed);
        bool shaped = true;
        // A failed fetch is treated as an empty page, so the loop ends there and the rows of
        // earlier pages are still emitted.
        const QJsonArray list = failed ? QJsonArray() : jingjia::stocks(reply, &shaped);
        if (!failed && !shaped)
            runs.fail();
        // Only an empty page ends the list: a short page may be followed by more.
        if (!pages.take(list)) {
            stopped = true;
            break;
        }
        for (const QJsonValue &value : replyrows::stocks(list, replyrows::codeAt(0), "auction list: no entry is a stock's")) {
            const QJsonArray stock = value.toArray();
            // Concepts count for every stock read, also for those the board filters drop.
            conceptList << jingjia::concepts(stock);
            const QStringList cells = jingjia::row(stock);
            // The filter reads cells 0 and 1, the first two texts of the entry; a new order of
            // cells in the row must be followed here.
            if (!flags.drops(cells.at(0), cells.at(1)))
                allData.append(cells);
        }
    }
    emit jingjiaFinished(allData, jingjia::countConcepts(conceptList));
    // Left true, the flag would keep the next run from asking for its first page.
    stopped = false;
    runs.end();
}
