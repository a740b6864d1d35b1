#include "timewindow.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "common/clock.h"

namespace {

const QString WHOLE_DAY = QStringLiteral("1500");
const QString MORNING_END = QStringLiteral("1130");
const QTime OPEN(9, 25);
const QTime MORNING_CLOSE(11, 30);
const QTime CLOSE(15, 0);

QString hhmm(int hour, int minute)
{
    return QStringLiteral("%1%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

// Outside the trading hours and in the midday pause the window end is fixed; an empty result means "use the time".
QString fixedEnd(const QTime &time, const QTime &afternoonStart)
{
    if (time > CLOSE || time < OPEN)
        return WHOLE_DAY;
    if (time > MORNING_CLOSE && time < afternoonStart)
        return MORNING_END;
    return QString();
}

} // namespace

QString currentREnd(const QString &date)
{
    // One reading of the clock, so the date and the time belong together around midnight.
    const QDateTime now = Clock::now();
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid() && day < now.date())
        return WHOLE_DAY;
    const QTime time = now.time();
    const QString end = fixedEnd(time, QTime(13, 5));
    if (!end.isEmpty())
        return end;
    return hhmm(time.hour(), time.minute() / 5 * 5);
}

QString currentREndRounded(const QString &date)
{
    const QDateTime now = Clock::now();
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid() || day < now.date())
        return WHOLE_DAY;
    const QTime time = now.time();
    const QString end = fixedEnd(time, QTime(13, 0));
    if (!end.isEmpty())
        return end;
    // Seconds are ignored; a remainder of 3 or 4 minutes rounds up (14:58 gives "1500").
    const int minutes = (time.hour() * 60 + time.minute() + 2) / 5 * 5;
    return hhmm(minutes / 60, minutes % 60);
}
