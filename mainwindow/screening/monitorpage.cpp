/*
 * Builds a page with two tables of monitored securities stacked on the left and a table of inquiry
 * letters on the right, and fills all three from one result. The letters are rebuilt before they
 * are shown: the fifth column displays a fixed link text, while the address itself is stored as
 * data on that cell.
 */
#include "mainwindow/widget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "mainwindow/screening/screeningtables.h"
#include "mainwindow/views/titledbox.h"

using namespace screeningtables;

void Widget::buildZdjkPage(QWidget *page)
{
    zdjkssTable = newTable(ZDJKSS_TABLE);
    zdjkhisTable = newTable(ZDJKHIS_TABLE);
    wxhjTable = newTable(WXHJ_TABLE);
    // These tables pass nullptr where others name a sort slot.
    connectTable(zdjkssTable, ZDJKSS_TABLE, nullptr, QStringLiteral("zdjkss"));
    connectTable(zdjkhisTable, ZDJKHIS_TABLE, nullptr, QStringLiteral("zdjkhis"));
    // The terminals first, then the letter's document.
    connectTable(wxhjTable, WXHJ_TABLE, nullptr, QStringLiteral("wxhj"));
    wire(wxhjTable, "itemClicked(QTableWidgetItem*)", "showPdf(QTableWidgetItem*)");
    zdjkssGroupBox = titledBox(QStringLiteral("监管期证券"), zdjkssTable);
    zdjkhisGroupBox = titledBox(QStringLiteral("历史监管期证券"), zdjkhisTable);
    wxhjGroupBox = titledBox(QStringLiteral("问询函件"), wxhjTable);
    auto *monitored = new QVBoxLayout;
    monitored->addWidget(zdjkssGroupBox);
    monitored->addWidget(zdjkhisGroupBox);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(monitored, 2);
    // The letters get two thirds of the width, a stretch of 4 against 2.
    layout->addWidget(wxhjGroupBox, 4);
}

void Widget::getzdjkFinished(QList<QStringList> allData, QList<QStringList> allHisData,
                             QList<QStringList> allWhData)
{
    fillTable(zdjkssTable, allData, ZDJKSS_TABLE);
    fillTable(zdjkhisTable, allHisData, ZDJKHIS_TABLE);
    QList<QStringList> letters;
    // Each letter becomes exactly five entries, with blanks where the row is short.
    for (const QStringList &row : qAsConst(allWhData))
        letters.append({row.value(0), row.value(1), row.value(2), row.value(3), PDF_LINK_TEXT});
    // Has to come before the loop below, which needs the items of column 4 to exist. Both lists
    // have the same order, so row r is the same letter in each.
    fillTable(wxhjTable, letters, WXHJ_TABLE);
    // The address stays behind the link text; the click opens it only when it is a web address.
    for (int r = 0; r < allWhData.size(); ++r)
        wxhjTable->item(r, 4)->setData(Qt::UserRole, allWhData.at(r).value(4));
    // The count is that of the letters, not of the monitored stocks.
    showRowCount(allWhData.size());
}
