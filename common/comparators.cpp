/*
 * Orders table rows by what a cell's text means rather than by its characters. The row comparators
 * share one path: cell() fetches the text, a sortkeys function or rankLabelOrder turns it into a
 * key, and ordered() compares the two keys in the wanted direction. The text comparators skip the
 * key and use a collator or plain string order. Text that cannot be read gets a fallback key
 * instead of raising an error.
 */
#include "comparators.h"

#include <cmath>
#include <limits>

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QTime>

#include "common/amount.h"
#include "common/markettime.h"

namespace {

const QString DAY_PREFIX = QStringLiteral("第");
const QString DAY_SUFFIX = QStringLiteral("日");

// Descending swaps the operands instead of negating the result: !(ka < kb) would be true for equal
// keys in both argument orders, which std::sort does not permit. Equal keys give false in both
// directions.
template <typename T>
bool ordered(const T &ka, const T &kb, Qt::SortOrder order)
{
    return order == Qt::DescendingOrder ? kb < ka : ka < kb;
}

QString cell(const QStringList &row, int column)
{
    return row.value(column);
}

// NaN compares false with everything, so it would seem equal to both 1 and 2 while those differ,
// and the sort order would break. Infinities pass through, since they still order properly.
double finiteOrZero(double value)
{
    return std::isnan(value) ? 0.0 : value;
}

// The list may come as a QJsonArray, as a QJsonValue around one, or as something convertible to a
// variant list. Other input gives an empty array.
QJsonArray entryArray(const QVariant &entry)
{
    if (entry.userType() == qMetaTypeId<QJsonArray>())
        return entry.value<QJsonArray>();
    if (entry.userType() == qMetaTypeId<QJsonValue>())
        return entry.value<QJsonValue>().toArray();
    if (entry.canConvert<QVariantList>())
        return QJsonArray::fromVariantList(entry.toList());
    return {};
}

} // namespace

namespace sortkeys {

double number(const QString &text)
{
    return finiteOrZero(text.toDouble());
}

int integer(const QString &text)
{
    return text.toInt();
}

double amount(const QString &text)
{
    return finiteOrZero(parseAmount(text));
}

double boardCount(const QString &text)
{
    return number(parseBoardCount(text));
}

double boardCountOrNone(const QString &text)
{
    const QString count = parseBoardCount(text);
    // The empty result is caught here because number() would turn it into 0 and tie it with a real
    // count of 0. Minus infinity equals itself, so several such cells still tie.
    if (count.isEmpty())
        return -std::numeric_limits<double>::infinity();
    return number(count);
}

qint64 parenCount(const QString &text)
{
    QString count = text;
    if (count.endsWith(QLatin1Char(')')))
        count.chop(1);
    // With the closing bracket gone, the last opening one decides: "A(3)(12)" becomes "A(3)(12"
    // and then "12". Text without a bracket is read whole, so "7" stays 7 but "A7" gives 0.
    const int open = count.lastIndexOf(QLatin1Char('('));
    if (open >= 0)
        count = count.mid(open + 1);
    return count.toLongLong();
}

int dayOrdinal(const QString &text)
{
    QString day = text;
    day.remove(DAY_PREFIX).remove(DAY_SUFFIX);
    return day.toInt();
}

double barField(const QString &text)
{
    const int bar = text.indexOf(QLatin1Char('|'));
    return number(bar < 0 ? text : text.left(bar));
}

qint64 timeOfDay(const QString &text, const QString &format)
{
    const QTime time = QTime::fromString(text, format);
    return time.isValid() ? time.msecsSinceStartOfDay() : -1;
}

qint64 date(const QString &text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toJulianDay() : std::numeric_limits<qint64>::min();
}

qint64 dateTime(const QString &text, const QString &format)
{
    const QDateTime moment = markettime::parse(text, format);
    if (!moment.isValid())
        return std::numeric_limits<qint64>::min();
    // Date and clock time as written: the texts carry no zone, so no local-time conversion may reorder them.
    return moment.date().toJulianDay() * 86400000LL + moment.time().msecsSinceStartOfDay();
}

qint64 entryTime(const QVariant &entry)
{
    // at(2) on a shorter array yields an undefined value, which fails both type tests below and
    // ends as 0.
    const QJsonValue value = entryArray(entry).at(2);
    if (value.isDouble())
        return qRound64(value.toDouble());
    if (value.isString())
        return value.toString().toLongLong();
    return 0;
}

} // namespace sortkeys

