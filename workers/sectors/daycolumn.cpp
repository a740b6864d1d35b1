/*
 * Formats plate labels and builds a day's column from a map of counts.
 */
#include "daycolumn.h"

#include <algorithm>

#include <QPair>

namespace daycolumn {

QString label(const QString &name, qint64 count)
{
    return name + QLatin1Char('[') + QString::number(count) + QLatin1Char(']');
}

QStringList byCount(const QString &day, const QMap<QString, int> &counts)
{
    QList<QPair<QString, int>> labels;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        labels.append({it.key(), it.value()});
    // The map iterates in name order and the stable sort keeps it for ties: A 1, B 3, C 3 gives
    // B[3], C[3], A[1] after the day.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const QPair<QString, int> &a, const QPair<QString, int> &b) { return a.second > b.second; });
    QStringList column{day};
    for (const auto &entry : qAsConst(labels))
        column.append(label(entry.first, entry.second));
    return column;
}

}
