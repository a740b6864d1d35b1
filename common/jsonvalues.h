#pragma once

#include <QJsonValue>

// Conversions of reply values that several services share.
namespace jsonvalues {
// A number rounded to the nearest whole number, or a text of digits; 0 for anything else.
qint64 toInt64(const QJsonValue &value);
// A JSON number that is whole; 0 for anything else (a fraction, a text, a missing value).
qint64 wholeNumber(const QJsonValue &value);
}
