/*
 * Gathers three auction lists, the plates, the stocks of the grab list and those of the bid
 * anomaly list, and emits them together. Each has a request builder, a function that turns an
 * entry into text cells, and a method that fetches it into its own member. The run method calls
 * these methods one after another and signals once all three are through. A list that could not be
 * fetched stays empty without holding back the others, and a past day that is not a valid date
 * gives three empty lists.
 */
#include "jjqc.h"

#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace jjqc {

namespace {
// The two tables are paired by position: entries of the second list get the second type text. The
// loop in plateRows counts to 3, so a new list needs a change in all three places.
const QString PLATE_LISTS[] = {QStringLiteral("List1"), QStringLiteral("List2"), QStringLiteral("List3")};
const QString PLATE_TYPES[] = {QStringLiteral("今日新增异动"), QStringLiteral("昨日延续异动"),
                               QStringLiteral("其他异动板块")};

// Six significant digits, trailing zeros dropped: 0.12345678 becomes "0.123457".
QString g6(double value)
{
    return QString::number(value, 'g', 6);
}

QString amount(const QJsonValue &value)
{
    return formatAmount(jsonvalues::toInt64(value));
}

// Works on its own copy of the query, so the caller must assign the result back; otherwise the id
// and token would be missing from what is sent.
Query accountPair(Query q, int account)
{
    return q.add(QStringLiteral("UserID"), Services::userId(account))
        .add(QStringLiteral("Token"), Services::token(account));
}

// The account must be the one given to accountPair, so that the keys the request needs match the
// values in its query.
ApiRequest withAccount(const QString &host, const Query &q, int account)
{
    return needing(vrn::get(host, q.text()), Services::accountKeys(account));
}
}

