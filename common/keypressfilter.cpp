#include "keypressfilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTimer>

KEYPRESSFILTER::KEYPRESSFILTER(QObject *parent) : QObject(parent) {}

bool KEYPRESSFILTER::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *table = qobject_cast<QTableWidget *>(watched);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (table && (key == Qt::Key_Up || key == Qt::Key_Down))
            // After the table has moved its current cell; the table as context drops the call if it goes away.
            QTimer::singleShot(0, Qt::PreciseTimer, table, [table] { clickCurrentItem(table); });
    }
    return QObject::eventFilter(watched, event);
}

void KEYPRESSFILTER::clickCurrentItem(QTableWidget *table)
{
    if (QTableWidgetItem *item = table->currentItem())
        Q_EMIT table->itemClicked(item);
}
