/*
 * Builds a page with three rows of seven tables and fills them in two stages. startBrxgDays picks
 * up to seven days and asks the worker for their lists, and getbrxgFinished shows one list per day
 * table. A click in a day table goes through brxgHighlightSameText, which asks for the stocks of
 * the picked group, and getbrxgxzFinished puts them into the two lower rows. The table lists share
 * one index per day, and the asked and answered pairs tell a current stock result from an
 * overtaken one.
 */
#include "mainwindow/widget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QThread>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/tablerecipe.h"
#include "mainwindow/sentiment/sentimenttables.h"
#include "mainwindow/sorting/highlight.h"
#include "mainwindow/views/rowsplitter.h"

using namespace sentimenttables;

namespace {
// Number of tables per row and upper limit of the days asked for. The click slots are addressed by
// number, from on_brxgxz1 to on_brxgxz7, so a higher value also needs slots with the further
// numbers.
constexpr int DAYS = 7;

using RowTables = QList<QList<QStringList>>;

// A payload of another type reads as no lists.
RowTables rowTablesOf(const QVariant &data)
{
    return data.canConvert<RowTables>() ? data.value<RowTables>() : RowTables();
}

// The slots give the tables their columns when they fill them.
void dress(QTableWidget *table, const TableDesc &desc)
{
    table->clearContents();
    // The columns must exist before the labels are set, because setHorizontalHeaderLabels ignores
    // labels beyond the column count.
    table->setColumnCount(desc.columns.size());
    QStringList labels;
    for (const ColumnDesc &column : desc.columns)
        labels.append(column.label);
    // 74/36/33: narrower than the header's own minimum.
    setColumnWidths(table, desc);
    table->setHorizontalHeaderLabels(labels);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Sums the third field, which fillGroups shows in column 1. Rows with fewer than three fields are
// skipped and a text that is no integer adds 0, so third fields of "5", "x" and "7" give 12.
int totalOf(const QList<QStringList> &rows)
{
    int sum = 0;
    for (const QStringList &row : rows)
        if (row.size() >= 3)
            sum += row.at(2).toInt();
    return sum;
}
}

void Widget::buildBrxgPage(QWidget *page)
{
    auto *dayRow = new QHBoxLayout;
    for (int i = 1; i <= DAYS; ++i) {
        auto *table = new QTableWidget;
        table->setObjectName(QStringLiteral("brxg%1Table").arg(i));
        auto *box = new QGroupBox;
        box->setObjectName(QStringLiteral("brxg%1GroupBox").arg(i));
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(table);
        connect(table, &QTableWidget::itemClicked, this, &Widget::brxgHighlightSameText);
        // Table and box are appended together, so one index finds both the day's list and its
        // title.
        brxgTables.append(table);
        brxgGroupBoxes.append(box);
        dayRow->addWidget(box);
    }
    brxgxzGroupBox = new QGroupBox(QStringLiteral("今日新增个股"));
    brxgxzAllGroupBox = new QGroupBox(QStringLiteral("全部个股"));
    auto *newRow = new QHBoxLayout(brxgxzGroupBox);
    auto *allRow = new QHBoxLayout(brxgxzAllGroupBox);
    for (int i = 1; i <= DAYS; ++i) {
        auto *added = new QTableWidget;
        added->setObjectName(QStringLiteral("brxgxz%1Table").arg(i));
        auto *all = new QTableWidget;
        all->setObjectName(QStringLiteral("brxgxz%1AllTable").arg(i));
        // Index i - 1 holds the table numbered i, and the links below turn the index back into the
        // number. Index 2 of the second list, for example, connects to
        // on_brxgxz3WidgetItemClicked2 and on_brxgxz3WidgetItemClicked2THS.
        brxgxzTables1.append(added);
        brxgxzTables2.append(all);
        newRow->addWidget(added);
        allRow->addWidget(all);
    }
    // Tongdaxin and Tonghuashun only; the marking of equal names follows the links.
    for (const auto &row : {std::make_pair(&brxgxzTables1, QByteArray()), std::make_pair(&brxgxzTables2, QByteArray("2"))})
        for (const char *terminal : {"", "THS"})
            for (int i = 0; i < DAYS; ++i)
                wire(row.first->at(i), "itemClicked(QTableWidgetItem*)",
                     "on_brxgxz" + QByteArray::number(i + 1) + "WidgetItemClicked" + row.second + terminal
                         + "(QTableWidgetItem*)");
    for (QTableWidget *table : brxgxzTables1 + brxgxzTables2)
        connect(table, &QTableWidget::itemClicked, this, &Widget::brxgxzhlightSameText);
    // The days' lists get the room for ten rows, the stock tables the rest, three rows each where the height allows.
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("brxgGrid"));
    auto *splitter = new RowSplitter(QStringLiteral("brxgSplitter"));
    splitter->addPart(partOf(dayRow), brxgTables, 3);
    splitter->addPart(brxgxzGroupBox, brxgxzTables1);
    splitter->addPart(brxgxzAllGroupBox, brxgxzTables2);
    splitter->setFloorRows(3);
    (new QVBoxLayout(grid))->addWidget(splitter);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("brxgScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the grid grow with the viewport; otherwise it would keep its own size inside the scroll
    // area.
    scroll->setWidgetResizable(true);
    scroll->setWidget(grid);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);
}

