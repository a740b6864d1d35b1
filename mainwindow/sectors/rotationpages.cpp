/*
 * Builds the pages, fills them from worker results and reacts to clicks on a plate, in two
 * different ways. On the eight-day page the click sends a request: highlightSameText keeps the
 * question and emits it, getbkldxxAnswered notes which question was answered, and
 * getbkldxxFinished fills the detail tables if the two agree. On the pair pages the stocks arrive
 * together with the grid as a JSON object, which is kept, so a click just looks the plate up in
 * it. A pair's build function has to run before its result slot, which uses the table pointers set
 * there.
 */
#include "mainwindow/widget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "common/clock.h"
#include "common/tablerecipe.h"
#include "common/textcap.h"
#include "mainwindow/sorting/highlight.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/rowsplitter.h"
#include "workers/sectors/bkld.h"
#include "workers/sectors/bkldxx.h"

// The plate rotation pages: page 6's eight days of strongest plates with the stocks of a clicked plate under each
// day, and the day-per-column plate grids of pages 28, 30 and 49 with the stocks of a clicked plate below.

namespace {
// Days on the page and so tables in each of its two rows: bkld1Table to bkld8Table above,
// bkld9Table to bkld16Table below.
constexpr int ROTATION_DAYS = 8;
// The pairs start with twenty day columns; each column is wide enough for a stock line "name  boards hh:mm:ss".
constexpr int PAIR_COLUMNS = 20;
constexpr int PAIR_COLUMN_WIDTH = 170;
const QColor GREEN(0, 180, 0);
const QColor RED(255, 0, 0);

// Shared by the eight detail tables, so it carries no object name; buildBkldPage gives each table
// its own.
const TableDesc DETAIL_TABLE{QString(),
                             {{QStringLiteral("名称"), 94, SortKind::None},
                              {QStringLiteral("涨幅"), 60, SortKind::None},
                              {QStringLiteral("连板"), 60, SortKind::None}},
                             Links::TdxThs,
                             false};
// Has no columns, since dressPair sets their number and width; it tells connectTable which links a
// click follows.
const TableDesc PAIR_LOWER_TABLE{QString(), {}, Links::All, false};

// Makes a read-only, left-aligned item with its text capped at textcap::CELL. The caller passes it
// to setItem, which hands the ownership to the table.
QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(textcap::capped(text, textcap::CELL));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

bool isFall(const QString &text)
{
    return tablecolours::falls(text);
}

// The rotation gain: red above zero; zero, a fall and a text that is no number are green.
QColor rotationGain(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value > 0 ? RED : GREEN;
}

void dressPair(QTableWidget *table)
{
    table->setColumnCount(PAIR_COLUMNS);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
    // Set as the default size and not column by column, so that columns fillPair adds later are as
    // wide, and the two tables' columns line up.
    table->horizontalHeader()->setDefaultSectionSize(PAIR_COLUMN_WIDTH);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Each list is one day's column: the day, then its plates. The lower table gets as many rows as the largest
// plate holds stocks, and stays empty until a plate is clicked.
void fillPair(QTableWidget *upper, QTableWidget *lower, const QList<QStringList> &data, const QJsonObject &stocks)
{
    // The old items go first: where a day now has fewer plates than before, the earlier texts
    // would otherwise stay below its end.
    upper->clearContents();
    lower->clearContents();
    // Days may differ in length: lists of 11 and 8 entries make 11 rows and 2 columns, and the
    // last 3 cells of the second column stay without an item. Empty data leaves no rows and no
    // columns.
    int longest = 0;
    for (const QStringList &column : data)
        longest = qMax(longest, column.size());
    upper->setColumnCount(data.size());
    upper->setRowCount(longest);
    for (int c = 0; c < data.size(); ++c)
        for (int r = 0; r < data.at(c).size(); ++r)
            upper->setItem(r, c, cell(data.at(c).at(r)));
    upper->setTextElideMode(Qt::ElideNone);
    // After the items are in, because the heights are taken from the contents.
    upper->resizeRowsToContents();
    // Values that are no array do not count: arrays of 12 and 30 stocks give 30 rows, an object
    // without arrays gives none.
    int rows = 0;
    for (auto it = stocks.constBegin(); it != stocks.constEnd(); ++it)
        if (it.value().isArray())
            rows = qMax(rows, it.value().toArray().size());
    lower->setRowCount(rows);
}
}

// The days from the given one back into the past, newest first. historyDates is read forwards and
// recentDates backwards, so the first must run from new to old and the second from old to new:
// with recent days A, B, C, the date C and a count of 2, the result is C, B. A count of -1 takes
// all that are left, and a date in neither list gives an empty result.
QStringList Widget::daysBackFrom(const QString &date, int count) const
{
    const int at = historyDates.indexOf(date);
    if (at >= 0)
        return historyDates.mid(at, count);
    // A recent day the history list does not hold yet: the recent list back from it.
    QStringList days;
    for (int i = recentDates.indexOf(date); i >= 0 && (count < 0 || days.size() < count); --i)
        days.append(recentDates.at(i));
    return days;
}

// Reads recentDates from its end, so the newest day comes first. With fewer days than asked for it
// returns those there are; a negative count gives none here, unlike in daysBackFrom.
QStringList Widget::newestDays(int count) const
{
    QStringList days;
    for (int i = recentDates.size() - 1; i >= 0 && days.size() < count; --i)
        days.append(recentDates.at(i));
    return days;
}

// The order of the appends matters: the result slots find tables by their index, and the same
// index in bkldTables and bkldxxTables means a ranking and the detail table at the same place in
// the row below.
void Widget::buildBkldPage(QWidget *page)
{
    auto *rotationRow = new QHBoxLayout;
    auto *detailRow = new QHBoxLayout;
    for (int n = 1; n <= ROTATION_DAYS; ++n) {
        auto *table = new QTableWidget;
        table->setObjectName(QStringLiteral("bkld%1Table").arg(n));
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(table, &QTableWidget::itemClicked, this, &Widget::highlightSameText);
        bkldTables.append(table);
        rotationRow->addWidget(table);
    }
    // Names go on from the upper row while the index starts again: bkld9Table is index 0 of
    // bkldxxTables.
    for (int n = ROTATION_DAYS + 1; n <= 2 * ROTATION_DAYS; ++n) {
        auto *table = new QTableWidget;
        const QString word = QStringLiteral("bkld%1").arg(n);
        table->setObjectName(word + QStringLiteral("Table"));
        // The menu, then Tongdaxin and Tonghuashun, then the marking of the clicked name.
        connectTable(table, DETAIL_TABLE, nullptr, word);
        connect(table, &QTableWidget::itemClicked, this, &Widget::bkldxxhighlightSameText);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);
        table->setColumnCount(DETAIL_TABLE.columns.size());
        QStringList labels;
        for (int c = 0; c < DETAIL_TABLE.columns.size(); ++c) {
            table->setColumnWidth(c, DETAIL_TABLE.columns.at(c).width);
            labels.append(DETAIL_TABLE.columns.at(c).label);
        }
        table->setHorizontalHeaderLabels(labels);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        bkldxxTables.append(table);
        detailRow->addWidget(table);
    }
    // The day and its ten plates show whole; the stocks take the rest of the height.
    auto *splitter = new RowSplitter(QStringLiteral("bkldSplitter"));
    splitter->addPart(partOf(rotationRow), bkldTables, 0);
    splitter->addPart(partOf(detailRow), bkldxxTables, 1);
    splitter->setMainRows(bkld::BLOCK);
    (new QVBoxLayout(page))->addWidget(splitter);
}

