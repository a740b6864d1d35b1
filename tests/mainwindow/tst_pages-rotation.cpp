/*
 * Checks four pages that follow plates over several days: page 6 with eight ranking tables and
 * eight detail tables, and pages 28, 30 and 49 with an upper table of plates over a lower one of
 * stocks. Choosing a day emits a start signal with the days to load, a worker's result fills the
 * tables, and a click on a plate marks it and lists its stocks. On page 6 that click sends a
 * second request; the paired pages answer it from the stocks already received. Most tests call the
 * result slots directly, and all share one window.
 */
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTableWidget>
#include <QtTest>

#include "common/clock.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"
#include "workers/sectors/bkld.h"
#include "workers/sectors/bkztld.h"
#include "workers/sectors/jybkld.h"
#include "workers/sectors/xgbbkld.h"

namespace {
// The paired pages mark a clicked plate in the upper table with this background, and a clicked
// stock in the lower one with the next.
const QColor BLUE(0, 120, 215);
const QColor MAGENTA(255, 0, 255);

// A moment in May 2024 at a fixed offset of eight hours, so the result does not depend on the time
// zone of the machine.
QDateTime marketTime(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute, second), Qt::OffsetFromUTC, 8 * 3600);
}

// A day's block: the header row and plates named by names, gains and codes in turn.
Rows block(const QString &day, const QStringList &names, const QStringList &gains = {})
{
    // Each plate gets a falling strength and a rising code: the second one, i = 1, has "999" and
    // "801002". Gains beyond the given list become "1.00".
    Rows rows{{day, "强度", "涨幅"}};
    for (int i = 0; i < names.size(); ++i)
        rows.append({names.at(i), QString::number(1000 - i), gains.value(i, "1.00"), QString::number(801001 + i)});
    // Pads to eleven rows, the header and ten plates, because the window cuts the ranking into
    // tables by this fixed stride. Row r of day k is therefore at k * 11 + r.
    while (rows.size() < 11)
        rows.append(QStringList());
    return rows;
}

// A cell without an item and one without a brush both give an invalid colour. The style is asked
// first because an unset brush still reports black as its colour.
QColor background(const QTableWidget *table, int r, int c)
{
    const QTableWidgetItem *item = table->item(r, c);
    return item && item->background().style() != Qt::NoBrush ? item->background().color() : QColor();
}

// A missing item reads as an empty text here; a test that must tell the two apart looks at item()
// itself.
QStringList texts(const QTableWidget *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return out;
}
}

class TestPagesRotation : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pagesAtStart();
    void startsWithTheirDays_data();
    void startsWithTheirDays();
    void rotationTablesShowEightDays();
    void aShortRankingLeavesLaterTablesEmpty();
    void plateClickAsksForEachDayItIsListed();
    void overtakenDetailResultIsDropped();
    void pairsShowDaysAsColumns();
    void plateClickListsItsStocksPerDay_data();
    void plateClickListsItsStocksPerDay();
    void stockClickMarksTheSameStock();
    void pairsScrollTogether();
};

void TestPagesRotation::initTestCase()
{
    QVERIFY(enterFixture(marketTime(20, 17, 0)));
    newWindow();
}

void TestPagesRotation::cleanupTestCase()
{
    leaveFixture();
}

// Both lists hold the same nine trading days, one oldest first and the other newest first. Between
// 17 and 20 May lies a weekend, which some rows below choose.
void TestPagesRotation::init()
{
    window->recentDates = QStringList{"2024-05-08", "2024-05-09", "2024-05-10", "2024-05-13", "2024-05-14",
                                      "2024-05-15", "2024-05-16", "2024-05-17", "2024-05-20"};
    window->historyDates = QStringList{"2024-05-20", "2024-05-17", "2024-05-16", "2024-05-15", "2024-05-14",
                                       "2024-05-13", "2024-05-10", "2024-05-09", "2024-05-08"};
    // A test below moves the clock forward to get past the pause between clicks; each test starts
    // again from 17:00.
    Clock::setNow(marketTime(20, 17, 0));
    service.clearRoutes();
    service.clearRequests();
    closeTimedMessages();
}

