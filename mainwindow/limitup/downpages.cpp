/*
 * Describes and builds three table pages and shows the lists their loaders deliver. Each page is
 * made in the same order: create the table, apply its TableDesc, set the header, connect it, then
 * lay it out. The first two keep their received rows sorted in a member and hand header clicks to
 * the shared sort by descriptor; the third shows its list in the order it came. A failure of the
 * third is signalled ahead of its result through a flag that the result slot uses up.
 */
#include "downpages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>

#include "common/tablerecipe.h"
#include "common/timedmessage.h"
#include "mainwindow/widget.h"

namespace {
using K = SortKind;
// Short names that keep the column lists readable. SIGN marks the change and net-amount columns of
// ZRZT_TABLE, whose colour is worked out from the cell.
constexpr ColumnColour PLAIN = ColumnColour::Plain;
constexpr ColumnColour SIGN = ColumnColour::Auto;

// The layout installs itself on the page, and adding the table makes the page its parent. The
// builders can therefore create the table without one.
QHBoxLayout *tableAlone(QWidget *page, QTableWidget *table)
{
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(table);
    return layout;
}

// An empty table has no last section: columnCount() - 1 would be -1, which is no valid index for
// setSectionResizeMode.
void stretchLastColumn(QTableWidget *table)
{
    QHeaderView *header = table->horizontalHeader();
    if (table->columnCount() > 0)
        header->setSectionResizeMode(table->columnCount() - 1, QHeaderView::Stretch);
    header->setStretchLastSection(true);
}
}

// An entry's position is its column index, the number that zrztSortColumn and the sort slot work
// with, so inserting a column shifts those after it. Amounts and board counts have sort kinds of
// their own because their cells are not plain numbers.
const TableDesc ZRZT_TABLE {
    QStringLiteral("zrztTable"),
    {
        {QStringLiteral("代码"), 81, K::Collated, PLAIN},
        {QStringLiteral("名称"), 81, K::Collated, PLAIN},
        {QStringLiteral("连板"), 94, K::BoardCount, PLAIN},
        {QStringLiteral("最新价"), 67, K::Number, PLAIN},
        {QStringLiteral("跌涨幅%"), 81, K::Number, SIGN},
        {QStringLiteral("竞价量比"), 67, K::Number, PLAIN},
        {QStringLiteral("竞价金额"), 81, K::Amount, PLAIN},
        {QStringLiteral("竞价涨幅"), 67, K::Number, SIGN},
        {QStringLiteral("换手率"), 67, K::Number, PLAIN},
        {QStringLiteral("流通市值"), 94, K::Amount, PLAIN},
        {QStringLiteral("总市值"), 94, K::Amount, PLAIN},
        {QStringLiteral("主力净额"), 81, K::Amount, SIGN},
        {QStringLiteral("主力"), 54, K::Collated, PLAIN},
        {QStringLiteral(">300W大单净额"), 108, K::Amount, SIGN},
        {QStringLiteral("量比"), 54, K::Number, PLAIN},
        {QStringLiteral("主力买"), 81, K::Amount, PLAIN},
        {QStringLiteral("主力卖"), 81, K::Amount, PLAIN},
        {QStringLiteral("成交额"), 81, K::Amount, PLAIN},
        {QStringLiteral("所属板块"), 135, K::Collated, PLAIN},
    },
    Links::All,
    true,
    11,
};

// The widths are those the framework gives; the recipe's are replaced when the page is built.
const TableDesc DTB_TABLE {
    QStringLiteral("dtbTable"),
    {
        {QStringLiteral("代码"), 0, K::Collated, PLAIN},
        {QStringLiteral("名称"), 0, K::Collated, PLAIN},
        {QStringLiteral("最新价"), 0, K::Number, PLAIN},
        {QStringLiteral("涨幅%"), 0, K::Number, PLAIN},
        {QStringLiteral("换手率%"), 0, K::Number, PLAIN},
        {QStringLiteral("封板资金"), 0, K::Amount, PLAIN},
        {QStringLiteral("封板时间"), 0, K::Collated, PLAIN},
        {QStringLiteral("成交额"), 0, K::Amount, PLAIN},
        {QStringLiteral("流通市值"), 0, K::Amount, PLAIN},
        {QStringLiteral("总市值"), 0, K::Amount, PLAIN},
        {QStringLiteral("开板数"), 0, K::Number, PLAIN},
        {QStringLiteral("连板数"), 0, K::Number, PLAIN},
        {QStringLiteral("所属行业"), 0, K::Collated, PLAIN},
    },
    Links::All,
    true,
    3,
};

