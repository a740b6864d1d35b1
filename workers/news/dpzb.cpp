/*
 * Builds the query for the live commentary or for that of a past day and turns the reply into
 * three parallel lists, where one index means one comment in all of them. A run that gets past
 * begin clears the members, fetches, parses and then emits, also when the day is refused. In that
 * case the lists go out empty, so the results of an earlier run are not shown again.
 */
#include "dpzb.h"

#include <QJsonArray>
#include <QLocale>
#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/markettime.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "newsfields.h"

using newsfields::textOf;

namespace dpzb {

namespace {
// A number in its shortest decimal form, a numeric text as it came; a text that is no number reads as 0.
QString changeText(const QJsonValue &value)
{
    return jsonvalues::numberFieldText(value);
}
}

QString liveQuery()
{
    return QStringLiteral("a=ZhiBoContent&c=ConceptionPoint&PhoneOSNew=1&index=0");
}

QString historyQuery(const QString &date)
{
    // The day is appended as it is, so "Date=" has to stay the last field, and the caller checks
    // the day first, as run does.
    return QStringLiteral("a=ZhiBoContent&st=0&c=HisConceptionPoint&PhoneOSNew=1&index=0&Date=") + date;
}

QStringList stockRow(const QJsonArray &stock)
{
    // A short entry still gives three cells: QJsonArray::at past the end returns an undefined
    // value, which textOf turns into an empty text.
    return {textOf(stock.at(0)), textOf(stock.at(1)), changeText(stock.at(2))};
}

Comments parseComments(const QJsonObject &reply)
{
    Comments comments;
    for (const QJsonValue &value : replyrows::entries(reply.value(QStringLiteral("List")), replyrows::Objects)) {
        const QJsonObject comment = value.toObject();
        QList<QStringList> stocks;
        // A comment may name no stock; the stocks it names have their codes.
        const QJsonArray named = replyrows::stocks(comment.value(QStringLiteral("Stock")), replyrows::codeAt(0),
                                                   "commentary: no entry is a stock's");
        for (const QJsonValue &stock : named)
            stocks.append(stockRow(stock.toArray()));
        // Appended even when the comment names no stock, since a skipped entry would shift data
        // against commentList and timeList.
        comments.data.append(stocks);
        comments.commentList.append(textOf(comment.value(QStringLiteral("Comment"))));
        const qint64 seconds = newsfields::int64Of(comment.value(QStringLiteral("Time")));
        comments.timeList.append(markettime::secsText(seconds, QStringLiteral("hh:mm")));
    }
    return comments;
}

}

DPZB::DPZB(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void DPZB::run(QString dates, bool jxNew)
{
    if (!runs.begin(this, [=] { run(dates, jxNew); }))
        return;
    data.clear();
    commentList.clear();
    timeList.clear();
    // A history day that is no date is not sent.
    if (jxNew || validate::isDate(dates)) {
        // The live query carries no day, so dates is neither checked nor used when jxNew is set.
        const ApiRequest request = jxNew ? vrn::get(Keys::VRN_LIVE_HOST2, dpzb::liveQuery())
                                         : vrn::get(Keys::VRN_HISTORY_HOST, dpzb::historyQuery(dates));
        bool failed = false;
        const QJsonObject reply = fetchJson(manager, request, &failed);
        if (!failed && !replyrows::isList(reply.value(QStringLiteral("List")), replyrows::Objects)) {
            failCurrentRun("commentary: the reply holds no list");
        }
        dpzb::Comments comments = dpzb::parseComments(reply);
        data = comments.data;
        commentList = comments.commentList;
        timeList = comments.timeList;
    } else {
        failCurrentRun("commentary: the day is no date");
    }
    emit dpzbFinished(data, commentList, timeList);
    runs.end();
}
