/*
 * Tests the table helpers that work from one TableDesc: setupTable builds the header, fillTable
 * writes the rows and cellColour picks each text colour. Most cases make their own QTableWidget
 * and share only the constant description. Three cases also use the one Widget that initTestCase
 * builds and cleanupTestCase deletes. A slot ending in _data supplies rows to the slot of the same
 * name, which runs once for each row. The later cases cover what a user or view notices: refill
 * time, tool tips for cut texts, and how many change notices a fill sends.
 */
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/tablerecipe.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

namespace {
// The column numbers in the tests are positions in this list: 0 the code, 1 the name, 2 and 3
// figures, 4 the one column marked Plain. Column 4 gets no colour from cellColour, so the mark
// tests use it: a colour found there after a refill can only be a leftover. The header test
// expects the sort arrow on column 2.
const TableDesc STOCKS {
    QStringLiteral("stockTable"),
    {{QStringLiteral("代码"), 70, SortKind::PlainText},
     {QStringLiteral("名称"), 80, SortKind::Collated},
     {QStringLiteral("涨幅%"), 60, SortKind::Number},
     {QStringLiteral("竞价\n量比"), 50, SortKind::Number},
     {QStringLiteral("题材"), 300, SortKind::Collated, ColumnColour::Plain}},
    Links::All,
    true,
    2,
};

// A default QColor is invalid, so a match with it means that cellColour set no colour at all, not
// that it chose black.
const QColor NONE;
}

class TestTableRecipe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void setupGivesHeaderAndWidths();
    void unsortableTableShowsNoIndicator();
    void cellColours_data();
    void cellColours();
    void fillWritesEveryCellReadOnly();
    void refillReplacesRows();
    void reuseClearsMarksOfTheRowBefore_data();
    void reuseClearsMarksOfTheRowBefore();
    void rowCountInRed();
    void tableConnectionsWithoutTheirSlots();
    void bigRefillStaysFast();
    void cutTextsShowWhole();
    void cellsOfAFillAreToldOnce_data();
    void cellsOfAFillAreToldOnce();
    void aRefillIsToldOnceAndLooksAsToldCellByCell();

private:
    // Destroyed with the test object, after cleanupTestCase has deleted the window, so it outlives
    // the Widget.
    FakeService service;
    Widget *window = nullptr;
};

// Runs once before the other slots. The Widget comes last, so that the fake hosts and the silent
// presenter are already in place while its constructor runs. If the service does not start,
// QVERIFY returns here and window stays null.
void TestTableRecipe::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // Replaces the presenter with one that does nothing, so a failure reported during the run
    // shows nothing.
    FailureNotifier::setPresenter([](const QString &, int) {});
    window = new Widget;
}

// Runs once after the last case. If initTestCase stopped early the pointer is still null, and
// deleting null does nothing.
void TestTableRecipe::cleanupTestCase()
{
    delete window;
}

void TestTableRecipe::setupGivesHeaderAndWidths()
{
    QTableWidget table;
    setupTable(&table, STOCKS);
    QCOMPARE(table.objectName(), QStringLiteral("stockTable"));
    QCOMPARE(table.columnCount(), 5);
    QCOMPARE(table.rowCount(), 0);
    const int widths[] = {70, 80, 60, 50, 300};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(table.columnWidth(i), widths[i]);
    QCOMPARE(table.horizontalHeaderItem(3)->text(), QStringLiteral("竞价\n量比"));
    QHeaderView *header = table.horizontalHeader();
    QCOMPARE(header->defaultAlignment(), Qt::AlignLeft);
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), 2);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QVERIFY(header->sectionsMovable());
    // The arrow shows a sort order while the widget's own sorting stays off. With it on,
    // QTableWidget moves rows as items are set, and a fill that goes by row number would write
    // into the wrong rows.
    QVERIFY(!table.isSortingEnabled());
    QCOMPARE(table.selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!table.verticalHeader()->isHidden());
}

