/*
 * Builds three queries for one stock, fetches their replies one after another and turns them into
 * display text: paragraphs of limit-up reasons and rows of featured plates. The functions in the
 * namespace hold no state; the class hands them the fetched replies and gathers the results in two
 * member lists. A run clears both lists, fills them when the code is valid and emits them once,
 * even if they are empty. The guard is taken before the lists are touched and released after the
 * signal, because the next run writes to the same lists.
 */
#include "dcggss.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace dcggss {

namespace {
constexpr int LIVE_ACCOUNT = 1;
constexpr int HISTORY_ACCOUNT = 6;
constexpr int HISTORY_DEVICE = 3;
// The full-width semicolon between the parts of a reason. An ASCII ";" does not split, so a reason
// written with it stays one part.
const QString SEMICOLON = QStringLiteral("；");

// Empty when the key is missing or its value is no string; a number is not converted here, unlike
// in valueText().
QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// A missing "List", or one that is no array, reads as an empty array, so the paragraph loops give
// no text instead of failing.
QJsonArray listOf(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("List")).toArray();
}

QString dateLine(const QJsonObject &day)
{
    return QStringLiteral("【") + text(day, "Date") + QStringLiteral("】  ");
}

// A number in its shortest round-trip form, a text as it is.
QString valueText(const QJsonValue &value)
{
    return jsonvalues::shortText(value);
}
}

ApiRequest liveReasonsRequest(const QString &code)
{
    const QString query = Query()
                              .add(QStringLiteral("a"), QStringLiteral("GetKLineZhangTing"))
                              .add(QStringLiteral("c"), QStringLiteral("StockLineData"))
                              .add(QStringLiteral("StockID"), code)
                              .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
                              .add(QStringLiteral("UserID"), Services::userId(LIVE_ACCOUNT))
                              .add(QStringLiteral("Token"), Services::token(LIVE_ACCOUNT))
                              .text();
    return needing(vrn::get(vrnapi::QUOTE_HOST2, query), Services::accountKeys(LIVE_ACCOUNT));
}

ApiRequest historyReasonsRequest(const QString &code)
{
    // User ID and token must come from the same account, and the key list below names that account
    // too; the device is chosen by its own index, which is why its key is added to the list
    // separately.
    const QString query = Query()
                              .add(QStringLiteral("a"), QStringLiteral("GetDayZhangTing"))
                              .add(QStringLiteral("st"), QStringLiteral("25"))
                              .add(QStringLiteral("c"), QStringLiteral("HisLimitResumption"))
                              .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
                              .add(QStringLiteral("DeviceID"), Services::deviceId(HISTORY_DEVICE))
                              .add(QStringLiteral("VerSion"), QStringLiteral("5.21.0.2"))
                              .add(QStringLiteral("Token"), Services::token(HISTORY_ACCOUNT))
                              .add(QStringLiteral("Index"), QStringLiteral("0"))
                              .add(QStringLiteral("apiv"), QStringLiteral("w42"))
                              .add(QStringLiteral("StockID"), code)
                              .add(QStringLiteral("UserID"), Services::userId(HISTORY_ACCOUNT))
                              .raw(QStringLiteral("&"))
                              .text();
    return needing(vrn::get(vrnapi::HISTORY_HOST, query),
                   Services::accountKeys(HISTORY_ACCOUNT) << Services::deviceKey(HISTORY_DEVICE));
}

ApiRequest featuredSectionRequest(const QString &code)
{
    const QString query = Query()
                              .add(QStringLiteral("a"), QStringLiteral("GetFeaturedSection"))
                              .add(QStringLiteral("c"), QStringLiteral("StockL2Data"))
                              .add(QStringLiteral("StockID"), code)
                              .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
                              .text();
    return vrn::get(vrnapi::QUOTE_HOST, query);
}