int rankLabelOrder(const QString &label)
{
    // Built once, on the first call, and only read afterwards.
    static const QHash<QString, int> ranks = [] {
        QHash<QString, int> table;
        const QStringList leaders = {QStringLiteral("龙一"), QStringLiteral("龙二"), QStringLiteral("龙三"),
                                     QStringLiteral("龙四"), QStringLiteral("龙五"), QStringLiteral("龙六"),
                                     QStringLiteral("龙七")};
        for (int i = 0; i < leaders.size(); ++i)
            table.insert(leaders.at(i), 40 - i);
        // 33 belongs to no label.
        table.insert(QStringLiteral("龙八"), 32);
        table.insert(QStringLiteral("龙九"), 31);
        table.insert(QStringLiteral("龙十"), 30);
        const QStringList digits = {QString(), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                                    QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                                    QStringLiteral("七"), QStringLiteral("八"), QStringLiteral("九")};
        const QString ten = QStringLiteral("十");
        // The numeral is put together from tens, 十 and units: 11 is "十一" with rank 29, as no 一 is
        // written in front; 20 is "二十" with rank 20, its units digit being the empty string; 39 is
        // "三十九" with rank 1. The ranks carry on directly below the 30 of 龙十.
        for (int n = 11; n <= 39; ++n) {
            const QString tens = n / 10 == 1 ? QString() : digits.at(n / 10);
            table.insert(tens + ten + digits.at(n % 10), 40 - n);
        }
        table.insert(QStringLiteral("破板"), 0);
        // Needs its own entry, since the lookup default of 0 would tie an empty label with 破板.
        table.insert(QString(), -2);
        return table;
    }();
    return ranks.value(label, 0);
}

bool compareByNumber(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order)
{
    return ordered(sortkeys::number(cell(a, column)), sortkeys::number(cell(b, column)), order);
}

bool compareByInteger(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order)
{
    return ordered(sortkeys::integer(cell(a, column)), sortkeys::integer(cell(b, column)), order);
}

bool compareByAmount(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order)
{
    return ordered(sortkeys::amount(cell(a, column)), sortkeys::amount(cell(b, column)), order);
}

bool compareByBoardCount(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order,
                         BoardCountForm form)
{
    // The two forms differ only for cells without a count: ascending, Text puts them ahead of a
    // count of 0, while Numeric ties them with it.
    if (form == BoardCountForm::Text)
        return ordered(sortkeys::boardCountOrNone(cell(a, column)), sortkeys::boardCountOrNone(cell(b, column)), order);
    return ordered(sortkeys::boardCount(cell(a, column)), sortkeys::boardCount(cell(b, column)), order);
}

bool compareByParenCount(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order,
                         const QCollator &collator)
{
    const QString ta = cell(a, column);
    const QString tb = cell(b, column);
    const qint64 na = sortkeys::parenCount(ta);
    const qint64 nb = sortkeys::parenCount(tb);
    if (na != nb)
        return ordered(na, nb, order);
    // The collator returns a negative, zero or positive number. Compared with 0, a negative one
    // puts row a first when ascending, a positive one when descending; 0 gives false either way.
    return ordered(collator.compare(ta, tb), 0, order);
}

bool compareByDayOrdinal(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order)
{
    return ordered(sortkeys::dayOrdinal(cell(a, column)), sortkeys::dayOrdinal(cell(b, column)), order);
}

bool compareByBarField(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order)
{
    return ordered(sortkeys::barField(cell(a, column)), sortkeys::barField(cell(b, column)), order);
}

bool compareByTime(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order, const QString &format)
{
    return ordered(sortkeys::timeOfDay(cell(a, column), format), sortkeys::timeOfDay(cell(b, column), format), order);
}

bool compareByDateTime(const QStringList &a, const QStringList &b, int column, const QString &format,
                       Qt::SortOrder order)
{
    return ordered(sortkeys::dateTime(cell(a, column), format), sortkeys::dateTime(cell(b, column), format), order);
}

bool compareByRankLabel(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order)
{
    return ordered(rankLabelOrder(cell(a, column)), rankLabelOrder(cell(b, column)), order);
}

bool compareByText(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order,
                   const QCollator &collator)
{
    return ordered(collator.compare(cell(a, column), cell(b, column)), 0, order);
}

bool compareByPlainText(const QStringList &a, const QStringList &b, int column, Qt::SortOrder order)
{
    // QString's own operator< compares UTF-16 code units, so case matters and no locale rules
    // apply.
    return ordered(cell(a, column), cell(b, column), order);
}

bool compareByDate(const QString &a, const QString &b, Qt::SortOrder order)
{
    return ordered(sortkeys::date(a), sortkeys::date(b), order);
}

bool compareByEntryTime(const QVariant &a, const QVariant &b)
{
    return sortkeys::entryTime(a) < sortkeys::entryTime(b);
}
