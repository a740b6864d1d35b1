/*
 * Builds the two hot-money trader pages and runs their two-step lookup. A list result fills the
 * trader table; a click there sends the trader to a worker thread, and that worker's result fills
 * the tables beside it. The first page sends a group id stored on the clicked item, the second the
 * name in column 0 together with a map from stock codes to names. The rows of the second page are
 * kept as received and formatted only while the cells are filled, so they can still be compared as
 * numbers.
 */
#include "common/textcap.h"
#include "mainwindow/widget.h"

#include <algorithm>

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>

#include "common/tablerecipe.h"
#include "mainwindow/dragontiger/hotmoneytables.h"
#include "mainwindow/views/connections.h"
#include "mainwindow/views/stocklistgate.h"
#include "workers/dragontiger/yzdxxd.h"

using namespace hotmoneytables;

void Widget::buildYzdxPage(QWidget *page)
{
    yzdxtTable = new QTableWidget;
    setupTable(yzdxtTable, YZDXT_TABLE);
    yzdxtTable->verticalHeader()->hide();
    wire(yzdxtTable, "cellClicked(int,int)", "yzdxDetailClicked(int,int)");
    for (const QByteArray &slot : wiring::linkSlots(QStringLiteral("yzdxt"), Links::All))
        wire(yzdxtTable, "itemClicked(QTableWidgetItem*)", slot);
    // Connected after the link slots: Qt calls slots in the order of connection, so the linked
    // programs follow the click before the cells are marked.
    wire(yzdxtTable, "itemClicked(QTableWidgetItem*)", "yzdxlightSameText(QTableWidgetItem*)");

    yzdxDetailtTable = new QTableWidget;
    setupTable(yzdxDetailtTable, YZDX_DETAIL_TABLE);
    connectTable(yzdxDetailtTable, YZDX_DETAIL_TABLE, nullptr, QStringLiteral("yzdxDetailt"));
    wire(yzdxDetailtTable, "itemClicked(QTableWidgetItem*)", "yzdxdetaillightSameText(QTableWidgetItem*)");

    yzdxDetailTextEdit = new QTextEdit;
    yzdxDetailTextEdit->setObjectName(QStringLiteral("yzdxDetailTextEdit"));
    yzdxDetailTextEdit->setReadOnly(true);

    auto *row = new QHBoxLayout(page);
    row->addWidget(yzdxtTable);
    row->addWidget(yzdxDetailtTable);
    row->addWidget(yzdxDetailTextEdit);
}

void Widget::buildYzdx2Page(QWidget *page)
{
    yzdx2Table = new QTableWidget;
    setupTable(yzdx2Table, YZDX2_TABLE);
    if (keyPressFilter)
        yzdx2Table->installEventFilter(keyPressFilter);
    // The header is connected directly here, as this table lists traders and has no stock code to
    // link.
    connect(yzdx2Table->horizontalHeader(), SIGNAL(sectionClicked(int)), this, SLOT(sortTableByColumnyzdx2(int)));
    wire(yzdx2Table, "cellClicked(int,int)", "yzdx2DetailClicked(int,int)");

    yzdx2xxTable = new QTableWidget;
    setupTable(yzdx2xxTable, YZDX2XX_TABLE);
    connectTable(yzdx2xxTable, YZDX2XX_TABLE, SLOT(sortTableByColumnyzdx2xx(int)), QStringLiteral("yzdx2"));

    // The trader list shows all its columns; the stocks of the trader take the rest of the width.
    yzdx2Table->setMinimumWidth(yzdx2Table->horizontalHeader()->length() + 60);
    // Seven sections at their described width of 100 give the trader table a minimum of 700 + 60 =
    // 760. Width beyond the minimum sizes is shared 1 to 2.
    auto *row = new QHBoxLayout(page);
    row->addWidget(yzdx2Table, 1);
    row->addWidget(yzdx2xxTable, 2);
}

