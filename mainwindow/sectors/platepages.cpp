#include "mainwindow/widget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "mainwindow/sectors/platetables.h"

using namespace platetables;

namespace {
const QString TITLE_STYLE = QStringLiteral("QGroupBox::title {color: red;font-size: 16px;font-weight: bold;}");

QTableWidget *makePlateList(const TableDesc &desc)
{
    auto *table = new QTableWidget;
    table->setObjectName(desc.name);
    QStringList labels;
    for (const ColumnDesc &column : desc.columns)
        labels << column.label;
    table->setColumnCount(labels.size());
    table->setHorizontalHeaderLabels(labels);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}
}

void Widget::buildXgbrdjdPage(QWidget *page)
{
    xgbrdjdTable = new QTableWidget;
    setupTable(xgbrdjdTable, XGBRDJD_TABLE);
    xgbrdjdTable->horizontalHeader()->setSortIndicator(xgbrdjdSortColumn, Qt::DescendingOrder);
    connectTable(xgbrdjdTable, XGBRDJD_TABLE, SLOT(sortTableByColumnXGBRDJD(int)), QStringLiteral("xgbrdjd"));

    xgbrdjdPlateTable = makePlateList(XGBRDJD_PLATE_TABLE);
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
    layout->addWidget(xgbrdjdGroupBox, 7);
    layout->addWidget(xgbrdjdPlateGroupBox, 1);
}

void Widget::titleXgbrdjdBoxes(const QString &date)
{
    xgbrdjdGroupBox->setTitle(date);
    xgbrdjdPlateGroupBox->setTitle(date);
}

void Widget::getxgbrdjdFinished(QList<QStringList> data, QList<QStringList> bkztData)
{
    xgbrdjdRows = sortReceived(XGBRDJD_TABLE.name, data);
    fillXgbrdjd(*this, xgbrdjdTable, xgbrdjdRows);
    fillTable(xgbrdjdPlateTable, bkztData, XGBRDJD_PLATE_TABLE);
    showRowCount(xgbrdjdRows.size());
}

// As on the VRN limit-up page: the rows whose plate is the clicked text fill the top rows, the table keeps its row
// count, the rows below stay empty, and the count shows the rows listed.
void Widget::rdjdBKShow(QTableWidgetItem *item)
{
    if (!item)
        return;
    const QString plate = item->text();
    QList<QStringList> rows;
    for (const QStringList &row : qAsConst(xgbrdjdRows))
        if (row.value(2) == plate)
            rows.append(row);
    const int shown = xgbrdjdTable->rowCount();
    fillXgbrdjd(*this, xgbrdjdTable, rows);
    xgbrdjdTable->setRowCount(qMax(shown, rows.size()));
    showRowCount(rows.size());
}

void Widget::sortTableByColumnXGBRDJD(int column)
{
    sortAndRefill(XGBRDJD_TABLE.name, column);
}
