/*
 * Orders tables of text rows by one column and keeps the widget in step with a remembered column
 * and the header's indicator. Sorting builds one key per row, stable-sorts a list of row numbers
 * by those keys and copies the rows out in that order. A header click settles the direction,
 * stores the column and moves the indicator before it sorts and refills. Fresh rows go the other
 * way: they read the stored column and the indicator back, so a click must have left the two in
 * agreement.
 */
#include "sortengine.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include <QCollator>
#include <QHeaderView>
#include <QTableWidget>

#include "common/comparators.h"
#include "common/tablerecipe.h"

namespace {

const QString DATE_TIME_FORMAT = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// The smallest qint64 marks a text that is no date. As minus infinity it lies below every real
// date, so such rows come first ascending and last descending.
double invalidToLowest(qint64 value)
{
    return value == std::numeric_limits<qint64>::min() ? -std::numeric_limits<double>::infinity()
                                                       : static_cast<double>(value);
}

// Every kind but the text kinds reads as one number; texts that are no value get the lowest one.
double numericKey(SortKind kind, const QString &text)
{
    switch (kind) {
    case SortKind::Integer:
        return sortkeys::integer(text);
    case SortKind::Amount:
        return sortkeys::amount(text);
    case SortKind::BoardCount:
        return sortkeys::boardCount(text);
    case SortKind::BoardCountText:
        return sortkeys::boardCountOrNone(text);
    case SortKind::Date:
        return invalidToLowest(sortkeys::date(text));
    case SortKind::Time:
        return static_cast<double>(sortkeys::timeOfDay(text));
    case SortKind::DateTime:
        return invalidToLowest(sortkeys::dateTime(text, DATE_TIME_FORMAT));
    case SortKind::DayOrdinal:
        return sortkeys::dayOrdinal(text);
    case SortKind::BarField:
        return sortkeys::barField(text);
    case SortKind::RankLabel:
        return rankLabelOrder(text);
    // Number lands here. The text kinds do not arrive, as sortedIndex handles them itself, and
    // sortRows has already turned None away.
    default:
        return sortkeys::number(text);
    }
}

template <typename Less>
void orderIndex(std::vector<int> &index, Qt::SortOrder order, Less less)
{
    // Descending swaps the arguments instead of reversing an ascending result, which would turn
    // ties round: keys 5, 7, 5 give rows 1, 0, 2 here, a reversal would give 1, 2, 0.
    if (order == Qt::DescendingOrder)
        std::stable_sort(index.begin(), index.end(), [&](int x, int y) { return less(y, x); });
    else
        std::stable_sort(index.begin(), index.end(), less);
}

// Entry k of the result is the row that belongs at place k. Keys stay at their original row
// numbers while only the index moves, so keys[x] fits row x throughout the sort.
std::vector<int> sortedIndex(const RowTable &rows, int column, SortKind kind, Qt::SortOrder order,
                             const QCollator &collator)
{
    const int n = rows.size();
    std::vector<int> index(n);
    std::iota(index.begin(), index.end(), 0);
    // value() gives an empty text for a row too short for the column, where at() would be out of
    // range.
    auto text = [&](int i) { return rows.at(i).value(column); };
    switch (kind) {
    case SortKind::Collated: {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(n);
        for (int i = 0; i < n; ++i)
            keys.push_back(collator.sortKey(text(i)));
        orderIndex(index, order, [&](int x, int y) { return keys[x].compare(keys[y]) < 0; });
        break;
    }
    case SortKind::PlainText: {
        std::vector<QString> keys;
        keys.reserve(n);
        for (int i = 0; i < n; ++i)
            keys.push_back(text(i));
        orderIndex(index, order, [&](int x, int y) { return keys[x] < keys[y]; });
        break;
    }
    case SortKind::ParenCount: {
        std::vector<qint64> counts;
        std::vector<QCollatorSortKey> keys;
        counts.reserve(n);
        keys.reserve(n);
        for (int i = 0; i < n; ++i) {
            counts.push_back(sortkeys::parenCount(text(i)));
            keys.push_back(collator.sortKey(text(i)));
        }
        // The name tie-break is swapped along with the count: descending, "A(3)", "B(3)", "C(12)"
        // become C, B, A.
        orderIndex(index, order, [&](int x, int y) {
            if (counts[x] != counts[y])
                return counts[x] < counts[y];
            return keys[x].compare(keys[y]) < 0;
        });
        break;
    }
    default: {
        std::vector<double> keys;
        keys.reserve(n);
        for (int i = 0; i < n; ++i)
            keys.push_back(numericKey(kind, text(i)));
        orderIndex(index, order, [&](int x, int y) { return keys[x] < keys[y]; });
        break;
    }
    }
    return index;
}

Qt::SortOrder shownOrder(const QTableWidget *table)
{
    return table->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder ? Qt::DescendingOrder
                                                                                  : Qt::AscendingOrder;
}

// The fallback is static so that the returned reference outlives the call. It has no columns, so
// columnSortKind answers Number for each column asked of it.
const TableDesc &descOrPlain(const TableDesc *desc)
{
    static const TableDesc plain;
    return desc ? *desc : plain;
}

} // namespace

RowTable sortRows(const RowTable &rows, int column, SortKind kind, Qt::SortOrder order, const QCollator &collator)
{
    if (kind == SortKind::None || rows.size() < 2)
        return rows;
    const std::vector<int> index = sortedIndex(rows, column, kind, order, collator);
    RowTable sorted;
    sorted.reserve(rows.size());
    for (int i : index)
        sorted.append(rows.at(i));
    return sorted;
}

