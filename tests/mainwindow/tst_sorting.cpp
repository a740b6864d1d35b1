/*
 * Checks what a header click does to a table: the order shown, the sort arrow, the remembered
 * column and the list of rows kept behind the view. Most tests click a small table that makeTable
 * builds and connects to sortOnHeaderClick; the last two build a whole Widget and walk the rows of
 * sortTableRows. The small table is new for each data row, and its target points at the rows and
 * sortColumn members, so test and sorting code work on the same two variables. After each test the
 * cleanup step also fails on connect warnings logged meanwhile.
 */
#include <QtTest>

#include <QCollator>
#include <QHeaderView>
#include <QTableWidget>

#include "common/failurenotifier.h"
#include "common/sortengine.h"
#include "common/tablerecipe.h"
#include "fakeservice.h"
#include "mainwindow/sorting/sorttable.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

// headerClicks has a data column of type QList<Qt::SortOrder>, and Qt can carry a list in test
// data once the element type is a known metatype.
Q_DECLARE_METATYPE(Qt::SortOrder)

class TestSorting : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once, while init and cleanup surround each data row. A slot ending in
    // _data fills the table for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void headerClicks_data();
    void headerClicks();
    void freshRowsKeepTheRememberedOrder_data();
    void freshRowsKeepTheRememberedOrder();
    void keptRowsTakeTheClickedOrderOnlyWhenWrittenBack_data();
    void keptRowsTakeTheClickedOrderOnlyWhenWrittenBack();
    void filteredViewRefillsItsShownRows();
    void emptyRowsStillMoveTheIndicator();
    void groupClickSortsEveryGroup();
    void displayKindOverridesTheClickKind();
    void everySortTableRowNamesARealTable();
    void keptRowsAndRowCountFollowTheTableMarks_data();
    void keptRowsAndRowCountFollowTheTableMarks();

private:
    void clickHeader(QTableWidget *table, int column);
    void makeTable(bool writeBack, bool keepRowCount = false);

    QCollator collator;
    // Lives from init to cleanup, so messages logged while the table is built or torn down are
    // captured as well.
    testsupport::LogCapture *log = nullptr;
    QTableWidget *table = nullptr;
    // The kept rows. target.rows points here, so a test that clears or replaces this list changes
    // what the next click sorts.
    QList<QStringList> rows;
    // The remembered column, read and written through target.sortColumn. makeTable puts it back to
    // Amount, so no test inherits a column from the one before.
    int sortColumn = 2;
    // The click handler reads this at the time of the click, so a field changed after makeTable,
    // such as displayKinds, still takes effect.
    SortTarget target;
};

namespace {

// Positions in both DESC and the rows of RECEIVED; the three must keep the same order.
enum Col { Code, Name, Amount, Boards, Reason };

// The table starts on Amount, descending. Reason has SortKind::None, which gives the tests a
// column whose click must leave the rows alone.
const TableDesc DESC{QStringLiteral("sortTestTable"),
                     {{QStringLiteral("代码"), 70, SortKind::Collated},
                      {QStringLiteral("名称"), 80, SortKind::Collated},
                      {QStringLiteral("成交额"), 90, SortKind::Amount},
                      {QStringLiteral("连板"), 50, SortKind::BoardCount},
                      {QStringLiteral("所属板块"), 90, SortKind::None}},
                     Links::All,
                     true,
                     Amount,
                     Qt::DescendingOrder};

// Kept in the order a worker delivered them.
const QList<QStringList> RECEIVED = {
    {"600001", "甲", "9000万", "首板", "b"},
    {"600002", "乙", "1.2亿", "3天2板", "a"},
    {"600003", "丙", "123", "10连板", "c"},
    {"600004", "丁", "-3.5万", "2连板", "d"},
};

// A cell without an item gives an empty string, so a hole in the table shows up as a mismatch in
// the comparison and not as a crash.
QStringList codesShown(const QTableWidget *table)
{
    QStringList codes;
    for (int r = 0; r < table->rowCount(); ++r)
        codes.append(table->item(r, Code) ? table->item(r, Code)->text() : QString());
    return codes;
}

// value() gives an empty string for a row too short to have a code, so the result has one entry
// per row.
QStringList codesOf(const QList<QStringList> &rows)
{
    QStringList codes;
    for (const QStringList &row : rows)
        codes.append(row.value(Code));
    return codes;
}

// The window finds a row by its table's description; the marks below name the tables.
const SortTableRow *sortRowNamed(const QString &table)
{
    // The result is the address of the row inside the list, and the first match wins.
    // everySortTableRowNamesARealTable relies on this: of two rows with the same name, the second
    // would get the first one's address and fail.
    for (const SortTableRow &row : sortTableRows()) {
        if (table == QLatin1String(row.table))
            return &row;
    }
    return nullptr;
}

} // namespace