// Not sortable and never coloured, the ChiNext name included.
const TableDesc YZYDJX_TABLE {
    QStringLiteral("yzydjxTable"),
    {
        {QStringLiteral("代码"), 94, K::None, PLAIN},
        {QStringLiteral("名称"), 87, K::None, PLAIN},
        {QStringLiteral("最新价"), 60, K::None, PLAIN},
        {QStringLiteral("几天几板"), 60, K::None, PLAIN},
        {QStringLiteral("涨跌幅"), 67, K::None, PLAIN},
        {QStringLiteral("涨停时间"), 60, K::None, PLAIN},
        {QStringLiteral("个股异动原因"), 202, K::None, PLAIN},
        {QStringLiteral("异动解析"), 2702, K::None, PLAIN},
    },
    Links::All,
    false,
    -1,
    Qt::DescendingOrder,
    0,
    -1,
};

// The table needs its columns from setupTable before the sort arrow can be placed. The arrow is
// set before connectTable attaches the slot, so placing it cannot start a sort.
void Widget::buildZrztPage(QWidget *page)
{
    zrztTable = new QTableWidget;
    setupTable(zrztTable, ZRZT_TABLE);
    zrztTable->horizontalHeader()->setSortIndicator(zrztSortColumn, Qt::DescendingOrder);
    // SLOT names the method as text: a renamed slot or changed signature still compiles and fails
    // only at run time.
    connectTable(zrztTable, ZRZT_TABLE, SLOT(sortTableByColumnZRZT(int)), QStringLiteral("zrzt"));
    tableAlone(page, zrztTable);
}

void Widget::buildDtbPage(QWidget *page)
{
    dtbTable = new QTableWidget;
    setupTable(dtbTable, DTB_TABLE);
    // Runs after setupTable, because the loop depends on the columns that call creates. A section
    // left at the recipe's width of 0 would be invisible.
    QHeaderView *header = dtbTable->horizontalHeader();
    for (int c = 0; c < dtbTable->columnCount(); ++c)
        header->resizeSection(c, header->defaultSectionSize());
    header->setSortIndicator(dtbSortColumn, Qt::DescendingOrder);
    connectTable(dtbTable, DTB_TABLE, SLOT(sortTableByColumnDTB(int)), QStringLiteral("dtb"));
    tableAlone(page, dtbTable);
}

void Widget::buildYzydjxPage(QWidget *page)
{
    yzydjxTable = new QTableWidget;
    setupTable(yzydjxTable, YZYDJX_TABLE);
    // Centred labels until the first list arrives.
    yzydjxTable->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // No sort slot is passed, in keeping with a recipe whose columns have no sort kind.
    connectTable(yzydjxTable, YZYDJX_TABLE, nullptr, QStringLiteral("yzydjx"));
    tableAlone(page, yzydjxTable);
}

// The sorted rows are stored before the table is filled from them, so member and table hold the
// same order. A new list replaces the old one whole.
void Widget::getZrztFinished(QList<QStringList> ZrztData)
{
    zrztRows = sortReceived(ZRZT_TABLE, ZrztData);
    fillTable(zrztTable, zrztRows, ZRZT_TABLE);
    stretchLastColumn(zrztTable);
    showRowCount(zrztRows.size());
}

void Widget::getdtbFinished(QList<QStringList> data)
{
    dtbRows = sortReceived(DTB_TABLE, data);
    fillTable(dtbTable, dtbRows, DTB_TABLE);
    // With the recipe's thirteen columns this is index 12, the industry.
    dtbTable->horizontalHeader()->setSectionResizeMode(dtbTable->columnCount() - 1, QHeaderView::Stretch);
    showRowCount(dtbRows.size());
}

// Has to arrive before getyzydjxFinished to have an effect there; it leaves the table alone.
void Widget::getyzydjxFailed()
{
    yzydjxFailed = true;
}

void Widget::getyzydjxFinished(QList<QStringList> data)
{
    // A failed request is reported by the shared notifier; "not yet" is only for a list the community has
    // not published.
    const bool failed = yzydjxFailed;
    // Used up by this result, so that a later empty list is judged by itself and can show the
    // message again.
    yzydjxFailed = false;
    yzydjxTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    if (data.isEmpty() && !failed)
        showTimedMessage(QStringLiteral("时间还未到,请稍等会!"), 2000);
    // Reached for an empty or failed list too, so the row count then shown is 0.
    fillTable(yzydjxTable, data, YZYDJX_TABLE);
    showRowCount(data.size());
}

// The descriptor tells the shared sort which table is meant, as the slot itself receives nothing
// but a column.
void Widget::sortTableByColumnZRZT(int column)
{
    sortAndRefill(ZRZT_TABLE, column);
}

void Widget::sortTableByColumnDTB(int column)
{
    sortAndRefill(DTB_TABLE, column);
}
