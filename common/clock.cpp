#include "clock.h"

#include <QMutex>
#include <QMutexLocker>

#include "common/markettime.h"

namespace {
QMutex mutex;
QDateTime fixedNow;
}

QDateTime Clock::now()
{
    QMutexLocker lock(&mutex);
    if (fixedNow.isValid())
        return fixedNow;
    return QDateTime::currentDateTimeUtc().toOffsetFromUtc(markettime::OFFSET_S);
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
    // A time without a zone is taken as the exchange's wall clock, so a test reads the same on every machine.
    QDateTime market;
    if (fixed.isValid())
        market = fixed.timeSpec() == Qt::LocalTime ? markettime::at(fixed.date(), fixed.time())
                                                   : markettime::toMarket(fixed);
    QMutexLocker lock(&mutex);
    fixedNow = market;
}

void Clock::reset()
{
    setNow(QDateTime());
}
