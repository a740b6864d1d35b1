#include "markettime.h"

namespace markettime {

bool secsInRange(qint64 secs)
{
    return secs >= -MAX_SECS && secs <= MAX_SECS;
}

const QString NO_TIME = QStringLiteral("--");

namespace {
// The first second of the year 10000: no calendar date lies beyond it.
constexpr qint64 END_SECS = 253402300800LL;
}

QDateTime fromSecs(qint64 secs)
{
    if (!secsInRange(secs))
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(secs, Qt::OffsetFromUTC, OFFSET_S);
}

QDateTime fromMSecs(qint64 msecs)
{
    if (msecs < -MAX_MSECS || msecs > MAX_MSECS)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, OFFSET_S);
}

QDateTime at(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::OffsetFromUTC, OFFSET_S);
}

QDateTime toMarket(const QDateTime &moment)
{
    if (!moment.isValid())
        return moment;
    if (moment.timeSpec() == Qt::OffsetFromUTC && moment.offsetFromUtc() == OFFSET_S)
        return moment;
    return moment.toOffsetFromUtc(OFFSET_S);
}

namespace {
// The clock time of a whole day's seconds: the offset has no daylight saving, so no date is needed. Time columns
// of thousands of rows are shown on every refill, and a formatted date-time costs many times more.
QString clockText(qint64 secs, bool withSeconds)
{
    constexpr qint64 DAY = 24 * 3600;
    const qint64 local = ((secs + OFFSET_S) % DAY + DAY) % DAY;
    const int h = int(local / 3600), m = int(local / 60 % 60), s = int(local % 60);
    QChar out[8];
    out[0] = QLatin1Char(char('0' + h / 10));
    out[1] = QLatin1Char(char('0' + h % 10));
    out[2] = QLatin1Char(':');
    out[3] = QLatin1Char(char('0' + m / 10));
    out[4] = QLatin1Char(char('0' + m % 10));
    out[5] = QLatin1Char(':');
    out[6] = QLatin1Char(char('0' + s / 10));
    out[7] = QLatin1Char(char('0' + s % 10));
    return QString(out, withSeconds ? 8 : 5);
}
}

QString secsText(qint64 secs, const QString &format)
{
    if (secs <= 0 || secs >= END_SECS)
        return NO_TIME;
    if (format == QLatin1String("hh:mm:ss"))
        return clockText(secs, true);
    if (format == QLatin1String("hh:mm"))
        return clockText(secs, false);
    const QDateTime moment = fromSecs(secs);
    return moment.isValid() ? moment.toString(format) : NO_TIME;
}

QString msecsText(qint64 msecs, const QString &format)
{
    if (msecs <= 0 || msecs >= END_SECS * 1000)
        return NO_TIME;
    const QDateTime moment = fromMSecs(msecs);
    return moment.isValid() ? moment.toString(format) : NO_TIME;
}

QDateTime parse(const QString &text, const QString &format)
{
    // Date and time are read apart: QDateTime::fromString would place the result in the local zone.
    const int formatSpace = format.indexOf(QLatin1Char(' '));
    if (formatSpace < 0) {
        const QDate date = QDate::fromString(text, format);
        return date.isValid() ? at(date, QTime(0, 0)) : QDateTime();
    }
    const int textSpace = text.indexOf(QLatin1Char(' '));
    if (textSpace < 0)
        return QDateTime();
    const QDate date = QDate::fromString(text.left(textSpace), format.left(formatSpace));
    const QTime time = QTime::fromString(text.mid(textSpace + 1), format.mid(formatSpace + 1));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return at(date, time);
}

}
