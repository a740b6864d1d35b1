/*
 * Builds the pages of the daily dragon-tiger lists and shows their results. Three pages hold one
 * sortable table each; their rows are kept in Widget members, which the header sort reads. The
 * fourth shows three tables side by side without headers or sorting, and its rows are not kept.
 * For the seat list a failure must be reported before the finish of the same run, because
 * getlhxwFinished reads and clears the flag that getlhxwFailed sets.
 */
#include "mainwindow/widget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "common/timedmessage.h"
#include "mainwindow/dragontiger/dragontigertables.h"
#include "mainwindow/views/titledbox.h"

using namespace dragontigertables;

namespace {
// The layout is installed on the page and makes the table its child, so the page owns the table
// from here on.
void tableAlone(QWidget *page, QTableWidget *table)
{
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(table);
}

void hideHeaders(QTableWidget *table)
{
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
}
}

void Widget::buildYzlhPage(QWidget *page)
{
    yzlhTable = new QTableWidget;
    setupTable(yzlhTable, YZLH_TABLE);
    // The arrow starts on the column held in yzlhSortColumn, so header and stored sort column
    // agree before the first result.
    yzlhTable->horizontalHeader()->setSortIndicator(yzlhSortColumn, Qt::DescendingOrder);
    connectTable(yzlhTable, YZLH_TABLE, SLOT(sortTableByColumnYZLH(int)), QStringLiteral("yzlh"));
    tableAlone(page, yzlhTable);
}

void Widget::buildHxlhPage(QWidget *page)
{
    hxlhbkTable = new QTableWidget;
    hxlhTable = new QTableWidget;
    hxlhscdxTable = new QTableWidget;
    const QList<QPair<QTableWidget *, const TableDesc *>> tables {
        {hxlhbkTable, &HXLH_PLATE_TABLE}, {hxlhscdxTable, &HXLH_LADDER_TABLE}, {hxlhTable, &HXLH_DEALS_TABLE}};
    // The loop hides the headers after setupTable and passes no sort slot, so these tables have
    // neither labels nor a header to click.
    for (const auto &t : tables) {
        setupTable(t.first, *t.second);
        hideHeaders(t.first);
        // Dropping the last five characters removes "Table" and leaves the prefix for the link
        // slots: "hxlhbkTable" becomes "hxlhbk". A table added here needs a name with that ending.
        connectTable(t.first, *t.second, nullptr, t.second->name.chopped(5));
    }
    // The link slots first, so the terminals follow the click before the cells are marked.
    wire(hxlhTable, "itemClicked(QTableWidgetItem*)", "highlightSameTextHxlh(QTableWidgetItem*)");
    auto *row = new QHBoxLayout(page);
    row->addWidget(titledBox(QStringLiteral("核心板块"), hxlhbkTable), 2);
    row->addWidget(titledBox(QStringLiteral("市场梯队"), hxlhscdxTable), 2);
    row->addWidget(titledBox(QStringLiteral("核心龙虎榜"), hxlhTable), 3);
}

void Widget::buildLhxwPage(QWidget *page)
{
    lhxwtTable = new QTableWidget;
    setupTable(lhxwtTable, LHXW_TABLE);
    lhxwtTable->horizontalHeader()->setSortIndicator(lhxwSortColumn, Qt::DescendingOrder);
    connectTable(lhxwtTable, LHXW_TABLE, SLOT(sortTableByColumnLHXW(int)), QStringLiteral("lhxwt"));
    tableAlone(page, lhxwtTable);
}

void Widget::buildThslhbPage(QWidget *page)
{
    thslhbTable = new QTableWidget;
    setupTable(thslhbTable, THSLHB_TABLE);
    thslhbTable->horizontalHeader()->setSortIndicator(thslhbSortColumn, Qt::DescendingOrder);
    connectTable(thslhbTable, THSLHB_TABLE, SLOT(sortTableByColumnTHSLHB(int)), QStringLiteral("thslhb"));
    tableAlone(page, thslhbTable);
}

// Only remembers the failure; the table is emptied when the finish of the run arrives.
void Widget::getlhxwFailed()
{
    lhxwFailedRun = true;
}

void Widget::getlhxwFinished(QList<QStringList> data)
{
    // The flag is copied and cleared at once, so one failure silences the notice for one result.
    // Left set, it would also silence the notice of a later run that merely came too early.
    const bool failed = lhxwFailedRun;
    lhxwFailedRun = false;
    // An empty or failed list empties the kept rows too, so no export writes an earlier day's seats.
    if (data.isEmpty()) {
        lhxwRows.clear();
        fillTable(lhxwtTable, lhxwRows, LHXW_TABLE);
        // Only a list the service has not published yet; a failure has had its own notice.
        if (!failed)
            showTimedMessage(QStringLiteral("16:30左右,时间未到!"), 2000);
        return;
    }
    // Fresh lists come by net buy, greatest first; the indicator says so.
    lhxwSortColumn = LhxwNetBuy;
    // The sort column and the arrow are set before sortReceived, which orders the rows by what the
    // header shows. Afterwards would be too late: the rows would follow the column clicked last.
    lhxwtTable->horizontalHeader()->setSortIndicator(LhxwNetBuy, Qt::DescendingOrder);
    lhxwRows = sortReceived(LHXW_TABLE, data);
    fillTable(lhxwtTable, lhxwRows, LHXW_TABLE);
}

void Widget::getYzlhFinished(QList<QStringList> YzlhData)
{
    // Each fresh list goes back to column 2, 涨幅, greatest first, whatever column was clicked
    // before.
    yzlhSortColumn = 2;
    yzlhTable->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    yzlhRows = sortReceived(YZLH_TABLE, YzlhData);
    fillTable(yzlhTable, yzlhRows, YZLH_TABLE);
    QHeaderView *header = yzlhTable->horizontalHeader();
    // The last section, the concepts, takes the width left over. It is set after the fill; with
    // the 11 columns described it is section 10.
    header->setSectionResizeMode(yzlhTable->columnCount() - 1, QHeaderView::Stretch);
    header->setStretchLastSection(true);
    showRowCount(yzlhRows.size());
}

void Widget::getthslhbFinished(QList<QStringList> allData)
{
    // No reset of the sort column here, unlike the two lists above: a new result keeps the order
    // last chosen in the header.
    thslhbRows = sortReceived(THSLHB_TABLE, allData);
    fillTable(thslhbTable, thslhbRows, THSLHB_TABLE);
    showRowCount(thslhbRows.size());
}

void Widget::gethxlhFinished(QList<QStringList> data, QList<QStringList> DataLHB, QJsonObject endObj)
{
    fillTable(hxlhbkTable, data, HXLH_PLATE_TABLE);
    // The ladder arrives as an object and is turned into rows first. The labels come from the
    // member ladderNames; a level it does not know shows an empty label beside its stocks.
    fillTable(hxlhscdxTable, ladderRows(endObj, ladderNames), HXLH_LADDER_TABLE);
    fillTable(hxlhTable, DataLHB, HXLH_DEALS_TABLE);
    hxlhTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    hxlhbkTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The ladder's stock names are cut at the default width.
    hxlhscdxTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void Widget::sortTableByColumnLHXW(int column)
{
    // The description identifies the table; dragontigersort links it to the kept rows and the sort
    // column.
    sortAndRefill(LHXW_TABLE, column);
}

void Widget::sortTableByColumnYZLH(int column)
{
    sortAndRefill(YZLH_TABLE, column);
}

void Widget::sortTableByColumnTHSLHB(int column)
{
    sortAndRefill(THSLHB_TABLE, column);
}
