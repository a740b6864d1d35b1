/*
 * Builds the theme page and carries one click through it. gettcFinished fills the theme list, a
 * click there sends the theme's id to a worker, and one of the two gettcggFinished overloads fills
 * the grid, the document, the brief and the stock list. gettcggZFFinished then writes price
 * changes into the stock rows already kept. The limit-up codes in tcggZtCodes are shared by these
 * fills, so they have to be stored before any table is filled.
 */
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonObject>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "mainwindow/news/themetables.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/connections.h"
#include "mainwindow/views/rowsplitter.h"
#include "mainwindow/widget.h"
#include "platform/htmldocument.h"
#include "workers/news/tcgg.h"

using namespace themetables;

namespace {
const QString BLANK = QStringLiteral("about:blank");

// Each theme replaces the document before it.
void writeDocument(HtmlView *view, const QString &text)
{
    view->dynamicCall("Clear()");
    view->dynamicCall("Open(QString)", BLANK);
    view->setControl(HtmlView::HTML_DOCUMENT);
    view->dynamicCall("Open(QString)", BLANK);
    view->dynamicCall("Write(QString)", text);
}
}

void Widget::buildTckPage(QWidget *page)
{
    tckTable = new QTableWidget;
    setupTable(tckTable, TCK_TABLE);
    // The list sorts on a header click, but shows no arrow.
    tckTable->horizontalHeader()->setSortIndicatorShown(false);
    connectTable(tckTable, TCK_TABLE, SLOT(sortTableByColumnTCK(int)), QString());
    wire(tckTable, "itemClicked(QTableWidgetItem*)", "onSelectionChangedTck()");

    tck2hTable = new QTableWidget;
    tck2hTable->setObjectName(QStringLiteral("tck2hTable"));
    tck2hTable->horizontalHeader()->hide();
    wire(tck2hTable, "itemClicked(QTableWidgetItem*)", "tcklightSameText(QTableWidgetItem*)");
    if (keyPressFilter)
        tck2hTable->installEventFilter(keyPressFilter);

    tckTextEdit = new QTextEdit;
    tckTextEdit->setObjectName(QStringLiteral("tckTextEdit"));
    tckAxWidget = new HtmlView;
    tckAxWidget->setObjectName(QStringLiteral("tckAxWidget"));

    tckmlTable = new QTableWidget;
    setupTable(tckmlTable, TCKML_TABLE);
    tckmlTable->verticalHeader()->hide();
    // Equal texts are marked before the terminals are told.
    wire(tckmlTable, "itemClicked(QTableWidgetItem*)", "tckmllightSameText(QTableWidgetItem*)");
    connectTable(tckmlTable, TCKML_TABLE, SLOT(sortTableByColumnTCKXF(int)), QStringLiteral("tckml"));

    auto *left = new RowSplitter(QStringLiteral("tckSplitter"));
    left->addPart(tckTable, tckTable);
    left->addPart(tckmlTable, tckmlTable);
    auto *right = new QVBoxLayout;
    right->addWidget(tckTextEdit, 1);
    right->addWidget(tckAxWidget, 4);
    auto *row = new QHBoxLayout(page);
    row->addWidget(left, 2);
    row->addWidget(tck2hTable, 3);
    row->addLayout(right, 2);

    // One click on a cell reaches all four slots, in the order listed. cellClicked also comes for
    // a cell that has no item, which itemClicked does not.
    for (const char *slot : {"on_tck2hWidgetItemClicked(int,int)", "on_tck2hWidgetItemClickedTHS(int,int)",
                             "on_tck2hWidgetItemClickedZNZ(int,int)", "on_tck2hWidgetItemClickedDFCF(int,int)"})
        wire(tck2hTable, "cellClicked(int,int)", slot);
}

void Widget::gettcFinished(QList<QStringList> data, QStringList idList)
{
    // tckIdList and tckRows run in parallel: refillTck finds a row's position in tckRows and takes
    // the id at the same position here. Reordering only one of them would give themes the wrong
    // ids.
    tckIdList = idList;
    tckTable->clearContents();
    fillTck(tckTable, data, idList);
    tckRows = data;
}

