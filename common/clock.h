#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The one source of the current time. Tests fix it; nothing else reads the system clock.
class Clock
{
public:
    static QDateTime now();
    static QDate today();
    static QTime time();
    // A fixed time that stays until reset(); used by tests and demos.
    static void setNow(const QDateTime &fixed);
    static void reset();
};
