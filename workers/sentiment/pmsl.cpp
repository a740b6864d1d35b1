/*
 * Fetches two lists for one day, highlights and loss effects, and emits them together. Both go
 * through fetchList, which waits for the reply, checks its list, builds rows with the builder for
 * that list and keeps those that belong to a stock. The two replies differ in shape: highlights
 * are objects, loss effects are arrays, and one flag selects the matching check and builder.
 */
#include "pmsl.h"

#include <cmath>

#include <QLocale>
#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/jsonvalues.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace pmsl {

namespace {
const QString LIST = QStringLiteral("List");


// The history query must end in "Date=", as the date is appended directly to it; the live query is
// sent as it is.
ApiRequest reviewRequest(bool jxNew, const QString &liveQuery, const QString &historyQuery, const QString &dates)
{
    return jxNew ? vrn::get(Keys::VRN_LIVE_HOST2, liveQuery)
                 : vrn::get(Keys::VRN_HISTORY_HOST, historyQuery + dates);
}
}

ApiRequest highlightsRequest(bool jxNew, const QString &dates)
{
    return reviewRequest(jxNew, QStringLiteral("a=GetPMSL_PMLD&st=1000&c=FuPanLa&PhoneOSNew=1&Index=0&"),
                         QStringLiteral("a=GetPMSL_PMLD&st=1000&c=FuPanLa&PhoneOSNew=1&Index=0&Date="), dates);
}

ApiRequest lossEffectRequest(bool jxNew, const QString &dates)
{
    return reviewRequest(jxNew, QStringLiteral("a=GetPMSL_KQXY&c=FuPanLa&PhoneOSNew=1"),
                         QStringLiteral("a=GetPMSL_KQXY&c=FuPanLa&PhoneOSNew=1&Date="), dates);
}

QStringList highlightRow(const QJsonObject &entry)
{
    // Only the first stock of a highlight is used. A missing or empty StockList leads to an empty
    // array here, so the name comes out empty instead of failing.
    const QJsonArray stock = entry.value(QStringLiteral("StockList")).toArray().at(0).toArray();
    return {replyrows::stockCode(stock.at(0)),
            stock.at(1).toString(),
            QString::number(jsonvalues::toInt64(entry.value(QStringLiteral("TimeMin")))),
            entry.value(QStringLiteral("TagName")).toString(),
            entry.value(QStringLiteral("ZSName")).toString(),
            entry.value(QStringLiteral("Detail")).toString()};
}

QStringList lossEffectRow(const QJsonArray &entry)
{
    // The percent sign is removed before numberText reads the text. Elements 4 and 5 are passed
    // over; the last column is element 6.
    return {entry.at(0).toString(),
            entry.at(1).toString(),
            jsonvalues::numberText(jsonvalues::shortText(entry.at(2)).remove(QLatin1Char('%'))),
            QString::number(jsonvalues::toDouble(entry.at(3)), 'g', 6),
            entry.at(6).toString()};
}

}

PMSL::PMSL(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

QList<QStringList> PMSL::fetchList(const ApiRequest &request, bool highlights)
{
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, request, &failed);
    const QJsonValue list = reply.value(QStringLiteral("List"));
    // The same kind serves the check and the loop, so the conversion to object or array below fits
    // the entries.
    const replyrows::Kind kind = highlights ? replyrows::Objects : replyrows::Arrays;
    // Skipped when the fetch itself failed, which keeps the first reason.
    if (!failed && !replyrows::isList(list, kind))
        failCurrentRun("rank list: the reply holds no list");
    QList<QStringList> rows;
    for (const QJsonValue &entry : replyrows::entries(list, kind))
        rows.append(highlights ? pmsl::highlightRow(entry.toObject()) : pmsl::lossEffectRow(entry.toArray()));
    // A highlight names its stock inside its own list: the rows say which are a stock's.
    return replyrows::stockRows(rows, 0, "rank list: no entry is a stock's");
}

void PMSL::run(QString dates, bool jxNew)
{
    if (!runs.begin(this, [=] { run(dates, jxNew); }))
        return;
    pmldData.clear();
    kqxyData.clear();
    // A past day goes into the query as it stands: only a date is sent.
    if (jxNew || validate::isDate(dates)) {
        // The second list is asked for even if the first one failed, so one can arrive filled
        // beside an empty other.
        pmldData = fetchList(pmsl::highlightsRequest(jxNew, dates), true);
        kqxyData = fetchList(pmsl::lossEffectRequest(jxNew, dates), false);
    } else {
        // No request is sent for a refused date; both lists go out empty and the run counts as
        // failed.
        runs.fail();
    }
    emit pmslFinished(pmldData, kqxyData);
    runs.end();
}