// Reads the tables as built, so it has to come before the tests that fill them: the row counts of
// 0 and the 20 columns hold only until a first result.
void TestPagesRotation::pagesAtStart()
{
    QCOMPARE(window->bkldTables.size(), 8);
    QCOMPARE(window->bkldxxTables.size(), 8);
    // The object names count on through both lists: 1 to 8 are the ranking tables and 9 to 16 the
    // detail tables.
    QCOMPARE(window->bkldTables.first()->objectName(), QStringLiteral("bkld1Table"));
    QCOMPARE(window->bkldxxTables.last()->objectName(), QStringLiteral("bkld16Table"));
    QVERIFY(window->pageWidget(6)->isAncestorOf(window->bkldxxTables.last()));
    for (QTableWidget *detail : window->bkldxxTables) {
        QCOMPARE(detail->columnCount(), 3);
        QCOMPARE(detail->horizontalHeaderItem(0)->text(), QStringLiteral("名称"));
        QCOMPARE(detail->horizontalHeaderItem(2)->text(), QStringLiteral("连板"));
        QCOMPARE(detail->columnWidth(0), 94);
        QCOMPARE(detail->columnWidth(1), 60);
        QVERIFY(detail->verticalHeader()->isHidden());
        QCOMPARE(detail->contextMenuPolicy(), Qt::CustomContextMenu);
    }
    // Each entry is a page number with its upper and its lower table.
    const QList<QPair<int, QPair<QTableWidget *, QTableWidget *>>> pairs{
        {28, {window->bkztldTable, window->bkztld2Table}},
        {30, {window->xgbbkldTable, window->xgbbkld2Table}},
        {49, {window->jybkldTable, window->jybkld2Table}}};
    for (const auto &pair : pairs) {
        QVERIFY(window->pageWidget(pair.first)->isAncestorOf(pair.second.second));
        for (QTableWidget *table : {pair.second.first, pair.second.second}) {
            QCOMPARE(table->columnCount(), 20);
            QCOMPARE(table->rowCount(), 0);
            QVERIFY(table->horizontalHeader()->isHidden());
            QVERIFY(table->verticalHeader()->isHidden());
        }
        // The upper table allows several plates to be selected at once; the lower one keeps the
        // default context menu, unlike the detail tables of page 6.
        QCOMPARE(pair.second.first->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(pair.second.second->contextMenuPolicy(), Qt::DefaultContextMenu);
    }
}

// The order of the days differs by page. For the newest day pages 6 and 28 send the list oldest
// first, and pages 30 and 49 newest first; for an earlier day all four send it newest first,
// starting at that day.
void TestPagesRotation::startsWithTheirDays_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<int>("jxNew"); // -1: the start takes none
    QTest::addColumn<int>("page");
    const QStringList recent{"2024-05-08", "2024-05-09", "2024-05-10", "2024-05-13", "2024-05-14",
                             "2024-05-15", "2024-05-16", "2024-05-17", "2024-05-20"};
    QStringList newestFirst = recent;
    std::reverse(newestFirst.begin(), newestFirst.end());
    // From 15 May back to the oldest known day: six of the nine, the later three being left out.
    const QStringList fromD{"2024-05-15", "2024-05-14", "2024-05-13", "2024-05-10", "2024-05-09", "2024-05-08"};
    // The flag is 1 when the chosen day is the newest one and 0 for an earlier day.
    QTest::newRow("6 newest day") << "radioButton_bkld" << "2024-05-20" << recent << 1 << 6;
    QTest::newRow("6 earlier day") << "radioButton_bkld" << "2024-05-15" << fromD << 0 << 6;
    QTest::newRow("28 newest day") << "radioButton_bkztld" << "2024-05-20" << recent << 1 << 28;
    QTest::newRow("28 earlier day") << "radioButton_bkztld" << "2024-05-15" << fromD << 0 << 28;
    QTest::newRow("30 newest day") << "radioButton_bkztldxgb" << "2024-05-20" << newestFirst << -1 << 30;
    QTest::newRow("30 earlier day") << "radioButton_bkztldxgb" << "2024-05-15" << fromD << -1 << 30;
    QTest::newRow("49 newest day") << "radioButton_jybkld" << "2024-05-20" << newestFirst << -1 << 49;
    QTest::newRow("49 earlier day") << "radioButton_jybkld" << "2024-05-15" << fromD << -1 << 49;
    // An empty list stands for no start at all, so the flag in this row is never compared.
    QTest::newRow("6 on a Saturday") << "radioButton_bkld" << "2024-05-18" << QStringList() << 1 << 6;
    QTest::newRow("49 on a Saturday") << "radioButton_jybkld" << "2024-05-18" << QStringList() << -1 << 49;
}

