/*
 * Connects tables to the window's slots by slot name and builds pages that hold a single table.
 * connectTable looks up the menu slots by the table's object name and the link slots by the link
 * word and description, then passes each to wire, which logs the attempt. The object name must be
 * set before that lookup. callByName runs a slot directly, without a connection.
 */
#include "mainwindow/widget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaMethod>
#include <QTableWidget>

#include "common/keypressfilter.h"
#include "common/tablerecipe.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/menutable.h"

namespace {
// A row with an empty sender stands for a slot called by name, not connected to a signal.
bool listedCall(const QByteArray &slot)
{
    for (const wiring::Connection &row : wiring::expectedConnections())
        if (row.sender.isEmpty() && row.slot == slot)
            return true;
    return false;
}
}

// The "2" and "1" put before the names are the codes the SIGNAL() and SLOT() macros add.
void Widget::wire(QObject *sender, const char *signal, const QByteArray &slot)
{
    // String-based, so that a slot missing from the window is a failed connection with its warning. Unique: a
    // second wiring of the same pair would run the slot twice (a menu shown twice); it is noted as not made.
    const bool made =
        connect(sender, QByteArray("2") + signal, this, QByteArray("1") + slot, Qt::UniqueConnection);
    wireLog.append({sender->objectName(), signal, slot, made});
}

bool Widget::callByName(const QByteArray &slot)
{
    // An unlisted slot is only warned about and still called; a missing one is refused below.
    if (!listedCall(slot))
        qWarning("Widget: %s is not in the connection list", slot.constData());
    // The lookup needs the full signature, such as "dcznxgData()"; a bare name is not found.
    const int index = metaObject()->indexOfMethod(slot.constData());
    if (index < 0) {
        qWarning("Widget: no slot %s", slot.constData());
        return false;
    }
    const QMetaMethod method = metaObject()->method(index);
    // Direct calls finish before this returns, so handleWindowKey can run two slots in sequence. A
    // slot with one parameter must take a bool.
    if (method.parameterCount() == 1)
        return method.invoke(this, Qt::DirectConnection, Q_ARG(bool, true));
    return method.invoke(this, Qt::DirectConnection);
}

void Widget::connectTable(QTableWidget *table, const TableDesc &desc, const char *sortSlot, const QString &linkWord,
                          bool keyFilter)
{
    if (keyFilter && keyPressFilter)
        table->installEventFilter(keyPressFilter);
    const QVector<QByteArray> menus = menutable::menuSlotsOf(table->objectName().toLatin1());
    // Without this policy Qt does not emit customContextMenuRequested.
    if (!menus.isEmpty())
        table->setContextMenuPolicy(Qt::CustomContextMenu);
    for (const QByteArray &slot : menus)
        wire(table, "customContextMenuRequested(QPoint)", slot);
    for (const QByteArray &slot : wiring::linkSlots(linkWord, desc.links))
        wire(table, "itemClicked(QTableWidgetItem*)", slot);
    // sortSlot already carries its SLOT() code, so it bypasses wire and is not logged.
    if (desc.sortable && sortSlot)
        connect(table->horizontalHeader(), SIGNAL(sectionClicked(int)), this, sortSlot, Qt::UniqueConnection);
}

QTableWidget *Widget::tableAloneOnPage(QWidget *page, const TableDesc &desc, const char *sortSlot,
                                       const QString &linkWord)
{
    auto *table = new QTableWidget(page);
    setupTable(table, desc);
    connectTable(table, desc, sortSlot, linkWord);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(table);
    return table;
}

void Widget::showRowCount(int count)
{
    ui->lineEdit_num->setText(QString::number(count));
    ui->lineEdit_num->setStyleSheet(QStringLiteral("color:red"));
}
