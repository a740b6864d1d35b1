#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// "星期一" to "星期日"; an empty text for an invalid date.
QString weekDayName(const QDate &date);
// Each text once, where it first occurs; texts compare exactly. Linear in the length of the list.
QStringList removeDuplicates(const QStringList &list);
// Seconds since 1970 as the exchange's clock time "hh:mm:ss"; 0 is no time ("--"); a text that is no number is
// shown as it is.
QString clockTimeOfSeconds(const QString &seconds);
