/*
 * Builds two table pages and takes in their rows. Each received list is kept in a row member,
 * drawn into its table and counted with showRowCount. The today's-leaders rows pass through
 * sortReceived first, while the concept-plate rows keep their order and get no sort slot. The
 * build methods must run before the result slots, which use the table pointers set there.
 */
#include "mainwindow/widget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>

#include "common/tablerecipe.h"
#include "mainwindow/sectors/leadertables.h"

using namespace leadertables;

void Widget::buildJrlyPage(QWidget *page)
{
    jrlyTable = tableAloneOnPage(page, JRLY_TABLE, SLOT(sortTableByColumnJRLY(int)), QStringLiteral("jrly"));
    jrlyTable->horizontalHeader()->setSortIndicator(todayLongyiSortColumn, Qt::DescendingOrder);
}

void Widget::buildAgPage(QWidget *page)
{
    agTable = new QTableWidget;
    setupTable(agTable, AG_TABLE);
    connectTable(agTable, AG_TABLE, nullptr, QStringLiteral("ag"));
    // The long plate lists scroll sideways; the table has no menu of its own.
    disconnect(agTable, SIGNAL(customContextMenuRequested(QPoint)), this, nullptr);
    // Under the default policy Qt sends a right click to contextMenuEvent and no longer emits
    // customContextMenuRequested.
    agTable->setContextMenuPolicy(Qt::DefaultContextMenu);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(agTable);
}

void Widget::getTodayLongyi(QList<QStringList> data)
{
    todayLongyiRows = sortReceived(JRLY_TABLE, data);
    fillTable(jrlyTable, todayLongyiRows, JRLY_TABLE);
    showRowCount(todayLongyiRows.size());
}

void Widget::sortTableByColumnJRLY(int column)
{
    sortAndRefill(JRLY_TABLE, column);
}

void Widget::getagFinished(QList<QStringList> data)
{
    // The rows keep the order the replies came in.
    agRows = data;
    fillTable(agTable, agRows, AG_TABLE);
    showRowCount(agRows.size());
}
