#pragma once

#include <QJsonValue>
#include <QString>

// The one checked conversion of reply values: a JSON number or a numeric text, as the services send either.
// A value out of range, not finite ("nan", "inf", "1e400") or no number reads as 0.
namespace jsonvalues {
// No price, amount, volume or count comes near this; below it a number prints in at most 15 significant digits.
constexpr double LIMIT = 1e15;
// A number rounded to the nearest whole number, or a text holding an integer; 0 for anything else.
qint64 toInt64(const QJsonValue &value);
// As toInt64, 0 also outside the range of int.
int toInt(const QJsonValue &value);
// A JSON number that is whole; 0 for anything else (a fraction, a text, a missing value).
qint64 wholeNumber(const QJsonValue &value);
// A finite number, or a text holding one; 0 for anything else.
double toDouble(const QJsonValue &value);
// Whether toDouble reads value as what it says: a number within the range, or a text holding one.
bool isNumber(const QJsonValue &value);
// A JSON number only (a text reads as 0); finite.
double numberOnly(const QJsonValue &value);
// A double as a whole number: rounded, 0 when out of range or not finite.
qint64 roundedInt64(double value);
// A double cut toward zero, 0 when out of range or not finite.
qint64 truncatedInt64(double value);
// a / b; 0 when b is 0 or the result is not finite.
double ratio(double a, double b);
// A finite double within the range, or 0.
double finite(double value);
// A number in its shortest decimal form (whole numbers without a point), a text as numberText gives it, else empty.
QString shortText(const QJsonValue &value);
// As shortText, for a field that holds a number: a text that spells none ("abc", "--") reads as "0".
QString numberFieldText(const QJsonValue &value);
// A number field sent as text, as it came; but a spelling of a number out of range or not finite ("nan", "inf",
// "1e400") reads as "0", and one of more than 15 significant digits is shortened to 15.
QString numberText(const QString &text);
// Fixed notation with the given decimals, fewer where the whole part leaves no room within 15 significant digits.
QString fixedText(double value, int decimals);
// A sum that stays at the limit of the type instead of overflowing.
qint64 addClamped(qint64 a, qint64 b);
}