// The rankings arrive as one flat list, BLOCK rows for each table: table k starts at row BLOCK *
// k, and its first row is the day's line, which gets neither a gain colour nor a plate code.
void Widget::getbkldFinished(QList<QStringList> data)
{
    bkldRows = data;
    ui->lineEdit_num->setText(QStringLiteral("100"));
    ui->lineEdit_num->setStyleSheet(QStringLiteral("color:red"));
    ui->frame->hide();
    for (int k = 0; k < bkldTables.size(); ++k) {
        QTableWidget *table = bkldTables.at(k);
        table->clearContents();
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        // The columns have to exist before their widths are set below.
        table->setColumnCount(3);
        table->setRowCount(bkld::BLOCK);
        table->setColumnWidth(int(bkld::Col::Name), 94);
        table->setColumnWidth(int(bkld::Col::Strength), 60);
        table->setColumnWidth(int(bkld::Col::Change), 60);
        for (int r = 0; r < bkld::BLOCK; ++r) {
            // Rows past the end of a short ranking stay empty.
            const QStringList row = data.value(bkld::BLOCK * k + r);
            // Stops before Code, which has no column of its own, and at the end of a short row.
            for (int c = 0; c < int(bkld::Col::Code) && c < row.size(); ++c) {
                QTableWidgetItem *item = cell(row.at(c));
                if (r > 0 && c == int(bkld::Col::Change))
                    item->setForeground(rotationGain(row.at(c)));
                table->setItem(r, c, item);
            }
            // The plate's code of that day goes with its name, for the click that asks for its stocks.
            if (r > 0 && table->item(r, int(bkld::Col::Name)))
                table->item(r, int(bkld::Col::Name))->setData(Qt::UserRole, row.value(int(bkld::Col::Code)));
        }
    }
}

