/*
 * Filters the entries of parsed reply lists. The predicates judge single values, and kept() and
 * keptRows() copy what passes, in order, telling replyrows::holds whether a non-empty list lost
 * everything. Tally adds up such counts over several lists.
 */
#include "entrychecks.h"

#include <cmath>

#include "jsonvalues.h"
#include "replyrows.h"
#include "validate.h"

namespace entrychecks {

bool isText(const QJsonValue &value)
{
    return value.isString() || value.isNull();
}

bool isName(const QJsonValue &value)
{
    return isText(value) || value.isUndefined();
}

bool isDigitCode(const QJsonValue &value)
{
    if (value.isString())
        return validate::isNumericId(value.toString());
    // Values that are not numbers become -1 and fail the range test; the floor comparison turns
    // away fractions such as 3.5.
    const double number = value.toDouble(-1);
    return value.isDouble() && number >= 0 && number < jsonvalues::LIMIT && std::floor(number) == number;
}

bool isDateText(const QJsonValue &value)
{
    const QString text = value.toString();
    return value.isString() && validate::isDate(text.left(10)) && (text.size() == 10 || text.at(10) == QLatin1Char(' '));
}

QJsonArray kept(const QJsonArray &entries, const std::function<bool(const QJsonValue &)> &sane, const char *why)
{
    QJsonArray out;
    for (const QJsonValue &entry : entries)
        if (sane(entry))
            out.append(entry);
    // An empty input meets the condition; three entries with none kept do not.
    replyrows::holds(entries.isEmpty() || !out.isEmpty(), why);
    return out;
}

QList<QStringList> keptRows(const QList<QStringList> &rows, const std::function<bool(const QStringList &)> &sane,
                            const char *why)
{
    QList<QStringList> out;
    for (const QStringList &row : rows)
        if (sane(row))
            out.append(row);
    replyrows::holds(rows.isEmpty() || !out.isEmpty(), why);
    return out;
}

QJsonArray Tally::kept(const QJsonArray &entries, const std::function<bool(const QJsonValue &)> &sane,
                       const char *why)
{
    const QJsonArray out = entrychecks::kept(entries, sane, why);
    count(entries.size(), out.size());
    return out;
}

void Tally::count(int came, int kept)
{
    // The parameter hides the field, hence this->. Counts of (3, 0) and then (2, 1) add up to 5
    // and 1, so noneKept() is false.
    this->came += came;
    keptSoFar += kept;
}

}
