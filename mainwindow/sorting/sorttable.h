#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>

#include "common/sortengine.h"
#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// One sortable table of the window. A page adds its tables' rows to the list in sorttable.cpp; its header slot is
// then one line, sortAndRefill("<table>", column), and its display slot takes sortReceived("<table>", rows).
struct SortTableRow
{
    const char *table = nullptr;          // object name of the table widget
    RowTable Widget::*rows = nullptr;     // kept rows
    int Widget::*sortColumn = nullptr;    // remembered sort column
    const TableDesc *desc = nullptr;      // the kind of every column (a column it lacks sorts as a number)
    bool writeBack = true;                // false: a click reorders the cells only, exports keep the display order
    bool keepRowCount = false;            // true: a click refills only the rows the table shows
    QHash<int, SortKind> displayKinds = {}; // columns that fresh rows sort by another kind than a click
    // Null: fillTable with desc. Pages with their own cell styles refill through their display code.
    void (*refill)(Widget &window, QTableWidget *table, const RowTable &rows) = nullptr;
};

// A group of tables sharing one remembered column, each filled from its own row table.
struct SortGroupRow
{
    const char *group = nullptr;          // the name the group's slot passes
    QStringList tables;                   // object names, in the order of the groups
    QVector<RowTable> Widget::*groups = nullptr;
    int Widget::*sortColumn = nullptr;
    const TableDesc *desc = nullptr;
    void (*refill)(Widget &window, int index, QTableWidget *table, const RowTable &rows) = nullptr;
};

const QList<SortTableRow> &sortTableRows();
// The pages that have sort groups add them as they build their tables, each with its own fill (the ladder page);
// a group added again under its name replaces the one kept.
void addSortGroupRow(const SortGroupRow &row);
const QList<SortGroupRow> &sortGroupRows();
const SortTableRow *findSortTableRow(const QString &table);
const SortGroupRow *findSortGroupRow(const QString &group);
