/*
 * Runs the page that ranks stocks within a time window of one trading day. The button slot checks
 * the window and the day, emits the request and marks the page busy until getsslhbFinished swaps
 * in the new rows. A second job, started from the table's menu, looks up plates for the codes on
 * show. Its answer is merged by code into both sslhbRows and the visible cells, so the kept rows
 * and the table agree.
 */
#include "mainwindow/widget.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "common/stylesheets.h"
#include "common/tablerecipe.h"
#include "common/timedmessage.h"
#include "common/vrnapi.h"
#include "mainwindow/dragontiger/hotmoneytables.h"
#include "mainwindow/ui_widget.h"

using namespace hotmoneytables;

namespace {
const QString IDLE_STYLE = QStringLiteral("background-color:rgb(14, 201, 116);color:white");
const QString BUSY_STYLE = QStringLiteral("background-color:rgb(255,255,255);color:black");

// "hh:mm" with either colon, within the session the ranking covers; anything else would go into the query.
bool isWindowTime(const QString &typed)
{
    // The length test runs first, so windowTime only parses five-character texts. The digits are
    // compared as text, which follows clock order at equal width: "0930" lies between "0925" and
    // "1500", "1501" does not.
    QString hhmm;
    return typed.size() == 5 && vrnapi::windowTime(typed, &hhmm) && hhmm >= QLatin1String("0925")
           && hhmm <= QLatin1String("1500");
}
}

void Widget::buildSslhPage(QWidget *page)
{
    sslhTable = new QTableWidget;
    setupTable(sslhTable, SSLH_TABLE);
    // The menu list gives the table its stock menu and then its plates menu.
    connectTable(sslhTable, SSLH_TABLE, SLOT(sortTableByColumnSSLHB(int)), QStringLiteral("sslh"));

    sslhStartTimeEdit = new QLineEdit(QStringLiteral("09:25"));
    sslhStartTimeEdit->setObjectName(QStringLiteral("sslhStartTimeEdit"));
    sslhEndTimeEdit = new QLineEdit(QStringLiteral("09:30"));
    sslhEndTimeEdit->setObjectName(QStringLiteral("sslhEndTimeEdit"));
    sslhGenerateButton = new QPushButton(QStringLiteral("生成数据表格"));
    sslhGenerateButton->setObjectName(QStringLiteral("sslhGenerateButton"));
    // Must follow the button's creation, as setSslhBusy uses the pointer; it also gives the button
    // its first style.
    setSslhBusy(false);
    wire(sslhGenerateButton, "clicked(bool)", "onLhbPushbutton()");

    auto *column = new QVBoxLayout(page);
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(sslhTable);
    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(sslhStartTimeEdit);
    timeRow->addWidget(sslhEndTimeEdit);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(sslhGenerateButton);
    column->addLayout(tableRow);
    column->addLayout(timeRow);
    column->addLayout(buttonRow);
}

void Widget::setSslhBusy(bool busy)
{
    // Style and enabled state change together; while disabled, the button cannot send a second
    // request during a run.
    stylesheets::change(sslhGenerateButton, busy ? BUSY_STYLE : IDLE_STYLE);
    sslhGenerateButton->setEnabled(!busy);
}

void Widget::onLhbPushbutton()
{
    const QString start = sslhStartTimeEdit->text();
    const QString end = sslhEndTimeEdit->text();
    if (!isWindowTime(start) || !isWindowTime(end)) {
        showTimedMessage(QStringLiteral("时间格式不对!"), 2000);
        return;
    }
    const QString date = ui->dateEdit->text();
    if (!isTradingDay(date)) {
        // Removes the cells but keeps the row count, so later loops over the table can meet rows
        // without items and test for null.
        sslhTable->clearContents();
        showTimedMessage(QStringLiteral("周末和节假日为非开盘时间!"), 2000);
        return;
    }
    jxNew = isNewestDay(date);
    // The window, day and filter flags go out before the thread is started, so a receiver that
    // stores them directly has them ready for the run.
    emit startSslhb(start, end, date, jxNew, stFlag, kcFlag, cyFlag, zhubanFlag);
    sslhbThread->start();
    setSslhBusy(true);
}

void Widget::getsslhbFinished(QList<QStringList> data)
{
    // Comes before anything else, so an empty answer frees the button as well.
    setSslhBusy(false);
    // Fresh rankings come in the service's order; the indicator goes back to the main net amount.
    sslhbSortColumn = SslhMainNet;
    sslhTable->horizontalHeader()->setSortIndicator(SslhMainNet, Qt::DescendingOrder);
    // An empty answer takes the same path: it replaces the previous ranking, then the message
    // explains it and the count shown is 0.
    sslhbRows = data;
    fillTable(sslhTable, sslhbRows, SSLH_TABLE);
    if (data.isEmpty())
        showTimedMessage(QStringLiteral("当前的时间不在你设置的时间段内或者超出09:25-15:00时间段!请重新选择!"), 2000);
    showRowCount(data.size());
}

void Widget::showSSLHBContextMenu(QPoint pos)
{
    QMenu menu(this);
    QAction *action = menu.addAction(QStringLiteral("全部个股所有所属板块"));
    // One lookup at a time: the action waits for the plates under way.
    action->setEnabled(!sslhbPlatesLoading);
    connect(action, &QAction::triggered, this, &Widget::handleOptionSSLHB);
    // exec blocks until the menu closes, so the menu can live on the stack. The position is taken
    // as relative to the viewport, which excludes the header.
    menu.exec(sslhTable->viewport()->mapToGlobal(pos));
}

void Widget::handleOptionSSLHB()
{
    // Checked again, since the menu read the flag only when it was opened.
    if (sslhbPlatesLoading)
        return;
    QStringList codes;
    for (int r = 0; r < sslhTable->rowCount(); ++r)
        if (const QTableWidgetItem *item = sslhTable->item(r, SslhCode))
            codes << item->text();
    // Returns before the flag is set; otherwise no answer would come to clear it and the action
    // would stay disabled.
    if (codes.isEmpty())
        return;
    sslhbPlatesLoading = true;
    emit startallbk(codes);
    allbkThread->start();
}

void Widget::getallbkFinished(QStringList codes, QStringList data, bool whole)
{
    sslhbPlatesLoading = false;
    // By code: a sort or a new ranking while the plates loaded leaves every text on its own stock.
    QHash<QString, QString> plates;
    // A code without a matching text gets an empty one, and a code listed twice keeps its last
    // text.
    for (int i = 0; i < codes.size(); ++i)
        plates.insert(codes.at(i), data.value(i));
    // The size test guards the write to index 25, which a shorter row does not have.
    for (QStringList &row : sslhbRows)
        if (plates.contains(row.value(SslhCode)) && row.size() > SslhPlates)
            row[SslhPlates] = plates.value(row.value(SslhCode));
    // Cells are updated in place, so the rows stay in the order the user sees.
    for (int r = 0; r < sslhTable->rowCount(); ++r) {
        const QTableWidgetItem *code = sslhTable->item(r, SslhCode);
        if (code && plates.contains(code->text()))
            placeItem(sslhTable, r, SslhPlates, plates.value(code->text()));
    }
    // Otherwise the failure notice alone tells it.
    if (whole)
        showTimedMessage(QStringLiteral("获取成功!"), 2000);
}

void Widget::sortTableByColumnSSLHB(int column)
{
    sortAndRefill(SSLH_TABLE, column);
}
