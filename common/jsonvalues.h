#pragma once

#include <QJsonValue>
#include <QString>

// The one checked conversion of reply values: a JSON number or a numeric text, as the services send either.
// A value out of range, not finite ("nan", "inf", "1e400") or no number reads as 0.
namespace jsonvalues {
// A number rounded to the nearest whole number, or a text holding an integer; 0 for anything else.
qint64 toInt64(const QJsonValue &value);
// As toInt64, 0 also outside the range of int.
int toInt(const QJsonValue &value);
// A JSON number that is whole; 0 for anything else (a fraction, a text, a missing value).
qint64 wholeNumber(const QJsonValue &value);
// A finite number, or a text holding one; 0 for anything else.
double toDouble(const QJsonValue &value);
// A JSON number only (a text reads as 0); finite.
double numberOnly(const QJsonValue &value);
// A double as a whole number: rounded, 0 when out of range or not finite.
qint64 roundedInt64(double value);
// A double cut toward zero, 0 when out of range or not finite.
qint64 truncatedInt64(double value);
// a / b; 0 when b is 0 or the result is not finite.
double ratio(double a, double b);
// A finite double, or 0.
double finite(double value);
// A number in its shortest decimal form (whole numbers without a point), a text as it is, else empty.
QString shortText(const QJsonValue &value);
}