// One request at index 0 and no paging. The live form goes to a different host key than the live
// forms of the other two lists.
ApiRequest plateRequest(const QString &dates, bool jxNew)
{
    Query q;
    q.add(QStringLiteral("Order"), QStringLiteral("1"))
        .add(QStringLiteral("st"), QStringLiteral("60"))
        .add(QStringLiteral("a"), QStringLiteral("GetBKJJ_w36"))
        .add(QStringLiteral("c"), QStringLiteral("StockBidYiDong"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("Index"), QStringLiteral("0"))
        .add(QStringLiteral("Type"), QStringLiteral("1"));
    q = accountPair(q, PLATE_ACCOUNT);
    if (!jxNew)
        q.add(QStringLiteral("Day"), dates);
    return withAccount(jxNew ? Keys::VRN_LIVE_HOST : Keys::VRN_HISTORY_HOST, q, PLATE_ACCOUNT);
}

ApiRequest grabRequest(const QString &dates, bool jxNew)
{
    Query q;
    q.add(QStringLiteral("Order"), QStringLiteral("1"))
        .add(QStringLiteral("a"), QStringLiteral("GetWPQC"))
        .add(QStringLiteral("st"), QStringLiteral("1000"))
        .add(QStringLiteral("c"), QStringLiteral("StockBidYiDong"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"));
    // The live list names the account before the paging keys, the history list after them.
    if (jxNew) {
        q = accountPair(q, PLATE_ACCOUNT);
        q.add(QStringLiteral("Index"), QStringLiteral("0")).add(QStringLiteral("Type"), QStringLiteral("1"));
    } else {
        q.add(QStringLiteral("Index"), QStringLiteral("0")).add(QStringLiteral("Type"), QStringLiteral("1"));
        q = accountPair(q, PLATE_ACCOUNT);
        q.add(QStringLiteral("Day"), dates);
    }
    return withAccount(jxNew ? Keys::VRN_LIVE_HOST2 : Keys::VRN_HISTORY_HOST, q, PLATE_ACCOUNT);
}

// The day 2024-05-06 is sent as 20240506. The dashes are removed from a copy, because remove
// changes the string it is called on and the argument is const.
ApiRequest anomalyRequest(const QString &dates, bool jxNew)
{
    Query q;
    q.add(QStringLiteral("PhoneOSNew"), QStringLiteral("2"))
        .add(QStringLiteral("c"), QStringLiteral("StockBidYiDong"))
        .add(QStringLiteral("a"), QStringLiteral("GetBidYiDongListW27"))
        .add(QStringLiteral("Type"), QStringLiteral("1"));
    // This list takes the day without its dashes.
    if (!jxNew)
        q.add(QStringLiteral("Day"), QString(dates).remove(QLatin1Char('-')));
    // This list presents the stock account where the other two present the plate account; the same
    // constant has to go into both calls.
    q = accountPair(q, STOCK_ACCOUNT);
    return withAccount(jxNew ? Keys::VRN_LIVE_HOST2 : Keys::VRN_HISTORY_HOST, q, STOCK_ACCOUNT);
}

// Position 4 of the entry is skipped, and the type comes from the list the plate stood in, not
// from the entry.
QStringList plateRow(const QJsonArray &e, const QString &type)
{
    return {e.at(0).toString(),
            e.at(1).toString(),
            g6(jsonvalues::numberOnly(e.at(2))),
            amount(e.at(3)),
            amount(e.at(5)),
            type};
}

// The reply is well shaped when at least one of the three lists is an array and none is present as
// something else. A missing list is allowed. If the second is a text, *shaped is false, but the
// rows of the first are still returned.
QList<QStringList> plateRows(const QJsonObject &reply, bool *shaped)
{
    QList<QStringList> rows;
    bool anyList = false;
    bool wrongType = false;
    int entries = 0;
    for (int i = 0; i < 3; ++i) {
        const QJsonValue list = reply.value(PLATE_LISTS[i]);
        anyList = anyList || list.isArray();
        wrongType = wrongType || (!list.isUndefined() && !list.isArray());
        for (const QJsonValue &element : list.toArray()) {
            // Counted before the entry is checked, so that lists without entries can be told from
            // lists whose entries were all turned down.
            ++entries;
            // A plate is asked for by its code of digits and chosen by its name.
            const QJsonArray plate = element.toArray();
            if (vrnapi::isPlateCode(plate.at(0).toString()) && entrychecks::isName(plate.at(1)))
                rows.append(plateRow(plate, PLATE_TYPES[i]));
        }
    }
    // Reports only when there were entries and none gave a row. The result is not used: *shaped
    // does not depend on it.
    replyrows::holds(entries == 0 || !rows.isEmpty(), "auction plates: no entry is a plate's");
    if (shaped)
        *shaped = anyList && !wrongType;
    return rows;
}

// The cells follow the order of the columns, not of the entry; positions 2, 3, 13 and 14 are not
// read.
QStringList grabRow(const QJsonArray &e)
{
    return {e.at(0).toString(),
            e.at(1).toString(),
            amount(e.at(11)),
            amount(e.at(12)),
            g6(jsonvalues::numberOnly(e.at(15))),
            jsonvalues::fixedText(jsonvalues::numberOnly(e.at(16)), 2),
            g6(jsonvalues::numberOnly(e.at(5))),
            e.at(4).toString(),
            amount(e.at(10)),
            amount(e.at(8)),
            amount(e.at(9)),
            amount(e.at(6)),
            amount(e.at(7))};
}

// Entries of this list are objects read by key, unlike the arrays of the other two. A missing name
// or plate name gives an empty cell.
QStringList stockRow(const QJsonObject &e)
{
    return {jsonvalues::shortText(e.value(QStringLiteral("StockID"))),
            e.value(QStringLiteral("prod_name")).toString(),
            amount(e.value(QStringLiteral("QCJE"))),
            g6(jsonvalues::toDouble(e.value(QStringLiteral("increase_rateJJ")))),
            amount(e.value(QStringLiteral("TurJJ"))),
            g6(jsonvalues::numberOnly(e.value(QStringLiteral("zhangfu")))),
            e.value(QStringLiteral("PlateName")).toString()};
}

}

JJQC::JJQC(QObject *parent)
    : QObject(parent),
      manager(new QNetworkAccessManager(this)),
      manager2(new QNetworkAccessManager(this)),
      manager3(new QNetworkAccessManager(this))
{
}

JJQC::~JJQC() = default;

void JJQC::run(QString dates, bool jxNew)
{
    if (!runs.begin(this, [=] { run(dates, jxNew); }))
        return;
    bkjjData.clear();
    ggjjData.clear();
    wpqcData.clear();
    // Only the history lists name the day in their queries.
    if (jxNew || validate::isDate(dates)) {
        // Each call returns only when its reply has been dealt with, so all three members are
        // settled before the signal below.
        requestPlateAuction(dates, jxNew);
        requestGrab(dates, jxNew);
        requestBidAnomaly(dates, jxNew);
    }
    emit jjqcFinished(bkjjData, ggjjData, wpqcData);
    runs.end();
}

void JJQC::requestPlateAuction(const QString &dates, bool jxNew)
{
    bkjjData.clear();
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, jjqc::plateRequest(dates, jxNew), &failed);
    // The list was cleared above, so a failed fetch leaves it empty and not with the plates of an
    // earlier run.
    if (failed)
        return;
    bool shaped = true;
    bkjjData = jjqc::plateRows(reply, &shaped);
    // The rows are stored before the run is marked as failed, so plates from the lists that were
    // in order still reach the receiver.
    if (!shaped)
        runs.fail();
}

// Shared by both stock lists; the code argument says where an entry keeps its stock code. A result
// without a "List" array reads as empty, and the callers' loops then add nothing.
QJsonArray JJQC::fetchList(QNetworkAccessManager *through, const ApiRequest &request,
                           const replyrows::CodeAt &code)
{
    return replyrows::fetch(through, request, QStringLiteral("List"), code, "auction stocks: no entry is a stock's")
        .value(QStringLiteral("List"))
        .toArray();
}

void JJQC::requestGrab(const QString &dates, bool jxNew)
{
    wpqcData.clear();
    // Entries of this list are arrays with the code at position 0, the same position grabRow puts
    // in its first cell.
    for (const QJsonValue &element : fetchList(manager2, jjqc::grabRequest(dates, jxNew), replyrows::codeAt(0)))
        wpqcData.append(jjqc::grabRow(element.toArray()));
}

void JJQC::requestBidAnomaly(const QString &dates, bool jxNew)
{
    ggjjData.clear();
    // Here the code is found by key, and it must be the key stockRow reads for its first cell.
    const replyrows::CodeAt code = replyrows::codeAt(QStringLiteral("StockID"));
    for (const QJsonValue &element : fetchList(manager3, jjqc::anomalyRequest(dates, jxNew), code))
        ggjjData.append(jjqc::stockRow(element.toObject()));
}
