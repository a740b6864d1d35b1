/*
 * Connects the window's tables to the shared sort engine in both directions: header clicks reorder
 * what is shown, and newly received rows are put in the remembered order. Each slot finds the
 * entry for a description, turns its member pointers into addresses within this window and passes
 * the resulting target to the engine together with collator. A description without an entry causes
 * a warning; a click then does nothing, and received rows come back in the order they arrived.
 */
#include "mainwindow/widget.h"

#include <QDebug>
#include <QHeaderView>
#include <QTableWidget>

#include "common/sortengine.h"
#include "mainwindow/sorting/sorttable.h"

namespace {

SortTarget targetOf(Widget &window, const SortTableRow &row)
{
    SortTarget target;
    target.table = window.tableNamed(QLatin1String(row.table));
    // The entry holds pointers to members, not to data, so one entry serves several windows;
    // applying it to window gives the address in this one. The target must not outlive the window.
    target.rows = &(window.*row.rows);
    target.sortColumn = &(window.*row.sortColumn);
    target.desc = row.desc;
    target.writeBack = row.keptRows == KeptRows::Clicked;
    target.keepRowCount = row.shownRows == ShownRows::Count;
    target.displayKinds = row.displayKinds;
    if (row.refill) {
        // The function pointer is copied so that the lambda does not hold on to row, which refers
        // to a list entry that can be replaced.
        const auto refill = row.refill;
        target.refill = [&window, refill](QTableWidget *table, const RowTable &rows) { refill(window, table, rows); };
    }
    return target;
}

SortGroupTarget groupTargetOf(Widget &window, const SortGroupRow &row)
{
    SortGroupTarget target;
    // Position pairs a table with its group, so the named widgets must exist by now: with the
    // second of three absent, the third would move to index 1.
    for (const QString &name : row.tables) {
        if (QTableWidget *table = window.tableNamed(name))
            target.tables.append(table);
    }
    target.groups = &(window.*row.groups);
    target.sortColumn = &(window.*row.sortColumn);
    target.desc = row.desc;
    if (row.refill) {
        const auto refill = row.refill;
        target.refill = [&window, refill](int index, QTableWidget *table, const RowTable &rows) {
            refill(window, index, table, rows);
        };
    }
    return target;
}

} // namespace

// Searches all descendants, not just direct children, and returns null when none has the name.
QTableWidget *Widget::tableNamed(const QString &name) const
{
    return findChild<QTableWidget *>(name);
}

void Widget::sortAndRefill(const TableDesc &table, int column)
{
    const SortTableRow *row = findSortTableRow(table);
    if (!row) {
        qWarning() << "No sort entry for table" << table.name;
        return;
    }
    SortTarget target = targetOf(*this, *row);
    sortOnHeaderClick(target, column, collator);
}

void Widget::sortGroupAndRefill(const TableDesc &group, int column)
{
    const SortGroupRow *row = findSortGroupRow(group);
    if (!row) {
        qWarning() << "No sort entry for table group" << group.name;
        return;
    }
    SortGroupTarget target = groupTargetOf(*this, *row);
    // The signal comes from the header, whose parent widget is the table clicked. Called other
    // than by a header's signal, this leaves clicked null.
    auto *header = qobject_cast<QHeaderView *>(sender());
    auto *clicked = header ? qobject_cast<QTableWidget *>(header->parentWidget()) : nullptr;
    sortGroupOnHeaderClick(target, clicked, column, collator);
}

QList<QStringList> Widget::sortReceived(const TableDesc &table, const QList<QStringList> &rows) const
{
    const SortTableRow *row = findSortTableRow(table);
    if (!row) {
        qWarning() << "No sort entry for table" << table.name;
        return rows;
    }
    // The target only reads here; the cast lets one target type serve both directions.
    const SortTarget target = targetOf(const_cast<Widget &>(*this), *row);
    return sortByRemembered(target, rows, collator);
}

QVector<QList<QStringList>> Widget::sortGroupReceived(const TableDesc &group,
                                                      const QVector<QList<QStringList>> &groups) const
{
    const SortGroupRow *row = findSortGroupRow(group);
    if (!row) {
        qWarning() << "No sort entry for table group" << group.name;
        return groups;
    }
    const SortGroupTarget target = groupTargetOf(const_cast<Widget &>(*this), *row);
    return sortGroupsByRemembered(target, groups, collator);
}
