/*
 * Builds a page with a stock ranking on the left and a monitor of one stock's big orders on the
 * right, and takes in the results for both. A click on a ranking row writes its code into the edit
 * and presses the start button, so a clicked and a typed code take the same way through ssddData.
 * That slot checks the code, sends the request and starts the thread; the orders come back to
 * getssddFinished.
 */
#include "mainwindow/widget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "common/timedmessage.h"
#include "common/validate.h"
#include "mainwindow/sentiment/fundflowtables.h"

using namespace fundflowtables;

namespace {
// The combo's items, in the order of the thresholds the monitor asks for.
const QStringList THRESHOLDS {QStringLiteral("30万"), QStringLiteral("50万"), QStringLiteral("100万"),
                              QStringLiteral("300万"), QStringLiteral("1000万")};
}

void Widget::buildSsddPage(QWidget *page)
{
    zlzjtsTable = new QTableWidget;
    setupTable(zlzjtsTable, ZLZJTS_TABLE);
    zlzjtsTable->horizontalHeader()->setSortIndicator(zlzjtsSortColumn, Qt::DescendingOrder);
    // The monitor takes the clicked stock before the terminals are told.
    wire(zlzjtsTable, "itemClicked(QTableWidgetItem*)", "on_zlzjtsClicked(QTableWidgetItem*)");
    connectTable(zlzjtsTable, ZLZJTS_TABLE, SLOT(sortTableByColumnZLZJTS(int)), QStringLiteral("zlzjts"));
    zlzjtsGroupBox = new QGroupBox(QStringLiteral("A股资金流实时排行"));
    zlzjtsGroupBox->setObjectName(QStringLiteral("zlzjtsGroupBox"));
    auto *rankingLayout = new QVBoxLayout(zlzjtsGroupBox);
    rankingLayout->addWidget(zlzjtsTable);

    ssddTable = new QTableWidget;
    setupTable(ssddTable, SSDD_TABLE);
    QHeaderView *header = ssddTable->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    // The arrow says the newest orders come first; the rows keep the service's order, so a click changes nothing.
    header->setSortIndicatorShown(true);
    header->setSortIndicator(ssddSortColumn, Qt::DescendingOrder);
    header->setSectionsClickable(false);

    ssddCodeLabel = new QLabel(QStringLiteral("查询个股实时大单->填入代码:"));
    ssddCodeEdit = new QLineEdit;
    ssddCodeEdit->setObjectName(QStringLiteral("ssddCodeEdit"));
    ssddCodeEdit->setPlaceholderText(QStringLiteral("输入要查询的个股代码"));
    ssddFilterLabel = new QLabel(QStringLiteral("实时大单筛选:"));
    ssddAmountCombo = new QComboBox;
    ssddAmountCombo->setObjectName(QStringLiteral("ssddAmountCombo"));
    ssddAmountCombo->addItems(THRESHOLDS);
    ssddStartButton = new QPushButton(QStringLiteral("开始监控"));
    ssddStartButton->setObjectName(QStringLiteral("ssddStartButton"));
    ssddStopButton = new QPushButton(QStringLiteral("停止监控修改代码"));
    ssddStopButton->setObjectName(QStringLiteral("ssddStopButton"));
    // Signals and slots are named as text here, which the compiler does not check: a renamed slot
    // has to be changed in these strings too.
    wire(ssddStartButton, "clicked(bool)", "ssddData()");
    wire(ssddStopButton, "clicked(bool)", "ssddxg()");

    auto *controls = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{ssddCodeLabel, ssddCodeEdit, ssddFilterLabel, ssddAmountCombo,
                                                       ssddStartButton, ssddStopButton})
        controls->addWidget(w);
    controls->setAlignment(Qt::AlignLeft);
    ssddGroupBox = new QGroupBox(QStringLiteral("个股实时大单"));
    ssddGroupBox->setObjectName(QStringLiteral("ssddGroupBox"));
    auto *monitorLayout = new QVBoxLayout(ssddGroupBox);
    monitorLayout->addLayout(controls, 1);
    monitorLayout->addWidget(ssddTable, 20);

    auto *layout = new QHBoxLayout(page);
    // The widths stand at 8 to 5: of 1300 pixels the ranking gets about 800 and the monitor 500.
    layout->addWidget(zlzjtsGroupBox, 8);
    layout->addWidget(ssddGroupBox, 5);
}

// Keeps the rows in the order sortReceived returns and shows that same list, so kept and displayed
// rows agree.
void Widget::getzlzjtsFinished(QList<QStringList> allData)
{
    // Every listed stock: the board filters play no part here.
    zlzjtsRows = sortReceived(ZLZJTS_TABLE, allData);
    fillTable(zlzjtsTable, zlzjtsRows, ZLZJTS_TABLE);
    showRowCount(zlzjtsRows.size());
}

// Overloads the slot above by its argument, so a connection by member pointer has to say which of
// the two it means.
void Widget::getzlzjtsFinished(QJsonObject allData)
{
    zlzjtsJson = allData;
}

void Widget::sortTableByColumnZLZJTS(int column)
{
    sortAndRefill(ZLZJTS_TABLE, column);
}

// The rows are kept as they came, without sorting. An empty reply goes the same way: it turns
// ssddHasData off and leaves ssddRows empty.
void Widget::getssddFinished(QList<QStringList> allData)
{
    ssddHasData = !allData.isEmpty();
    fillSsdd(ssddTable, allData);
    ssddRows = allData;
}

void Widget::ssddData()
{
    const QString code = ssddCodeEdit->text();
    // Only a six-digit code goes into the monitor's query and its export file's name.
    if (!validate::isStockCode(code)) {
        showTimedMessage(QStringLiteral("输入个股代码!"), 2000);
        return;
    }
    const int index = THRESHOLDS.indexOf(ssddAmountCombo->currentText());
    // The request carries the place in the list, not the amount: "100万" gives 2. The last item,
    // "1000万", and a text not in the list both give 4.
    const int types = index >= 0 && index < 4 ? index : 4;
    emit startssdd(types, code);
    ssddThread->start();
    // Locks the edit against typing while the monitor runs; setText still works on a read-only
    // edit, which on_zlzjtsClicked relies on.
    ssddCodeEdit->setReadOnly(true);
    updateHeaderDatas();
}

void Widget::on_zlzjtsClicked(QTableWidgetItem *item)
{
    // The code is in column 0 whichever cell of the row was clicked. Without an item there the
    // click is dropped and the running monitor goes on.
    const QTableWidgetItem *codeItem = item ? zlzjtsTable->item(item->row(), 0) : nullptr;
    if (!codeItem)
        return;
    // Also while the edit is read-only: the monitor switches to the clicked stock.
    ssddCodeEdit->setText(codeItem->text());
    // Runs ssddData through the button's signal, so the clicked code passes the same check as a
    // typed one.
    ssddStartButton->click();
}
