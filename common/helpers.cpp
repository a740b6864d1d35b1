/*
 * Small text conversions without shared state: a date to its weekday name, a list to its first
 * occurrences, a count of seconds to a clock time.
 */
#include "helpers.h"

#include <QDateTime>

#include <QSet>

#include "common/markettime.h"

QString weekDayName(const QDate &date)
{
    static const char *const NAMES[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    if (!date.isValid())
        return QString();
    // dayOfWeek runs from 1 for Monday to 7, so Sunday reads NAMES[6].
    return QString::fromUtf8(NAMES[date.dayOfWeek() - 1]);
}

QStringList removeDuplicates(const QStringList &list)
{
    QStringList result;
    QSet<QString> seen;
    seen.reserve(list.size());
    for (const QString &text : list) {
        if (seen.contains(text))
            continue;
        seen.insert(text);
        result << text;
    }
    return result;
}

QString clockTimeOfSeconds(const QString &seconds)
{
    bool ok = false;
    const qint64 value = seconds.trimmed().toLongLong(&ok);
    if (!ok)
        return seconds;
    return markettime::secsText(value);
}