void TestTableRecipe::unsortableTableShowsNoIndicator()
{
    // Works on a copy, as the other cases rely on STOCKS staying as it is.
    TableDesc plain = STOCKS;
    plain.sortable = false;
    plain.fontPointSize = 11;
    QTableWidget table;
    setupTable(&table, plain);
    QVERIFY(!table.horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(table.font().pointSize(), 11);
}

// In a Number column a minus sign or a zero gives FALL and other texts give RISE. The name in
// column 1 takes its colour from the code in column 0 of the same row: 300750 starts with 30 and
// gives CHINEXT, 600000 does not and gives none.
void TestTableRecipe::cellColours_data()
{
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour");
    const QStringList main {"600000", "浦发银行", "-1.25", "0", "银行"};
    const QStringList chinext {"300750", "宁德时代", "3.10", "0.5", "锂电池-储能"};
    QTest::newRow("negative figure green") << main << 2 << tablecolours::FALL;
    QTest::newRow("zero green") << main << 3 << tablecolours::FALL;
    QTest::newRow("positive figure red") << chinext << 2 << tablecolours::RISE;
    QTest::newRow("\"0.5\" is not zero") << chinext << 3 << tablecolours::RISE;
    QTest::newRow("plain column keeps its colour") << chinext << 4 << NONE;
    QTest::newRow("code column keeps its colour") << chinext << 0 << NONE;
    QTest::newRow("ChiNext name orange") << chinext << 1 << tablecolours::CHINEXT;
    QTest::newRow("main-board name keeps its colour") << main << 1 << NONE;
    // Here 30 stands at the third digit, so a search anywhere in the code would colour this name
    // by mistake.
    QTest::newRow("\"30\" inside a code is not ChiNext") << QStringList {"003000", "某某", "1"} << 1 << NONE;
    // An empty text is neither negative nor zero, so it comes out as RISE. A change that reads it
    // as the number 0 would turn it to FALL.
    QTest::newRow("empty text red") << QStringList {"600000", "浦发银行", ""} << 2 << tablecolours::RISE;
    // The row has no cells, so neither the name nor the code exists; cellColour has to answer
    // without indexing into the list.
    QTest::newRow("short row, name without code") << QStringList {} << 1 << NONE;
}

void TestTableRecipe::cellColours()
{
    QFETCH(QStringList, row);
    QFETCH(int, column);
    QFETCH(QColor, colour);
    QCOMPARE(cellColour(row, column, STOCKS), colour);
}

// Fills one full row and one of three cells, then checks texts, flags, alignment and colours. The
// colours must agree with cellColour: 300750 makes its name CHINEXT and -1.25 makes its figure
// FALL.
void TestTableRecipe::fillWritesEveryCellReadOnly()
{
    QTableWidget table;
    setupTable(&table, STOCKS);
    const QList<QStringList> rows {{"300750", "宁德时代", "3.10", "0.5", "锂电池"},
                                   {"600000", "浦发银行", "-1.25"}};
    fillTable(&table, rows, STOCKS);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.item(0, 4)->text(), QStringLiteral("锂电池"));
    QVERIFY(!(table.item(0, 2)->flags() & Qt::ItemIsEditable));
    QVERIFY(table.item(0, 2)->flags() & Qt::ItemIsSelectable);
    QCOMPARE(table.item(0, 2)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(table.item(0, 1)->foreground().color(), tablecolours::CHINEXT);
    QCOMPARE(table.item(1, 2)->foreground().color(), tablecolours::FALL);
    // A short row leaves its missing cells empty.
    QVERIFY(!table.item(1, 3));
    // Both states must be as they were before the fill. A table left with updates off would no
    // longer repaint.
    QVERIFY(!table.isSortingEnabled());
    QVERIFY(table.updatesEnabled());
}

// Goes from three rows to one and then to none, so rows left from a longer fill must go. The sixth
// text has no column: it is dropped and the table keeps its five.
void TestTableRecipe::refillReplacesRows()
{
    QTableWidget table;
    setupTable(&table, STOCKS);
    fillTable(&table, {{"1", "a"}, {"2", "b"}, {"3", "c"}}, STOCKS);
    fillTable(&table, {{"600000", "x", "1", "2", "3", "beyond the columns"}}, STOCKS);
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("600000"));
    QCOMPARE(table.columnCount(), 5);
    fillTable(&table, {}, STOCKS);
    QCOMPARE(table.rowCount(), 0);
}

