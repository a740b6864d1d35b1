#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <limits>

// The exchange's clock: China Standard Time, UTC+8 without daylight saving, on every machine. Every epoch value
// is shown, and every date and time read or compared, at this fixed offset; the machine's zone is never used
// (a local-zone conversion is also slow: it reads the zone file again each time).
namespace markettime {

constexpr int OFFSET_S = 8 * 3600;

// Epoch seconds (milliseconds) a time is made of: beyond them the milliseconds and the offset no longer fit a
// qint64. A reply value outside is no time: it gives an invalid date-time and an empty text.
constexpr qint64 MAX_SECS = std::numeric_limits<qint64>::max() / 1000 - OFFSET_S;
constexpr qint64 MAX_MSECS = MAX_SECS * 1000;
bool secsInRange(qint64 secs);

QDateTime fromSecs(qint64 secs);
QDateTime fromMSecs(qint64 msecs);
// A wall-clock date and time on the exchange's clock.
QDateTime at(const QDate &date, const QTime &time);
// The same instant on the exchange's clock.
QDateTime toMarket(const QDateTime &moment);

// What a time column shows for a time the service did not give: second 0 (or before) is no clock time.
extern const QString NO_TIME;

// Epoch seconds as "hh:mm:ss" (or another format) on the exchange's clock; NO_TIME for 0, a missing value, or a
// value before the epoch or beyond the calendar.
QString secsText(qint64 secs, const QString &format = QStringLiteral("hh:mm:ss"));
QString msecsText(qint64 msecs, const QString &format);

// Reads a date and time written on the exchange's clock ("yyyy-MM-dd hh:mm:ss"), without the local zone; a date
// alone gives its midnight. Invalid when the text does not match.
QDateTime parse(const QString &text, const QString &format = QStringLiteral("yyyy-MM-dd hh:mm:ss"));

}
