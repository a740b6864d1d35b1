/*
 * Checks the search behind the find box at three levels: the scan over a list of tables, the
 * choice of tables for a page, and the click on the find button of a real Widget. The scan is
 * tested on a pair of small tables built from the same three rows, without any window. Just the
 * button test needs the window, which is made once for the run; it refills the window's tables and
 * clears the current cell for each data row, so one row's hit cannot pass for the next one's.
 */
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTableWidget>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/sorting/findinpage.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

class TestFindInPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstMatchBecomesCurrent_data();
    void firstMatchBecomesCurrent();
    void noMatchLeavesTheTablesAlone();
    void theFoundCellStandsOutUntilTheNextSearch();
    void pagesAndTheirSearchedTables_data();
    void pagesAndTheirSearchedTables();
    void searchButton_data();
    void searchButton();

private:
    FakeService service;
    Widget *window = nullptr;
    // A pointer, so that capturing begins in initTestCase, just before the window is made, and
    // ends in cleanupTestCase.
    testsupport::LogCapture *log = nullptr;
};

namespace {

// Two tables of one page: the first may be empty.
struct Tables
{
    QTableWidget first;
    QTableWidget second;
    Tables(const QList<QStringList> &firstRows, const QList<QStringList> &secondRows)
    {
        fill(&first, firstRows);
        fill(&second, secondRows);
    }
    // Static, so the button test can fill the window's own tables too. A null string leaves its
    // cell without an item, while an empty string would get one. The table owns the items set
    // here.
    static void fill(QTableWidget *table, const QList<QStringList> &rows)
    {
        table->setColumnCount(3);
        table->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                if (!rows.at(r).at(c).isNull())
                    table->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    }
};

// Cell (0, 0) has no item, so the first existing item is at row 0, column 1. 600519 occurs twice,
// as the code in row 1 and inside the text of row 2, so a search for it has to stop at the earlier
// one.
const QList<QStringList> STOCKS = {
    {QString(), "平安银行", "银行"},
    {"600519", "贵州茅台", "白酒"},
    {"000001", "ST海润", "含600519的说明"},
};

} // namespace

void TestFindInPage::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // Set before the window exists, so a failure reported while it is being built already goes to
    // this presenter, which does nothing.
    FailureNotifier::setPresenter([](const QString &, int) {});
    log = new testsupport::LogCapture;
    window = new Widget;
}

void TestFindInPage::cleanupTestCase()
{
    // The window goes first and the log is read afterwards, so warnings given during its
    // destruction count as well.
    delete window;
    const QStringList warnings = log->connectWarnings();
    delete log;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

void TestFindInPage::firstMatchBecomesCurrent_data()
{
    QTest::addColumn<bool>("firstEmpty");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("table"); // 0 or 1
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Every text contains the empty string, but a missing item is passed over: the hit is column
    // 1, not column 0.
    QTest::newRow("empty text takes the first existing item") << false << "" << 0 << 0 << 1;
    QTest::newRow("empty first table: the next table's first item") << true << "" << 1 << 0 << 1;
    QTest::newRow("letter case ignored") << false << "st海润" << 0 << 2 << 1;
    QTest::newRow("a code: first cell in row order") << false << "600519" << 0 << 1 << 0;
    // Found inside 含600519的说明, so a cell need not begin with the text or equal it.
    QTest::newRow("part of a longer text in another column") << false << "含600" << 0 << 2 << 2;
}

void TestFindInPage::firstMatchBecomesCurrent()
{
    QFETCH(bool, firstEmpty);
    QFETCH(QString, text);
    QFETCH(int, table);
    QFETCH(int, row);
    QFETCH(int, column);
    Tables tables(firstEmpty ? QList<QStringList>{} : STOCKS, STOCKS);
    QTableWidget *expected = table == 0 ? &tables.first : &tables.second;
    // The order of the list is the order of the search: both tables can hold the text, and the hit
    // must come from the first that does.
    QTableWidgetItem *found = selectFirstContaining({&tables.first, &tables.second}, text);
    QVERIFY2(found, qPrintable(text));
    QCOMPARE(found->tableWidget(), expected);
    QCOMPARE(expected->currentItem(), found);
    QCOMPARE(found->row(), row);
    QCOMPARE(found->column(), column);
    if (table == 1)
        QVERIFY(!tables.first.currentItem());
}

void TestFindInPage::noMatchLeavesTheTablesAlone()
{
    Tables tables(STOCKS, STOCKS);
    // A current cell set beforehand shows that a failed search neither moves nor clears it.
    tables.second.setCurrentCell(2, 2);
    QVERIFY(!selectFirstContaining({&tables.first, &tables.second}, "601318"));
    QCOMPARE(tables.second.currentRow(), 2);
    QCOMPARE(tables.second.currentColumn(), 2);
    QVERIFY(!tables.first.currentItem());
}

void TestFindInPage::theFoundCellStandsOutUntilTheNextSearch()
{
    Tables tables(STOCKS, STOCKS);
    const QColor own(10, 20, 200);
    tables.first.item(1, 1)->setBackground(own);
    // A selection left by the user, which the search has to clear: selectedItems is expected to be
    // empty below, though the found cell is current.
    tables.first.item(0, 1)->setSelected(true);
    QTableWidgetItem *found = selectFirstContaining({&tables.first, &tables.second}, QStringLiteral("茅台"));
    QVERIFY(found);
    // Not the selection, which shows pale while the find box has the focus, but a background of its own.
    QCOMPARE(found->background().color(), FOUND_CELL);
    QCOMPARE(tables.first.currentItem(), found);
    QVERIFY(tables.first.selectedItems().isEmpty());
    // The next search gives it its own background again, also when it finds nothing.
    QTableWidgetItem *next = selectFirstContaining({&tables.first, &tables.second}, QStringLiteral("白酒"));
    QCOMPARE(next, tables.first.item(1, 2));
    QCOMPARE(found->background().color(), own);
    QCOMPARE(next->background().color(), FOUND_CELL);
    QVERIFY(!selectFirstContaining({&tables.first, &tables.second}, QStringLiteral("601318")));
    // This cell had no background before it was found, so the role must be unset again, not set to
    // some default brush.
    QCOMPARE(next->data(Qt::BackgroundRole), QVariant());
}

void TestFindInPage::pagesAndTheirSearchedTables_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("tables");
    QTest::newRow("plate page") << 0 << QStringList{"tableWidget1", "tableWidget2", "tableWidget3"};
    QTest::newRow("vrn limit-up page, not its plate table") << 24 << QStringList{"vrnztTable"};
    QTest::newRow("auction page, three tables in order")
        << 32 << QStringList{"wpqcTable", "jjjesxTable", "ggjjydTable"};
    QTest::newRow("popularity page searches nothing") << 3 << QStringList{};
    // A page number out of range gives an empty list.
    QTest::newRow("a page past the last") << 99 << QStringList{};
}