void Widget::onSelectionChangedTck()
{
    const QList<QTableWidgetItem *> selected = tckTable->selectedItems();
    // With nothing selected the current row is used. That is -1 when there is none, for which
    // item() returns null and the method stops.
    const int row = selected.isEmpty() ? tckTable->currentRow() : selected.first()->row();
    const QTableWidgetItem *item = tckTable->item(row, TckName);
    if (!item)
        return;
    // The id was put on the name cell by fillTck and is empty for a row that had none, so it is
    // checked before a worker is started.
    const QString id = item->data(Qt::UserRole).toString();
    if (!tcgg::isThemeId(id))
        return;
    tckSelectedName = item->text();
    emit startTcgg(id);
    tcggThread->start();
}

// The common end of both gettcggFinished overloads. It reads tcggZtCodes, which the caller must
// have set for this theme. The rows are taken by value, sorted here, and kept in that sorted order
// in tckxfRows.
void Widget::fillThemeStocks(QList<QStringList> rows, const QString &brief, const QFont &font)
{
    tckTextEdit->clear();
    tckTextEdit->setPlainText(textcap::capped(brief, textcap::DOCUMENT));
    tckTextEdit->setFont(font);
    sortByPopularity(rows);
    // A theme always arrives by popularity, largest first.
    tckxfSortColumn = MlPopularity;
    tckmlTable->horizontalHeader()->setSortIndicator(MlPopularity, Qt::DescendingOrder);
    fillTckml(tckmlTable, rows, tcggZtCodes);
    tckxfRows = rows;
}

// The reply for a theme with a structure: the grid gets six columns, and the HTML is a fragment
// that themeDocument wraps before it is written.
void Widget::gettcggFinished(QList<QStringList> allData, int status, QString tckjj, QString tckhtml,
                             QList<QStringList> DataMlTck, QStringList ztCodeData)
{
    Q_UNUSED(status)
    tcggZtCodes = ztCodeData;
    fillTck2h(tck2hTable, allData, tcggZtCodes, true);
    writeDocument(tckAxWidget, themeDocument(tckhtml));
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"), QStringLiteral("Arial"),
                      QStringLiteral("sans-serif")});
    font.setPointSize(13);
    fillThemeStocks(DataMlTck, tckjj, font);
}

// The reply for a theme without a structure: the grid gets three columns, and the HTML is written
// as it came, with no template around it.
void Widget::gettcggFinished(QList<QStringList> data, QString tckjj, QString tckhtml,
                             QList<QStringList> DataMlTck, QStringList ztCodeData)
{
    tcggZtCodes = ztCodeData;
    fillTck2h(tck2hTable, data, tcggZtCodes, false);
    writeDocument(tckAxWidget, tckhtml);
    QFont font;
    font.setPointSize(13);
    fillThemeStocks(DataMlTck, tckjj, font);
}

void Widget::gettcggZFFinished(QJsonObject allzfObj)
{
    // The kept rows stand in the order shown, also after a header sort: each takes its own code's change and the
    // list is refilled with its colours and marks.
    for (QStringList &row : tckxfRows) {
        // Pads a short row so that the accesses below stay in range. MlChange is 4, so a row of
        // two entries gets three empty ones and ends with five.
        while (row.size() <= MlChange)
            row.append(QString());
        // A number such as 9.5 becomes "9.5" and a string is taken as it is. A code the object
        // does not hold gives an empty text, which also replaces an earlier change.
        const QJsonValue value = allzfObj.value(row.at(MlCode));
        row[MlChange] = value.isDouble() ? QString::number(value.toDouble()) : value.toString();
    }
    fillTckml(tckmlTable, tckxfRows, tcggZtCodes);
}

void Widget::sortTableByColumnTCK(int column)
{
    sortAndRefill(TCK_TABLE, column);
}

void Widget::sortTableByColumnTCKXF(int column)
{
    sortAndRefill(TCKML_TABLE, column);
}

void Widget::exportThemeLibrary()
{
    // The ids and rows go out together, as they only make sense position by position. The button
    // is still off when this method returns.
    emit starttckload(tckIdList, tckRows);
    tckloadThread->start();
    ui->pushButton_excel->setEnabled(false);
}
