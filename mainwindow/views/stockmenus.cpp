#include "mainwindow/widget.h"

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

QString Widget::watchListCode(QTableWidget *table)
{
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    if (selected.isEmpty())
        return QString();
    const int r = selected.first()->row();
    const int c = selected.first()->column();
    // A rank or a prefixed code in column 0, the code in column 1, or the code behind the cell.
    const QStringList candidates {cellText(table, r, 0).right(6), cellText(table, r, 1).right(6), cellData(table, r, 0),
                                  cellData(table, r, c)};
    for (const QString &candidate : candidates)
        if (validate::isStockCode(candidate))
            return candidate;
    return QStringLiteral("-");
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
    menu->exec(table->viewport()->mapToGlobal(pos));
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
    const QString code = watchListCode(table);
    if (code.isEmpty())
        return;
    if (code == QLatin1String("-")) {
        showTimedMessage(QStringLiteral("添加失败!"), 2000);
        return;
    }
    switch (watchlist::append(code)) {
    case watchlist::Added::AlreadyListed:
        showTimedMessage(QString::fromUtf8("%1已在自选股中!").arg(code), 2000);
        return;
    case watchlist::Added::Failed:
        showTimedMessage(QString::fromUtf8("添加失败: ") + watchlist::FILE_NAME, 2000);
        return;
    case watchlist::Added::Added:
        break;
    }
    showTimedMessage(QStringLiteral("添加成功!"), 2000);
}
