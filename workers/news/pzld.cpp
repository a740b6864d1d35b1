/*
 * Fetches the radar with one fixed query and turns its events into rows of six texts. The rows and
 * the reply's day come from the same reply and go out in one signal, so they belong together. A
 * reply without a list marks the run as failed, but the signal is still emitted.
 */
#include "pzld.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/markettime.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "newsfields.h"

using newsfields::textOf;

namespace pzld {

QStringList row(const QJsonObject &event)
{
    const qint64 seconds = newsfields::int64Of(event.value(QStringLiteral("time")));
    // The order of the cells is what receivers index by. A field that is missing or no text gives
    // an empty cell, so the later ones keep their places.
    return {textOf(event.value(QStringLiteral("stockid"))),
            textOf(event.value(QStringLiteral("stock_name"))),
            markettime::secsText(seconds),
            textOf(event.value(QStringLiteral("status"))),
            textOf(event.value(QStringLiteral("LBstatus"))),
            textOf(event.value(QStringLiteral("content")))};
}

QList<QStringList> parseRadar(const QJsonObject &reply)
{
    QList<QStringList> rows;
    const QJsonArray events = replyrows::stocks(reply.value(QStringLiteral("list")), replyrows::codeAt(QStringLiteral("stockid")),
                                                "intraday radar: no entry is a stock's");
    for (const QJsonValue &value : events)
        rows.append(row(value.toObject()));
    return rows;
}

}

PZLD::PZLD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void PZLD::run()
{
    if (!runs.begin(this, [this] { run(); }))
        return;
    allData.clear();
    nowDates.clear();
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, vrn::get(Keys::VRN_LIVE_HOST2, pzld::QUERY), &failed);
    if (!failed && !replyrows::isList(reply.value(QStringLiteral("list")), replyrows::Objects)) {
        failCurrentRun("radar: the reply holds no list");
    }
    // The reply's day, only as a date text.
    const QJsonValue day = reply.value(QStringLiteral("date"));
    // A day of another form becomes an empty text and does not hold back the rows.
    nowDates = entrychecks::isDateText(day) ? day.toString() : QString();
    allData = pzld::parseRadar(reply);
    emit pzldFinished(allData, nowDates);
    runs.end();
}
