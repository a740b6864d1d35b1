#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>

#include "common/sortengine.h"
#include "common/tabledesc.h"

class QTableWidget;
class Widget;

// What a header click leaves in a table's kept rows.
enum class KeptRows {
    Clicked, // the kept rows take the clicked order: exports, plate lists and the next click follow it
    Arrived, // the kept rows stay in the order they arrived in; a click reorders the cells only
};

// Which of the kept rows a header click shows again.
enum class ShownRows {
    All,   // every kept row
    Count, // as many as the table shows: a plate view keeps its row count
};

// One sortable table of the window. Each page family adds its tables' rows (addSortTableRows in its <family>sort.cpp);
// the table's description is its handle: its header slot is one line, sortAndRefill(<TABLE>, column), and its
// display slot takes sortReceived(<TABLE>, rows).
struct SortTableRow
{
    const char *table = nullptr;          // object name of the table widget
    RowTable Widget::*rows = nullptr;     // kept rows
    int Widget::*sortColumn = nullptr;    // remembered sort column
    const TableDesc *desc = nullptr;      // the handle, and the kind of every column (one it lacks sorts as a number)
    KeptRows keptRows = KeptRows::Clicked;
    ShownRows shownRows = ShownRows::All;
    QHash<int, SortKind> displayKinds = {}; // columns that fresh rows sort by another kind than a click
    // Null: fillTable with desc. Pages with their own cell styles refill through their display code.
    void (*refill)(Widget &window, QTableWidget *table, const RowTable &rows) = nullptr;
};

// A group of tables sharing one remembered column, each filled from its own row table.
struct SortGroupRow
{
    const char *group = nullptr;          // the group's name in messages
    QStringList tables;                   // object names, in the order of the groups
    QVector<RowTable> Widget::*groups = nullptr;
    int Widget::*sortColumn = nullptr;
    const TableDesc *desc = nullptr;      // the handle its slots pass, shared by the group's tables
    void (*refill)(Widget &window, int index, QTableWidget *table, const RowTable &rows) = nullptr;
};

// The families add their rows as the window is built, in the fixed order of Widget::addSortRows; a row added again
// with its description replaces the one kept, so a second window keeps the order.
void addSortTableRows(const QList<SortTableRow> &rows);
const QList<SortTableRow> &sortTableRows();
// The pages that have sort groups add them as they build their tables, each with its own fill (the ladder page);
// a group added again with its description replaces the one kept.
void addSortGroupRow(const SortGroupRow &row);
const QList<SortGroupRow> &sortGroupRows();
const SortTableRow *findSortTableRow(const TableDesc &table);
const SortGroupRow *findSortGroupRow(const TableDesc &group);
