/*
 * Finds a text in the tables of the page on show and marks the first cell that holds it. The find
 * button hands the text to findInPage(), which turns the page index into table names, the names
 * into tables, and lets selectFirstContaining() search them. The mark is kept in two variables of
 * this file, so there is one for the whole program, and each search takes the old one back before
 * it looks.
 */
#include "findinpage.h"

#include <QHash>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QStackedLayout>
#include <QTableWidget>
#include <QThread>

#include "common/validate.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"

namespace {

// The key is the index of the page in pageStack, so moving a page there means changing its key
// here. An index without an entry gives an empty list.
const QHash<int, QStringList> &pageTables()
{
    static const QHash<int, QStringList> pages = {
        {0, {QStringLiteral("tableWidget1"), QStringLiteral("tableWidget2"), QStringLiteral("tableWidget3")}},
        {1, {QStringLiteral("lbtt1Table")}},
        {2, {QStringLiteral("zrztTable")}},
        {4, {QStringLiteral("zqfktTable")}},
        {5, {QStringLiteral("yzlhTable")}},
        {7, {QStringLiteral("jrlyTable")}},
        {8, {QStringLiteral("ztbTable")}},
        {9, {QStringLiteral("zhabanTable")}},
        {10, {QStringLiteral("dtbTable")}},
        {11, {QStringLiteral("tckTable")}},
        {13, {QStringLiteral("sslhTable")}},
        {14, {QStringLiteral("jjxgTable")}},
        {15, {QStringLiteral("thsztTable")}},
        {16, {QStringLiteral("jcydTable")}},
        {17, {QStringLiteral("qjtjbkTable"), QStringLiteral("qjtjzbTable")}},
        {19, {QStringLiteral("lhxwtTable")}},
        {20, {QStringLiteral("yzdxtTable"), QStringLiteral("yzdxDetailtTable")}},
        {21, {QStringLiteral("csmTable")}},
        {22, {QStringLiteral("pzldtTable")}},
        {24, {QStringLiteral("vrnztTable")}},
        {25, {QStringLiteral("ztgjjTable")}},
        {26, {QStringLiteral("agTable")}},
        {29, {QStringLiteral("xgbztTable")}},
        {31, {QStringLiteral("xgbrdjdTable")}},
        {32, {QStringLiteral("wpqcTable"), QStringLiteral("jjjesxTable"), QStringLiteral("ggjjydTable")}},
        {33, {QStringLiteral("tdxslbTable")}},
        {35, {QStringLiteral("aggdrsTable")}},
        {36, {QStringLiteral("agztyyTable")}},
        {39, {QStringLiteral("fplztyyTable")}},
        {44, {QStringLiteral("zlzjtsTable")}},
        {54, {QStringLiteral("clsztTable")}},
    };
    return pages;
}

// The cell the last search found, and the background it had before; it follows its row through a sort and is gone
// with it.
QPersistentModelIndex marked;
QVariant markedBefore;

void unmarkFound()
{
    // The old background goes back only while the cell still has the search colour; a cell painted
    // by other code since then keeps its new colour. The model is written directly because the
    // index gives only a const model.
    if (marked.isValid() && marked.data(Qt::BackgroundRole) == QVariant(QBrush(FOUND_CELL))) {
        auto *model = const_cast<QAbstractItemModel *>(marked.model());
        model->setData(marked, markedBefore, Qt::BackgroundRole);
    }
    marked = QPersistentModelIndex();
    markedBefore = QVariant();
}

} // namespace

QStringList findTablesOfPage(int page)
{
    return pageTables().value(page);
}

QTableWidgetItem *selectFirstContaining(const QList<QTableWidget *> &tables, const QString &text)
{
    // Must come before the search: if the same cell were found again while still marked, the
    // search colour would be saved as its own background and would stay for good.
    unmarkFound();
    for (QTableWidget *table : tables) {
        if (!table)
            continue;
        const int rows = table->rowCount();
        const int columns = table->columnCount();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                QTableWidgetItem *item = table->item(r, c);
                if (!item || !item->text().contains(text, Qt::CaseInsensitive))
                    continue;
                // Focus stays in the find box, where a selection shows only pale: the found cell is current, on a
                // strong background of its own until the next search.
                table->clearSelection();
                // NoUpdate makes the cell current without selecting it.
                table->setCurrentItem(item, QItemSelectionModel::NoUpdate);
                markedBefore = item->data(Qt::BackgroundRole);
                item->setBackground(FOUND_CELL);
                marked = QPersistentModelIndex(table->model()->index(r, c));
                table->scrollToItem(item, QAbstractItemView::EnsureVisible);
                return item;
            }
        }
    }
    return nullptr;
}

void Widget::on_pushButton_find_clicked()
{
    const QString text = ui && ui->lineEdit_find ? ui->lineEdit_find->text() : QString();
    // A six-digit code on the newest day: its live snapshot opens in a dialog of its own.
    if (validate::isStockCode(text) && jxNew) {
        // There is no return in this branch, so a stock code is also searched for on the page.
        // start() does nothing while the thread is already running.
        emit startsousuo(text);
        sousuoThread->start();
    }
    findInPage(text);
}

void Widget::findInPage(const QString &text)
{
    if (!pageStack)
        return;
    QList<QTableWidget *> tables;
    // For a page without tables the list stays empty, and the call below then only removes the old
    // mark.
    for (const QString &name : findTablesOfPage(pageStack->currentIndex()))
        tables.append(tableNamed(name));
    selectFirstContaining(tables, text);
}
