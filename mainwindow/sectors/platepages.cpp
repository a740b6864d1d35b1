/*
 * Builds three plate pages and moves data between them and their worker threads. A request is
 * emitted as a signal with the filter flags before its thread is started, and the answer comes
 * back to a slot that keeps the sorted rows in a member and fills the table from them. On the
 * first page a plate click filters the kept rows. On the second it requests the plate's stocks,
 * and the answer is matched to the last click by code. On the third, ticked plates are collected
 * in members and sent when the button is pressed.
 */
#include "mainwindow/widget.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDebug>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "mainwindow/sectors/platetables.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/platelists.h"
#include "mainwindow/views/rowsplitter.h"

using namespace platetables;

namespace {
const QString TITLE_STYLE = QStringLiteral("QGroupBox::title {color: red;font-size: 16px;font-weight: bold;}");
}

void Widget::buildXgbrdjdPage(QWidget *page)
{
    // The tables are created without a parent. Adding them to a layout that is installed on a
    // widget reparents them, so in the end the page owns everything built here.
    xgbrdjdTable = new QTableWidget;
    setupTable(xgbrdjdTable, XGBRDJD_TABLE);
    xgbrdjdTable->horizontalHeader()->setSortIndicator(xgbrdjdSortColumn, Qt::DescendingOrder);
    connectTable(xgbrdjdTable, XGBRDJD_TABLE, SLOT(sortTableByColumnXGBRDJD(int)), QStringLiteral("xgbrdjd"));

    xgbrdjdPlateTable = platelists::makePlateList(XGBRDJD_PLATE_TABLE.name, XGBRDJD_PLATE_TABLE);
    // Signal and slot are passed as text, so the compiler does not notice when rdjdBKShow is
    // renamed or its parameter changes; this string must follow.
    wire(xgbrdjdPlateTable, "itemClicked(QTableWidgetItem*)", "rdjdBKShow(QTableWidgetItem*)");

    xgbrdjdGroupBox = new QGroupBox;
    xgbrdjdGroupBox->setObjectName(QStringLiteral("xgbrdjdGroupBox"));
    xgbrdjdPlateGroupBox = new QGroupBox;
    xgbrdjdPlateGroupBox->setObjectName(QStringLiteral("xgbrdjdPlateGroupBox"));
    (new QVBoxLayout(xgbrdjdGroupBox))->addWidget(xgbrdjdTable);
    (new QVBoxLayout(xgbrdjdPlateGroupBox))->addWidget(xgbrdjdPlateTable);
    xgbrdjdGroupBox->setStyleSheet(TITLE_STYLE);
    xgbrdjdPlateGroupBox->setStyleSheet(TITLE_STYLE);

    auto *layout = new QHBoxLayout(page);
    // The stretch factors share the width 7 to 1: of 1600 pixels about 1400 go to the stocks and
    // 200 to the plates, margins and minimum widths aside.
    layout->addWidget(xgbrdjdGroupBox, 7);
    layout->addWidget(xgbrdjdPlateGroupBox, 1);
}

void Widget::titleXgbrdjdBoxes(const QString &date)
{
    xgbrdjdGroupBox->setTitle(date);
    xgbrdjdPlateGroupBox->setTitle(date);
}

// The stock rows are kept because rdjdBKShow filters them later. The plate rows are only shown,
// and the row count covers the stocks alone.
void Widget::getxgbrdjdFinished(QList<QStringList> data, QList<QStringList> bkztData)
{
    xgbrdjdRows = sortReceived(XGBRDJD_TABLE, data);
    fillXgbrdjd(*this, xgbrdjdTable, xgbrdjdRows);
    fillTable(xgbrdjdPlateTable, bkztData, XGBRDJD_PLATE_TABLE);
    showRowCount(xgbrdjdRows.size());
}

// As on the VRN limit-up page: the rows whose plate is the clicked text.
void Widget::rdjdBKShow(QTableWidgetItem *item)
{
    if (!item)
        return;
    const QString plate = item->text();
    QList<QStringList> rows;
    // The whole text of column 2 must equal the plate, so a longer plate name that merely contains
    // it does not match. The matches go into a local list and xgbrdjdRows stays complete, so the
    // next plate click again searches all the rows.
    for (const QStringList &row : qAsConst(xgbrdjdRows))
        if (row.value(2) == plate)
            rows.append(row);
    platelists::showPlateRows(*this, xgbrdjdTable, rows, fillXgbrdjd);
}

void Widget::sortTableByColumnXGBRDJD(int column)
{
    sortAndRefill(XGBRDJD_TABLE, column);
}

