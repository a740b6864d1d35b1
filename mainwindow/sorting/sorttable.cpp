/*
 * Keeps one list of sortable tables and one of table groups for the whole process. Entries are
 * found by the address of their description, so a copy of a description does not match, and a
 * search before the entry was added returns null. The pointers returned lead into the lists and
 * should not be kept across a later add.
 */
#include "sorttable.h"

namespace {

QList<SortTableRow> &tableRows()
{
    // Created at the first call, so it exists however early a row is added.
    static QList<SortTableRow> rows;
    return rows;
}

QList<SortGroupRow> &groupRows()
{
    static QList<SortGroupRow> rows;
    return rows;
}

// Keyed by the description, so adding a family's rows again changes neither the rows nor their order.
template <typename Row>
void addOrReplace(QList<Row> &kept, const Row &row)
{
    for (Row &old : kept) {
        if (old.desc == row.desc) {
            old = row;
            return;
        }
    }
    kept.append(row);
}

} // namespace

void addSortTableRows(const QList<SortTableRow> &rows)
{
    for (const SortTableRow &row : rows)
        addOrReplace(tableRows(), row);
}

const QList<SortTableRow> &sortTableRows()
{
    return tableRows();
}

void addSortGroupRow(const SortGroupRow &row)
{
    addOrReplace(groupRows(), row);
}

const QList<SortGroupRow> &sortGroupRows()
{
    return groupRows();
}

const SortTableRow *findSortTableRow(const TableDesc &table)
{
    for (const SortTableRow &row : tableRows()) {
        if (row.desc == &table)
            return &row;
    }
    return nullptr;
}

const SortGroupRow *findSortGroupRow(const TableDesc &group)
{
    for (const SortGroupRow &row : groupRows()) {
        if (row.desc == &group)
            return &row;
    }
    return nullptr;
}