void TestFindInPage::pagesAndTheirSearchedTables()
{
    QFETCH(int, page);
    QFETCH(QStringList, tables);
    QCOMPARE(findTablesOfPage(page), tables);
}

void TestFindInPage::searchButton_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("newest");
    QTest::addColumn<QStringList>("requested");
    QTest::addColumn<int>("row"); // in tableWidget2; -1: nothing found
    QTest::newRow("a code on the newest day asks for its snapshot and searches")
        << "600519" << true << QStringList{"600519"} << 1;
    QTest::newRow("a code on an older day only searches") << "600519" << false << QStringList{} << 1;
    QTest::newRow("a name only searches") << "茅台" << true << QStringList{} << 1;
    // The blank is not trimmed: the text is neither taken for a code nor contained in any cell.
    QTest::newRow("six digits and a blank are no code") << "600519 " << true << QStringList{} << -1;
    // 60051 is part of 600519, so the search still finds row 1 though no snapshot is asked for.
    QTest::newRow("five digits are no code") << "60051" << true << QStringList{} << 1;
}

void TestFindInPage::searchButton()
{
    QFETCH(QString, text);
    QFETCH(bool, newest);
    QFETCH(QStringList, requested);
    QFETCH(int, row);
    Ui_Widget *ui = window->ui;
    window->pageStack->setCurrentIndex(0);
    // With tables 1 and 3 empty, a hit on page 0 can only be in tableWidget2.
    ui->tableWidget1->setRowCount(0);
    Tables::fill(ui->tableWidget2, STOCKS);
    // Drops the current cell left by the previous data row, which the check for -1 would otherwise
    // see.
    ui->tableWidget2->setCurrentItem(nullptr);
    ui->tableWidget3->setRowCount(0);
    window->jxNew = newest;
    ui->lineEdit_find->setText(text);
    // The spy has to be connected before the click, as it records only what is emitted from then
    // on.
    QSignalSpy spy(window, &Widget::startsousuo);
    ui->pushButton_find->click();
    QStringList asked;
    for (const QList<QVariant> &call : qAsConst(spy))
        asked.append(call.at(0).toString());
    QCOMPARE(asked, requested);
    QTableWidgetItem *current = ui->tableWidget2->currentItem();
    if (row < 0) {
        QVERIFY(!current);
        return;
    }
    QVERIFY2(current, qPrintable(text));
    QCOMPARE(current->row(), row);
}

// The window needs a QApplication, which QTEST_MAIN creates. The moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFindInPage)
#include "tst_findinpage.moc"