void Widget::buildSsdpPage(QWidget *page)
{
    ssdpGroupBox = new QGroupBox(QStringLiteral("实时盯盘09:25开始"));
    jjypGroupBox = new QGroupBox(QStringLiteral("竞价预判09:15开始"));

    ssdpbkTable = new QTableWidget;
    setupTable(ssdpbkTable, SSDPBK_TABLE);
    ssdpbkTable->horizontalHeader()->setSortIndicator(ssdpBkSortColumn, Qt::DescendingOrder);
    // The plate table only asks for a plate's stocks: no menu, no terminal, no key filter.
    connectTable(ssdpbkTable, SSDPBK_TABLE, SLOT(sortTableByColumnssdpBK(int)), QString(), false);
    // A click on any cell of a row will do, because ssdpSelectChanged reads column 0 of that row
    // itself.
    wire(ssdpbkTable, "clicked(QModelIndex)", "ssdpSelectChanged(QModelIndex)");

    ssdpggTable = new QTableWidget;
    setupTable(ssdpggTable, SSDPGG_TABLE);
    ssdpggTable->horizontalHeader()->setSortIndicator(ssdpGgSortColumn, Qt::DescendingOrder);
    connectTable(ssdpggTable, SSDPGG_TABLE, SLOT(sortTableByColumnssdpGG(int)), QStringLiteral("ssdpgg"));

    ssdpjjypTable = new QTableWidget;
    setupTable(ssdpjjypTable, JJYP_TABLE);
    ssdpjjypTable->horizontalHeader()->setSortIndicator(jjypSortColumn, Qt::DescendingOrder);
    connectTable(ssdpjjypTable, JJYP_TABLE, SLOT(sortTableByColumnjjyp(int)), QStringLiteral("ssdpjjyp"));
    (new QVBoxLayout(jjypGroupBox))->addWidget(ssdpjjypTable);

    auto *upper = new QHBoxLayout(ssdpGroupBox);
    upper->addWidget(ssdpbkTable);
    upper->addWidget(ssdpggTable);

    auto *splitter = new RowSplitter(QStringLiteral("ssdpSplitter"));
    splitter->addPart(ssdpGroupBox, QList<QTableView *>{ssdpbkTable, ssdpggTable});
    splitter->addPart(jjypGroupBox, ssdpjjypTable);
    splitter->setMainPart(jjypGroupBox);
    (new QVBoxLayout(page))->addWidget(splitter);
}

// The second list is left unnamed and ignored: the stock table is filled by getssdpggFinished, for
// the plate that was clicked.
void Widget::getssdpFinished(QList<QStringList> ssdpbkData, QList<QStringList>, QList<QStringList> ssdpjjypData)
{
    ssdpBkRows = sortReceived(SSDPBK_TABLE, ssdpbkData);
    fillTable(ssdpbkTable, ssdpBkRows, SSDPBK_TABLE);
    jjypRows = sortReceived(JJYP_TABLE, ssdpjjypData);
    fillTable(ssdpjjypTable, jjypRows, JJYP_TABLE);
}

void Widget::ssdpSelectChanged(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QTableWidgetItem *item = ssdpbkTable->item(index.row(), 0);
    if (!item)
        return;
    // Remembered before the request goes out, because getssdpggFinished compares the answer with
    // it.
    ssdpggRequested = item->text();
    emit startssdpgg(ui->dateEdit->text(), ssdpggRequested, stFlag, kcFlag, cyFlag, zhubanFlag);
    ssdpggThread->start();
}

// Must arrive before getssdpggFinished of the same answer, which decides by this code whether to
// take the rows.
void Widget::getssdpggAnswered(QString bkCode)
{
    ssdpggAnsweredCode = bkCode;
}

// Suppose plate A is clicked and then plate B, so ssdpggRequested is B. An answer marked A is
// dropped, leaving the kept rows and the table as they were, and the answer marked B is shown.
void Widget::getssdpggFinished(QList<QStringList> data)
{
    // The stocks of an earlier click never replace those of the plate clicked last.
    if (ssdpggAnsweredCode != ssdpggRequested)
        return;
    ssdpGgRows = sortReceived(SSDPGG_TABLE, data);
    fillTable(ssdpggTable, ssdpGgRows, SSDPGG_TABLE);
}

void Widget::sortTableByColumnssdpBK(int column)
{
    sortAndRefill(SSDPBK_TABLE, column);
}

void Widget::sortTableByColumnssdpGG(int column)
{
    sortAndRefill(SSDPGG_TABLE, column);
}

void Widget::sortTableByColumnjjyp(int column)
{
    sortAndRefill(JJYP_TABLE, column);
}

