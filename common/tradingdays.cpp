/*
 * Turns the service's review index into lists of days and answers questions about them.
 * mergeHistory joins two histories newest first; recentDays takes the head of such a list and
 * reverses it, which is why isNewestDay reads the last element. Days travel as "yyyy-MM-dd" text
 * and become QDate values only where they are sorted, stepped or counted.
 */
#include "tradingdays.h"

#include <algorithm>

#include <QDate>
#include <QJsonArray>
#include <QJsonValue>
#include <QSet>

namespace tradingdays {

namespace {
QStringList stringsOf(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &element : value.toArray())
        out.append(element.toString());
    return out;
}
}

ReviewIndex parseReviewIndex(const QJsonObject &reply)
{
    ReviewIndex index;
    index.toDayDate = reply.value(QStringLiteral("toDayDate")).toString();
    index.allhistoryData1 = stringsOf(reply.value(QStringLiteral("allhistoryData1")));
    index.allhistoryData2 = stringsOf(reply.value(QStringLiteral("allhistoryData2")));
    for (const QJsonValue &pair : reply.value(QStringLiteral("historyZtfpDate")).toArray()) {
        const QJsonArray items = pair.toArray();
        // QJsonArray::at gives an undefined value out of range, so an entry that is too short, or
        // no array, still adds a pair with "" in the gaps.
        index.historyZtfpDate.append({items.at(0).toString(), items.at(1).toString()});
    }
    return index;
}

QString newestDayWithoutIndex(const QDate &today)
{
    QDate day = today;
    // Saturday is 6 and Sunday 7, so they step back one and two days. An invalid date has day 0,
    // skips the loop and returns an empty text.
    while (day.dayOfWeek() > 5)
        day = day.addDays(-1);
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QStringList mergeHistory(const QStringList &first, const QStringList &second)
{
    QStringList days;
    QSet<QString> seen;
    for (const QString &day : first + second) {
        if (seen.contains(day))
            continue;
        seen.insert(day);
        days.append(day);
    }
    struct Keyed
    {
        QDate date;
        QString text;
    };
    QVector<Keyed> keyed;
    keyed.reserve(days.size());
    for (const QString &day : days)
        keyed.append({QDate::fromString(day, QStringLiteral("yyyy-MM-dd")), day});
    // Invalid texts after every date; the stable sort keeps their order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        // Two invalid dates must compare as equal, or the order would not be the strict weak one
        // std::stable_sort requires.
        if (!a.date.isValid())
            return false;
        return !b.date.isValid() || a.date > b.date;
    });
    QStringList out;
    for (const Keyed &k : keyed)
        out.append(k.text);
    return out;
}

QStringList recentDays(const QStringList &historyDates, const QString &toDayDate)
{
    QStringList recent = historyDates;
    if (!historyDates.contains(toDayDate))
        recent.prepend(toDayDate);
    // Cut after the prepend and before the reversal: 20 history days plus a new toDayDate keep the
    // new day and the 19 that come first in the history.
    recent = recent.mid(0, RECENT_DAYS);
    std::reverse(recent.begin(), recent.end());
    return recent;
}

bool isTradingDay(const QString &date, const QStringList &historyDates, const QStringList &recentDates)
{
    return historyDates.contains(date) || isNewestDay(date, recentDates);
}

bool isNewestDay(const QString &date, const QStringList &recentDates)
{
    // last() needs a list that is not empty, so that is tested first.
    return !recentDates.isEmpty() && recentDates.last() == date;
}

int tradingDaysBetween(const QDate &from, const QDate &to, const QStringList &historyDates)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    QSet<QDate> history;
    QDate oldest;
    QDate newest;
    for (const QString &text : historyDates) {
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!day.isValid())
            continue;
        history.insert(day);
        if (!oldest.isValid() || day < oldest)
            oldest = day;
        if (!newest.isValid() || day > newest)
            newest = day;
    }
    // Beyond a few weeks the count no longer matters to anyone.
    constexpr int FAR = 60;
    int count = 0;
    // Starts the day after from, so equal or reversed dates give 0. FAR limits calendar days, not
    // counted ones.
    for (QDate day = from.addDays(1); day <= to && from.daysTo(day) <= FAR; day = day.addDays(1)) {
        const bool covered = oldest.isValid() && day >= oldest && day <= newest;
        // With a history ending on Friday, Thursday to the next Tuesday gives 3: Friday from the
        // history, Monday and Tuesday as weekdays. A weekday missing inside the span is not
        // counted.
        if (covered ? history.contains(day) : day.dayOfWeek() <= 5)
            ++count;
    }
    return count;
}

}