void Widget::highlightSameText(const QTableWidgetItem *item)
{
    // A click turned down here changes nothing: the selection and the question still waiting for
    // its answer stay as they were.
    if (highlight::rotationClickIgnored(Clock::now().toMSecsSinceEpoch(), lastHighlightMs))
        return;
    highlightedItems.clear();
    const QString key = item ? item->text() : QString();
    const highlight::RotationPick pick = highlight::selectRotationPlate(
        bkldTables, bkldxxTables, key, jxValueObj, recentDates.isEmpty() ? QString() : recentDates.last());
    // Indexes of detail tables, in the order of the request: the i-th part of the answer goes to
    // the i-th of them.
    highlightedItems = pick.tables;
    // Kept before the request goes out, so that an answer is measured against the latest click.
    bkldxxAsked = {pick.codes, pick.dates, pick.flags};
    emit startbkldxx(pick.codes, pick.dates, pick.flags);
    // Does nothing if the thread is already running.
    bkldxxThread->start();
}

// Has to be called before getbkldxxFinished for the same answer: the rows carry no sign of the
// click they belong to, so this is what the comparison there rests on.
void Widget::getbkldxxAnswered(QStringList jxcodeList, QStringList dateList, QStringList boolList)
{
    bkldxxAnswered = {jxcodeList, dateList, boolList};
}

void Widget::getbkldxxFinished(QVector<QList<QStringList>> data1)
{
    // An answer to an earlier click belongs to other days: the detail tables keep the last click's.
    if (bkldxxAnswered != bkldxxAsked)
        return;
    // With highlightedItems 0 and 3, the second list goes to index 3, which is bkld12Table. The
    // loop ends with the shorter of the two lists, and an index without a table is passed over.
    for (int i = 0; i < data1.size() && i < highlightedItems.size(); ++i) {
        QTableWidget *table = bkldxxTables.value(highlightedItems.at(i));
        if (!table)
            continue;
        const QList<QStringList> &rows = data1.at(i);
        // Cuts off rows left from a longer list; the cells of the others are replaced below.
        table->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList &row = rows.at(r);
            QTableWidgetItem *name = cell(row.value(int(bkldxx::Col::Name)));
            // The table has no code column, so the stock's code travels with its name cell.
            name->setData(Qt::UserRole, row.value(int(bkldxx::Col::Code)));
            table->setItem(r, 0, name);
            const QString gain = row.value(int(bkldxx::Col::Change));
            QTableWidgetItem *change = cell(gain);
            change->setForeground(isFall(gain) ? GREEN : RED);
            table->setItem(r, 1, change);
            // From here a column shows the field one further on in the row: column 2, 连板, takes
            // field 3. A short row gives an empty cell.
            for (int j = 2; j < table->columnCount(); ++j)
                table->setItem(r, j, cell(row.value(j + 1)));
        }
    }
}