void TestPagesRotation::startsWithTheirDays()
{
    QFETCH(QString, radio);
    QFETCH(QString, date);
    QFETCH(QStringList, days);
    QFETCH(int, jxNew);
    QFETCH(int, page);
    // All four start signals are watched before the day is chosen, as a spy records only what is
    // emitted after it was made.
    QSignalSpy bkld(window.get(), &Widget::startBKLD);
    QSignalSpy bkztld(window.get(), &Widget::startbkztld);
    QSignalSpy xgbbkld(window.get(), &Widget::startxgbbkld);
    QSignalSpy jybkld(window.get(), &Widget::startjybkld);
    // The runs end within this test, so their results land in no later one.
    QSignalSpy ended6(window->bkldWorker, &BKLD::bkldFinished);
    QSignalSpy ended28(window->bkztldWorker, &BKZTLD::bkztldFinished);
    QSignalSpy ended30(window->xgbbkldWorker, &XGBBKLD::xgbbkldFinished);
    QSignalSpy ended49(window->jybkldWorker, &JYBKLD::jybkldFinished);
    choose(window->findChild<QRadioButton *>(radio), date);
    QCOMPARE(window->pageStack->currentIndex(), page);
    // Picks the signal that belongs to the page of this row.
    QSignalSpy &spy = page == 6 ? bkld : page == 28 ? bkztld : page == 30 ? xgbbkld : jybkld;
    // The sum over all pages must be one, which also shows that choosing a page starts none of the
    // other three.
    QCOMPARE(bkld.size() + bkztld.size() + xgbbkld.size() + jybkld.size(), days.isEmpty() ? 0 : 1);
    // A closed day ends the test here: nothing was started, so waiting for a run to end would only
    // time out.
    if (days.isEmpty()) {
        QVERIFY(testsupport::timedMessages().contains(QStringLiteral("周末和节假日为非开盘时间!")));
        return;
    }
    QCOMPARE(spy.at(0).at(0).toStringList(), days);
    if (jxNew >= 0)
        QCOMPARE(spy.at(0).at(1).toBool(), jxNew == 1);
    QSignalSpy &ended = page == 6 ? ended6 : page == 28 ? ended28 : page == 30 ? ended30 : ended49;
    // Waits for the worker even though its result is not looked at.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30000);
}

