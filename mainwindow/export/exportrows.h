#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the window's exports make of a page's rows before they are written (common/exportfiles.h).
namespace exportfiles {

// Columns of epoch seconds as clock times or dates, on the exchange's clock. Kinds: "zhaban" (c, c+1, c+2),
// "tck" (c as a date), "fpl" (c, empty cells kept), anything else (c and c+1, cells holding "--" kept).
QList<QStringList> formatExportRows(QList<QStringList> rows, int column, const QString &kind);

// The date-range CSV of the selection page: its 39 labels and its name from the run's checked dates.
QStringList rangeCsvHeader();
QString rangeCsvName(const QString &start, const QString &end);

}