void TestTableRecipe::reuseClearsMarksOfTheRowBefore_data()
{
    // How a mark reaches the item of a plain cell: by the item, through the model, or on an item made elsewhere.
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("way");
    // Three roles by four ways make twelve cases. newRow copies its tag, so the temporary string
    // behind qPrintable need not live on.
    for (const int role : {int(Qt::ForegroundRole), int(Qt::BackgroundRole), int(Qt::UserRole)})
        for (const char *way : {"item", "model", "itemData", "foreign item"})
            QTest::newRow(qPrintable(QStringLiteral("role %1 by %2").arg(role).arg(QLatin1String(way))))
                << role << QString::fromLatin1(way);
}

// Marks the cell at row 0, column 4, refills the table and expects the new text without the mark.
// The description does not mention these marks, so fillTable has to clear whatever was added to an
// item since the last fill.
void TestTableRecipe::reuseClearsMarksOfTheRowBefore()
{
    QFETCH(int, role);
    QFETCH(QString, way);
    const QVariant mark = role == Qt::UserRole ? QVariant(QStringLiteral("id")) : QVariant(QBrush(Qt::yellow));
    QTableWidget table;
    setupTable(&table, STOCKS);
    fillTable(&table, {{"600000", "浦发银行", "1", "2", "银行"}}, STOCKS);
    // The foreign item replaces the one made by fillTable; setItem deletes the old item and the
    // table owns the new one. It is then marked in the last branch below, like the plain item.
    if (way == QLatin1String("foreign item"))
        table.setItem(0, 4, new QTableWidgetItem(QStringLiteral("银行")));
    if (way == QLatin1String("model"))
        table.model()->setData(table.model()->index(0, 4), mark, role);
    else if (way == QLatin1String("itemData"))
        table.model()->setItemData(table.model()->index(0, 4), {{role, mark}});
    else
        table.item(0, 4)->setData(role, mark);
    // Makes sure the mark arrived, as otherwise the checks after the refill would pass without
    // testing anything.
    QCOMPARE(table.item(0, 4)->data(role), mark);
    fillTable(&table, {{"600000", "浦发银行", "1", "2", "证券"}}, STOCKS);
    QCOMPARE(table.item(0, 4)->text(), QStringLiteral("证券"));
    // An invalid QVariant means the role is unset. A default brush left in its place would fail
    // here.
    QVERIFY(!table.item(0, 4)->data(role).isValid());
    // Marked again after the clearing, cleared again by the next refill.
    table.item(0, 4)->setData(role, mark);
    fillTable(&table, {{"600000", "浦发银行", "1", "2", "银行"}}, STOCKS);
    QVERIFY(!table.item(0, 4)->data(role).isValid());
}