// Feeds one ranking of 88 rows, eight blocks of eleven, and checks that block k lands in table k
// with the header row on top.
void TestPagesRotation::rotationTablesShowEightDays()
{
    // The frame is shown and the number set to 7 beforehand, so that the hidden frame and the 100
    // afterwards are the result's doing.
    window->ui->frame->show();
    window->ui->lineEdit_num->setText("7");
    Rows data;
    // The days count down from 20 to 13 May without regard to weekends; they serve only as labels
    // that differ from table to table.
    for (int k = 0; k < 8; ++k)
        data += block(QStringLiteral("2024-05-%1").arg(20 - k), {"半导体", "芯片", "军工", "医药", "光伏", "储能",
                                                                 "算力", "机器人", "低空", "游戏"},
                      {"1.25", "-0.40", "0.00", "3", "abc"});
    window->getbkldFinished(data);
    QCOMPARE(window->bkldRows, data);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("100"));
    QVERIFY(window->ui->lineEdit_num->styleSheet().contains("color:red"));
    QVERIFY(window->ui->frame->isHidden());
    for (int k = 0; k < 8; ++k) {
        QTableWidget *table = window->bkldTables.at(k);
        QCOMPARE(table->rowCount(), 11);
        QCOMPARE(table->columnCount(), 3);
        QVERIFY(table->horizontalHeader()->isHidden());
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("2024-05-%1").arg(20 - k));
        // Row 10 is the last of a block, so a wrong stride would show another name or the next
        // day's header here.
        QCOMPARE(table->item(10, 0)->text(), QStringLiteral("游戏"));
        QCOMPARE(table->columnWidth(0), 94);
    }
    QTableWidget *first = window->bkldTables.first();
    // The plate's code is not shown in a column but kept on the name cell, where the click slot
    // can read it.
    QCOMPARE(first->item(1, 0)->data(Qt::UserRole).toString(), QStringLiteral("801001"));
    // Only a gain above zero is red. Of the five given, 1.25 and 3 are red, while -0.40, 0.00 and
    // the text "abc" are green.
    QCOMPARE(foreground(first, 1, 2), RED);
    QCOMPARE(foreground(first, 2, 2), GREEN);
    QCOMPARE(foreground(first, 3, 2), GREEN);
    QCOMPARE(foreground(first, 4, 2), RED);
    QCOMPARE(foreground(first, 5, 2), GREEN);
    // The header row and the other columns keep the default colour.
    QCOMPARE(foreground(first, 0, 2), QColor());
    QCOMPARE(foreground(first, 1, 1), QColor());
}

void TestPagesRotation::aShortRankingLeavesLaterTablesEmpty()
{
    // Forty rows (a ranking of another shape): the tables past it stay empty, nothing reads beyond the data.
    Rows data;
    for (int i = 0; i < 40; ++i)
        data.append({QStringLiteral("板块%1").arg(i), "1", "2"});
    // Row 39 is 3 * 11 + 6, so it falls on row 6 of table 3, the last one that gets data. It has a
    // single field, so the cells beside it must stay without an item.
    data[39] = QStringList{"短"};
    window->getbkldFinished(data);
    QCOMPARE(window->bkldTables.at(3)->item(6, 0)->text(), QStringLiteral("短"));
    QVERIFY(!window->bkldTables.at(3)->item(6, 1));
    QVERIFY(!testsupport::hasAnyItem(window->bkldTables.at(4)));
    QVERIFY(!testsupport::hasAnyItem(window->bkldTables.at(7)));
    // A result without rows clears what the tables held, and the number still goes to 100.
    window->getbkldFinished({});
    QVERIFY(!testsupport::hasAnyItem(window->bkldTables.at(0)));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("100"));
}

