/*
 * Fetches the calendar entries of a chosen day's month and the next, and emits them as one list in
 * date order. run() turns the date into months and sends one request for each; _requestFinished()
 * filters each reply through days(), gathers the result in data and, after the last expected
 * reply, sorts and emits once. The requests run side by side, so data fills in order of arrival
 * until that sort. A bad date or an unusable cookie sends no request and emits an empty list.
 */
#include "tzrl.h"

#include <algorithm>

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/clock.h"
#include "common/community.h"
#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"

namespace {
const char *const RUN_PROPERTY = "tzrlRun";
}

namespace tzrl {

QStringList months(const QString &dates)
{
    if (!validate::isDate(dates))
        return {};
    // addMonths() carries the year along: "2024-12-15" gives "2024-12" and "2025-01".
    const QDate day = QDate::fromString(dates, QStringLiteral("yyyy-MM-dd"));
    // One month later clamps the day, so the 31st of January asks for January and February.
    return {day.toString(QStringLiteral("yyyy-MM")), day.addMonths(1).toString(QStringLiteral("yyyy-MM"))};
}

QByteArray timelineBody(const QString &month)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("date"), month}}).toJson(QJsonDocument::Compact);
}

ApiRequest timelineRequest(const QString &month, const QString &cookie, qint64 timestampMs)
{
    return community::post(PATH, timelineBody(month), cookie, timestampMs);
}

QJsonArray days(const QJsonArray &entries)
{
    const auto isEvent = [](const QJsonValue &value) {
        const QJsonObject event = value.toObject();
        return value.isObject() && entrychecks::isName(event.value(QStringLiteral("title")))
               && entrychecks::isName(event.value(QStringLiteral("content")));
    };
    QJsonArray out;
    for (const QJsonValue &value : entries) {
        QJsonObject day = value.toObject();
        if (!entrychecks::isDateText(day.value(QStringLiteral("date"))))
            continue;
        const QJsonValue list = day.value(QStringLiteral("list"));
        // A day without a list array, or with an empty one, is kept as it came. Otherwise only the
        // unfit events go: three events of which one has no title leave two.
        if (list.isArray()) {
            QJsonArray events;
            for (const QJsonValue &event : list.toArray())
                if (isEvent(event))
                    events.append(event);
            // A day whose every event is of another type tells of nothing.
            if (events.isEmpty() && !list.toArray().isEmpty())
                continue;
            // Changes the copy in day; the caller's entries stay as they were.
            day.insert(QStringLiteral("list"), events);
        }
        out.append(day);
    }
    // An empty input passes, since a month without entries is no error; only entries that were all
    // dropped count as one.
    replyrows::holds(entries.isEmpty() || !out.isEmpty(), "calendar: no entry is a day's");
    return out;
}

QJsonArray sortedByDate(const QJsonArray &entries)
{
    QVector<QJsonValue> values(entries.begin(), entries.end());
    // Comparing the dates as text gives calendar order because year, month and day have fixed
    // widths: "2024-09-30" sorts before "2024-10-01".
    std::stable_sort(values.begin(), values.end(), [](const QJsonValue &a, const QJsonValue &b) {
        if (!a.isObject() || !b.isObject())
            return false;
        return a.toObject().value(QStringLiteral("date")).toString()
               < b.toObject().value(QStringLiteral("date")).toString();
    });
    QJsonArray sorted;
    for (const QJsonValue &value : values)
        sorted.append(value);
    return sorted;
}

}

TZRL::TZRL(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void TZRL::run(QString dates)
{
    // Both replies of a run are in before the next run asks, so two dates' months never mix.
    if (!runs.begin(this, [=] { run(dates); }))
        return;
    ++runNumber;
    data = QJsonArray();
    replyCount = 0;
    const QStringList months = tzrl::months(dates);
    const QString cookie = Services::value(Keys::COMMUNITY_TIMELINE_COOKIE);
    // A cookie refused when the settings were read skips the requests in the request layer, as a failure.
    if (months.isEmpty() || !community::isCookieText(cookie)) {
        if (months.isEmpty())
            qWarning().noquote() << "Invalid date format:" << dates;
        // The receiver gets its answer without a request too, and the run has to be ended here
        // because no reply will do it.
        emit tzrlFinished(data);
        runs.end();
        return;
    }
    // Set before the requests go out, so no reply is measured against the count of an earlier run.
    expected = months.size();
    for (const QString &month : months)
        requestTimeline(month);
}

void TZRL::requestTimeline(const QString &month)
{
    const QString cookie = Services::value(Keys::COMMUNITY_TIMELINE_COOKIE);
    QNetworkReply *reply =
        sendRequest(manager, needing(tzrl::timelineRequest(month, cookie, Clock::now().toMSecsSinceEpoch()),
                                     {Keys::COMMUNITY_TIMELINE_COOKIE}));
    reply->setProperty(RUN_PROPERTY, runNumber);
    connect(reply, &QNetworkReply::finished, this, &TZRL::_requestFinished);
}

void TZRL::_requestFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    // Comes before the check below so that a stray reply is freed as well. Deletion waits for the
    // event loop, so the reply can still be read in this call.
    reply->deleteLater();
    if (reply->property(RUN_PROPERTY).toInt() != runNumber || !runs.running())
        return;
    // A failed reply is logged by the request layer; it adds nothing but counts, so the other month shows alone.
    const QByteArray body = readReplyBody(reply);
    if (!replyFailed(reply)) {
        const QJsonValue entries = parseJsonReply(body).value(QStringLiteral("data"));
        if (!replyrows::isList(entries, replyrows::Objects))
            failCurrentRun("calendar: a month's reply holds no entries");
        for (const QJsonValue &entry : tzrl::days(replyrows::entries(entries, replyrows::Objects)))
            data.append(entry);
    }
    // Failed replies count too. With two months, the first reply makes 1 and returns; the second
    // makes 2 and goes on to sort and emit.
    if (++replyCount < expected)
        return;
    data = tzrl::sortedByDate(data);
    qDebug() << "All requests completed and sorted. Total accumulated data size:" << data.size();
    emit tzrlFinished(data);
    runs.end();
}
