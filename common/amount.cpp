#include "amount.h"

#include <cmath>

#include <QStringList>

namespace {

const QString YI = QStringLiteral("亿");
const QString WAN = QStringLiteral("万");
const QString FIRST = QStringLiteral("首");

// Unsigned, so the magnitude of the smallest qint64 does not overflow.
quint64 magnitude(qint64 yuan)
{
    return yuan < 0 ? 0 - static_cast<quint64>(yuan) : static_cast<quint64>(yuan);
}

int digitCount(quint64 value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// The framework's fixed notation rounds halves away from zero (1.125 -> "1.13"); printf would not.
QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// Halves toward positive infinity: 1234.5 -> 1235, -1234.5 -> -1234.
QString whole(double value)
{
    return QString::number(static_cast<qint64>(std::floor(value + 0.5)));
}

double wan(qint64 yuan)
{
    return static_cast<double>(yuan) / 10000.0;
}

double yi(qint64 yuan)
{
    return static_cast<double>(yuan) / 100000000.0;
}

QString formatWan(qint64 yuan, int digits)
{
    if (digits == 8)
        return whole(wan(yuan)) + WAN;
    if (digits == 7)
        return fixed(wan(yuan), 1) + WAN;
    return fixed(wan(yuan), 2) + WAN;
}

bool isAsciiWordChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

// Runs of ASCII digits bounded by non-word characters ("\b\d+\b" with ASCII word characters):
// CJK characters are boundaries, so '3天2板' holds 3 and 2, while 'N2' holds none.
QStringList numbersIn(const QString &text)
{
    QStringList numbers;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        if (!isAsciiWordChar(text.at(i))) {
            ++i;
            continue;
        }
        int end = i;
        bool digitsOnly = true;
        while (end < n && isAsciiWordChar(text.at(end))) {
            const ushort u = text.at(end).unicode();
            digitsOnly = digitsOnly && u >= '0' && u <= '9';
            ++end;
        }
        if (digitsOnly)
            numbers << text.mid(i, end - i);
        i = end;
    }
    return numbers;
}

bool isAllAsciiDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return !text.isEmpty();
}

} // namespace

QString formatAmount(qint64 yuan)
{
    const int digits = digitCount(magnitude(yuan));
    if (digits >= 9)
        return fixed(yi(yuan), 2) + YI;
    if (digits <= 4)
        return QStringLiteral("0");
    return formatWan(yuan, digits);
}

QString formatAmountWide(qint64 yuan)
{
    const int digits = digitCount(magnitude(yuan));
    if (digits >= 12)
        return whole(yi(yuan)) + YI;
    if (digits == 11)
        return fixed(yi(yuan), 1) + YI;
    return formatAmount(yuan);
}

QString formatAmountFixed(qint64 yuan)
{
    const int digits = digitCount(magnitude(yuan));
    if (digits == 7 || digits == 8)
        return fixed(wan(yuan), 2) + WAN;
    return formatAmount(yuan);
}

QString formatAmountAbs(qint64 yuan)
{
    const quint64 abs = magnitude(yuan);
    const int digits = digitCount(abs);
    const double value = static_cast<double>(abs);
    if (digits >= 9)
        return fixed(value / 100000000.0, 2) + YI;
    if (digits <= 4)
        return QStringLiteral("0");
    // Below nine digits the magnitude fits a qint64 whatever the sign was.
    return formatWan(static_cast<qint64>(abs), digits);
}

double parseAmount(const QString &text)
{
    double multiplier = 0;
    if (text.contains(YI))
        multiplier = 100000000.0;
    else if (text.contains(WAN))
        multiplier = 10000.0;
    QString number = text;
    number.remove(YI).remove(WAN);
    return number.toDouble() * multiplier;
}

QString parseBoardCount(const QString &text)
{
    if (text.contains(FIRST))
        return QStringLiteral("1");
    const QStringList numbers = numbersIn(text);
    return numbers.isEmpty() ? QString() : numbers.last();
}

QString parseBoardCountPair(const QString &text, BoardPairForm form)
{
    if (text.isEmpty())
        return QStringLiteral("1");
    const bool nullIsFirst = form == BoardPairForm::PlateLadderWithNull || form == BoardPairForm::RotationLadderWithNull;
    if (nullIsFirst && text == QLatin1String("null"))
        return QStringLiteral("1");
    const bool rotation = form == BoardPairForm::RotationLadder || form == BoardPairForm::RotationLadderWithNull;
    if (form == BoardPairForm::MainWindow) {
        if (isAllAsciiDigits(text))
            return text;
    } else if (text.contains(QStringLiteral("连板"))) {
        if (!rotation)
            // The ladder keeps only the first character, also for ten boards and more.
            return text.left(1);
        int digits = 0;
        while (digits < text.size() && text.at(digits).unicode() >= '0' && text.at(digits).unicode() <= '9')
            ++digits;
        return text.left(digits);
    }
    if (text.contains(FIRST))
        return QStringLiteral("1");
    const QStringList numbers = numbersIn(text);
    if (numbers.size() >= 2) {
        if (numbers.at(0) == numbers.at(1))
            return numbers.last();
        return numbers.at(0) + QLatin1Char('_') + numbers.at(1);
    }
    // A single count ('5连板' in the main window) stands for itself; a text without one is a first board.
    return numbers.isEmpty() ? QStringLiteral("1") : numbers.first();
}

QString parseBoardStreak(const QString &text)
{
    if (text.isEmpty() || text.contains(FIRST))
        return QStringLiteral("1");
    const QStringList numbers = numbersIn(text);
    if (numbers.size() >= 2)
        return numbers.at(0) == numbers.at(1) ? numbers.last() : QStringLiteral("1");
    // A single count ('5连板', '3') is the streak itself; a text without one is a first board.
    return numbers.isEmpty() ? QStringLiteral("1") : numbers.first();
}