// Covers a plate click on page 6 from end to end: which days are asked, with which codes, where
// the answers land, and how soon another click counts.
void TestPagesRotation::plateClickAsksForEachDayItIsListed()
{
    Rows data;
    const QStringList days{"2024-05-20", "2024-05-17", "2024-05-16", "2024-05-15",
                           "2024-05-14", "2024-05-13", "2024-05-10", "2024-05-09"};
    // Only tables 1 and 4 list the second plate, at row 2; the first plate stands at row 1 of all
    // eight.
    for (int k = 0; k < 8; ++k)
        data += block(days.at(k), k == 1 || k == 4 ? QStringList{"芯片", "半导体"} : QStringList{"芯片"});
    // The plate's code of day 4 differs from day 1's: each day's own goes with it.
    data[4 * 11 + 2][3] = "801777";
    window->getbkldFinished(data);
    // Old entries in each detail table let the test see that a click also empties the tables it
    // asks nothing for.
    for (QTableWidget *detail : window->bkldxxTables) {
        detail->setRowCount(1);
        detail->setItem(0, 0, new QTableWidgetItem("old"));
    }
    // One answer serves every plate and day. The tables take the code, the name, the seventh field
    // as the gain and the last field as the mark.
    service.route(vrn::PATH, {{"a", "ZhiShuStockList_W8"}},
                  R"({"list":[["300001","甲",0,0,0,0,-1.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"2连板"],
                              ["600002","乙",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,""],
                              ["600003","丙",0,0,0,0,3.2,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"首板"]]})");
    QSignalSpy starts(window.get(), &Widget::startbkldxx);
    // This minute is the reference for the pause between clicks checked further down.
    Clock::setNow(marketTime(20, 17, 1));
    QTableWidget *clicked = window->bkldTables.at(1);
    emit clicked->itemClicked(clicked->item(2, 0));
    // The positions of the tables that list the plate; the answers are placed by this list, one
    // after another.
    QCOMPARE(window->highlightedItems, (QList<int>{1, 4}));
    QCOMPARE(starts.size(), 1);
    // The three lists run in parallel: code, day and a flag. The flags are "0" because neither 17
    // nor 14 May is the newest day.
    QCOMPARE(starts.at(0).at(0).toStringList(), (QStringList{"801002", "801777"}));
    QCOMPARE(starts.at(0).at(1).toStringList(), (QStringList{"2024-05-17", "2024-05-14"}));
    QCOMPARE(starts.at(0).at(2).toStringList(), (QStringList{"0", "0"}));
    // The plate is also made current in the other table that lists it, not just in the one
    // clicked.
    QCOMPARE(window->bkldTables.at(4)->currentItem()->text(), QStringLiteral("半导体"));
    QTRY_COMPARE_WITH_TIMEOUT(window->bkldxxTables.at(4)->rowCount(), 3, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->bkldxxTables.at(1)->rowCount(), 3, 20000);
    QStringList plates;
    // Other requests may go to the same path, so only those for stock lists are collected, in the
    // order in which they arrived.
    for (const RecordedRequest &r : service.requestsTo(vrn::PATH))
        if (r.queryValue("a") == "ZhiShuStockList_W8")
            plates << QString(r.queryValue("PlateID")) + " " + QString(r.queryValue("Date"));
    QCOMPARE(plates, (QStringList{"801002 2024-05-17", "801777 2024-05-14"}));
    for (int k : {0, 2, 3, 5, 6, 7})
        QVERIFY2(!testsupport::hasAnyItem(window->bkldxxTables.at(k)), qPrintable(QString::number(k)));
    QTableWidget *detail = window->bkldxxTables.at(1);
    QCOMPARE(texts(detail, 0), (QStringList{"甲", "乙", "丙"}));
    QCOMPARE(detail->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("300001"));
    QCOMPARE(texts(detail, 1), (QStringList{"-1.5", "0", "3.2"}));
    QCOMPARE(foreground(detail, 0, 1), GREEN);
    // A gain of zero is green here too, as in the ranking tables.
    QCOMPARE(foreground(detail, 1, 1), GREEN);
    QCOMPARE(foreground(detail, 2, 1), RED);
    QCOMPARE(texts(detail, 2), (QStringList{"2连板", "", "首板"}));

    // Within a second nothing more is asked; 1.2 s after the last click a click asks again.
    Clock::setNow(QDateTime(marketTime(20, 17, 1).addMSecs(600)));
    // This click comes 600 ms after the first and is ignored.
    emit clicked->itemClicked(clicked->item(1, 0));
    QCOMPARE(starts.size(), 1);
    // 1.8 s after the accepted click and 1.2 s after the ignored one, so the pause is over
    // whichever of the two it is counted from.
    Clock::setNow(QDateTime(marketTime(20, 17, 1).addMSecs(1800)));
    emit clicked->itemClicked(clicked->item(1, 0));
    QCOMPARE(starts.size(), 2);
    // The plate in row 1 is listed on all eight days, and only the first of them, 20 May, is the
    // newest.
    QCOMPARE(starts.at(1).at(2).toStringList(), (QStringList{"1", "0", "0", "0", "0", "0", "0", "0"}));
    // The detail tables are emptied by the click, the answer to it fills all eight.
    QTRY_COMPARE_WITH_TIMEOUT(window->bkldxxTables.at(7)->rowCount(), 3, 20000);

    // A click on a name in a detail table selects that name in every detail table.
    emit detail->itemClicked(window->bkldxxTables.at(5)->item(2, 0));
    // The signal came from table 1 with an item of table 5, and table 0 follows as well: the name
    // of the item decides, not the table that sent it.
    QCOMPARE(window->bkldxxTables.at(0)->currentItem()->text(), QStringLiteral("丙"));
}