void Widget::buildBkdjPage(QWidget *page)
{
    bkdjTable = new QTableWidget;
    setupTable(bkdjTable, BKDJ_TABLE);
    bkdjTable->horizontalHeader()->setSortIndicator(bkdjSortColumn, Qt::DescendingOrder);
    connectTable(bkdjTable, BKDJ_TABLE, SLOT(sortTableByColumnBKDJ(int)), QStringLiteral("bkdj"));
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(bkdjTable);

    bkdjNamesEdit = new QLineEdit;
    bkdjNamesEdit->setObjectName(QStringLiteral("bkdjNamesEdit"));
    bkdjStartButton = new QPushButton(QStringLiteral("开始获取"));
    bkdjStartButton->setObjectName(QStringLiteral("bkdjStartButton"));
    wire(bkdjStartButton, "clicked(bool)", "bkdjData()");
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(bkdjNamesEdit);
    buttonRow->addWidget(bkdjStartButton);
    buttonRow->setAlignment(Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter);

    auto *right = new QVBoxLayout;
    right->addLayout(buttonRow, 1);
    right->addLayout(tableRow, 20);

    // Left empty here; getbkdjbkFinished puts the list of check boxes into it and replaces that
    // list on each new answer.
    bkdjPlateLayout = new QVBoxLayout;
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(bkdjPlateLayout, 1);
    layout->addLayout(right, 8);
}

void Widget::getbkdjbkFinished(QList<QStringList> allData)
{
    // takeAt hands the layout item to the caller and returns null once the layout is empty, which
    // ends the loop. Deleting the item does not delete its widget, so the old scroll area is
    // released separately, and its check boxes go with it as its children.
    while (QLayoutItem *old = bkdjPlateLayout->takeAt(0)) {
        if (QWidget *widget = old->widget())
            widget->deleteLater();
        delete old;
    }
    auto *boxes = new QWidget;
    auto *column = new QVBoxLayout(boxes);
    // The list holds plain pointers to the old boxes. It is emptied before control returns to the
    // event loop, where deleteLater takes effect, so collectCheckedPlates does not meet a
    // destroyed box.
    bkdjbkCheckBoxes.clear();
    for (const QStringList &plate : qAsConst(allData)) {
        auto *box = new QCheckBox(plate.value(1));
        box->setProperty("itemId", plate.value(0));
        box->setProperty("itemText", plate.value(1));
        // Ticking here is no click: the selection stays as it was until the user clicks.
        box->setChecked(bkdjSelectedCodes.contains(plate.value(0)));
        column->addWidget(box);
        bkdjbkCheckBoxes.append(box);
        connect(box, &QCheckBox::clicked, this, [this] { collectCheckedPlates(); });
    }
    // Takes up the spare height, so that a short list stays packed at the top.
    column->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("bkdjPlateScroll"));
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the container. The container's layout has to be in place
    // before this call, or its contents would not show.
    scroll->setWidget(boxes);
    bkdjPlateLayout->addWidget(scroll);
    // With nothing selected, the text already in the line edit is left alone.
    if (!bkdjSelectedText.isEmpty())
        bkdjNamesEdit->setText(bkdjSelectedText);
}

// Rebuilds the selection from the boxes on show, in list order and not in click order. Say A and B
// are selected and a new list offers only B and C: A stays selected until the next click, and
// ticking C then leaves B and C. The code list serves to tick the boxes again, the joined codes go
// into the request.
void Widget::collectCheckedPlates()
{
    QStringList names;
    QStringList codes;
    for (const QCheckBox *box : qAsConst(bkdjbkCheckBoxes)) {
        if (!box->isChecked())
            continue;
        names.append(box->property("itemText").toString());
        codes.append(box->property("itemId").toString());
    }
    bkdjSelectedText = names.join(QLatin1Char(','));
    if (names.isEmpty())
        bkdjNamesEdit->clear();
    else
        bkdjNamesEdit->setText(bkdjSelectedText);
    bkdjSelectedCodes = codes;
    bkdjSelectedIds = codes.join(QLatin1Char(','));
    qDebug().noquote() << "选中的IDs:" << bkdjSelectedIds << "文本:" << names;
}

void Widget::bkdjData()
{
    qDebug() << "开始执行了!!!!";
    saveSettings();
    // The request carries the joined codes from the last click on a box; the text of the line edit
    // is not read here.
    emit startbkdj(bkdjSelectedIds, stFlag, kcFlag, cyFlag, zhubanFlag);
    bkdjThread->start();
    updateHeaderDatas();
    // bkdjHasData still describes the previous answer at this point, as getbkdjFinished updates it
    // only when an answer comes in.
    if (sxFlag && bkdjHasData)
        onPageChanged(38);
}

// An empty answer is not skipped: it resets bkdjHasData, replaces the kept rows and reports a
// count of zero.
void Widget::getbkdjFinished(QList<QStringList> allData)
{
    bkdjHasData = !allData.isEmpty();
    bkdjRows = sortReceived(BKDJ_TABLE, allData);
    fillTable(bkdjTable, bkdjRows, BKDJ_TABLE);
    showRowCount(bkdjRows.size());
}

void Widget::sortTableByColumnBKDJ(int column)
{
    sortAndRefill(BKDJ_TABLE, column);
}
