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

// A file of a run that lost some of its requests is written beside a complete one, never over it: the name with
// "_不完整" before its extension, and a message that says so.
QString partialName(const QString &name);
QString partialMessage(const QString &fileName);

}
