/*
 * Builds a page with one sortable table and a review page with two boxed tables, and fills them
 * when their data arrives. The sortable rows pass through sortReceived and are kept in fxbRows,
 * while the two review lists are drawn and kept in the order received.
 */
#include "mainwindow/widget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "mainwindow/sentiment/reviewtables.h"
#include "mainwindow/views/titledbox.h"

using namespace reviewtables;

void Widget::buildFxbPage(QWidget *page)
{
    fxbTable = tableAloneOnPage(page, FXB_TABLE, SLOT(sortTableByColumnFXB(int)), QStringLiteral("fxb"));
    fxbTable->horizontalHeader()->setSortIndicator(fxbSortColumn, Qt::DescendingOrder);
}

void Widget::buildPmslPage(QWidget *page)
{
    pmldTable = new QTableWidget;
    kqxyTable = new QTableWidget;
    setupTable(pmldTable, PMLD_TABLE);
    setupTable(kqxyTable, KQXY_TABLE);
    connectTable(pmldTable, PMLD_TABLE, nullptr, QStringLiteral("pmld"));
    connectTable(kqxyTable, KQXY_TABLE, nullptr, QStringLiteral("kqxy"));
    pmldGroupBox = titledBox(QStringLiteral("盘面亮点"), pmldTable);
    kqxyGroupBox = titledBox(QStringLiteral("亏钱效应"), kqxyTable);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(pmldGroupBox);
    layout->addWidget(kqxyGroupBox);
}

void Widget::getfxbFinished(QList<QStringList> allData)
{
    // What sortReceived returns is what is kept, drawn and counted, so the three agree even if it
    // differs from the received list.
    fxbRows = sortReceived(FXB_TABLE, allData);
    fillTable(fxbTable, fxbRows, FXB_TABLE);
    showRowCount(fxbRows.size());
}

void Widget::sortTableByColumnFXB(int column)
{
    sortAndRefill(FXB_TABLE, column);
}

void Widget::getpmslFinished(QList<QStringList> pmlddata, QList<QStringList> kqxydata)
{
    // No row count and no board filter: the review shows the day as the service tells it.
    fillPmld(pmldTable, pmlddata);
    fillTable(kqxyTable, kqxydata, KQXY_TABLE);
    // Kept as received, with the time still in epoch seconds, so drawing these rows again has to
    // go through fillPmld and not fillTable.
    pmslPmldRows = pmlddata;
    pmslKqxyRows = kqxydata;
}
