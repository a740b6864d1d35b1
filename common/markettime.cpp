#include "markettime.h"

namespace markettime {

QDateTime fromSecs(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::OffsetFromUTC, OFFSET_S);
}

QDateTime fromMSecs(qint64 msecs)
{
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

QString secsText(qint64 secs, const QString &format)
{
    return fromSecs(secs).toString(format);
}

QString msecsText(qint64 msecs, const QString &format)
{
    return fromMSecs(msecs).toString(format);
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
