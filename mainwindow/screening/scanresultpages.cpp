/*
 * Holds two pages of the same shape, each a single table with a header sort and a slot for new
 * results. The slot sets the sort state back, sorts the rows, keeps them in tdxslbRows or
 * aggdrsRows, and fills the table from that kept list.
 */
#include "mainwindow/widget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>

#include "common/tablerecipe.h"
#include "mainwindow/screening/scantables.h"

// The whole-market scan results of the risk scan (page 33) and the shareholder counts (page 35). Each new result
// is shown by column 2, largest first, whatever column the user sorted by before.

using namespace scantables;

namespace {
// Equals both SlbCol::Score and GdrsCol::Holders, the columns the two table descriptions name in
// sortedBy. If either enum changes, this number has to follow.
constexpr int RESULT_SORT_COLUMN = 2;
}

void Widget::buildTdxslbPage(QWidget *page)
{
    tdxslbTable = tableAloneOnPage(page, TDXSLB_TABLE, SLOT(sortTableByColumntdxslb(int)), QStringLiteral("tdxslb"));
    tdxslbTable->horizontalHeader()->setSortIndicator(tdxslbSortColumn, Qt::DescendingOrder);
}

void Widget::buildAggdrsPage(QWidget *page)
{
    aggdrsTable = tableAloneOnPage(page, AGGDRS_TABLE, SLOT(sortTableByColumnaggdrs(int)), QStringLiteral("aggdrs"));
    aggdrsTable->horizontalHeader()->setSortIndicator(aggdrsSortColumn, Qt::DescendingOrder);
}

void Widget::gettdxslbFinished(QList<QStringList> data)
{
    // The stored column and the header arrow are set back together with the rows; otherwise the
    // arrow would point at an order the list no longer has.
    tdxslbSortColumn = RESULT_SORT_COLUMN;
    tdxslbTable->horizontalHeader()->setSortIndicator(RESULT_SORT_COLUMN, Qt::DescendingOrder);
    tdxslbRows = sortReceived(TDXSLB_TABLE, data);
    fillTable(tdxslbTable, tdxslbRows, TDXSLB_TABLE);
    showRowCount(tdxslbRows.size());
}

void Widget::getaggdrsFinished(QList<QStringList> data)
{
    aggdrsSortColumn = RESULT_SORT_COLUMN;
    aggdrsTable->horizontalHeader()->setSortIndicator(RESULT_SORT_COLUMN, Qt::DescendingOrder);
    aggdrsRows = sortReceived(AGGDRS_TABLE, data);
    fillTable(aggdrsTable, aggdrsRows, AGGDRS_TABLE);
    showRowCount(aggdrsRows.size());
}

void Widget::sortTableByColumntdxslb(int column)
{
    sortAndRefill(TDXSLB_TABLE, column);
}

void Widget::sortTableByColumnaggdrs(int column)
{
    sortAndRefill(AGGDRS_TABLE, column);
}
