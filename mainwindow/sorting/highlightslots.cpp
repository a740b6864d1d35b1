/*
 * Turns a click on a cell into marks on the cells that hold the same text. Most slots clear old
 * marks and leave the painting or selecting to the highlight namespace, either in the clicked
 * table alone or across partner tables. The seal-order slot works differently: it looks the text
 * up in jjfdCodeIndex, a hash of the shape indexCellTexts builds, and notes in jjfdHighlighted
 * which cells it coloured, so that the next click can undo them. That index holds row and column
 * numbers, so it has to be rebuilt when the tables are refilled or reordered.
 */
#include "mainwindow/widget.h"

#include <QDebug>
#include <QTableWidget>

#include "mainwindow/sorting/highlight.h"

// Click slots that mark equal texts. Partner tables are found by their object names, so a slot works on whatever
// page builds those tables.

namespace {

const QStringList DETAIL_TABLES = {
    QStringLiteral("bkld9Table"),  QStringLiteral("bkld10Table"), QStringLiteral("bkld11Table"),
    QStringLiteral("bkld12Table"), QStringLiteral("bkld13Table"), QStringLiteral("bkld14Table"),
    QStringLiteral("bkld15Table"), QStringLiteral("bkld16Table"),
};
const QStringList POPULARITY_TABLES = {
    QStringLiteral("rqbtgbtTable"), QStringLiteral("rqbtdxtTable"), QStringLiteral("rqbvrntTable"),
    QStringLiteral("rqbthstTable"), QStringLiteral("rqbwctTable"),
};
const QStringList LADDER_TABLES = {
    QStringLiteral("ltjj1Table"),  QStringLiteral("ltjj2Table"),  QStringLiteral("ltjj3Table"),
    QStringLiteral("ltjj4Table"),  QStringLiteral("ltjjmoreTable"), QStringLiteral("ltjj1_Table"),
    QStringLiteral("ltjj2_Table"), QStringLiteral("ltjj3_Table"), QStringLiteral("ltjj4_Table"),
    QStringLiteral("ltjjmore_Table"),
};
const QStringList SEAL_ORDER_TABLES = {
    QStringLiteral("jjfdTable"),  QStringLiteral("jjfd2Table"), QStringLiteral("jjfd3Table"),
    QStringLiteral("jjfd4Table"), QStringLiteral("jjfd5Table"),
};

// A name without a widget is skipped, so the result holds no null pointer but may be shorter than
// names. Do not pair the two lists by position.
QList<QTableWidget *> tablesNamed(const Widget &window, const QStringList &names)
{
    QList<QTableWidget *> tables;
    for (const QString &name : names) {
        if (QTableWidget *table = window.tableNamed(name))
            tables.append(table);
    }
    return tables;
}

// The clearing must come before the painting: it takes away the marks of the previous click, and
// run afterwards it would wipe the new ones. An item that belongs to no table has nothing to mark.
void markWholeText(QTableWidgetItem *item)
{
    if (!item || !item->tableWidget())
        return;
    highlight::clearAll(item->tableWidget());
    highlight::paintEqual(item->tableWidget(), item->text(), highlight::BLUE);
}

// Works like markWholeText but hands colour, sheet and prefixLength on to the helper. The magenta
// slots leave prefixLength at -1; highlightSameTextHxlh passes 6.
void markFirstWord(QTableWidgetItem *item, const QColor &colour, const QString &sheet, int prefixLength = -1)
{
    if (!item || !item->tableWidget())
        return;
    highlight::clearAll(item->tableWidget());
    highlight::paintFirstWordEqual(item->tableWidget(), item->text(), colour, sheet, prefixLength);
}

} // namespace

void Widget::yzdxlightSameText(QTableWidgetItem *item)
{
    markWholeText(item);
}

void Widget::yzdxdetaillightSameText(QTableWidgetItem *item)
{
    markWholeText(item);
}

// Mirror of tckmllightSameText: each of the two marks the other's table. The clicked table is
// cleared as well, because an earlier click in the partner may have painted it. RED is named as
// the colour to spare in both.
void Widget::tcklightSameText(QTableWidgetItem *item)
{
    QTableWidget *catalogue = tableNamed(QStringLiteral("tckmlTable"));
    if (!item)
        return;
    highlight::clearExcept(catalogue, highlight::RED);
    highlight::clearExcept(item->tableWidget(), highlight::RED);
    highlight::paintCatalogueForGrid(catalogue, item->text());
}

void Widget::tckmllightSameText(QTableWidgetItem *item)
{
    QTableWidget *grid = tableNamed(QStringLiteral("tck2hTable"));
    if (!item)
        return;
    highlight::clearExcept(grid, highlight::RED);
    highlight::clearExcept(item->tableWidget(), highlight::RED);
    highlight::paintGridForCatalogue(grid, item->text());
}

