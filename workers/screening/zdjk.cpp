/*
 * A run makes four requests in turn under one account and emits three tables together. The two
 * monitoring lists each fill their own table, while the recent and the older inquiry letters are
 * appended to a shared one. The functions of the namespace build the requests and turn entries
 * into rows of five columns; the class fetches, collects and emits.
 */
#include "zdjk.h"

#include <QJsonObject>
#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace zdjk {

namespace {
const QString CONTROLLER = QStringLiteral("StockBidYiDong");

// This and token are separate steps because the requests place the two parameters in different
// orders, in one case with another parameter between them.
Query &userId(Query &q)
{
    return q.add(QStringLiteral("UserID"), Services::userId(ACCOUNT));
}

Query &token(Query &q)
{
    return q.add(QStringLiteral("Token"), Services::token(ACCOUNT));
}

// The closing "&" is added to the caller's own query, so this must be the last step and be called
// once per query.
ApiRequest request(const QString &host, Query &q)
{
    // Every query of this service ends with "&".
    return needing(vrn::get(host, q.raw(QStringLiteral("&")).text()), Services::accountKeys(ACCOUNT));
}

QString text(const QJsonArray &entry, int i)
{
    return vrnapi::valueText(entry.at(i));
}
}

ApiRequest monitorTodayRequest()
{
    Query q;
    q.add(QStringLiteral("a"), QStringLiteral("GetYDTP_ZDJK_Today")).add(QStringLiteral("c"), CONTROLLER)
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"));
    userId(q);
    token(q);
    return request(Keys::VRN_LIVE_HOST2, q);
}

ApiRequest monitorHistoryRequest()
{
    Query q;
    q.add(QStringLiteral("a"), QStringLiteral("GetYDTP_ZDJK_His")).add(QStringLiteral("c"), CONTROLLER);
    token(q);
    userId(q);
    return request(Keys::VRN_LIVE_HOST2, q);
}

ApiRequest inquiryRecentRequest()
{
    Query q;
    q.add(QStringLiteral("a"), QStringLiteral("GetYDTP_WXHJ_His")).add(QStringLiteral("c"), CONTROLLER)
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"));
    token(q);
    userId(q);
    return request(Keys::VRN_LIVE_HOST2, q);
}

ApiRequest inquiryHistoryRequest()
{
    // Up to 6000 letters from the 26th on: the recent request brings the first 25.
    Query q;
    q.add(QStringLiteral("a"), QStringLiteral("GetYDTP_WXHJ_His")).add(QStringLiteral("st"), QStringLiteral("6000"))
        .add(QStringLiteral("c"), CONTROLLER);
    token(q);
    // This start has to match the number of letters the recent request brings: a lower one would
    // repeat letters in the shared table, a higher one would skip some.
    q.add(QStringLiteral("Index"), QStringLiteral("25"));
    userId(q);
    return request(Keys::VRN_HISTORY_HOST, q);
}

QString kindText(qint64 kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("问询函");
    case 3:
        return QStringLiteral("资产重组审核");
    case 4:
        return QStringLiteral("定期信披问询函");
    // Kind 2, like 0 and any unlisted number, lands here.
    default:
        return QStringLiteral("公司回复");
    }
}

QStringList monitorRow(const QJsonArray &entry)
{
    return {text(entry, 0), text(entry, 1), text(entry, 2), text(entry, 3), QStringLiteral("动态发布")};
}

QStringList inquiryRow(const QJsonArray &entry)
{
    // The kind is read from field 4 but shown third, so fields 2 and 3 move one column right: an
    // entry (A, B, C, D, 3) becomes A, B, 资产重组审核, C, D.
    return {text(entry, 0), text(entry, 1), kindText(jsonvalues::wholeNumber(entry.at(4))), text(entry, 2),
            text(entry, 3)};
}

}

ZDJK::ZDJK(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

QJsonArray ZDJK::fetchList(const ApiRequest &request)
{
    // If the result has no list, toArray gives an empty array and the caller's loop adds no rows.
    return replyrows::fetch(manager, request, QStringLiteral("List"), replyrows::codeAt(0),
                            "key monitoring: the reply holds no list")
        .value(QStringLiteral("List"))
        .toArray();
}

void ZDJK::run(bool ST, bool KC, bool CY, bool ZHUBAN)
{
    Q_UNUSED(ST)
    Q_UNUSED(KC)
    Q_UNUSED(CY)
    Q_UNUSED(ZHUBAN)
    if (!runs.begin(this, [=] { run(ST, KC, CY, ZHUBAN); }))
        return;
    // The request methods append, so without clearing, a second run would repeat the rows of the
    // first.
    allData.clear();
    allHisData.clear();
    allWhData.clear();
    requestMonitorToday();
    requestMonitorHistory();
    // The recent letters must be fetched before the older ones, as the order of the calls is the
    // order of the rows in the shared table.
    requestInquiryRecent();
    requestInquiryHistory();
    emit zdjkFinished(allData, allHisData, allWhData);
    runs.end();
}

void ZDJK::requestMonitorToday()
{
    for (const QJsonValue &entry : fetchList(zdjk::monitorTodayRequest()))
        allData.append(zdjk::monitorRow(entry.toArray()));
}

void ZDJK::requestMonitorHistory()
{
    for (const QJsonValue &entry : fetchList(zdjk::monitorHistoryRequest()))
        allHisData.append(zdjk::monitorRow(entry.toArray()));
}

void ZDJK::requestInquiryRecent()
{
    for (const QJsonValue &entry : fetchList(zdjk::inquiryRecentRequest()))
        allWhData.append(zdjk::inquiryRow(entry.toArray()));
}

void ZDJK::requestInquiryHistory()
{
    for (const QJsonValue &entry : fetchList(zdjk::inquiryHistoryRequest()))
        allWhData.append(zdjk::inquiryRow(entry.toArray()));
}
