/*
 * Builds two limit-up pages, each a stock table beside a list of plates, and keeps them filled.
 * Received rows are sorted, stored in vrnztRows or clsztRows, then shown; a click on a plate
 * filters those stored rows, not the visible table, so one click never narrows the result of the
 * one before. The pages match differently: one compares the plate parsed from the reason text, the
 * other looks up the plate's codes in clsBkData. The build methods must run before the receiving
 * slots, which use the tables they create.
 */
#include "vrnpages.h"

#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/helpers.h"
#include "common/tablerecipe.h"
#include "mainwindow/views/platelists.h"
#include "mainwindow/widget.h"

namespace vrnpages {

namespace {
// Rows here are plates with a count, not stocks, hence no links and -1 for both the code and the
// name column.
const TableDesc VRN_PLATES = TableDesc::of(QString(), {col("板块", 80), col("数量", 80)})
                                 .unsorted()
                                 .withLinks(Links::None)
                                 .withCodeAndName(-1, -1);
// getclsztFinished colours the third column by its index 2, so a column inserted before it has to
// be matched there.
const TableDesc CLS_PLATES = TableDesc::of(QString(), {col("板块", 80), col("数量", 80), col("与昨对比", 80)})
                                 .unsorted()
                                 .withLinks(Links::None)
                                 .withCodeAndName(-1, -1);
}

// Column positions are relied on elsewhere: fillVrnzt converts 3 and 4, vrnbkztShow reads the
// reason from 2, and the link rules take the code from 0 and the detail text from 12. The two time
// columns sort as numbers because the stored rows keep the raw values; clock text appears only in
// the table.
const TableDesc VRNZT_TABLE = TableDesc::of(QStringLiteral("vrnztTable"), {
    col("代码", 74, SortKind::Collated), col("名称", 81, SortKind::Collated), col("涨停原因", 101, SortKind::ParenCount),
    col("涨停时间", 67, SortKind::Number), col("最后涨停", 67, SortKind::Number), col("连板", 54, SortKind::BoardCount),
    col("主力净额", 67, SortKind::Amount, ColumnColour::Auto), col("成交额", 67, SortKind::Amount),
    col("实际换手", 74, SortKind::Number), col("实际流通", 74, SortKind::Amount), col("封单", 74, SortKind::Amount),
    col("最大封单", 74, SortKind::Amount), col("涨停分析", 607, SortKind::Collated)}).sortedBy(5);

// clsbkztShow reads the code from column 0 and the plate from column 7, and the link rules show
// column 8 as detail, so reordering columns means changing those too.
const TableDesc CLSZT_TABLE = TableDesc::of(QStringLiteral("clsztTable"), {
    col("代码", 74, SortKind::Collated), col("名称", 74, SortKind::Collated), col("现价", 74, SortKind::Number),
    col("涨幅", 74, SortKind::Number), col("涨停时间", 81, SortKind::Time), col("流通市值", 87, SortKind::Amount),
    // Board counts sort as numbers, so 10 boards come before 9.
    col("连板", 74, SortKind::BoardCount), col("涨停原因", 121, SortKind::Collated),
    col("原因分析", 945, SortKind::Collated)}).sortedBy(3);

QString limitUpTime(const QString &text)
{
    return clockTimeOfSeconds(text);
}

QString reasonPlate(const QString &reason)
{
    // "abc (12)" has its parenthesis at 4, so the left part "abc " is trimmed to "abc". A text
    // without a parenthesis is used whole, and an empty one stays empty.
    const int open = reason.indexOf(QLatin1Char('('));
    return reason.left(open < 0 ? reason.size() : open).trimmed();
}

void fillVrnzt(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    // The conversion works on a copy, so the caller's rows keep the raw times that sorting needs.
    QList<QStringList> shown = rows;
    // A row too short to have a time column is left as it is instead of being indexed past its
    // end.
    for (QStringList &row : shown)
        for (int c : {3, 4})
            if (c < row.size())
                row[c] = limitUpTime(row.at(c));
    fillTable(table, shown, VRNZT_TABLE);
}

// The window is not used; the parameter gives both fill functions one signature, so that either
// can be handed to showPlateRows.
void fillClszt(Widget &, QTableWidget *table, const QList<QStringList> &rows)
{
    fillTable(table, rows, CLSZT_TABLE);
}

} // namespace vrnpages

using namespace vrnpages;

void Widget::buildVrnztPage(QWidget *page)
{
    vrnztTable = new QTableWidget;
    setupTable(vrnztTable, VRNZT_TABLE);
    vrnztTable->horizontalHeader()->setSortIndicator(vrnztSortColumn, Qt::DescendingOrder);
    connectTable(vrnztTable, VRNZT_TABLE, SLOT(sortTableByColumnVRNZT(int)), QStringLiteral("vrnzt"));

    vrnztPlateTable = platelists::makePlateList(QStringLiteral("vrnztPlateTable"), VRN_PLATES);
    vrnztPlateTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Signals and slots named by text are matched at run time: a renamed slot still compiles and
    // then fails to connect with only a warning.
    connect(vrnztPlateTable, SIGNAL(itemClicked(QTableWidgetItem*)), this, SLOT(vrnbkztShow(QTableWidgetItem*)));

    vrnztGroupBox = new QGroupBox;
    vrnztPlateGroupBox = new QGroupBox;
    auto *left = new QVBoxLayout(vrnztGroupBox);
    left->addWidget(vrnztTable);
    auto *right = new QVBoxLayout(vrnztPlateGroupBox);
    right->addWidget(vrnztPlateTable);
    const QString title = QStringLiteral("QGroupBox::title {color: red;font-size: 16px;font-weight: bold;}");
    vrnztGroupBox->setStyleSheet(title);
    vrnztPlateGroupBox->setStyleSheet(title);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(vrnztGroupBox, 7);
    layout->addWidget(vrnztPlateGroupBox, 1);
}

