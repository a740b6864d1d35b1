#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <Qt>

#include "common/tabledesc.h"

class QCollator;
class QHeaderView;
class QTableWidget;

using RowTable = QList<QStringList>;

// Sorts rows by one column. Keys are read once per row (collation keys, parsed amounts...), never per comparison,
// and rows with equal keys keep their order, so a refresh of the same data does not shuffle ties.
RowTable sortRows(const RowTable &rows, int column, SortKind kind, Qt::SortOrder order, const QCollator &collator);
void sortRowsInPlace(RowTable &rows, int column, SortKind kind, Qt::SortOrder order, const QCollator &collator);

// The kind of a column by the table's description; a column it does not list sorts as a number.
SortKind columnSortKind(const TableDesc &desc, int column);

// What a header click means. The header has already moved its indicator when sectionClicked arrives: a click on
// the indicator's section flipped the order, a click elsewhere put the indicator there.
struct SortStep
{
    bool sort = false; // false: the column does not sort, nothing changes
    bool newColumn = false;
    Qt::SortOrder order = Qt::DescendingOrder;
};
SortStep headerClickStep(int clicked, int remembered, int indicatorSection, Qt::SortOrder indicatorOrder,
                         SortKind kind);

// One sortable table: the table, the rows it was filled from and the column it is sorted by.
struct SortTarget
{
    QTableWidget *table = nullptr;
    RowTable *rows = nullptr;
    int *sortColumn = nullptr;
    const TableDesc *desc = nullptr;
    bool writeBack = true;     // the kept rows take the clicked order, so exports and the next click see it
    bool keepRowCount = false; // a filtered view keeps its row count: only the top rows are shown again
    QHash<int, SortKind> displayKinds; // columns that fresh rows sort by another kind than a header click
    // Null: fillTable with the description.
    std::function<void(QTableWidget *table, const RowTable &rows)> refill;
};

// The body of a header-click slot: sorts a copy of the kept rows by the clicked column, moves the remembered column
// and the indicator, refills. False when the column does not sort.
bool sortOnHeaderClick(SortTarget &target, int column, const QCollator &collator);
// Fresh rows from a worker, sorted by the remembered column in the order the header shows.
RowTable sortByRemembered(const SortTarget &target, const RowTable &rows, const QCollator &collator);
void refillTable(const SortTarget &target, const RowTable &rows);

// A group of tables with one remembered column and one row table per table (the ladder groups).
struct SortGroupTarget
{
    QList<QTableWidget *> tables;
    QVector<RowTable> *groups = nullptr;
    int *sortColumn = nullptr;
    const TableDesc *desc = nullptr;
    // Null: fillTable with the description.
    std::function<void(int index, QTableWidget *table, const RowTable &rows)> refill;
};

// Sorts every group by the clicked column of the clicked table and sets the indicator on all tables. The kept
// groups stay in their order; groups that have not arrived yet are skipped.
bool sortGroupOnHeaderClick(SortGroupTarget &target, QTableWidget *clicked, int column, const QCollator &collator);
QVector<RowTable> sortGroupsByRemembered(const SortGroupTarget &target, const QVector<RowTable> &groups,
                                         const QCollator &collator);