void TestTableRecipe::rowCountInRed()
{
    window->showRowCount(42);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("42"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    // No rows must read as 0, not as an empty field.
    window->showRowCount(0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

void TestTableRecipe::tableConnectionsWithoutTheirSlots()
{
    // Slots still to come are left out in silence; a misspelt link word shows as failed connections.
    testsupport::LogCapture log;
    auto *table = new QTableWidget;
    // setupTable names the table stockTable, so the rename below has to come after it.
    setupTable(table, STOCKS);
    // A table of the menu table's rows gets its menu.
    table->setObjectName(QStringLiteral("ztbTable"));
    window->connectTable(table, STOCKS, nullptr, QStringLiteral("ztb"));
    QCOMPARE(table->contextMenuPolicy(), Qt::CustomContextMenu);
    fillTable(table, {{"600000", "浦发银行", "1"}}, STOCKS);
    // Emitted by hand, the signal runs the connected slots with a real item and no mouse. Any
    // connect warnings up to here fail the next check.
    emit table->itemClicked(table->item(0, 0));
    QVERIFY2(log.connectWarnings().isEmpty(), qPrintable(log.connectWarnings().join('\n')));
    // The link word becomes part of the slot names: nosuchtable leads to
    // on_nosuchtableWidgetItemClickedDFCF, which must turn up in the warnings.
    window->connectTable(table, STOCKS, nullptr, QStringLiteral("nosuchtable"));
    QVERIFY(log.connectWarnings().join('\n').contains(QStringLiteral("on_nosuchtableWidgetItemClickedDFCF")));
    delete table;
}

void TestTableRecipe::bigRefillStaysFast()
{
    TableDesc wide;
    for (int c = 0; c < 20; ++c)
        wide.columns.append({QStringLiteral("列%1").arg(c), 60, SortKind::Number});
    QList<QStringList> rows;
    for (int r = 0; r < 5000; ++r) {
        QStringList row;
        // The values run from -100 to 99 and include zero, as at row 3, column 7, where (93 + 7) %
        // 200 - 100 is 0. So cells of both colours occur.
        for (int c = 0; c < 20; ++c)
            row << QString::number((r * 31 + c) % 200 - 100);
        rows << row;
    }
    QTableWidget table;
    setupTable(&table, wide);
    table.show();
    // This first fill creates the 100,000 items and is not timed. The clock covers only the
    // second, which finds a full table.
    fillTable(&table, rows, wide);
    QElapsedTimer clock;
    clock.start();
    fillTable(&table, rows, wide);
    const qint64 ms = clock.elapsed();
    qInfo("5000 x 20 refill: %lld ms", ms);
    QCOMPARE(table.rowCount(), 5000);
    // Generous: a quadratic refill takes seconds.
    QVERIFY2(ms < 2000, qPrintable(QString::number(ms)));
}

namespace {
// Asks for the tool tip at a point of a viewport, as a resting mouse does.
void askTip(QWidget *viewport, const QPoint &at)
{
    // The event takes the point in viewport and in screen coordinates. sendEvent returns only
    // after it has been handled, so a check that no tip appeared can follow at once.
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
}

// Gives the middle of a header section in viewport coordinates. With the first columns 70 and 24
// wide, section 1 starts at 70 and its centre is at 70 + 12 = 82.
QPoint sectionCentre(const QHeaderView *header, int section)
{
    return {header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2};
}
}

void TestTableRecipe::cutTextsShowWhole()
{
    QTableWidget table;
    setupTable(&table, STOCKS);
    table.setRowCount(1);
    fillTable(&table, {{"600519", QStringLiteral("贵州茅台股份有限公司"), "1.5", "0.3", QStringLiteral("白酒")}}, STOCKS);
    // Lowered first, so that the width of 24 set next is not below the header's minimum.
    table.horizontalHeader()->setMinimumSectionSize(10);
    table.setColumnWidth(1, 24);
    // The columns now add up to 70 + 24 + 60 + 50 + 300 = 504, so at 700 wide they are all in view
    // and the points asked about lie inside the viewport.
    table.resize(700, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QHeaderView *header = table.horizontalHeader();
    // Whole texts: no tip.
    askTip(header->viewport(), sectionCentre(header, 4));
    askTip(table.viewport(), table.visualRect(table.model()->index(0, 4)).center());
    QVERIFY(!QToolTip::isVisible());
    // A cut label and a cut cell show their whole text, the widths as given.
    askTip(header->viewport(), sectionCentre(header, 1));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("名称"));
    askTip(table.viewport(), table.visualRect(table.model()->index(0, 1)).center());
    QCOMPARE(QToolTip::text(), QStringLiteral("贵州茅台股份有限公司"));
    // Showing the whole text must not be done by widening the column.
    QCOMPARE(table.columnWidth(1), 24);
    // A cell with its own tip keeps it.
    table.item(0, 1)->setToolTip(QStringLiteral("自己的提示"));
    askTip(table.viewport(), table.visualRect(table.model()->index(0, 1)).center());
    QCOMPARE(QToolTip::text(), QStringLiteral("自己的提示"));
    QToolTip::hideText();
    // Hiding can take a moment. The old tip has to be gone before the next part, or its wait for a
    // visible tip would end at once on the wrong one.
    QTRY_VERIFY(!QToolTip::isVisible());

    // The window's own tables, built before this one, show cut texts the same way.
    QTableWidget *bellwethers = window->findChild<QTableWidget *>(QStringLiteral("fxbTable"));
    QVERIFY(bellwethers);
    bellwethers->setRowCount(1);
    // Forty characters do not fit the column, so the cell is cut and a tip is due.
    bellwethers->setItem(0, 0, new QTableWidgetItem(QString(40, QChar(0x957F))));
    askTip(bellwethers->viewport(), bellwethers->visualRect(bellwethers->model()->index(0, 0)).center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString(40, QChar(0x957F)));
    QToolTip::hideText();
}

void TestTableRecipe::cellsOfAFillAreToldOnce_data()
{
    QTest::addColumn<bool>("sorting");
    QTest::newRow("a table the page sorts") << false;
    QTest::newRow("a table that sorts itself") << true;
}

// Fills 40 rows by 3 columns inside a CellsToldOnce and counts the dataChanged signals. Without
// sorting, one signal spans all cells; with sorting, the signals must still come one by one.
void TestTableRecipe::cellsOfAFillAreToldOnce()
{
    QFETCH(bool, sorting);
    QTableWidget table(0, 3);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.setSortingEnabled(sorting);
    table.sortByColumn(0, Qt::DescendingOrder);
    table.setRowCount(40);
    QSignalSpy told(table.model(), &QAbstractItemModel::dataChanged);
    {
        // Lives until the closing brace of this block. The counts are read after it, when the
        // combined notice is due.
        const CellsToldOnce once(&table);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 3; ++c)
                table.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1").arg(1000 - r * 3 - c)));
    }
    if (sorting) {
        // Each cell moves its row as it comes: the views follow every move.
        QVERIFY(told.count() > 40);
        // The texts are compared as strings: "997" is greater than "1000" because 9 comes after 1,
        // so descending order puts it on top.
        QCOMPARE(table.item(0, 0)->text(), QStringLiteral("997"));
    } else {
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(0).toModelIndex(), table.model()->index(0, 0));
        QCOMPARE(told.at(0).at(1).toModelIndex(), table.model()->index(39, 2));
        QCOMPARE(table.item(0, 0)->text(), QStringLiteral("1000"));
    }
    // With the model's signals left blocked, later changes would never reach the views.
    QVERIFY(!table.model()->signalsBlocked());
}

// Refills one table with fillTable, writes the same rows into another with placeItem, and compares
// the two as pictures. A refill whose single notice left something unpainted, or that kept an old
// item, would show as a difference.
void TestTableRecipe::aRefillIsToldOnceAndLooksAsToldCellByCell()
{
    const QList<QStringList> before{{"600001", "甲", "1.5", "2"}, {"300002", "乙", "-0.5", "1", "芯片"},
                                    {"000003", "丙", "0", "3", "军工"}};
    // Row 1 shrinks from five cells to three and its code from 300002 to 600005, so two old texts
    // and the CHINEXT colour must all disappear.
    const QList<QStringList> after{{"300004", "丁", "-2.1", "1", "算力"}, {"600005", "戊", "3.3"},
                                   {"000006", "己", "0.00", "4", "机器人"}};
    // One window for both, so that they draw in the same palette group; neither has the focus frame.
    QWidget window;
    // Declared after their parent, the tables are destroyed before it, so the parent never tries
    // to delete objects on the stack.
    QTableWidget told(&window);
    QTableWidget cellByCell(&window);
    for (QTableWidget *table : {&told, &cellByCell}) {
        setupTable(table, STOCKS);
        table->setFocusPolicy(Qt::NoFocus);
        table->resize(600, 200);
    }
    cellByCell.move(0, 200);
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    fillTable(&told, before, STOCKS);
    told.selectRow(1);
    // Set up after the first fill and the selection, so it counts only the notices of the refill.
    QSignalSpy notices(told.model(), &QAbstractItemModel::dataChanged);
    fillTable(&told, after, STOCKS);
    QCOMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toModelIndex(), told.model()->index(0, 0));
    QCOMPARE(notices.at(0).at(1).toModelIndex(), told.model()->index(2, STOCKS.columns.size() - 1));
    // What the user had selected and the sort arrow stay.
    QCOMPARE(told.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(told.selectionModel()->selectedRows().at(0).row(), 1);
    QCOMPARE(told.horizontalHeader()->sortIndicatorSection(), 2);

    cellByCell.setRowCount(after.size());
    for (int r = 0; r < after.size(); ++r) {
        // Goes only as far as the row's own length, so a short row leaves its last cells without
        // items, just as fillTable does.
        for (int c = 0; c < after.at(r).size(); ++c)
            placeItem(&cellByCell, r, c, after.at(r).at(c), cellColour(after.at(r), c, STOCKS));
    }
    // Matches the selection that the other table has kept through its refill; otherwise the
    // pictures would differ.
    cellByCell.selectRow(1);
    // A highlight set after the fill, as a click's marks are.
    for (QTableWidget *table : {&told, &cellByCell})
        table->item(2, 1)->setBackground(Qt::yellow);
    QCOMPARE(told.grab().toImage(), cellByCell.grab().toImage());
}

// Supplies a main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTableRecipe)
#include "tst_tablerecipe.moc"
