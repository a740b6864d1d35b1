#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The one source of the current time, on the exchange's clock (UTC+8, common/markettime.h): date() is the
// exchange's day and time() its clock time on every machine. Tests fix it; nothing else reads the system clock.
class Clock
{
public:
    static QDateTime now();
    static QDate today();
    static QTime time();
    // A fixed time that stays until reset(); used by tests and demos. A time without zone (Qt::LocalTime) is read
    // as the exchange's wall clock; others are converted to it.
    static void setNow(const QDateTime &fixed);
    static void reset();
};