// The lists of an answer are compared with those of the last click before its stocks are shown. An
// answer for other codes or days is dropped, even though the click it belongs to was a real one.
void TestPagesRotation::overtakenDetailResultIsDropped()
{
    for (QTableWidget *detail : window->bkldxxTables)
        detail->setRowCount(0);
    window->highlightedItems = {2};
    // Stands for the last click: one code, its day and its flag, in the same three lists that the
    // start signal carries.
    window->bkldxxAsked = {{"801001"}, {"2024-05-16"}, {"0"}};
    window->getbkldxxAnswered({"801009", "801009"}, {"2024-05-20", "2024-05-17"}, {"1", "0"});
    // One list of stocks for each day asked; both are dropped, since the answered lists differ
    // from those asked.
    window->getbkldxxFinished({{{"600001", "a", "1", ""}}, {{"600002", "b", "1", ""}}});
    for (QTableWidget *detail : window->bkldxxTables)
        QCOMPARE(detail->rowCount(), 0);
    // The answer to the last click; a position past the eight tables is skipped.
    window->getbkldxxAnswered({"801001"}, {"2024-05-16"}, {"0"});
    // The second list of stocks would go to table 9, but the positions end at 7.
    window->highlightedItems = {2, 9};
    window->getbkldxxFinished({{{"600001", "a"}}, {{"600002", "b", "1", ""}}});
    QCOMPARE(window->bkldxxTables.at(2)->rowCount(), 1);
    // The stock came with only two of its fields; the gain cell exists nevertheless and is empty.
    QCOMPARE(window->bkldxxTables.at(2)->item(0, 1)->text(), QString());
}

// Each inner list is one day and becomes a column, so the table has as many rows as the longest
// day has entries.
void TestPagesRotation::pairsShowDaysAsColumns()
{
    window->bkztld2Table->setRowCount(3);
    window->bkztld2Table->setItem(0, 0, new QTableWidgetItem("old"));
    const Rows data{{"2024-05-20", "机器人[12]", "芯片[3]"}, {"2024-05-17", "机器人[2]"}, {"2024-05-16"}};
    // Stocks are keyed by the plate's name with the day directly behind it. The longest list has
    // seven entries, which gives the lower table its seven rows; the value that is no array adds
    // none.
    QJsonObject stocks{{"机器人2024-05-20", QJsonArray{1, 2, 3, 4, 5, 6, 7}}, {"芯片2024-05-20", QJsonArray{1}},
                       {"", ""}};
    window->getbkztldFinished(data, stocks);
    QTableWidget *upper = window->bkztldTable;
    QCOMPARE(upper->columnCount(), 3);
    QCOMPARE(upper->rowCount(), 3);
    QCOMPARE(texts(upper, 0), (QStringList{"2024-05-20", "机器人[12]", "芯片[3]"}));
    QCOMPARE(texts(upper, 1), (QStringList{"2024-05-17", "机器人[2]", ""}));
    // A shorter day leaves no item below its last plate, which texts() alone would not reveal.
    QVERIFY(!upper->item(1, 2));
    QCOMPARE(upper->textElideMode(), Qt::ElideNone);
    QCOMPARE(window->bkztld2Table->rowCount(), 7);
    // The lower table keeps its 20 columns, whatever the number of days.
    QCOMPARE(window->bkztld2Table->columnCount(), 20);
    QVERIFY(!testsupport::hasAnyItem(window->bkztld2Table));
    QCOMPARE(window->bkztldRows, data);
    QCOMPARE(window->bkztldJson, stocks);
    // An empty result takes away the columns of the upper table and the rows of the lower.
    window->getjybkldFinished({}, {});
    QCOMPARE(window->jybkldTable->columnCount(), 0);
    QCOMPARE(window->jybkld2Table->rowCount(), 0);
}

