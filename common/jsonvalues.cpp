/*
 * Turns JSON values and number spellings into bounded doubles, integers and display texts. Numbers
 * that are not finite or not below LIMIT in size become 0, so callers can calculate and print
 * without checking again. The integer readers test that bound before they cast, because casting a
 * double the type cannot hold is undefined. The text functions also limit the digits shown to what
 * a double carries reliably.
 */
#include "jsonvalues.h"

#include <cmath>
#include <limits>

#include <QLocale>

namespace jsonvalues {

namespace {
// A double keeps any decimal of up to 15 significant digits; further ones may be noise.
constexpr int MAX_DIGITS = 15;

bool inRange(double value)
{
    // NaN fails the comparison, so it counts as out of range.
    return std::fabs(value) < LIMIT;
}

bool isDigit(QChar c)
{
    // ASCII digits only; QChar::isDigit would also accept those of other scripts.
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The significant digits of a plain decimal spelling ("-0.0012e5" has 2), or -1 when the text spells no number.
int significantDigits(const QString &text)
{
    int i = 0;
    const int n = text.size();
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    // Only zeros before the first other digit are taken off: "0.0120" has 5 digits, 2 of them
    // leading zeros, and counts 3. "0.00" counts 0, which still marks it as a number.
    int leadingZeros = 0;
    bool seenNonZero = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (isDigit(c)) {
            ++digits;
            if (c != QLatin1Char('0'))
                seenNonZero = true;
            else if (!seenNonZero)
                ++leadingZeros;
        } else {
            break;
        }
    }
    if (digits == 0)
        return -1;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            ++i;
        const int start = i;
        while (i < n && isDigit(text.at(i)))
            ++i;
        if (i == start)
            return -1;
    }
    // Anything left over, as in "12abc", makes the whole text no number.
    return i == n ? digits - leadingZeros : -1;
}

// "nan", "inf", "infinity" with or without a sign, in any case.
bool spellsNotFinite(const QString &text)
{
    QString word = text.toLower();
    if (word.startsWith(QLatin1Char('+')) || word.startsWith(QLatin1Char('-')))
        word.remove(0, 1);
    return word == QLatin1String("nan") || word == QLatin1String("inf") || word == QLatin1String("infinity");
}
}

double finite(double value)
{
    return std::isfinite(value) && inRange(value) ? value : 0.0;
}

QString numberText(const QString &text)
{
    const QString trimmed = text.trimmed();
    const int digits = significantDigits(trimmed);
    // A text such as "--" is no number and goes back as it came.
    if (digits < 0)
        return spellsNotFinite(trimmed) ? QStringLiteral("0") : text;
    bool ok = false;
    const double d = QLocale::c().toDouble(trimmed, &ok);
    // An overflow ("1e400") is refused by the reader; an underflow is a plain 0.
    if (!ok)
        return QStringLiteral("0");
    // The two differ only when finite replaced a value out of range by 0.
    if (finite(d) != d)
        return QStringLiteral("0");
    // "0.1234567890123456" has 16 digits and becomes "0.123456789012346"; a shorter "1.50" is
    // returned untouched and keeps its last zero.
    if (digits > MAX_DIGITS)
        return QString::number(d, 'g', MAX_DIGITS);
    return text;
}

QString shortText(const QJsonValue &value)
{
    if (value.isString())
        return numberText(value.toString());
    if (!value.isDouble())
        return QString();
    const double d = finite(value.toDouble());
    // Whole values print through qint64, so a negative zero shows as "0".
    if (d == std::floor(d))
        return QString::number(qint64(d));
    return QString::number(d, 'g', MAX_DIGITS);
}

QString numberFieldText(const QJsonValue &value)
{
    if (value.isString()) {
        bool ok = false;
        QLocale::c().toDouble(value.toString().trimmed(), &ok);
        // numberText would hand back a text that spells no number, so it is stopped here. A null
        // still gives an empty text.
        if (!ok)
            return QStringLiteral("0");
    }
    return shortText(value);
}

QString fixedText(double value, int decimals)
{
    const double d = finite(value);
    const double whole = std::fabs(d);
    int wholeDigits = 1;
    // Counts the digits before the point, as they use up part of the 15: 1234.5 has 4, so at most
    // 11 decimals are written even when 12 are asked for.
    for (double limit = 10.0; whole >= limit && wholeDigits < MAX_DIGITS; limit *= 10.0)
        ++wholeDigits;
    return QString::number(d, 'f', qBound(0, decimals, qMax(0, MAX_DIGITS - wholeDigits)));
}

qint64 addClamped(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

qint64 roundedInt64(double value)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double d = std::round(value);
    if (!inRange(d))
        return 0;
    return static_cast<qint64>(d);
}

qint64 truncatedInt64(double value)
{
    const double d = std::trunc(value);
    if (!inRange(d))
        return 0;
    return static_cast<qint64>(d);
}

qint64 toInt64(const QJsonValue &value)
{
    if (value.isDouble())
        return roundedInt64(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        // Texts are read as integers, without rounding: "3.7" gives 0, while the number 3.7 gives
        // 4.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        return ok && inRange(double(n)) ? n : 0;
    }
    return 0;
}

int toInt(const QJsonValue &value)
{
    const qint64 n = toInt64(value);
    // The range is symmetric, so -2147483648 gives 0 as well.
    return n >= -2147483647 && n <= 2147483647 ? int(n) : 0;
}

qint64 wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    // A fraction is refused, not rounded: 3.5 gives 0.
    if (!inRange(d) || d != std::floor(d))
        return 0;
    return static_cast<qint64>(d);
}

namespace {
// A number, or a text spelling one, as it stands; false for anything else.
bool spelledNumber(const QJsonValue &value, double *number)
{
    if (value.isDouble()) {
        *number = value.toDouble();
        return true;
    }
    bool ok = false;
    if (value.isString())
        *number = value.toString().trimmed().toDouble(&ok);
    return ok;
}
}

double toDouble(const QJsonValue &value)
{
    double d = 0.0;
    return spelledNumber(value, &d) ? finite(d) : 0.0;
}

bool isNumber(const QJsonValue &value)
{
    double d = 0.0;
    return spelledNumber(value, &d) && std::isfinite(d) && inRange(d);
}

double numberOnly(const QJsonValue &value)
{
    return value.isDouble() ? finite(value.toDouble()) : 0.0;
}

double ratio(double a, double b)
{
    if (b == 0.0)
        return 0.0;
    // A quotient can still leave the range when b is tiny; it then becomes 0.
    return finite(a / b);
}

}
