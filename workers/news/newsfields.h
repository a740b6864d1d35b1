#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>

// Reply values the news workers share.
namespace newsfields {
// Milliseconds since the epoch at market time (UTC+8), whatever the machine's zone.
QDateTime marketTime(qint64 msecs);
// A number or a text of digits as a whole number; 0 for anything else.
qint64 int64Of(const QJsonValue &value);
// A JSON text as it came; the empty text for anything else.
QString textOf(const QJsonValue &value);
}
