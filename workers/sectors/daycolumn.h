#pragma once

#include <QMap>
#include <QStringList>

// A day's column of a plate-rotation ladder: the day, then a "name[count]" label per plate.
namespace daycolumn {

QString label(const QString &name, qint64 count);

// The plates by count, most first; equal counts keep the order of their names.
QStringList byCount(const QString &day, const QMap<QString, int> &counts);

}