void TestPagesRotation::plateClickListsItsStocksPerDay_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("day0");
    QTest::addColumn<QStringList>("day1");
    // A line is the name, two spaces, the mark and the time. On these pages the earlier stock
    // comes first, and the plate with the longer name on the second day also counts as a match.
    QTest::newRow("28 by time, contained names match") << 28 << QStringList{"乙  首 09:25:00", "甲  2 09:31:05"}
                                                       << QStringList{"丙  1 10:00:00", ""};
    QTest::newRow("30 by time") << 30 << QStringList{"乙  首 09:25:00", "甲  2 09:31:05"}
                                << QStringList{"丙  1 10:00:00", ""};
    // This page keeps the stored order and prints the time as it came, in seconds: 1716168665 is
    // 09:31:05 on 20 May at the market's offset. Equal names only means that the second day finds
    // nothing.
    QTest::newRow("49 as stored, equal names only") << 49 << QStringList{"甲  2 1716168665", "乙  首 1716168300"}
                                                    << QStringList{"", ""};
}

// Runs one set of data through each of the three pages, so the differences in the expected lists
// come from the pages themselves.
void TestPagesRotation::plateClickListsItsStocksPerDay()
{
    QFETCH(int, page);
    QFETCH(QStringList, day0);
    QFETCH(QStringList, day1);
    const qint64 t0931 = QDateTime(QDate(2024, 5, 20), QTime(9, 31, 5), Qt::OffsetFromUTC, 8 * 3600).toSecsSinceEpoch();
    const qint64 t0925 = QDateTime(QDate(2024, 5, 20), QTime(9, 25), Qt::OffsetFromUTC, 8 * 3600).toSecsSinceEpoch();
    const qint64 t1000 = QDateTime(QDate(2024, 5, 17), QTime(10, 0), Qt::OffsetFromUTC, 8 * 3600).toSecsSinceEpoch();
    // The number in brackets is not part of the name: "机器人[2]" on the first day leads to the key
    // "机器人2024-05-20".
    const Rows data{{"2024-05-20", "机器人[2]", "芯片[1]"}, {"2024-05-17", "芯片[3]", "机器人概念[1]"}};
    // The later stock is stored first, so that sorting by time can be seen. The last entry belongs
    // to a plate that is not clicked and must not be listed.
    const QJsonObject stocks{
        {"机器人2024-05-20", QJsonArray{QJsonArray{"600001", "甲", t0931, "2"}, QJsonArray{"300002", "乙", t0925, "首"}}},
        {"机器人概念2024-05-17", QJsonArray{QJsonArray{"000003", "丙", t1000, "1"}}},
        {"芯片2024-05-20", QJsonArray{QJsonArray{"000009", "丁", t1000, "1"}}}};
    QTableWidget *upper = page == 28 ? window->bkztldTable : page == 30 ? window->xgbbkldTable : window->jybkldTable;
    QTableWidget *lower = page == 28 ? window->bkztld2Table : page == 30 ? window->xgbbkld2Table : window->jybkld2Table;
    // Page 28 is given another result first; the click must go by the second one, with nothing
    // left of the first.
    if (page == 28)
        window->getbkztldFinished(Rows{{"2024-05-20", "旧[1]"}}, {{"旧2024-05-20", QJsonArray{QJsonArray{"1"}}}});
    if (page == 28)
        window->getbkztldFinished(data, stocks);
    else if (page == 30)
        window->getxgbbkldFinished(data, stocks);
    else
        window->getjybkldFinished(data, stocks);
    emit upper->itemClicked(upper->item(1, 0));
    QCOMPARE(texts(lower, 0), day0);
    QCOMPARE(texts(lower, 1), day1);
    // The first line is the 09:25 stock where the page sorts by time, and the first one stored
    // where it does not; its code goes with it.
    QCOMPARE(lower->item(0, 0)->data(Qt::UserRole).toString(), page == 49 ? "600001" : "300002");
    // The colour belongs to the stock marked 首, which is on the second line when the stored order
    // is kept.
    QCOMPARE(foreground(lower, page == 49 ? 1 : 0, 0), ORANGE);
    QCOMPARE(background(upper, 1, 0), BLUE);
    // The longer name contains the clicked one and is marked on pages 28 and 30; page 49 asks for
    // equality and leaves it plain.
    QCOMPARE(background(upper, 2, 1), page == 49 ? QColor() : BLUE);
    QCOMPARE(background(upper, 2, 0), QColor());
}

