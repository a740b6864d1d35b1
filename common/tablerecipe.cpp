#include "tablerecipe.h"

#include <QAbstractItemView>
#include <QFont>
#include <QHeaderView>
#include <QTableWidget>

#include "common/textcap.h"

namespace {
bool isChiNext(const QString &code)
{
    return code.startsWith(QLatin1String("30"));
}

QColor bySign(const QString &text)
{
    if (text.contains(QLatin1Char('-')) || text == QLatin1String("0"))
        return tablecolours::FALL;
    return tablecolours::RISE;
}
}

void setColumnWidths(QTableWidget *table, const TableDesc &desc)
{
    // The header's minimum section size (from the style and font) would widen a narrow column.
    QHeaderView *header = table->horizontalHeader();
    for (const ColumnDesc &column : desc.columns)
        if (column.width > 0 && column.width < header->minimumSectionSize())
            header->setMinimumSectionSize(column.width);
    for (int i = 0; i < desc.columns.size(); ++i)
        table->setColumnWidth(i, desc.columns.at(i).width);
}

void setupTable(QTableWidget *table, const TableDesc &desc)
{
    if (!desc.name.isEmpty())
        table->setObjectName(desc.name);
    if (desc.fontPointSize > 0) {
        QFont font = table->font();
        font.setPointSize(desc.fontPointSize);
        table->setFont(font);
    }
    QStringList labels;
    table->setColumnCount(desc.columns.size());
    setColumnWidths(table, desc);
    for (const ColumnDesc &column : desc.columns)
        labels.append(column.label);
    table->setHorizontalHeaderLabels(labels);
    QHeaderView *header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft);
    if (desc.sortable) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(desc.indicatorColumn, desc.indicatorOrder);
    }
    header->setSectionsMovable(true);
    header->setDragEnabled(true);
    header->setDragDropMode(QAbstractItemView::InternalMove);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QColor cellColour(const QStringList &row, int column, const TableDesc &desc)
{
    if (desc.colourRule)
        return desc.colourRule(row, column);
    const QString text = row.value(column);
    if (column == desc.nameColumn) {
        if (desc.codeColumn >= 0 && isChiNext(row.value(desc.codeColumn)))
            return tablecolours::CHINEXT;
        return QColor();
    }
    if (column == desc.codeColumn)
        return QColor();
    if (column < desc.columns.size() && desc.columns.at(column).colour == ColumnColour::Plain)
        return QColor();
    return bySign(text);
}

QTableWidgetItem *placeItem(QTableWidget *table, int row, int column, const QString &text, const QColor &colour)
{
    const QString shown = textcap::capped(text, textcap::CELL);
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem(shown);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (colour.isValid())
            item->setForeground(colour);
        table->setItem(row, column, item);
        return item;
    }
    // Unchanged values cost no update: the item compares before it stores.
    item->setText(shown);
    if (colour.isValid())
        item->setForeground(colour);
    else if (item->data(Qt::ForegroundRole).isValid())
        item->setData(Qt::ForegroundRole, QVariant());
    if (item->data(Qt::BackgroundRole).isValid())
        item->setData(Qt::BackgroundRole, QVariant());
    if (item->data(Qt::UserRole).isValid())
        item->setData(Qt::UserRole, QVariant());
    return item;
}

void trimRow(QTableWidget *table, int row, int columns)
{
    for (int c = columns; c < table->columnCount(); ++c)
        if (table->item(row, c))
            delete table->takeItem(row, c);
}

void fillTable(QTableWidget *table, const QList<QStringList> &rows, const TableDesc &desc)
{
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    // Only new rows get new items and only surplus rows are removed.
    table->setRowCount(rows.size());
    const int columns = table->columnCount();
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const int n = qMin(columns, row.size());
        for (int c = 0; c < n; ++c)
            placeItem(table, r, c, c == desc.nameColumn ? textcap::capped(row.at(c), textcap::NAME) : row.at(c),
                      cellColour(row, c, desc));
        // A shorter row leaves no cells of the row that stood there before.
        trimRow(table, r, n);
    }
    table->setUpdatesEnabled(updates);
}
