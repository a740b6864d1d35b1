/*
 * Decides whether a column merely counts the rows, going by its title or key first and otherwise
 * by its cells.
 */
#include "rownumbers.h"

#include <QJsonObject>
#include <QJsonValue>

namespace rownumbers {

namespace {
bool counts(const QJsonValue &value, int number)
{
    if (value.isDouble())
        return value.toDouble() == number;
    return value.isString() && value.toString().trimmed() == QString::number(number);
}
}

bool isRowNumber(const QString &title, const QString &key, const QJsonArray &rows)
{
    if (title == QStringLiteral("序号") || key == QLatin1String("SERIAL"))
        return true;
    if (rows.isEmpty())
        return false;
    // One mismatch settles it: cells 1, "2", 4 fail at i = 2, where 3 is due, and so does a row
    // without the key.
    for (int i = 0; i < rows.size(); ++i)
        if (!counts(rows.at(i).toObject().value(key), i + 1))
            return false;
    return true;
}

}
