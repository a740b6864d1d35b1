/*
 * Builds a page with one sortable table and a page with five popularity rankings side by side, and
 * fills them from received rows. The rankings arrive one source at a time, each marked by a tag,
 * and keep the order in which they come. The rows of the sortable table are sorted on arrival and
 * kept in fengKouRows for later header clicks.
 */
#include "mainwindow/widget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>

#include "common/tablerecipe.h"
#include "mainwindow/sentiment/sentimenttables.h"

using namespace sentimenttables;

void Widget::buildZqfkPage(QWidget *page)
{
    zqfktTable = tableAloneOnPage(page, ZQFK_TABLE, SLOT(sortTableByColumnZQFK(int)), QStringLiteral("zqfkt"));
    // Shows the arrow on the column held in fengKouSortColumn, the same member that the sort entry
    // for this table uses.
    zqfktTable->horizontalHeader()->setSortIndicator(fengKouSortColumn, Qt::DescendingOrder);
}

void Widget::buildRqbPage(QWidget *page)
{
    // Created in this order, shown in another: the community, Tongdaxin, the VRN app, Tonghuashun, East Money.
    const std::pair<QTableWidget **, const TableDesc *> tables[] = {
        {&rqbwctTable, &RQB_DC_TABLE},   {&rqbthstTable, &RQB_THS_TABLE}, {&rqbvrntTable, &RQB_VRN_TABLE},
        {&rqbtgbtTable, &RQB_TGB_TABLE}, {&rqbtdxtTable, &RQB_TDX_TABLE},
    };
    // The entries hold the addresses of the Widget members, so the new tables are stored in the
    // members themselves and the loops below can reach them.
    for (const auto &entry : tables) {
        *entry.first = new QTableWidget;
        setupTable(*entry.first, *entry.second);
    }
    // The highlight runs before the terminals are told the stock.
    for (const auto &entry : tables)
        connect(*entry.first, &QTableWidget::itemClicked, this, &Widget::rqbHighlightSameText);
    // Cuts the five letters of "Table" off the description's name: "rqbwctTable" gives "rqbwct". A
    // name with another ending would give a wrong prefix.
    for (const auto &entry : tables)
        connectTable(*entry.first, *entry.second, nullptr, entry.second->name.chopped(5));
    auto *layout = new QHBoxLayout(page);
    for (QTableWidget *table : {rqbtgbtTable, rqbtdxtTable, rqbvrntTable, rqbthstTable, rqbwctTable})
        layout->addWidget(table);
}

// Fills the one table whose tag equals the signal and keeps its rows. With an unknown tag no table
// and no kept rows change.
void Widget::getRqbFinished(QList<QStringList> rabData, QString signal)
{
    struct Source
    {
        const char *tag;
        QTableWidget *table;
        QList<QStringList> *rows;
        const TableDesc *desc;
    };
    const Source sources[] = {
        {"VRN", rqbvrntTable, &rqbVrnRows, &RQB_VRN_TABLE}, {"TDX", rqbtdxtTable, &rqbTdxRows, &RQB_TDX_TABLE},
        {"THS", rqbthstTable, &rqbThsRows, &RQB_THS_TABLE}, {"DC", rqbwctTable, &rqbDcRows, &RQB_DC_TABLE},
        {"TGB", rqbtgbtTable, &rqbTgbRows, &RQB_TGB_TABLE},
    };
    for (const Source &source : sources) {
        if (signal != QLatin1String(source.tag) || !source.table)
            continue;
        QHeaderView *header = source.table->horizontalHeader();
        // The rows stay in the order of the source's ranking.
        header->setSortIndicator(source.table == rqbvrntTable ? rqbSortColumn : 0, Qt::DescendingOrder);
        header->setDefaultAlignment(Qt::AlignLeft);
        // The description goes along because fillPopularity decides by its name which cells get
        // extra colours.
        fillPopularity(source.table, rabData, *source.desc);
        *source.rows = rabData;
        source.table->verticalHeader()->hide();
    }
    showRowCount(rabData.size());
}

void Widget::getFengKouFinished(QList<QStringList> FengKouData)
{
    // The sorted rows are kept with their time as epoch seconds; fillZqfk formats a copy, so a
    // later sort still compares numbers.
    fengKouRows = sortReceived(ZQFK_TABLE, FengKouData);
    fillZqfk(*this, zqfktTable, fengKouRows);
    QHeaderView *header = zqfktTable->horizontalHeader();
    // Stretching gives the last column the width that the others leave, in place of the fixed
    // width in ZQFK_TABLE.
    header->setSectionResizeMode(zqfktTable->columnCount() - 1, QHeaderView::Stretch);
    header->setStretchLastSection(true);
    showRowCount(fengKouRows.size());
}

// The rows, sort column and fill function for ZQFK_TABLE are named by its entry in
// sentimentsort::addSortRows.
void Widget::sortTableByColumnZQFK(int column)
{
    sortAndRefill(ZQFK_TABLE, column);
}