void sortRowsInPlace(RowTable &rows, int column, SortKind kind, Qt::SortOrder order, const QCollator &collator)
{
    // The new list is complete before the assignment, so reading from and writing to the same rows
    // do not collide.
    rows = sortRows(rows, column, kind, order, collator);
}

SortKind columnSortKind(const TableDesc &desc, int column)
{
    if (column < 0 || column >= desc.columns.size())
        return SortKind::Number;
    return desc.columns.at(column).sort;
}

SortStep headerClickStep(int clicked, int remembered, int indicatorSection, Qt::SortOrder indicatorOrder,
                         SortKind kind)
{
    SortStep step;
    if (kind == SortKind::None)
        return step;
    step.sort = true;
    // The indicator's order counts only if it stands on the clicked column and that column was the
    // remembered one. With 3 remembered and just flipped to ascending, a click on 3 sorts
    // ascending; a click on 5 starts descending, whatever order the header put there.
    if (clicked == remembered && indicatorSection == clicked) {
        step.order = indicatorOrder;
        return step;
    }
    step.newColumn = true;
    step.order = Qt::DescendingOrder;
    return step;
}

bool sortOnHeaderClick(SortTarget &target, int column, const QCollator &collator)
{
    if (!target.table || !target.rows || !target.sortColumn)
        return false;
    const SortKind kind = columnSortKind(descOrPlain(target.desc), column);
    QHeaderView *header = target.table->horizontalHeader();
    // The indicator must be read before setSortIndicator below overwrites it.
    const SortStep step =
        headerClickStep(column, *target.sortColumn, header->sortIndicatorSection(), header->sortIndicatorOrder(), kind);
    if (!step.sort)
        return false;
    if (step.newColumn)
        *target.sortColumn = column;
    // On a newly chosen column the header may have put ascending, so this makes it show the order
    // the rows really get.
    header->setSortIndicator(column, step.order);
    const RowTable sorted = sortRows(*target.rows, column, kind, step.order, collator);
    // With write-back, ties keep the order of the click before: sorting by column 2, then by 0,
    // leaves equal cells of 0 ordered by 2.
    if (target.writeBack)
        *target.rows = sorted;
    refillTable(target, sorted);
    return true;
}

// Changes neither the kept rows nor the widget; storing and showing the result is left to the
// caller. A remembered column of -1 reads an empty text from each row, so all keys are equal and
// the rows stay as they came.
RowTable sortByRemembered(const SortTarget &target, const RowTable &rows, const QCollator &collator)
{
    if (!target.table || !target.sortColumn)
        return rows;
    const int column = *target.sortColumn;
    const SortKind kind = target.displayKinds.value(column, columnSortKind(descOrPlain(target.desc), column));
    return sortRows(rows, column, kind, shownOrder(target.table), collator);
}

void refillTable(const SortTarget &target, const RowTable &rows)
{
    if (!target.table)
        return;
    // A table that keeps its row count shows the top rows again, also through a page's own refill.
    const int count = target.table->rowCount();
    const RowTable shown = target.keepRowCount ? rows.mid(0, count) : rows;
    if (target.refill)
        target.refill(target.table, shown);
    else
        fillTable(target.table, shown, descOrPlain(target.desc));
    // The fill sets the row count to the rows it was given. With 20 rows in the table and 15 to
    // show, this brings back the five empty ones.
    if (target.keepRowCount)
        target.table->setRowCount(count);
}

bool sortGroupOnHeaderClick(SortGroupTarget &target, QTableWidget *clicked, int column, const QCollator &collator)
{
    if (!target.groups || !target.sortColumn || target.tables.isEmpty())
        return false;
    // The clicked table serves only to read the header's state, so the first table can stand in
    // for a null or foreign one.
    if (!clicked || !target.tables.contains(clicked))
        clicked = target.tables.first();
    const SortKind kind = columnSortKind(descOrPlain(target.desc), column);
    QHeaderView *header = clicked->horizontalHeader();
    const SortStep step =
        headerClickStep(column, *target.sortColumn, header->sortIndicatorSection(), header->sortIndicatorOrder(), kind);
    if (!step.sort)
        return false;
    if (step.newColumn)
        *target.sortColumn = column;
    // All headers must agree, because sortGroupsByRemembered reads the order from the first table
    // alone.
    for (QTableWidget *table : qAsConst(target.tables))
        table->horizontalHeader()->setSortIndicator(column, step.order);
    // With five tables and three groups only the first three are refilled; the others keep their
    // cells but already show the new indicator.
    const int count = qMin(target.tables.size(), target.groups->size());
    for (int i = 0; i < count; ++i) {
        const RowTable sorted = sortRows(target.groups->at(i), column, kind, step.order, collator);
        if (target.refill)
            target.refill(i, target.tables.at(i), sorted);
        else
            fillTable(target.tables.at(i), sorted, descOrPlain(target.desc));
    }
    return true;
}

QVector<RowTable> sortGroupsByRemembered(const SortGroupTarget &target, const QVector<RowTable> &groups,
                                         const QCollator &collator)
{
    if (!target.sortColumn || target.tables.isEmpty())
        return groups;
    const int column = *target.sortColumn;
    const SortKind kind = columnSortKind(descOrPlain(target.desc), column);
    const Qt::SortOrder order = shownOrder(target.tables.first());
    QVector<RowTable> sorted;
    sorted.reserve(groups.size());
    for (const RowTable &rows : groups)
        sorted.append(sortRows(rows, column, kind, order, collator));
    return sorted;
}