void TestSorting::initTestCase()
{
    collator.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Numeric mode compares runs of digits by value, so "2" comes before "10" in a collated
    // column.
    collator.setNumericMode(true);
}

// The log capture must exist before makeTable runs, or warnings from its connect calls would be
// missed.
void TestSorting::init()
{
    log = new testsupport::LogCapture;
    makeTable(true);
}

// The table goes first, so the capture also sees its teardown. The warnings are copied out before
// the log is deleted, and the check comes last because a failing QVERIFY2 returns at once and
// would skip the deletes.
void TestSorting::cleanup()
{
    delete table;
    table = nullptr;
    const QStringList warnings = log->connectWarnings();
    delete log;
    log = nullptr;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

// Builds the table under test with a fresh set of rows, column and target. init has already called
// it once, so a test that wants other flags calls it again and the earlier table is deleted here,
// along with its connection.
void TestSorting::makeTable(bool writeBack, bool keepRowCount)
{
    delete table;
    table = new QTableWidget;
    setupTable(table, DESC);
    table->resize(600, 300);
    rows = RECEIVED;
    sortColumn = Amount;
    target = SortTarget{};
    target.table = table;
    target.rows = &rows;
    target.sortColumn = &sortColumn;
    target.desc = &DESC;
    target.writeBack = writeBack;
    target.keepRowCount = keepRowCount;
    // The table is the context object, so the connection ends with it. The lambda captures only
    // this and therefore follows the current contents of target.
    QVERIFY(connect(table->horizontalHeader(), &QHeaderView::sectionClicked, table,
                    [this](int column) { sortOnHeaderClick(target, column, collator); }));
    // Filled in the order of RECEIVED without sorting, although the arrow already stands on
    // Amount. A test can thus tell a click that sorted from one that did nothing.
    fillTable(table, rows, DESC);
    table->show();
    // The clicks are aimed by section positions and header height, which are dependable only once
    // the window is laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(table));
}

// Sends a real mouse click, so the header moves its own arrow and emits sectionClicked as it would
// for a user. The middle of the section keeps clear of the edges, where a press would start a
// resize.
void TestSorting::clickHeader(QTableWidget *t, int column)
{
    QHeaderView *header = t->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void TestSorting::headerClicks_data()
{
    QTest::addColumn<QList<int>>("clicks");
    // After each click: the codes shown, the indicator's order and the remembered column.
    QTest::addColumn<QList<QStringList>>("shown");
    QTest::addColumn<QList<Qt::SortOrder>>("orders");
    QTest::addColumn<QList<int>>("remembered");

    // 10连板 counts as 10 and 首板 as the lowest. 3天2板 and 2连板 both count as 2, so 600002 and 600004
    // tie and keep their arrival order in both directions; the ascending list is therefore not the
    // descending one reversed.
    const QStringList boardsDown{"600003", "600002", "600004", "600001"};
    const QStringList boardsUp{"600001", "600002", "600004", "600003"};
    // Amounts compare by value with their units: -3.5万 is -35,000, then 123, then 9000万 at
    // 90,000,000, then 1.2亿 at 120,000,000. As plain text they would come out differently.
    const QStringList amountUp{"600004", "600003", "600001", "600002"};
    const QStringList amountDown{"600002", "600001", "600003", "600004"};
    QTest::newRow("three clicks on another column: down, up, down")
        << QList<int>{Boards, Boards, Boards} << QList<QStringList>{boardsDown, boardsUp, boardsDown}
        << QList<Qt::SortOrder>{Qt::DescendingOrder, Qt::AscendingOrder, Qt::DescendingOrder}
        << QList<int>{Boards, Boards, Boards};
    // Amount is already the remembered column with a descending arrow, so the first click turns it
    // round instead of starting a new column.
    QTest::newRow("a first click on the default column sorts it ascending")
        << QList<int>{Amount} << QList<QStringList>{amountUp} << QList<Qt::SortOrder>{Qt::AscendingOrder}
        << QList<int>{Amount};
    QTest::newRow("a new column starts descending")
        << QList<int>{Boards, Amount} << QList<QStringList>{boardsDown, amountDown}
        << QList<Qt::SortOrder>{Qt::DescendingOrder, Qt::DescendingOrder} << QList<int>{Boards, Amount};
    // The click on Reason moves the arrow there but leaves both the rows and the remembered column
    // as they were. Amount is then no new column for the second click, so it comes out ascending,
    // where a new column would start descending.
    QTest::newRow("a column that does not sort, then the remembered one ascending")
        << QList<int>{Reason, Amount} << QList<QStringList>{codesOf(RECEIVED), amountUp}
        << QList<Qt::SortOrder>{Qt::AscendingOrder, Qt::AscendingOrder} << QList<int>{Amount, Amount};
}

// The four lists run in parallel: entry i of shown, orders and remembered is the state expected
// after click i. The clicks build on each other, since the table is not reset between them.
void TestSorting::headerClicks()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QList<QStringList>, shown);
    QFETCH(QList<Qt::SortOrder>, orders);
    QFETCH(QList<int>, remembered);
    for (int i = 0; i < clicks.size(); ++i) {
        clickHeader(table, clicks.at(i));
        const QByteArray step = "after click " + QByteArray::number(i + 1) + " on column " +
                                QByteArray::number(clicks.at(i));
        QVERIFY2(codesShown(table) == shown.at(i), step + ": " + codesShown(table).join(',').toUtf8());
        QVERIFY2(table->horizontalHeader()->sortIndicatorOrder() == orders.at(i), step);
        // The arrow follows the click even on a column that does not sort, while sortColumn
        // changes only for one that does. That is why the two have separate expectations.
        QVERIFY2(table->horizontalHeader()->sortIndicatorSection() == clicks.at(i), step);
        QVERIFY2(sortColumn == remembered.at(i), step);
    }
}

