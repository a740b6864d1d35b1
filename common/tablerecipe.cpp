#include "tablerecipe.h"

#include <QAbstractItemView>
#include <QFont>
#include <QHeaderView>
#include <QTableWidget>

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
    for (int i = 0; i < desc.columns.size(); ++i) {
        table->setColumnWidth(i, desc.columns.at(i).width);
        labels.append(desc.columns.at(i).label);
    }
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

void fillTable(QTableWidget *table, const QList<QStringList> &rows, const TableDesc &desc)
{
    const bool updates = table->updatesEnabled();
    table->setUpdatesEnabled(false);
    table->setSortingEnabled(false);
    // Refills reuse the items they find (auto refresh every few seconds, every re-sort): only new rows get new
    // items and only surplus rows are removed.
    table->setRowCount(rows.size());
    const int columns = table->columnCount();
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        const int n = qMin(columns, row.size());
        for (int c = 0; c < n; ++c) {
            const QColor colour = cellColour(row, c, desc);
            QTableWidgetItem *item = table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem(row.at(c));
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                item->setTextAlignment(align);
                if (colour.isValid())
                    item->setForeground(colour);
                table->setItem(r, c, item);
                continue;
            }
            item->setText(row.at(c));
            if (colour.isValid())
                item->setForeground(colour);
            else if (item->data(Qt::ForegroundRole).isValid())
                item->setData(Qt::ForegroundRole, QVariant());
            // Marks of the row that stood here before (highlights) do not carry over.
            if (item->data(Qt::BackgroundRole).isValid())
                item->setData(Qt::BackgroundRole, QVariant());
        }
        // A shorter row leaves no cells of the row that stood there before.
        for (int c = n; c < columns; ++c)
            if (table->item(r, c))
                delete table->takeItem(r, c);
    }
    table->setUpdatesEnabled(updates);
}