QStringList liveParagraphs(const QJsonObject &reply)
{
    QStringList out;
    for (const QJsonValue &value : listOf(reply)) {
        const QJsonObject day = value.toObject();
        const QString reason = text(day, "Reason");
        const QStringList parts = reason.split(SEMICOLON);
        // A reason without its explanation part shows the explanation of the plate instead of nothing.
        const QString head = reason.isEmpty() ? QString() : parts.at(0);
        // "A；B；C" gives head A and explanation B, and C is not shown. "A" alone gives head A with
        // the text of "GNSM". An empty reason leaves the head blank and also takes "GNSM".
        const QString explanation = reason.isEmpty() || parts.size() < 2 ? text(day, "GNSM") : parts.at(1);
        out.append(dateLine(day) + head + QLatin1Char('\n') + text(day, "SCLT") + QLatin1Char('\n') + explanation +
                   QStringLiteral("\n\n"));
    }
    return out;
}

QStringList historyParagraphs(const QJsonObject &reply)
{
    QStringList out;
    for (const QJsonValue &value : listOf(reply)) {
        const QJsonObject day = value.toObject();
        // Here the explanation comes from "GNSM" whatever the reason holds: "A；B" shows A and
        // drops B. A reason without the separator is shown whole, since section() then returns the
        // full text.
        out.append(dateLine(day) + text(day, "Reason").section(SEMICOLON, 0, 0) + QLatin1Char('\n') +
                   text(day, "SCLT") + QLatin1Char('\n') + text(day, "GNSM") + QStringLiteral("\n\n"));
    }
    return out;
}

QList<QStringList> plateRows(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value : replyrows::entries(reply.value(QStringLiteral("info")), replyrows::Arrays)) {
        const QJsonArray entry = value.toArray();
        // The row takes positions 1, 2, 4 and 5 in that order; 0 and 3 are skipped. An entry that
        // is too short does not crash, because QJsonArray::at() past the end gives an undefined
        // value.
        rows.append({valueText(entry.at(1)), valueText(entry.at(2)), valueText(entry.at(4)), valueText(entry.at(5))});
    }
    return rows;
}

}

DCGGSS::DCGGSS(QObject *parent) : QObject(parent) {}

void DCGGSS::run(QString code)
{
    // Clicks while the panels load: only the newest waits, so stepping through the results ends on the last stock.
    if (!runs.begin(this, [=] { run(code); }))
        return;
    // Both clears matter: the reasons are appended to, so old paragraphs would stay in front of
    // the new ones, and the plates are assigned only for a valid code, so a rejected one would
    // show the previous stock's plates.
    allReasonData.clear();
    ssbkData.clear();
    // Only a stock code goes into the queries; another first column (a name, a number) asks for nothing.
    if (validate::isStockCode(code)) {
        // The live and the history paragraphs go into one list, so the order of these two calls is
        // the order in which they are shown.
        requestLiveReasons(code);
        requestHistoryReasons(code);
        requestFeaturedSection(code);
    }
    // Sent for a rejected code as well, with two empty lists, which empties what the receiver
    // shows.
    emit dcggssFinished(ssbkData, allReasonData);
    runs.end();
}

void DCGGSS::requestLiveReasons(const QString &code)
{
    QNetworkAccessManager manager;
    // Appending a list adds its paragraphs one by one. The entry kind given to the fetch, objects
    // here and arrays for the plates, has to match what the parser reads from an entry.
    allReasonData.append(dcggss::liveParagraphs(replyrows::fetch(&manager, dcggss::liveReasonsRequest(code),
                                                                 QStringLiteral("List"), replyrows::Objects,
                                                                 "stock reasons: the reply holds no list")));
}

void DCGGSS::requestHistoryReasons(const QString &code)
{
    QNetworkAccessManager manager;
    allReasonData.append(dcggss::historyParagraphs(replyrows::fetch(&manager, dcggss::historyReasonsRequest(code),
                                                                    QStringLiteral("List"), replyrows::Objects,
                                                                    "stock reasons: the reply holds no list")));
}

void DCGGSS::requestFeaturedSection(const QString &code)
{
    QNetworkAccessManager manager;
    ssbkData = dcggss::plateRows(replyrows::fetch(&manager, dcggss::featuredSectionRequest(code), QStringLiteral("info"),
                                                  replyrows::Arrays, "featured plates: the reply holds no list"));
}