void Widget::lbttlightSameText(QTableWidgetItem *item)
{
    QTableWidget *second = tableNamed(QStringLiteral("lbtt2Table"));
    QTableWidget *first = item ? item->tableWidget() : nullptr;
    if (!first)
        return;
    // Here the clearing is limited to BLUE, so cells marked in other colours keep them.
    highlight::clearOnly(second, highlight::BLUE);
    highlight::clearOnly(first, highlight::BLUE);
    highlight::paintLadderNames({second, first}, item->text());
}

void Widget::xgbbkld2HighlightSameText(QTableWidgetItem *item)
{
    markFirstWord(item, highlight::MAGENTA, highlight::MAGENTA_SELECTION);
}

void Widget::jybkld2HighlightSameText(QTableWidgetItem *item)
{
    markFirstWord(item, highlight::MAGENTA, highlight::MAGENTA_SELECTION);
}

void Widget::bkztld2HighlightSameText(QTableWidgetItem *item)
{
    markFirstWord(item, highlight::MAGENTA, highlight::MAGENTA_SELECTION);
}

void Widget::highlightSameTextHxlh(QTableWidgetItem *item)
{
    markFirstWord(item, highlight::ORANGE, highlight::ORANGE_SELECTION, 6);
}

void Widget::bkldxxhighlightSameText(const QTableWidgetItem *item)
{
    if (!item)
        return;
    const QList<QTableWidget *> details = tablesNamed(*this, DETAIL_TABLES);
    // The detail tables are cleared in a pass of their own before the selection starts, so that
    // nothing marked in one of them earlier mixes with the new result.
    for (QTableWidget *table : details)
        highlight::clearAll(table);
    highlight::selectEqualTexts(details, item->text(), 0, highlight::Pick::First,
                                highlight::MAGENTA_SELECTION_TIGHT, true);
}

void Widget::rqbHighlightSameText(const QTableWidgetItem *item)
{
    if (!item)
        return;
    highlight::selectEqualTexts(tablesNamed(*this, POPULARITY_TABLES), item->text(), 2, highlight::Pick::Last,
                                highlight::BLUE_SELECTION_TIGHT);
}

void Widget::ltjjlightSameText(QTableWidgetItem *item)
{
    if (!item)
        return;
    highlight::markLadderReasons(tablesNamed(*this, LADDER_TABLES), item->text());
}

void Widget::jjfdTableCellClicked(QTableWidgetItem *item)
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot ends
    // at the warning.
    auto *clicked = qobject_cast<QTableWidget *>(sender());
    if (!clicked) {
        qWarning() << "Error: Signal sender is not a QTableWidget.";
        return;
    }
    // The clicked table keeps its selection and the others lose theirs, which leaves at most one
    // selected table in the group.
    for (QTableWidget *table : tablesNamed(*this, SEAL_ORDER_TABLES)) {
        if (table != clicked)
            table->clearSelection();
    }
    if (!item) {
        clearAllHighlights();
        return;
    }
    highlight(item->text());
}

void Widget::highlight(QString keyText)
{
    // Clearing comes before the lookup, so a text the index does not know leaves no cell marked.
    clearAllHighlights();
    const auto found = jjfdCodeIndex.constFind(keyText);
    if (found == jjfdCodeIndex.constEnd())
        return;
    for (const CellRef &ref : found.value()) {
        // A position can outlast its cell: after a refill with fewer rows, item() returns null and
        // the position is passed over.
        QTableWidgetItem *item = ref.table ? ref.table->item(ref.row, ref.column) : nullptr;
        if (!item)
            continue;
        // Inside this class highlight is also a member function, but a name before :: is looked up
        // among namespaces and types only, so this still reaches the namespace.
        item->setBackground(QBrush(highlight::ORANGE));
        jjfdHighlighted.append(ref);
    }
}

void Widget::clearAllHighlights()
{
    for (const CellRef &ref : qAsConst(jjfdHighlighted)) {
        // The empty brush removes the cell's own background and lets the table's normal look show
        // through.
        if (QTableWidgetItem *item = ref.table ? ref.table->item(ref.row, ref.column) : nullptr)
            item->setBackground(QBrush());
    }
    jjfdHighlighted.clear();
}

// Visits the tables in the order given, row by row, and matches texts exactly. A text at (0, 1)
// and (4, 1) of one table gets one key with two positions, in that order. Empty cells are left
// out, so a click on one finds nothing.
QHash<QString, QList<Widget::CellRef>> Widget::indexCellTexts(const QList<QTableWidget *> &tables)
{
    QHash<QString, QList<CellRef>> index;
    for (QTableWidget *table : tables) {
        if (!table)
            continue;
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                const QTableWidgetItem *item = table->item(r, c);
                if (item && !item->text().isEmpty())
                    index[item->text()].append(CellRef{table, r, c});
            }
        }
    }
    return index;
}