// The clicks set the remembered order before the new rows arrive: none leaves Amount descending,
// one on Boards gives descending, two give ascending.
void TestSorting::freshRowsKeepTheRememberedOrder_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("default column, descending") << QList<int>{} << QStringList{"600012", "600011", "600013"};
    // The new rows hold 首板, a bare 12 and 5连板. A number without a suffix counts as a board count
    // too, so ascending gives 600011, 600013, 600012.
    QTest::newRow("board count ascending") << QList<int>{Boards, Boards}
                                           << QStringList{"600011", "600013", "600012"};
    QTest::newRow("board count descending") << QList<int>{Boards} << QStringList{"600012", "600013", "600011"};
}

void TestSorting::freshRowsKeepTheRememberedOrder()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, expected);
    for (int column : clicks)
        clickHeader(table, column);
    const QList<QStringList> fresh = {
        {"600011", "戊", "5000万", "首板", "x"},
        {"600012", "己", "2.5亿", "12", "y"},
        {"600013", "庚", "0", "5连板", "z"},
    };
    // Rows that arrive later are sorted first, then stored, then shown. The header is not clicked
    // again, so the order can come only from the remembered column and the arrow.
    rows = sortByRemembered(target, fresh, collator);
    refillTable(target, rows);
    QCOMPARE(codesShown(table), expected);
    QCOMPARE(codesOf(rows), expected);
}

void TestSorting::keptRowsTakeTheClickedOrderOnlyWhenWrittenBack_data()
{
    QTest::addColumn<bool>("writeBack");
    QTest::addColumn<QStringList>("kept");
    // Both cases show the same order after the click; they differ only in what the kept list looks
    // like afterwards.
    QTest::newRow("replaced") << true << QStringList{"600003", "600002", "600004", "600001"};
    QTest::newRow("kept") << false << codesOf(RECEIVED);
}

void TestSorting::keptRowsTakeTheClickedOrderOnlyWhenWrittenBack()
{
    QFETCH(bool, writeBack);
    QFETCH(QStringList, kept);
    // Replaces the table from init, which always writes back.
    makeTable(writeBack);
    clickHeader(table, Boards);
    QCOMPARE(codesShown(table), (QStringList{"600003", "600002", "600004", "600001"}));
    QCOMPARE(codesOf(rows), kept);
}