void Widget::buildClsztPage(QWidget *page)
{
    clsztTable = new QTableWidget;
    setupTable(clsztTable, CLSZT_TABLE);
    clsztTable->horizontalHeader()->setSortIndicator(clsztSortColumn, Qt::DescendingOrder);
    connectTable(clsztTable, CLSZT_TABLE, SLOT(sortTableByColumnCLSZT(int)), QStringLiteral("clszt"));

    clsztPlateTable = platelists::makePlateList(QStringLiteral("clsztPlateTable"), CLS_PLATES);
    connect(clsztPlateTable, SIGNAL(itemClicked(QTableWidgetItem*)), this, SLOT(clsbkztShow(QTableWidgetItem*)));

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(clsztTable, 6);
    layout->addWidget(clsztPlateTable, 1);
}

void Widget::getvrnztFinished(QList<QStringList> data, QList<QStringList> bkdata)
{
    // Stored in sorted order, because the plate filter walks these rows and keeps their order.
    vrnztRows = sortReceived(VRNZT_TABLE, data);
    fillVrnzt(*this, vrnztTable, vrnztRows);
    fillTable(vrnztPlateTable, bkdata, VRN_PLATES);
    showRowCount(vrnztRows.size());
    // getclsztFinished writes the same member, so it names the source whose rows arrived last.
    limitUpSource = QStringLiteral("vrn");
}

void Widget::vrnbkztShow(QTableWidgetItem *item)
{
    if (!item)
        return;
    const QString plate = item->text();
    QList<QStringList> rows;
    // value(2) gives an empty text for a short row, where at(2) would assert.
    for (const QStringList &row : qAsConst(vrnztRows))
        if (reasonPlate(row.value(2)) == plate)
            rows.append(row);
    // Passing fillVrnzt gives the filtered rows the same clock times as the full table.
    platelists::showPlateRows(*this, vrnztTable, rows, fillVrnzt);
}

void Widget::sortTableByColumnVRNZT(int column)
{
    sortAndRefill(VRNZT_TABLE, column);
}

void Widget::getclsztFinished(QList<QStringList> bkdata, QList<QStringList> data,
                              QMap<QString, QStringList> clsBkData)
{
    // The parameter hides the member of the same name, so this-> is needed. The map leads from a
    // plate to its stock codes and is read on later plate clicks.
    this->clsBkData = clsBkData;
    clsztRows = sortReceived(CLSZT_TABLE, data);
    fillClszt(*this, clsztTable, clsztRows);
    fillTable(clsztPlateTable, bkdata, CLS_PLATES);
    // Runs after fillTable because the colour is set on the items it created. "+3" gets RISE; a
    // text without a plus sign gets FALL.
    for (int r = 0; r < clsztPlateTable->rowCount(); ++r)
        if (QTableWidgetItem *change = clsztPlateTable->item(r, 2))
            change->setForeground(change->text().contains(QLatin1Char('+')) ? tablecolours::RISE
                                                                            : tablecolours::FALL);
    showRowCount(clsztRows.size());
    limitUpSource = QStringLiteral("cls");
}

void Widget::clsbkztShow(QTableWidgetItem *item)
{
    if (!item)
        return;
    const QString plate = item->text();
    // A text that is no key of the map gives an empty list, and then no row is chosen.
    const QStringList codes = clsBkData.value(plate);
    // A stock of several plates comes once per plate; the plate's list shows it once, by the row of that plate
    // where there is one.
    QHash<QString, int> chosen;
    // First pass: pick one row index per code. If a stock has row 4 for plate A and row 9 for
    // plate B, a click on B first takes 4, then replaces it by 9; a click on A keeps 4.
    for (int i = 0; i < clsztRows.size(); ++i) {
        const QStringList &row = clsztRows.at(i);
        const QString code = row.value(0);
        if (!codes.contains(code))
            continue;
        if (!chosen.contains(code) || (row.value(7) == plate && clsztRows.at(chosen.value(code)).value(7) != plate))
            chosen.insert(code, i);
    }
    QList<QStringList> rows;
    // Second pass over the rows and not over the hash, whose order is arbitrary, so the sorted
    // order survives. The default -1 equals no index, which drops stocks outside the plate.
    for (int i = 0; i < clsztRows.size(); ++i)
        if (chosen.value(clsztRows.at(i).value(0), -1) == i)
            rows.append(clsztRows.at(i));
    platelists::showPlateRows(*this, clsztTable, rows, fillClszt);
}

void Widget::sortTableByColumnCLSZT(int column)
{
    sortAndRefill(CLSZT_TABLE, column);
}

void Widget::setVrnztTitles(const QString &day)
{
    // Both group boxes come from buildVrnztPage, which therefore has to run first.
    vrnztGroupBox->setTitle(day);
    vrnztPlateGroupBox->setTitle(day);
}