// The pointers are passed by reference so that the new tables land in the window's members. The
// word makes the object names: "bkztld" gives bkztldTable, bkztld2Table and bkztldSplitter.
void Widget::buildRotationPair(QWidget *page, QTableWidget *&upper, QTableWidget *&lower, const QString &word,
                               bool markBeforeLinks, bool lowerIsMain)
{
    upper = new QTableWidget;
    upper->setObjectName(word + QStringLiteral("Table"));
    lower = new QTableWidget;
    lower->setObjectName(word + QStringLiteral("2Table"));
    upper->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dressPair(upper);
    dressPair(lower);
    auto *splitter = new RowSplitter(word + QStringLiteral("Splitter"));
    splitter->addPart(upper, upper);
    splitter->addPart(lower, lower);
    splitter->setMainPart(lowerIsMain ? lower : upper);
    (new QVBoxLayout(page))->addWidget(splitter);
    // Scrolled together, a day in the upper grid and the column below it stay in line.
    coupleHorizontalScroll(upper, lower);
    // The research-community page marks the clicked stock before it links it; the two others link first.
    if (markBeforeLinks)
        connect(lower, &QTableWidget::itemClicked, this, &Widget::jybkld2HighlightSameText);
    connectTable(lower, PAIR_LOWER_TABLE, nullptr, word + QStringLiteral("2"));
}

void Widget::buildBkztldPage(QWidget *page)
{
    buildRotationPair(page, bkztldTable, bkztld2Table, QStringLiteral("bkztld"), false, false);
    connect(bkztldTable, &QTableWidget::itemClicked, this, &Widget::bkztldHighlightSameText);
    // Qt calls slots in the order they were connected, so this one runs after those that
    // buildRotationPair has connected to the lower table.
    connect(bkztld2Table, &QTableWidget::itemClicked, this, &Widget::bkztld2HighlightSameText);
}

void Widget::buildXgbbkldPage(QWidget *page)
{
    buildRotationPair(page, xgbbkldTable, xgbbkld2Table, QStringLiteral("xgbbkld"), false, false);
    connect(xgbbkldTable, &QTableWidget::itemClicked, this, &Widget::xgbbkldHighlightSameText);
    connect(xgbbkld2Table, &QTableWidget::itemClicked, this, &Widget::xgbbkld2HighlightSameText);
}

void Widget::buildJybkldPage(QWidget *page)
{
    // With the first true the lower table's marking is already connected in there, ahead of the
    // links, so no connection for it follows here.
    buildRotationPair(page, jybkldTable, jybkld2Table, QStringLiteral("jybkld"), true, true);
    connect(jybkldTable, &QTableWidget::itemClicked, this, &Widget::jybkldHighlightSameText);
}

// Also empties the lower table, so no stocks of the earlier data stay in view. The object is kept
// because bkztldHighlightSameText looks the clicked plate up in it.
void Widget::getbkztldFinished(QList<QStringList> data, QJsonObject jsonObj)
{
    fillPair(bkztldTable, bkztld2Table, data, jsonObj);
    bkztldRows = data;
    bkztldJson = jsonObj;
}

void Widget::getxgbbkldFinished(QList<QStringList> data, QJsonObject jsonObj)
{
    fillPair(xgbbkldTable, xgbbkld2Table, data, jsonObj);
    xgbbkldRows = data;
    xgbbkldJson = jsonObj;
}

void Widget::getjybkldFinished(QList<QStringList> data, QJsonObject jsonObj)
{
    fillPair(jybkldTable, jybkld2Table, data, jsonObj);
    jybkldRows = data;
    jybkldJson = jsonObj;
}

void Widget::bkztldHighlightSameText(QTableWidgetItem *item)
{
    if (item)
        highlight::listPlateStocks(bkztldTable, bkztld2Table, item->text(), bkztldJson,
                                   highlight::PlateMatch::EqualOrContains, true);
}

void Widget::xgbbkldHighlightSameText(QTableWidgetItem *item)
{
    if (item)
        highlight::listPlateStocks(xgbbkldTable, xgbbkld2Table, item->text(), xgbbkldJson,
                                   highlight::PlateMatch::EqualOrContains, true);
}

void Widget::jybkldHighlightSameText(QTableWidgetItem *item)
{
    // Asks for an equal name, where the two other pairs ask for EqualOrContains.
    if (item)
        highlight::listPlateStocks(jybkldTable, jybkld2Table, item->text(), jybkldJson, highlight::PlateMatch::Equal,
                                   false);
}