// A plate view showed the top two rows of one plate; a click refills only the rows the table has.
void TestSorting::filteredViewRefillsItsShownRows()
{
    makeTable(true, true);
    // Cuts the view to 600001 and 600002 while the kept list still has four rows.
    table->setRowCount(2);
    clickHeader(table, Boards);
    QCOMPARE(table->rowCount(), 2);
    // 600003 was not on show before the click, so its place at the top proves that the whole kept
    // list is sorted and then cut to two, not just the visible pair.
    QCOMPARE(codesShown(table), (QStringList{"600003", "600002"}));
    QCOMPARE(rows.size(), RECEIVED.size());
}

void TestSorting::emptyRowsStillMoveTheIndicator()
{
    // Only the kept list is emptied; the table still shows four rows until the click brings it
    // down to none.
    rows.clear();
    clickHeader(table, Boards);
    QCOMPARE(table->rowCount(), 0);
    // The cast is needed because QCOMPARE wants both sides to have the same type, and Boards is an
    // enum value.
    QCOMPARE(sortColumn, int(Boards));
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), int(Boards));
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// Several tables share one remembered column here, and table i shows group i. A click on one of
// them must sort them all and move all their arrows.
void TestSorting::groupClickSortsEveryGroup()
{
    QList<QTableWidget *> tables;
    QWidget page;
    for (int i = 0; i < 3; ++i) {
        // The page owns the tables, so they go when it leaves scope and need no delete.
        auto *t = new QTableWidget(&page);
        setupTable(t, DESC);
        t->setGeometry(0, i * 150, 600, 150);
        tables.append(t);
    }
    // The third group has not arrived yet.
    QVector<QList<QStringList>> groups = {RECEIVED.mid(0, 2), RECEIVED.mid(2, 2)};
    int groupColumn = Amount;
    SortGroupTarget group;
    group.tables = tables;
    group.groups = &groups;
    group.sortColumn = &groupColumn;
    group.desc = &DESC;
    for (QTableWidget *t : tables) {
        // The table is captured by value because each handler has to pass on its own one; the rest
        // is shared by reference and outlives the clicks.
        QVERIFY(connect(t->horizontalHeader(), &QHeaderView::sectionClicked, t, [&, t](int column) {
            sortGroupOnHeaderClick(group, t, column, collator);
        }));
    }
    page.resize(600, 450);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The second table is clicked, yet the first is sorted too: 3天2板 puts 600002 above 600001. The
    // third has no group to show and stays at zero rows.
    clickHeader(tables.at(1), Boards);
    QCOMPARE(codesShown(tables.at(0)), (QStringList{"600002", "600001"}));
    QCOMPARE(codesShown(tables.at(1)), (QStringList{"600003", "600004"}));
    QCOMPARE(tables.at(2)->rowCount(), 0);
    for (QTableWidget *t : tables) {
        QCOMPARE(t->horizontalHeader()->sortIndicatorSection(), int(Boards));
        QCOMPARE(t->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
    QCOMPARE(groupColumn, int(Boards));
    // The kept groups stay as they came.
    QCOMPARE(codesOf(groups.at(0)), (QStringList{"600001", "600002"}));

    // A click on another table of the group continues from the shared column, so this second click
    // on Boards is ascending and not a fresh descending start.
    clickHeader(tables.at(0), Boards);
    QCOMPARE(codesShown(tables.at(1)), (QStringList{"600004", "600003"}));
    // Returns sorted lists and takes the kept groups as input. Ascending happens to equal the
    // arrival order in group 0, so group 1 is the one that shows sorting took place: it arrived as
    // 600003, 600004 and comes back reversed.
    const QVector<QList<QStringList>> fresh = sortGroupsByRemembered(group, groups, collator);
    QCOMPARE(codesOf(fresh.at(0)), (QStringList{"600001", "600002"}));
    QCOMPARE(codesOf(fresh.at(1)), (QStringList{"600004", "600003"}));
}

// The limit-up auction table: its name columns do not sort on a click but order the rows that arrive.
void TestSorting::displayKindOverridesTheClickKind()
{
    // Reason has no click kind in DESC; the entry in displayKinds gives it one for arriving rows
    // only.
    sortColumn = Reason;
    target.displayKinds.insert(Reason, SortKind::Collated);
    // Setting the arrow directly emits no sectionClicked, so the order is chosen without running
    // the click handler.
    table->horizontalHeader()->setSortIndicator(Reason, Qt::AscendingOrder);
    // The reasons are b, a, c, d, so ascending moves only 600002 ahead of 600001.
    QCOMPARE(codesOf(sortByRemembered(target, RECEIVED, collator)),
             (QStringList{"600002", "600001", "600003", "600004"}));
    clickHeader(table, Reason);
    QCOMPARE(codesShown(table), codesOf(RECEIVED));
}

// Rows are added page by page; each must name a table the window builds, with its kinds and its indicator.
void TestSorting::everySortTableRowNamesARealTable()
{
    FakeService service;
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    Widget window;
    for (const SortTableRow &row : sortTableRows()) {
        QTableWidget *shown = window.tableNamed(QLatin1String(row.table));
        QVERIFY2(shown, row.table);
        // The member pointers and the description are checked first because the lines below
        // dereference them.
        QVERIFY2(row.rows && row.sortColumn && row.desc, row.table);
        QVERIFY2(row.desc->columns.size() == shown->columnCount(), row.table);
        // sortColumn is a pointer to a member of Widget, so the row names the variable and the
        // window supplies its value. The arrow of a new window must already stand on that column.
        QVERIFY2(shown->horizontalHeader()->sortIndicatorSection() == window.*row.sortColumn, row.table);
        QVERIFY2(sortRowNamed(QLatin1String(row.table)) == &row, row.table);
        // The description must lead back to this very row, so two rows may not share one
        // description.
        QVERIFY2(findSortTableRow(*row.desc) == &row, row.table);
    }
    for (const SortGroupRow &row : sortGroupRows()) {
        QVERIFY2(row.groups && row.sortColumn && row.desc, row.group);
        for (const QString &name : row.tables)
            QVERIFY2(window.tableNamed(name), qPrintable(name));
    }
}

void TestSorting::keptRowsAndRowCountFollowTheTableMarks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("rowCountKept");
    QTest::addColumn<bool>("listed");
    // Kept rows: "replaced" tables take the clicked order (exports and plate lists follow it), "kept" ones stay in
    // the order they arrived in. Row count: "kept" tables refill only the rows they show (a plate view).
    const struct { const char *table; bool replaced; bool rowCountKept; } marks[] = {
        {"zrztTable", true, false},   {"dtbTable", false, false},    {"vrnztTable", true, false},
        {"clsztTable", false, true},  {"ztbTable", true, false},     {"zhabanTable", false, false},
        {"thsztTable", true, true},   {"xgbztTable", true, true},    {"zqfktTable", true, false},
        {"yzydtTable", false, true},  {"dcydggtTable", false, true}, {"jycykTable", false, true},
        {"yzlhTable", true, true},    {"lhxwtTable", true, false},   {"thslhbTable", true, true},
        {"tableWidget1", false, false}, {"tableWidget2", false, false}, {"tableWidget3", false, false},
        {"fxbTable", true, true},     {"jjxgTable", true, false},
        {"zlzjtsTable", true, true},
        {"ztgjjTable", true, false},  {"bkjjydTable", false, false}, {"ggjjydTable", false, false},
        {"jjjesxTable", false, false}, {"wpqcTable", false, false},
        {"jrlyTable", true, true},
        {"tckTable", false, false},   {"tckmlTable", true, false},
        {"xgbrdjdTable", true, false},
        {"ssdpbkTable", true, false},  {"ssdpggTable", true, false},  {"ssdpjjypTable", true, false},
        {"bkdjTable", true, false},
        {"tdxslbTable", true, false}, {"aggdrsTable", true, false},
        {"sslhTable", true, false},   {"yzdx2Table", false, true},   {"yzdx2xxTable", false, true},
        {"qjtjbkTable", true, false}, {"qjtjzbTable", true, false},
    };
    QStringList listed;
    for (const auto &m : marks) {
        QTest::newRow(m.table) << QString::fromLatin1(m.table) << m.replaced << m.rowCountKept << true;
        listed << QLatin1String(m.table);
    }
    // A table added to the sort list gets its marks here; the families add their rows as a window is built.
    Widget::addSortRows();
    // The three false values fill the columns; listed being false fails the test with a message
    // before the other two are read.
    for (const SortTableRow &row : sortTableRows())
        if (!listed.contains(QLatin1String(row.table)))
            QTest::newRow(row.table) << QString::fromLatin1(row.table) << false << false << false;
}

void TestSorting::keptRowsAndRowCountFollowTheTableMarks()
{
    QFETCH(QString, name);
    QFETCH(bool, replaced);
    QFETCH(bool, rowCountKept);
    QFETCH(bool, listed);
    QVERIFY2(listed, qPrintable(name + ": give its kept-rows and row-count marks in the list of this test"));
    const SortTableRow *row = sortRowNamed(name);
    QVERIFY(row);
    FakeService service;
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    Widget window;
    QTableWidget *shown = window.tableNamed(name);
    QVERIFY(shown);

    // A column that orders plain digits, other than the remembered one.
    const int columns = shown->columnCount();
    // Column 0 will hold the codes, so the search starts further right and takes the first column
    // whose kind can order the digits 2, 5, 1, 4. The remembered column is left out, so the click
    // counts as one on a new column and sorts descending.
    int column = -1;
    for (int c = 2; c < columns && column < 0; ++c) {
        const SortKind kind = columnSortKind(*row->desc, c);
        if (c != window.*row->sortColumn
            && (kind == SortKind::Number || kind == SortKind::Integer || kind == SortKind::Collated
                || kind == SortKind::PlainText || kind == SortKind::BoardCount))
            column = c;
    }
    if (column < 0) // only its remembered column orders digits: click another one first
        for (int c = 1; c < columns && column < 0; ++c)
            if (columnSortKind(*row->desc, c) == SortKind::DateTime)
                column = c;
    // A table whose only such column is the remembered one sorts it again in the order its header shows.
    if (column < 0 && window.*row->sortColumn > 0
        && columnSortKind(*row->desc, window.*row->sortColumn) == SortKind::Number)
        column = window.*row->sortColumn;
    QVERIFY2(column >= 0, qPrintable(name));
    const SortKind kind = columnSortKind(*row->desc, column);
    // Both sets rank the same way, highest in the second row, then the fourth, first and third.
    // One expected order therefore serves whichever kind of column was found.
    const QStringList values = kind == SortKind::DateTime
        ? QStringList{"2024-05-02 09:00:00", "2024-05-05 09:00:00", "2024-05-01 09:00:00", "2024-05-04 09:00:00"}
        : QStringList{"2", "5", "1", "4"};
    // Apart from its code a row has the same value in all its cells, so the result does not depend
    // on which column was picked.
    QList<QStringList> received;
    for (int r = 0; r < values.size(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << (c == 0 ? QStringLiteral("60000%1").arg(r + 1) : values.at(r));
        received << cells;
    }
    // The arrow the table has from the start stays through every fill and click.
    const bool indicator = shown->horizontalHeader()->isSortIndicatorShown();
    window.*row->rows = received;
    fillTable(shown, received, *row->desc);
    QCOMPARE(shown->horizontalHeader()->isSortIndicatorShown(), indicator);
    // A plate view left two rows on show.
    shown->setRowCount(2);

    // Emits the signal directly, which needs no visible window. The header's own click handling is
    // bypassed, so any change of the arrow below comes from the sorting code.
    QVERIFY(QMetaObject::invokeMethod(shown->horizontalHeader(), "sectionClicked", Q_ARG(int, column)));
    QCOMPARE(shown->horizontalHeader()->isSortIndicatorShown(), indicator);
    QCOMPARE(shown->horizontalHeader()->sortIndicatorSection(), column);

    const QStringList clicked = {"600002", "600004", "600001", "600003"};
    // 5, 4, 2, 1 descending is the order of clicked. Tables that write back must hold it in their
    // kept rows; the others must still have the arrival order.
    QCOMPARE(codesOf(window.*row->rows), replaced ? clicked : codesOf(received));
    QCOMPARE(shown->rowCount(), rowCountKept ? 2 : values.size());
    // With two rows kept this expects 600002 and 600004. 600004 was outside the two visible rows
    // before, so the full list must have been sorted before the cut.
    QCOMPARE(codesShown(shown), clicked.mid(0, shown->rowCount()));
}

// The tests need a QApplication for their widgets. The class is defined in a .cpp file, so its moc
// output is included after it.
QTEST_MAIN(TestSorting)
#include "tst_sorting.moc"
