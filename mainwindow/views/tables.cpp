#include "mainwindow/widget.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

#include "common/keypressfilter.h"
#include "mainwindow/ui_widget.h"

namespace {
// String-based, as the table signals are connected throughout; a slot its feature has not declared yet is
// left out rather than producing a failed connection.
void connectIfPresent(QObject *sender, const char *signal, QObject *receiver, const QByteArray &slotSignature)
{
    if (receiver->metaObject()->indexOfSlot(slotSignature.constData()) < 0)
        return;
    QObject::connect(sender, signal, receiver, QByteArray("1" + slotSignature).constData());
}
}

void Widget::connectTable(QTableWidget *table, const TableDesc &desc, const char *sortSlot, const QString &linkWord,
                          bool keyFilter)
{
    if (keyFilter && keyPressFilter)
        table->installEventFilter(keyPressFilter);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connectIfPresent(table, SIGNAL(customContextMenuRequested(QPoint)), this, "showContextMenu3(QPoint)");

    if (desc.links != Links::None && !linkWord.isEmpty()) {
        const QByteArray base = "on_" + linkWord.toLatin1() + "WidgetItemClicked";
        QList<QByteArray> suffixes {"", "THS"};
        if (desc.links == Links::All)
            suffixes << "ZNZ" << "DFCF";
        for (const QByteArray &suffix : suffixes)
            connectIfPresent(table, SIGNAL(itemClicked(QTableWidgetItem*)), this,
                             base + suffix + "(QTableWidgetItem*)");
    }
    if (desc.sortable && sortSlot)
        connect(table->horizontalHeader(), SIGNAL(sectionClicked(int)), this, sortSlot);
}

void Widget::showRowCount(int count)
{
    ui->lineEdit_num->setText(QString::number(count));
    ui->lineEdit_num->setStyleSheet(QStringLiteral("color:red"));
}
