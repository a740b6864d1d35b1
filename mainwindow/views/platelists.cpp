/*
 * Builds read-only plate tables from a column description and lists a clicked plate's rows through
 * a fill function supplied by the caller.
 */
#include "platelists.h"

#include <QHeaderView>
#include <QTableWidget>

#include "common/tablerecipe.h"
#include "mainwindow/widget.h"

namespace platelists {

QTableWidget *makePlateList(const QString &name, const TableDesc &desc)
{
    auto *table = new QTableWidget;
    table->setObjectName(name);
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

void showPlateRows(Widget &window, QTableWidget *table, const QList<QStringList> &rows, FillRows fill)
{
    // Read before fill, which may change the row count. With 80 rows before, a plate of 12 leaves
    // the table at 80, and one of 100 makes it 100.
    const int shown = table->rowCount();
    fill(window, table, rows);
    table->setRowCount(qMax(shown, rows.size()));
    window.showRowCount(rows.size());
}

}
