#include "sorttable.h"

#include "mainwindow/widget.h"
#include "mainwindow/limitup/downpages.h"

// Every sortable table of the window, one row each. Each page adds the rows of its tables here.
const QList<SortTableRow> &sortTableRows()
{
    static const QList<SortTableRow> rows = {
        {"zrztTable", &Widget::zrztRows, &Widget::zrztSortColumn, &ZRZT_TABLE},
        // The kept limit-down rows stay in the order they arrived in; a click only reorders the cells.
        {"dtbTable", &Widget::dtbRows, &Widget::dtbSortColumn, &DTB_TABLE, false},
    };
    return rows;
}

const QList<SortGroupRow> &sortGroupRows()
{
    static const QList<SortGroupRow> rows = {
    };
    return rows;
}

const SortTableRow *findSortTableRow(const QString &table)
{
    for (const SortTableRow &row : sortTableRows()) {
        if (table == QLatin1String(row.table))
            return &row;
    }
    return nullptr;
}

const SortGroupRow *findSortGroupRow(const QString &group)
{
    for (const SortGroupRow &row : sortGroupRows()) {
        if (group == QLatin1String(row.group))
            return &row;
    }
    return nullptr;
}