void Widget::getyzdxFinished(QList<QStringList> data, QStringList IDList)
{
    yzdxRows = data;
    // The fill comes first, because the ids below are attached to the items it creates. IDList
    // runs parallel to the rows, continuing rows included, and the table is not sortable, so index
    // r means the same trader in both.
    fillTable(yzdxtTable, yzdxRows, YZDXT_TABLE);
    // The group's id rides on its named first cell; the rows that continue a group carry none.
    for (int r = 0; r < yzdxRows.size(); ++r)
        if (!yzdxRows.at(r).value(0).isEmpty())
            if (QTableWidgetItem *item = yzdxtTable->item(r, 0))
                item->setData(Qt::UserRole, IDList.value(r));
}

void Widget::yzdxDetailClicked(int row, int column)
{
    // Only the trader column opens the detail; the stock cells of the row serve the link slots.
    if (column != 0)
        return;
    const QTableWidgetItem *item = yzdxtTable->item(row, 0);
    // Rows that continue a group were given no id, so a click on their empty first cell ends here.
    if (!item || !item->data(Qt::UserRole).isValid())
        return;
    const QString id = item->data(Qt::UserRole).toString();
    // An id the worker would not accept starts no run, and the detail shown stays as it is.
    if (!yzdxxd::isGroupId(id))
        return;
    emit startyzdxxd(id);
    yzdxxdThread->start();
}

void Widget::getyzdxxdFinished(QString msg, QList<QStringList> data)
{
    yzdxDetailTextEdit->clear();
    // The text is cut to the document limit before it reaches the editor, so an oversized reply
    // cannot fill it without bound.
    yzdxDetailTextEdit->setPlainText(textcap::capped(msg, textcap::DOCUMENT));
    yzdxDetailTextEdit->setFont(QFont(QStringLiteral("黑体"), 15));
    fillTable(yzdxDetailtTable, data, YZDX_DETAIL_TABLE);
    // Keeps the colour of the last row's 类别 cell: green for a sell, red otherwise. An empty result
    // leaves the former colour.
    if (!data.isEmpty())
        yzdxxdColor = cellColour(data.last(), 4, YZDX_DETAIL_TABLE);
}

void Widget::getyzdx2Finished(QList<QStringList> data)
{
    // A fresh list always comes by net amount, greatest first.
    std::stable_sort(data.begin(), data.end(), [](const QStringList &a, const QStringList &b) {
        // Text that is not a number counts as 0 and lands between gains and losses: 500, -20 and
        // an empty value become 500, empty, -20. Equal amounts keep their received order.
        return a.value(Yzdx2Net).toDouble() > b.value(Yzdx2Net).toDouble();
    });
    yzdx2Rows = data;
    fillYzdx2(yzdx2Table, yzdx2Rows);
}

void Widget::yzdx2DetailClicked(int row, int column)
{
    Q_UNUSED(column)
    const QTableWidgetItem *item = yzdx2Table->item(row, 0);
    // The map below is built from the stock list, so nothing starts until the gate reports that
    // list ready.
    if (!item || !stocklistgate::ready(*this))
        return;
    // The stock list maps names to codes; the detail wants codes to names, a later name of a code winning.
    QJsonObject dcAllData;
    for (auto it = stockDataJson.constBegin(); it != stockDataJson.constEnd(); ++it)
        if (it.value().isString())
            dcAllData.insert(it.value().toString(), it.key());
    // The name can be read back from the cell because the fill leaves column 0 unformatted.
    emit startyzdx2xx(item->text(), dcAllData);
    yzdx2xxThread->start();
}

void Widget::getyzdx2xxFinished(QList<QStringList> data)
{
    // The rows are shown as delivered, without a sort. Resetting column and arrow keeps a header
    // click made for the previous trader from staying marked.
    yzdx2xxSortColumn = Yzdx2xxNet;
    yzdx2xxTable->horizontalHeader()->setSortIndicator(Yzdx2xxNet, Qt::DescendingOrder);
    yzdx2xxRows = data;
    fillYzdx2xx(yzdx2xxTable, yzdx2xxRows);
}

void Widget::sortTableByColumnyzdx2(int column)
{
    // The click reorders what is shown; yzdx2Rows itself keeps the order getyzdx2Finished gave it.
    sortAndRefill(YZDX2_TABLE, column);
}

void Widget::sortTableByColumnyzdx2xx(int column)
{
    sortAndRefill(YZDX2XX_TABLE, column);
}
