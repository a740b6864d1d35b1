#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/tabledesc.h"

class QTableWidget;

namespace tablecolours {
const QColor RISE(255, 0, 0);
const QColor FALL(0, 180, 0);
const QColor CHINEXT(254, 69, 0);
}

// Columns, widths, labels, left-aligned header, sort indicator, movable sections, selection, no editing.
// The page makes its click, header and menu connections through the window.
void setupTable(QTableWidget *table, const TableDesc &desc);

// Replaces the table's rows in one pass: row count set once, items complete before they go in, painting held
// back while filling. Never turns the table's own sorting on: the caller sorts the rows it keeps.
void fillTable(QTableWidget *table, const QList<QStringList> &rows, const TableDesc &desc);

// The colour of one cell by the shared rule; an invalid colour means the table's default.
QColor cellColour(const QStringList &row, int column, const TableDesc &desc);