// The same stock is listed on two days with different marks and times, so its two lines differ in
// text, yet a click on one must mark both.
void TestPagesRotation::stockClickMarksTheSameStock()
{
    const Rows data{{"2024-05-20", "机器人[1]"}, {"2024-05-17", "机器人[1]"}};
    const QJsonObject stocks{{"机器人2024-05-20", QJsonArray{QJsonArray{"600001", "甲", "09:30", "2"}}},
                             {"机器人2024-05-17", QJsonArray{QJsonArray{"600001", "甲", "10:00", "1"}}}};
    window->getjybkldFinished(data, stocks);
    // The plate is clicked in the second column and the lines of both days appear, so the click is
    // not limited to its own day.
    emit window->jybkldTable->itemClicked(window->jybkldTable->item(1, 1));
    QCOMPARE(window->jybkld2Table->item(0, 1)->text(), QStringLiteral("甲  1 10:00"));
    emit window->jybkld2Table->itemClicked(window->jybkld2Table->item(0, 0));
    QCOMPARE(background(window->jybkld2Table, 0, 0), MAGENTA);
    QCOMPARE(background(window->jybkld2Table, 0, 1), MAGENTA);
}

void TestPagesRotation::pairsScrollTogether()
{
    // The scroll bars get their ranges from the layout, so the window has to be visible first.
    showWindow();
    choose(window->ui->radioButton_bkztldxgb, "2024-05-18");
    Rows wide;
    // Twenty day columns are more than the view can hold, which gives both tables something to
    // scroll.
    for (int d = 0; d < 20; ++d)
        wide.append({QStringLiteral("day%1").arg(d), "板块[1]"});
    window->getxgbbkldFinished(wide, {{"板块day0", QJsonArray{QJsonArray{"600001", "甲", 0, "1"}}}});
    QScrollBar *top = window->xgbbkldTable->horizontalScrollBar();
    QScrollBar *bottom = window->xgbbkld2Table->horizontalScrollBar();
    QTRY_VERIFY(top->maximum() > 0 && bottom->maximum() > 0);
    // Half of the smaller range is a value both bars can take; beyond its own maximum a bar would
    // stop, and the two would differ.
    top->setValue(qMin(top->maximum(), bottom->maximum()) / 2);
    QCOMPARE(bottom->value(), top->value());
    // Now the other way round. The two bars drive each other without end only in appearance, as a
    // QScrollBar reports a value only when it changes.
    bottom->setValue(1);
    QCOMPARE(top->value(), 1);
    // Only the horizontal positions are tied together; the vertical bar has not moved.
    QCOMPARE(window->xgbbkldTable->verticalScrollBar()->value(), 0);
}

// Provides main() with an application object, which the widgets need before a window can be made.
QTEST_MAIN(TestPagesRotation)
#include "tst_pages-rotation.moc"
