#include "clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex mutex;
QDateTime fixedNow;
}

QDateTime Clock::now()
{
    QMutexLocker lock(&mutex);
    if (fixedNow.isValid())
        return fixedNow;
    return QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

QTime Clock::time()
{
    return now().time();
}

void Clock::setNow(const QDateTime &fixed)
{
    QMutexLocker lock(&mutex);
    fixedNow = fixed;
}

void Clock::reset()
{
    setNow(QDateTime());
}
