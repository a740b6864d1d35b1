/*
 * Offers a right-click menu on stock tables that appends the selected stocks to the watch list.
 * showContextMenu3 builds the menu for the table that sent the signal, and the menu's action
 * carries that table to handleOptionZxg, whose own sender is the action. Both slots therefore do
 * nothing when called without a signal. watchListCodes turns the selection into codes, which are
 * appended one by one and answered with a single message.
 */
#include "mainwindow/widget.h"

#include <QMap>
#include <QMenu>
#include <QTableWidget>

#include "common/timedmessage.h"
#include "common/validate.h"
#include "common/watchlist.h"

namespace {
QString cellText(QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

QString cellData(QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->data(Qt::UserRole).toString() : QString();
}
}

QStringList Widget::watchListCodes(QTableWidget *table)
{
    // One code per selected row, in row order; the first selected cell of a row gives its column.
    QMap<int, int> columnOfRow;
    for (const QTableWidgetItem *item : table->selectedItems())
        if (!columnOfRow.contains(item->row()))
            columnOfRow.insert(item->row(), item->column());
    QStringList codes;
    // QMap iterates by ascending key, which gives row order whatever order the cells were selected
    // in.
    for (auto it = columnOfRow.cbegin(); it != columnOfRow.cend(); ++it) {
        const int r = it.key();
        const int c = it.value();
        // A rank or a prefixed code in column 0, the code in column 1, or the code behind the cell.
        const QStringList candidates {cellText(table, r, 0).right(6), cellText(table, r, 1).right(6),
                                      cellData(table, r, 0), cellData(table, r, c)};
        // The dash keeps one entry per selected row; handleOptionZxg skips it.
        QString code = QStringLiteral("-");
        // The first candidate that passes wins. The cut to six characters turns "SH600519" into
        // "600519" and leaves a short rank such as "12" whole.
        for (const QString &candidate : candidates)
            if (validate::isStockCode(candidate)) {
                code = candidate;
                break;
            }
        codes << code;
    }
    return codes;
}

QMenu *Widget::buildStockMenu(QTableWidget *table)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("stockMenu"));
    QAction *add = menu->addAction(QStringLiteral("添加到自选股"));
    add->setData(QVariant::fromValue(static_cast<QObject *>(table)));
    connect(add, SIGNAL(triggered()), this, SLOT(handleOptionZxg()));
    return menu;
}

void Widget::showContextMenu3(QPoint pos)
{
    auto *table = qobject_cast<QTableWidget *>(sender());
    if (!table)
        return;
    QMenu *menu = buildStockMenu(table);
    // The requested position is in the viewport's coordinates, not the table's, which include the
    // headers.
    menu->exec(table->viewport()->mapToGlobal(pos));
    // exec returns after the chosen action's slot has run, so the action is no longer needed.
    delete menu;
}

void Widget::handleOptionZxg()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    auto *table = qobject_cast<QTableWidget *>(action->data().value<QObject *>());
    if (!table)
        return;
    const QStringList codes = watchListCodes(table);
    if (codes.isEmpty())
        return;
    // Every selected row with a code is added; rows without one are left out.
    bool added = false;
    QStringList listed;
    for (const QString &code : codes) {
        if (code == QLatin1String("-"))
            continue;
        switch (watchlist::append(code)) {
        case watchlist::Added::AlreadyListed:
            // A stock standing in two selected rows is named once in the message.
            if (!listed.contains(code))
                listed << code;
            break;
        case watchlist::Added::Failed:
            showTimedMessage(QString::fromUtf8("添加失败: ") + watchlist::FILE_NAME, 2000);
            // Stops at the first failure; codes appended earlier in this loop stay in the list.
            return;
        case watchlist::Added::Added:
            added = true;
            break;
        }
    }
    // Told only when nothing was new: one code added and another already listed gives the plain
    // success message.
    if (!added && !listed.isEmpty()) {
        showTimedMessage(QString::fromUtf8("%1已在自选股中!").arg(listed.join(QStringLiteral("、"))), 2000);
        return;
    }
    // What is left is a selection in which no row gave a code.
    if (!added) {
        showTimedMessage(QStringLiteral("添加失败!"), 2000);
        return;
    }
    showTimedMessage(QStringLiteral("添加成功!"), 2000);
}
