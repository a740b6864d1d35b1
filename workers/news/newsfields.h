#pragma once

#include <QJsonValue>
#include <QString>

// Reply values the news workers share.
namespace newsfields {
// A number or a text of digits as a whole number; 0 for anything else.
qint64 int64Of(const QJsonValue &value);
// A JSON text as it came; the empty text for anything else.
QString textOf(const QJsonValue &value);
}