void Widget::startBrxgDays(const QString &date, bool newest)
{
    // Filled from the end of recentDates backwards. With ten entries, a run before the close takes
    // indexes 8 down to 2, a later one 9 down to 3.
    QStringList days;
    bool live = newest;
    if (newest && beforeClose(date)) {
        // Today's list is not complete yet: the seven days before it, from the stored lists.
        for (int i = recentDates.size() - 2; i >= 0 && days.size() < DAYS; --i)
            days.append(recentDates.at(i));
        live = false;
    } else if (newest) {
        for (int i = recentDates.size() - 1; i >= 0 && days.size() < DAYS; --i)
            days.append(recentDates.at(i));
    } else {
        // indexOf gives -1 for an unknown date, which qMax turns into 0, so mid would return the
        // first seven days. The check that follows empties the list again in that case.
        days = historyDates.mid(qMax(0, historyDates.indexOf(date)), DAYS);
        if (!historyDates.contains(date))
            days.clear();
    }
    // Other days are titled and emptied at once; the same days keep their tables, titles and counts until an answer
    // replaces them (a failed run keeps them).
    if (days != brxgAskedDays) {
        clearBrxgTables();
        for (int i = 0; i < brxgGroupBoxes.size(); ++i)
            brxgGroupBoxes.at(i)->setTitle(days.value(i));
    }
    brxgAskedDays = days;
    emit startbrxg(days, live);
    brxgThread->start();
}

// Empties the cells but keeps the row counts. The loop runs over brxgxzTables1 and indexes the
// other two lists with at(), so the three must have equal length.
void Widget::clearBrxgTables()
{
    for (int i = 0; i < brxgxzTables1.size(); ++i) {
        brxgTables.at(i)->clearContents();
        brxgxzTables1.at(i)->clearContents();
        brxgxzTables2.at(i)->clearContents();
    }
}

void Widget::getbrxgFinished(QVariant data)
{
    const RowTables days = rowTablesOf(data);
    for (int i = 0; i < brxgTables.size(); ++i) {
        QTableWidget *table = brxgTables.at(i);
        dress(table, BRXG_TABLE);
        const QList<QStringList> rows = days.value(i);
        // Only the part before the first "|" is kept, so a repeated answer replaces the old count
        // instead of adding another: "D|新高数量9" with a new total of 12 becomes "D|新高数量12".
        QGroupBox *box = brxgGroupBoxes.value(i);
        if (box)
            box->setTitle(box->title().section(QLatin1Char('|'), 0, 0) + QStringLiteral("|新高数量")
                          + QString::number(totalOf(rows)));
        fillGroups(table, rows);
    }
}

void Widget::brxgHighlightSameText(QTableWidgetItem *item)
{
    const highlight::GroupPick pick = highlight::selectGroup(brxgTables, brxgGroupBoxes, item);
    if (!item)
        return;
    // Remembers the picked tables and the request before the signal goes out, since
    // getbrxgxzFinished needs both to place the answer.
    brxgHighlightRows = pick.tables;
    brxgxzAsked = {pick.dates, pick.code};
    emit startbrxgxz(pick.dates, pick.code);
    brxgxzThread->start();
}

// Records which request the next result belongs to. It has to run before getbrxgxzFinished, which
// drops the data when this pair differs from the asked one.
void Widget::getbrxgxzAnswered(QStringList dateList, QString code)
{
    brxgxzAnswered = {dateList, code};
}

void Widget::getbrxgxzFinished(QVariant data1, QVariant data2)
{
    // Clears before the check below, so after an overtaken answer the tables stay empty until the
    // matching one arrives.
    for (QTableWidget *table : brxgxzTables1 + brxgxzTables2) {
        table->setRowCount(0);
        table->clearContents();
    }
    // A result that a newer click has overtaken belongs to other days.
    if (brxgxzAnswered != brxgxzAsked)
        return;
    const RowTables added = rowTablesOf(data1);
    const RowTables all = rowTablesOf(data2);
    // The k-th list of the answer belongs to the k-th picked day, not to table k. If tables 1 and
    // 4 were picked, list 0 goes to table 1 and list 1 to table 4. value() yields a null table or
    // an empty list when an index is out of range.
    for (int k = 0; k < brxgHighlightRows.size(); ++k) {
        const int d = brxgHighlightRows.at(k);
        for (const auto &pair : {std::make_pair(brxgxzTables1.value(d), added.value(k)),
                                 std::make_pair(brxgxzTables2.value(d), all.value(k))}) {
            if (!pair.first)
                continue;
            dress(pair.first, BRXGXZ_TABLE);
            pair.first->verticalHeader()->hide();
            fillGroupStocks(pair.first, pair.second);
        }
    }
}

void Widget::brxgxzhlightSameText(QTableWidgetItem *item)
{
    if (!item)
        return;
    highlight::selectEqualTexts(brxgxzTables1 + brxgxzTables2, item->text(), 1, highlight::Pick::Last,
                                highlight::RED_SELECTION_TIGHT);
}
