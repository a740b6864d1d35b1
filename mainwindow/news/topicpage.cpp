#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QThread>

#include "common/inerttextbrowser.h"
#include "common/tablerecipe.h"
#include "mainwindow/news/newstables.h"
#include "mainwindow/widget.h"

void Widget::buildCsmPage(QWidget *page)
{
    csmTable = new QTableWidget;
    setupTable(csmTable, newstables::CSM_TABLE);
    csmTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    csmTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click asks for the topic's text; it reaches no terminal.
    wire(csmTable, "cellClicked(int,int)", "csmDetailClicked(int,int)");
    // The texts are the service's rich text: shown, never followed or loaded from.
    csmDetailTextEdit = new InertTextBrowser;
    csmDetailTextEdit->setObjectName(QStringLiteral("csmDetailTextEdit"));
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(csmTable, 0);
    layout->addWidget(csmDetailTextEdit, 0);
}

void Widget::getcsmFinished(QList<QStringList> data, QStringList idList)
{
    newstables::fillCsm(csmTable, data, idList);
}

void Widget::csmDetailClicked(int row, int)
{
    const QTableWidgetItem *title = csmTable->item(row, 0);
    if (!title || !title->data(Qt::UserRole).isValid())
        return;
    csmxdRequested = title->data(Qt::UserRole).toString();
    emit startcsmxd(csmxdRequested);
    csmxdThread->start();
}

void Widget::getcsmxdAnswered(QString id)
{
    csmxdAnsweredId = id;
}

void Widget::getcsmxdFinished(QString content)
{
    // Only the text of the topic clicked last.
    if (csmxdAnsweredId != csmxdRequested)
        return;
    csmDetailTextEdit->clear();
    csmDetailTextEdit->setText(content);
    csmDetailTextEdit->setFont(QFont(QStringLiteral("黑体"), 15));
}
