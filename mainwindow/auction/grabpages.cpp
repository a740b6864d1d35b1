/*
 * Builds pages 25 and 32 and shows the results delivered for them. Most result slots follow one
 * path: sortReceived puts the rows in the order of the table's header, the table is filled from
 * them, and a member of Widget keeps them for later sorting. On page 32 a click in the plate table
 * sends the day and the plate's code to a worker thread, whose rows come back to
 * getjjjesxFinished. Header clicks go through sortAndRefill with the table's description. The
 * build methods must run before any result arrives, because the slots use the table pointers they
 * set.
 */
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QDateEdit>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "mainwindow/auction/auctiontables.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/rowsplitter.h"
#include "mainwindow/views/titledbox.h"
#include "mainwindow/widget.h"

using namespace auctiontables;

// ---- page 25 ----

void Widget::buildZtgjjPage(QWidget *page)
{
    ztgjjTable = tableAloneOnPage(page, ZTGJJ_TABLE, SLOT(sortTableByColumnZTGJJ(int)), QStringLiteral("ztgjj"));
}

void Widget::getztgjjFinished(QList<QStringList> data)
{
    // One run may deliver several times: each delivery replaces the whole table.
    const QList<QStringList> rows = sortReceived(ZTGJJ_TABLE, data);
    fillTable(ztgjjTable, rows, ZTGJJ_TABLE);
    ztgjjRows = rows;
    showRowCount(rows.size());
}

void Widget::sortTableByColumnZTGJJ(int column)
{
    sortAndRefill(ZTGJJ_TABLE, column);
}

// ---- page 32 ----

void Widget::buildJjqcPage(QWidget *page)
{
    bkjjydTable = newTable(BKJJYD_TABLE);
    connectTable(bkjjydTable, BKJJYD_TABLE, SLOT(sortTableByColumnBKJJYD(int)), QString(), false);
    // A plate click lists the plate's stocks; it links no terminal.
    wire(bkjjydTable, "clicked(QModelIndex)", "bkjjydClickedChange()");
    ggjjydTable = newTable(GGJJYD_TABLE);
    ggjjydTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connectTable(ggjjydTable, GGJJYD_TABLE, SLOT(sortTableByColumnGGJJYD(int)), QStringLiteral("ggjjyd"));
    jjjesxTable = newTable(JJJESX_TABLE);
    connectTable(jjjesxTable, JJJESX_TABLE, SLOT(sortTableByColumnJJJESX(int)), QStringLiteral("jjjesx"));
    wpqcTable = newTable(WPQC_TABLE);
    connectTable(wpqcTable, WPQC_TABLE, SLOT(sortTableByColumnWPQC(int)), QStringLiteral("wpqc"));

    bkjjydGroupBox = titledBox(QStringLiteral("板块竞价异动"), bkjjydTable);
    ggjjydGroupBox = titledBox(QStringLiteral("个股竞价异动"), ggjjydTable);
    jjjesxGroupBox = titledBox(QStringLiteral("竞价金额筛选"), jjjesxTable);
    wpqcGroupBox = titledBox(QStringLiteral("尾盘抢筹"), wpqcTable);

    // The left column stacks the plate table over the stock table, with the stock box as the
    // splitter's main part.
    auto *left = new RowSplitter(QStringLiteral("jjqcSplitter"));
    left->addPart(bkjjydGroupBox, bkjjydTable);
    left->addPart(ggjjydGroupBox, ggjjydTable);
    left->setMainPart(ggjjydGroupBox);
    auto *inner = new QVBoxLayout;
    // The radio bar may be null; the filtered table then has the inner layout to itself. With the
    // bar, the height is shared 1 to 10.
    if (jjjesxRadioBar) {
        jjjesxRadioBar->show();
        inner->addWidget(jjjesxRadioBar, 1);
    }
    inner->addWidget(jjjesxGroupBox, 10);
    auto *right = new QVBoxLayout;
    right->addLayout(inner);
    right->addWidget(wpqcGroupBox);
    auto *row = new QHBoxLayout(page);
    // Stretch factors 3 and 7: of 1000 spare pixels about 300 go left and 700 right, as far as the
    // minimum sizes allow.
    row->addWidget(left, 3);
    row->addLayout(right, 7);
}

// Fills three of the page's four tables. The amount table is left alone, so it goes on showing the
// stocks of the last plate click.
void Widget::getjjqcFinished(QList<QStringList> bkjjData, QList<QStringList> ggjjData,
                             QList<QStringList> wpqcData)
{
    // Each table keeps the order its header shows; the stored rows are those of this result, in that order.
    bkjjydRows = sortReceived(BKJJYD_TABLE, bkjjData);
    fillTable(bkjjydTable, bkjjydRows, BKJJYD_TABLE);
    wpqcRows = sortReceived(WPQC_TABLE, wpqcData);
    fillGrab(wpqcTable, wpqcRows, wpqcColours(*this));
    ggjjydRows = sortReceived(GGJJYD_TABLE, ggjjData);
    fillGrab(ggjjydTable, ggjjydRows, ggjjydColours(*this));
}

void Widget::bkjjydClickedChange()
{
    // The first selected cell gives the row, and column 0 of that row the plate code, whichever
    // column was clicked. A missing item gives an empty code.
    const QList<QTableWidgetItem *> selected = bkjjydTable->selectedItems();
    if (selected.isEmpty())
        return;
    const QTableWidgetItem *codeItem = bkjjydTable->item(selected.first()->row(), 0);
    const QString code = codeItem ? codeItem->text() : QString();
    const QString date = ui->dateEdit->text();
    // On a day without trading no run starts, yet the radio below is still set.
    if (isTradingDay(date)) {
        jxNew = isNewestDay(date);
        emit startjjjesx(1, date, jxNew, code);
        jjjesxThread->start();
    }
    // The radio of the choice in use shows checked again.
    if (oneWan)
        oneWanRadio->setChecked(true);
    else if (threeWan)
        threeWanRadio->setChecked(true);
    else if (eightWan)
        eightWanRadio->setChecked(true);
}

void Widget::getjjjesxFinished(QList<QStringList> data)
{
    // Every result shows in the order received, under the auction amount's indicator.
    jjjesxSortColumn = JJJESX_AMOUNT;
    jjjesxTable->horizontalHeader()->setSortIndicator(JJJESX_AMOUNT, Qt::DescendingOrder);
    // Rows whose amount is not above the limit keep an empty line, so line n of the table still
    // belongs to row n of the kept rows. With 50 rows, 12 of them not above the limit, the table
    // has 50 lines and the count shown is 50.
    fillGrab(jjjesxTable, data, jjjesxColours(*this), jjjesxLimit(), JJJESX_AMOUNT);
    jjjesxRows = data;
    showRowCount(data.size());
}

void Widget::sortTableByColumnBKJJYD(int column)
{
    sortAndRefill(BKJJYD_TABLE, column);
}

void Widget::sortTableByColumnGGJJYD(int column)
{
    sortAndRefill(GGJJYD_TABLE, column);
}

void Widget::sortTableByColumnJJJESX(int column)
{
    // The refill applies the chosen amount limit again, so sorting does not bring back the emptied
    // rows.
    sortAndRefill(JJJESX_TABLE, column);
}

void Widget::sortTableByColumnWPQC(int column)
{
    sortAndRefill(WPQC_TABLE, column);
}
