/*
 * Checks three table pages of one shared window against a fake web service: what is requested,
 * which cells, colours and order are shown, and which messages come up. Some tests call choose()
 * with a radio button and a date and so run the whole path from request to table; others hand rows
 * straight to getZrztFinished, getdtbFinished or getyzydjxFinished and look at sorting and
 * colouring alone. The window is made once in initTestCase, so sort columns, kept rows and table
 * contents pass from one test to the next. Tests that wait for rows therefore empty the old ones
 * first, and tests that change a sort column set it back.
 */
#include <memory>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"
#include "workers/limitup/dtb.h"

using testsupport::row;

namespace {
const QString DTB_PATH = QStringLiteral("/getTopicDTPool");
const QString COMMUNITY_PATH = QStringLiteral("/jystock-app/api/v1/action/list");
// Expected only where the reply could be read and its list is empty; a failed run must not claim
// that the data is still to come.
const QString NOT_YET = QStringLiteral("时间还未到,请稍等会!");

// The whole target is compared as text, so the order of the parameters and the empty ones count
// too. rEnd is the time without a colon, "1030" for 10:30.
QString zrztLiveTarget(const QString &rEnd)
{
    return QStringLiteral("/w1/api/index.php?Order=1&TSZB=0&a=ZhiShuStockList_W8&st=60&c=ZhiShuRanking&PhoneOSNew=1"
                          "&RStart=0925&old=1&IsZZ=0&UserID=1000001&Token=%1&Index=0&REnd=%2&Type=1&IsKZZType="
                          "&PlateID=801900&TSZB_Type=0&filterType=0&")
        .arg(testsupport::testToken(1), rEnd);
}

// Differs from the live target in more than the day: Date replaces RStart and REnd, st is 30, Type
// is 6 and IsKZZType is 0 instead of empty. The date keeps its dashes here, unlike in the
// limit-down request.
QString zrztHistoryTarget(const QString &date)
{
    return QStringLiteral("/w1/api/index.php?Order=1&TSZB=0&a=ZhiShuStockList_W8&st=30&c=ZhiShuRanking&PhoneOSNew=1"
                          "&old=1&IsZZ=0&UserID=1000001&Token=%1&Index=0&Date=%2&Type=6&IsKZZType=0"
                          "&PlateID=801900&TSZB_Type=0&filterType=0&")
        .arg(testsupport::testToken(1), date);
}

}

class TestPagesDown : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Has to stay the first test: Qt Test runs the slots in the order declared, and this one
    // expects empty tables and the sort indicators the window starts with.
    void pagesAtStart_data();
    void pagesAtStart();
    void zrztPageFills_data();
    void zrztPageFills();
    void dtbPageFills_data();
    void dtbPageFills();
    void yzydjxPageFills_data();
    void yzydjxPageFills();
    void nonTradingDay_data();
    void nonTradingDay();

    void zrztFreshRowsFollowTheRememberedColumn_data();
    void zrztFreshRowsFollowTheRememberedColumn();
    void zrztColours_data();
    void zrztColours();
    void dtbFreshRowsFollowTheRememberedColumn_data();
    void dtbFreshRowsFollowTheRememberedColumn();
    void dtbOnlyChiNextNamesColoured_data();
    void dtbOnlyChiNextNamesColoured();
    void headerClickKeepsOrReplacesRows();
    void emptyResults_data();
    void emptyResults();
    void yzydjxCellsAndHeader();
    void yzydjxNotYetOnlyWhenNotFailed_data();
    void yzydjxNotYetOnlyWhenNotFailed();

private:
    void setTradingDays();
    // The page's own list requests; the header asks the same service for its figures.
    QStringList zrztTargets() const;
};

void TestPagesDown::initTestCase()
{
    // The other tests rest on this moment: 10:30 gives the REnd of the live target, and 2024-03-15
    // is the last of the recent dates. If this check fails, Qt Test runs none of the test
    // functions, so none meets a null window.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 3, 15), QTime(10, 30))));
    newWindow();
}

void TestPagesDown::cleanupTestCase()
{
    leaveFixture();
}

// Runs before every data row, not just once per test function. Checks for an exact list of targets
// rely on it, since requests of the row before would be counted as well.
void TestPagesDown::init()
{
    setTradingDays();
    // zrztPageFills and dtbPageFills switch stFlag and kcFlag on and do not switch them off
    // themselves.
    clearBoardFlags();
    service.clearRoutes();
    service.clearRequests();
    // A box still open from an earlier row would show up in the tests that expect timedMessages()
    // to be empty.
    closeTimedMessages();
}

void TestPagesDown::cleanup()
{
    closeTimedMessages();
}

// The two lists run in opposite directions: historyDates is newest first and ends before the test
// day, recentDates is oldest first and includes it. The Saturday used by nonTradingDay,
// 2024-03-16, is in neither.
void TestPagesDown::setTradingDays()
{
    window->historyDates = QStringList{"2024-03-14", "2024-03-13", "2024-03-12"};
    window->recentDates = QStringList{"2024-03-12", "2024-03-13", "2024-03-14", "2024-03-15"};
}

// Leaves the page unchecked first, so every choice runs the page as a click does.
QStringList TestPagesDown::zrztTargets() const
{
    QStringList targets;
    for (const QString &target : targetsTo(vrn::PATH))
        if (target.contains(QLatin1String("a=ZhiShuStockList_W8")))
            targets.append(target);
    return targets;
}

// A widths list is either empty or as long as the labels, because the test reads one width for
// each label. Columns count from 0, so indicator 11 is 主力净额 on the first page and indicator 3 is
// 涨幅% on the second.
void TestPagesDown::pagesAtStart_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("widths"); // empty: the framework's default width
    QTest::addColumn<int>("indicator");     // -1: none shown
    QTest::addColumn<int>("alignment");
    QTest::newRow("yesterday's limit-ups")
        << "zrztTable" << 2
        << QStringList{u8"代码", u8"名称", u8"连板", u8"最新价", u8"跌涨幅%", u8"竞价量比", u8"竞价金额",
                       u8"竞价涨幅", u8"换手率", u8"流通市值", u8"总市值", u8"主力净额", u8"主力", u8">300W大单净额",
                       u8"量比", u8"主力买", u8"主力卖", u8"成交额", u8"所属板块"}
        << QList<int>{81, 81, 94, 67, 81, 67, 81, 67, 67, 94, 94, 81, 54, 108, 54, 81, 81, 81, 135} << 11
        << int(Qt::AlignLeft);
    QTest::newRow("limit-down pool")
        << "dtbTable" << 10
        << QStringList{u8"代码",   u8"名称",   u8"最新价", u8"涨幅%",  u8"换手率%", u8"封板资金", u8"封板时间",
                       u8"成交额", u8"流通市值", u8"总市值", u8"开板数", u8"连板数",  u8"所属行业"}
        << QList<int>{} << 3 << int(Qt::AlignLeft);
    QTest::newRow("one-word-board moves")
        << "yzydjxTable" << 23
        << QStringList{u8"代码", u8"名称", u8"最新价", u8"几天几板", u8"涨跌幅", u8"涨停时间", u8"个股异动原因",
                       u8"异动解析"}
        << QList<int>{94, 87, 60, 60, 67, 60, 202, 2702} << -1 << int(Qt::AlignCenter);
}

// Looks each table up by object name and checks it from outside, so one body serves all three
// pages.
void TestPagesDown::pagesAtStart()
{
    QFETCH(QString, table);
    QFETCH(int, page);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, widths);
    QFETCH(int, indicator);
    QFETCH(int, alignment);
    auto *shown = window->findChild<QTableWidget *>(table);
    QVERIFY2(shown, qPrintable(table));
    // Ties the table to its place in the page stack; the fill tests later compare the stack's
    // current index with these same numbers.
    QVERIFY(window->pageWidget(page)->isAncestorOf(shown));
    QCOMPARE(shown->columnCount(), labels.size());
    QHeaderView *header = shown->horizontalHeader();
    for (int c = 0; c < labels.size(); ++c) {
        QCOMPARE(shown->horizontalHeaderItem(c)->text(), labels.at(c));
        // Without listed widths the header's own default is the measure, as that size can differ
        // with the style in use.
        QCOMPARE(shown->columnWidth(c), widths.isEmpty() ? header->defaultSectionSize() : widths.at(c));
    }
    // With -1 only the hidden indicator is checked; section and order mean nothing then.
    QCOMPARE(header->isSortIndicatorShown(), indicator >= 0);
    if (indicator >= 0) {
        QCOMPARE(header->sortIndicatorSection(), indicator);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    }
    QCOMPARE(int(header->defaultAlignment()), alignment);
    QVERIFY(header->sectionsMovable());
    QCOMPARE(shown->rowCount(), 0);
}

void TestPagesDown::zrztPageFills_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("newest");
    // The end time is the fixture's clock, 10:30, written as the request carries it.
    QTest::newRow("newest day: the live list up to now") << "2024-03-15" << zrztLiveTarget("1030") << true;
    QTest::newRow("history day: the day's list") << "2024-03-13" << zrztHistoryTarget("2024-03-13") << false;
}

// One reply file serves both dates, so the two rows differ only in the request sent and in the
// jxNew flag.
void TestPagesDown::zrztPageFills()
{
    QFETCH(QString, date);
    QFETCH(QString, target);
    QFETCH(bool, newest);
    service.routeFile(vrn::PATH, {{"a", "ZhiShuStockList_W8"}}, "downpages/zrzt_list.json");
    // Both rows end with three stocks. Without this the rows kept from the first would satisfy the
    // wait below at once, before the second request was answered.
    window->zrztRows.clear();
    window->stFlag = true;
    window->kcFlag = true;
    // Starts at the opposite of the expected value, so the check below passes only if the run
    // itself set the flag.
    window->jxNew = !newest;

    choose(window->ui->radioButton_zrzt, date);
    QTRY_COMPARE_WITH_TIMEOUT(window->zrztRows.size(), 3, 20000);
    // A list of one also proves that the page asked just once.
    QCOMPARE(zrztTargets(), QStringList{target});
    QCOMPARE(window->jxNew, newest);
    QCOMPARE(window->pageStack->currentIndex(), 2);
    // ST and STAR stocks dropped; the largest net amount first.
    QCOMPARE(column(window->zrztTable, 0), (QStringList{"300001", "000001", "002001"}));
    // The order follows the amounts, not the text: 1.20亿 is 12000万 and so stands before 9800万, and
    // the negative amount comes last.
    QCOMPARE(column(window->zrztTable, 11), (QStringList{u8"1.20亿", u8"9800万", u8"-500.0万"}));
    QCOMPARE(codesOf(window->zrztRows), (QStringList{"300001", "000001", "002001"}));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QVERIFY(timedMessages().isEmpty());
}

void TestPagesDown::dtbPageFills_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("newest day") << "2024-03-15";
    QTest::newRow("history day") << "2024-03-12";
}

void TestPagesDown::dtbPageFills()
{
    QFETCH(QString, date);
    // Every page but page 0 is answered with the empty file. An empty page ends the paging, which
    // is why exactly two requests are expected, for pages 0 and 1.
    service.routeFile(DTB_PATH, {}, "downpages/dtb_empty.jsonp");
    service.routeFile(DTB_PATH, {{"Pageindex", "0"}}, "downpages/dtb_page0.jsonp");
    // As on the other page, three old rows would end the wait too early.
    window->dtbRows.clear();
    window->stFlag = true;
    window->kcFlag = true;

    choose(window->ui->radioButton_dtb, date);
    QTRY_COMPARE_WITH_TIMEOUT(window->dtbRows.size(), 3, 20000);
    // The expected text is built by dtb::pageQuery, so this proves which pages and day were asked
    // for, but not how the day is written. The next check does that.
    QCOMPARE(targetsTo(DTB_PATH),
             (QStringList{DTB_PATH + "?" + dtb::pageQuery(0, date), DTB_PATH + "?" + dtb::pageQuery(1, date)}));
    // The service gets the day without dashes: 2024-03-15 becomes 20240315. A copy is edited
    // because remove() changes the string in place.
    QCOMPARE(service.requestsTo(DTB_PATH).first().queryValue("date"), QString(date).remove('-').toUtf8());
    QCOMPARE(window->pageStack->currentIndex(), 10);
    // The smallest drop first.
    QCOMPARE(column(window->dtbTable, 0), (QStringList{"300001", "000001", "301001"}));
    QCOMPARE(column(window->dtbTable, 3), (QStringList{"-5.00", "-10.00", "-19.99"}));
    QCOMPARE(column(window->dtbTable, 6), (QStringList{"14:56:00", "09:31:02", "09:30:00"}));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
}

void TestPagesDown::yzydjxPageFills_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("newest day") << "2024-03-15";
    QTest::newRow("history day") << "2024-03-14";
}

void TestPagesDown::yzydjxPageFills()
{
    QFETCH(QString, date);
    service.routeFile(COMMUNITY_PATH, {}, "downpages/yzydjx_actions.json");
    // The row count is what this test waits for, and both dates give two rows, so the table has to
    // start empty.
    window->yzydjxTable->setRowCount(0);

    choose(window->ui->radioButton_one_jx, date);
    QTRY_COMPARE_WITH_TIMEOUT(window->yzydjxTable->rowCount(), 2, 20000);
    const QList<RecordedRequest> sent = service.requestsTo(COMMUNITY_PATH);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().method, QByteArray("POST"));
    QCOMPARE(sent.first().target, COMMUNITY_PATH.toUtf8());
    QCOMPARE(sent.first().header("platform"), QByteArray("3"));
    // The day travels inside the JSON body, joined to a fixed word: "recommend,2024-03-15" for the
    // newest day. The target itself has no query.
    const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
    QCOMPARE(body.value("action_field_id").toString(), "recommend," + date);
    QCOMPARE(body.value("limit").toInt(), 100);
    QCOMPARE(window->pageStack->currentIndex(), 23);
    // In the order of the reply; nothing sorts this table.
    QCOMPARE(column(window->yzydjxTable, 0), (QStringList{"600001", "300002"}));
    QCOMPARE(column(window->yzydjxTable, 2), (QStringList{"12.34", "10"}));
    QCOMPARE(column(window->yzydjxTable, 6), (QStringList{u8"机器人龙头", QString()}));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("2"));
    QVERIFY(timedMessages().isEmpty());
}

void TestPagesDown::nonTradingDay_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("message");
    QTest::newRow("yesterday's limit-ups") << "radioButton_zrzt" << "zrztTable" << u8"周末和节假日为非开盘时间!";
    QTest::newRow("limit-down pool") << "radioButton_dtb" << "dtbTable" << u8"周末和节假日为非开盘时间!";
    QTest::newRow("one-word-board moves") << "radioButton_one_jx" << "yzydjxTable" << u8"所选日期不在开盘时间内!";
}

// On a closed day the page must drop what it showed, say so, and send no list request.
void TestPagesDown::nonTradingDay()
{
    QFETCH(QString, radio);
    QFETCH(QString, table);
    QFETCH(QString, message);
    auto *shown = window->findChild<QTableWidget *>(table);
    QVERIFY(shown);
    // Puts a stock in the table first; in a table already empty, the check for leftover items
    // would prove nothing.
    shown->setRowCount(1);
    shown->setItem(0, 0, new QTableWidgetItem(QStringLiteral("600000")));
    // The header's requests use this path too, so they need an answer even though the page itself
    // must not ask.
    service.route(vrn::PATH, {}, "{}");

    // A Saturday.
    choose(window->findChild<QRadioButton *>(radio), QStringLiteral("2024-03-16"));
    QVERIFY2(!hasAnyItem(shown), qPrintable(table));
    // The header adds a message of its own.
    QVERIFY2(timedMessages().contains(message), qPrintable(timedMessages().join('|')));
    // Stands before the three checks for no request, which could pass too early while one was
    // still on its way.
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY2(zrztTargets().isEmpty(), qPrintable(radio));
    QVERIFY2(service.requestsTo(DTB_PATH).isEmpty(), qPrintable(radio));
    QVERIFY2(service.requestsTo(COMMUNITY_PATH).isEmpty(), qPrintable(radio));
}

void TestPagesDown::zrztFreshRowsFollowTheRememberedColumn_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("order");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("codes");
    // In units of 万 the amounts are -500, 12000 and 9800, hence the second row, the third, then
    // the first.
    QTest::newRow("net amount descending, by amount")
        << 11 << int(Qt::DescendingOrder)
        << Rows{row(19, {{0, "000001"}, {11, u8"-500万"}}), row(19, {{0, "000002"}, {11, u8"1.20亿"}}),
                row(19, {{0, "000003"}, {11, u8"9800万"}})}
        << QStringList{"000002", "000003", "000001"};
    // As text 9连板 would come before 10连板. 首板 carries no digit and still has to rank below both.
    QTest::newRow("boards descending, as numbers")
        << 2 << int(Qt::DescendingOrder)
        << Rows{row(19, {{0, "000001"}, {2, u8"9连板"}}), row(19, {{0, "000002"}, {2, u8"首板"}}),
                row(19, {{0, "000003"}, {2, u8"10连板"}})}
        << QStringList{"000003", "000001", "000002"};
    // As text 9.98 would beat 10.02, so the expected order holds only for a comparison by value.
    QTest::newRow("change descending, as numbers")
        << 4 << int(Qt::DescendingOrder)
        << Rows{row(19, {{0, "000001"}, {4, "9.98"}}), row(19, {{0, "000002"}, {4, "-3.5"}}),
                row(19, {{0, "000003"}, {4, "10.02"}})}
        << QStringList{"000003", "000001", "000002"};
    // Plain text order would be 10, 2, 9; by value it is 2, 9, 10.
    QTest::newRow("name ascending, digits by value")
        << 1 << int(Qt::AscendingOrder)
        << Rows{row(19, {{0, "000001"}, {1, u8"股份10"}}), row(19, {{0, "000002"}, {1, u8"股份9"}}),
                row(19, {{0, "000003"}, {1, u8"股份2"}})}
        << QStringList{"000003", "000002", "000001"};
}

void TestPagesDown::zrztFreshRowsFollowTheRememberedColumn()
{
    QFETCH(int, sortColumn);
    QFETCH(int, order);
    QFETCH(Rows, rows);
    QFETCH(QStringList, codes);
    // The member holds a column but no direction, while the indicator holds both. They are set
    // together so that they agree, as after a header click.
    window->zrztSortColumn = sortColumn;
    window->zrztTable->horizontalHeader()->setSortIndicator(sortColumn, Qt::SortOrder(order));
    window->getZrztFinished(rows);
    QCOMPARE(column(window->zrztTable, 0), codes);
    // The kept rows must be in the same order as the table, not just hold the same stocks.
    QCOMPARE(codesOf(window->zrztRows), codes);
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(codes.size()));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    QHeaderView *header = window->zrztTable->horizontalHeader();
    QCOMPARE(header->sectionResizeMode(18), QHeaderView::Stretch);
    QVERIFY(header->stretchLastSection());
    window->zrztSortColumn = 11;
    header->setSortIndicator(11, Qt::DescendingOrder);
}

// In the signed columns tried here (4, 7, 11 and 13) a value above 0 is red, and 0 or less is
// green, so 0 is the edge case. Column 5 stays plain whatever its sign. The name in column 1 takes
// its colour from the code, not from its own text.
void TestPagesDown::zrztColours_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour"); // invalid: the table's default
    QTest::newRow("change 0 green") << "600000" << 4 << "0" << GREEN;
    QTest::newRow("change -1.2 green") << "600000" << 4 << "-1.2" << GREEN;
    QTest::newRow("change 3.4 red") << "600000" << 4 << "3.4" << RED;
    QTest::newRow("auction change red") << "600000" << 7 << "3.4" << RED;
    QTest::newRow("net amount green") << "600000" << 11 << u8"-500万" << GREEN;
    QTest::newRow("big orders red") << "600000" << 13 << u8"1.20亿" << RED;
    QTest::newRow("auction ratio 0 plain") << "600000" << 5 << "0" << QColor();
    QTest::newRow("auction ratio -1.2 plain") << "600000" << 5 << "-1.2" << QColor();
    QTest::newRow("auction ratio 3.4 plain") << "600000" << 5 << "3.4" << QColor();
    QTest::newRow("name of 300 orange") << "300001" << 1 << u8"乙" << ORANGE;
    QTest::newRow("name of 301 orange") << "301001" << 1 << u8"乙" << ORANGE;
    QTest::newRow("name of 600 plain") << "600000" << 1 << u8"乙" << QColor();
    QTest::newRow("code plain") << "300001" << 0 << "300001" << QColor();
}

void TestPagesDown::zrztColours()
{
    QFETCH(QString, code);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QStringList cells = row(19, {{0, code}});
    // Set after the code, so the one tested cell wins. For column 0 the text equals the code and
    // nothing changes.
    cells[col] = text;
    window->getZrztFinished(Rows{cells});
    QCOMPARE(window->zrztTable->item(0, col)->text(), text);
    // An invalid colour is expected where the cell sets none of its own and the table's default
    // shows.
    QCOMPARE(foreground(window->zrztTable, 0, col), colour);
    QVERIFY(!(window->zrztTable->item(0, col)->flags() & Qt::ItemIsEditable));
    QCOMPARE(window->zrztTable->item(0, col)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
}

void TestPagesDown::dtbFreshRowsFollowTheRememberedColumn_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("order");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("codes");
    // The signed values are compared, so -4.98 is the largest and comes first. Text order would
    // put -19.99 before -10.00.
    QTest::newRow("change descending: smallest drop first")
        << 3 << int(Qt::DescendingOrder)
        << Rows{row(13, {{0, "000001"}, {3, "-10.00"}}), row(13, {{0, "000002"}, {3, "-4.98"}}),
                row(13, {{0, "000003"}, {3, "-19.99"}})}
        << QStringList{"000002", "000001", "000003"};
    // 1.20亿 is 12000万, more than 9800万, though its leading number is smaller.
    QTest::newRow("turnover descending, by amount")
        << 7 << int(Qt::DescendingOrder)
        << Rows{row(13, {{0, "000001"}, {7, u8"9800万"}}), row(13, {{0, "000002"}, {7, u8"1.20亿"}})}
        << QStringList{"000002", "000001"};
    // Text order is time order here only because hours, minutes and seconds all have two digits.
    QTest::newRow("seal time ascending, as text")
        << 6 << int(Qt::AscendingOrder)
        << Rows{row(13, {{0, "000001"}, {6, "14:56:00"}}), row(13, {{0, "000002"}, {6, "09:31:02"}})}
        << QStringList{"000002", "000001"};
    // As text 10 would come before 9.
    QTest::newRow("days ascending, as numbers")
        << 11 << int(Qt::AscendingOrder)
        << Rows{row(13, {{0, "000001"}, {11, "10"}}), row(13, {{0, "000002"}, {11, "9"}})}
        << QStringList{"000002", "000001"};
}

void TestPagesDown::dtbFreshRowsFollowTheRememberedColumn()
{
    QFETCH(int, sortColumn);
    QFETCH(int, order);
    QFETCH(Rows, rows);
    QFETCH(QStringList, codes);
    window->dtbSortColumn = sortColumn;
    window->dtbTable->horizontalHeader()->setSortIndicator(sortColumn, Qt::SortOrder(order));
    window->getdtbFinished(rows);
    QCOMPARE(column(window->dtbTable, 0), codes);
    QCOMPARE(codesOf(window->dtbRows), codes);
    QCOMPARE(window->ui->lineEdit_num->text(), QString::number(codes.size()));
    QCOMPARE(window->dtbTable->horizontalHeader()->sectionResizeMode(12), QHeaderView::Stretch);
    // headerClickKeepsOrReplacesRows counts on this state: it expects the -4.00 row ahead of the
    // -9.00 row, which needs column 3 descending.
    window->dtbSortColumn = 3;
    window->dtbTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
}

void TestPagesDown::dtbOnlyChiNextNamesColoured_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QColor>("nameColour");
    QTest::newRow("300") << "300001" << ORANGE;
    QTest::newRow("301") << "301001" << ORANGE;
    QTest::newRow("688") << "688001" << QColor();
    QTest::newRow("600") << "600001" << QColor();
}

void TestPagesDown::dtbOnlyChiNextNamesColoured()
{
    QFETCH(QString, code);
    QFETCH(QColor, nameColour);
    window->getdtbFinished(Rows{row(13, {{0, code}, {1, u8"甲"}, {3, "-10.00"}, {4, "3.2"}})});
    QCOMPARE(foreground(window->dtbTable, 0, 1), nameColour);
    // Column 3 holds -10.00 and must still be plain: unlike on the page of yesterday's limit-ups,
    // the sign of a change gives no colour here.
    for (int c : {0, 2, 3, 4, 12})
        QVERIFY2(!foreground(window->dtbTable, 0, c).isValid(), qPrintable(QString::number(c)));
}

// The kept limit-down rows keep the order they arrived in; yesterday's limit-ups take the clicked order.
void TestPagesDown::headerClickKeepsOrReplacesRows()
{
    // Column 3 and column 10 rank the two stocks in opposite ways, so the click on column 10 has
    // to swap them in the table while dtbRows stays put.
    window->getdtbFinished(Rows{row(13, {{0, "000001"}, {3, "-4.00"}, {10, "1"}}),
                                row(13, {{0, "000002"}, {3, "-9.00"}, {10, "5"}})});
    QCOMPARE(codesOf(window->dtbRows), (QStringList{"000001", "000002"}));
    // Emits the header's signal directly, which runs the window's click handling without a mouse
    // event.
    window->dtbTable->horizontalHeader()->sectionClicked(10);
    QCOMPARE(column(window->dtbTable, 0), (QStringList{"000002", "000001"}));
    QCOMPARE(codesOf(window->dtbRows), (QStringList{"000001", "000002"}));
    QCOMPARE(window->dtbSortColumn, 10);

    // Again the two columns disagree: 1亿 beats 1万 in column 11, but 5 beats 1 in column 14. After
    // the click the table and zrztRows must both have turned round.
    window->getZrztFinished(Rows{row(19, {{0, "000001"}, {11, u8"1亿"}, {14, "1"}}),
                                 row(19, {{0, "000002"}, {11, u8"1万"}, {14, "5"}})});
    window->zrztTable->horizontalHeader()->sectionClicked(14);
    QCOMPARE(column(window->zrztTable, 0), (QStringList{"000002", "000001"}));
    QCOMPARE(codesOf(window->zrztRows), (QStringList{"000002", "000001"}));
    QCOMPARE(window->zrztSortColumn, 14);

    window->dtbSortColumn = 3;
    window->dtbTable->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    window->zrztSortColumn = 11;
    window->zrztTable->horizontalHeader()->setSortIndicator(11, Qt::DescendingOrder);
}

void TestPagesDown::emptyResults_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("yesterday's limit-ups") << "zrztTable";
    QTest::newRow("limit-down pool") << "dtbTable";
}

void TestPagesDown::emptyResults()
{
    QFETCH(QString, table);
    // The table's name picks the result method, the kept rows and the row width: 19 cells for
    // zrztTable, 13 for dtbTable.
    const bool zrzt = table == QLatin1String("zrztTable");
    const Rows one{row(zrzt ? 19 : 13, {{0, "000001"}})};
    // Fills the page with one stock first, so that the empty result after it has something to
    // clear.
    zrzt ? window->getZrztFinished(one) : window->getdtbFinished(one);
    zrzt ? window->getZrztFinished({}) : window->getdtbFinished({});
    QCOMPARE(window->findChild<QTableWidget *>(table)->rowCount(), 0);
    QVERIFY((zrzt ? window->zrztRows : window->dtbRows).isEmpty());
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    // An empty result is no cause for a message on these two pages, whereas the one-word-board
    // page answers an empty list with NOT_YET.
    QVERIFY(timedMessages().isEmpty());
}

void TestPagesDown::yzydjxCellsAndHeader()
{
    QHeaderView *header = window->yzydjxTable->horizontalHeader();
    // Earlier tests may already have filled this table and turned the header to the left. Centring
    // it again makes the change to left visible as the work of this call.
    header->setDefaultAlignment(Qt::AlignCenter);
    // Holds the awkward cases: a ChiNext code, negative numbers, an empty cell and a carriage
    // return inside the text, which must reach the cell unchanged.
    const QStringList cells{"300002", u8"乙科技", "-9.98", u8"首板", "-9.98", "10:01:02", u8"", u8"1、算力\r租赁"};
    window->getyzydjxFinished(Rows{cells});
    QCOMPARE(int(header->defaultAlignment()), int(Qt::AlignLeft));
    QCOMPARE(window->yzydjxTable->rowCount(), 1);
    for (int c = 0; c < cells.size(); ++c) {
        QCOMPARE(window->yzydjxTable->item(0, c)->text(), cells.at(c));
        // Not even the ChiNext name or a negative change is coloured here.
        QVERIFY2(!foreground(window->yzydjxTable, 0, c).isValid(), qPrintable(QString::number(c)));
    }
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("1"));
    QVERIFY(!header->isSortIndicatorShown());
}

void TestPagesDown::yzydjxNotYetOnlyWhenNotFailed_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("messages");
    // The failed runs first: after a good answer for the same day a failed run keeps what that answer showed.
    QTest::newRow("server error: no such message") << QByteArray("oops") << 500 << QStringList();
    QTest::newRow("body no JSON: no such message") << QByteArray("<html>") << 200 << QStringList();
    QTest::newRow("empty list: not published yet") << QByteArray(R"({"data":[]})") << 200 << QStringList{NOT_YET};
}

// All three replies end with an empty table and a count of 0, so the message alone tells a failed
// run from a day with nothing published.
void TestPagesDown::yzydjxNotYetOnlyWhenNotFailed()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(QStringList, messages);
    // Each row is a first run of the day: what an earlier row showed is no good run of it.
    window->forgetShownRuns();
    // Old rows and a blank count are set up on purpose. The row before left the count at "0",
    // which would end the wait before this run had done anything.
    window->yzydjxTable->setRowCount(3);
    window->ui->lineEdit_num->clear();
    service.route(COMMUNITY_PATH, {}, reply, status);

    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages told;
    choose(window->ui->radioButton_one_jx, QStringLiteral("2024-03-14"));
    QTRY_COMPARE_WITH_TIMEOUT(window->ui->lineEdit_num->text(), QStringLiteral("0"), 20000);
    QCOMPARE(window->yzydjxTable->rowCount(), 0);
    QCOMPARE(told.texts(), messages);
    // Expected for the failed rows as well: once a run is over, its failure must not stay marked
    // for the next one.
    QVERIFY(!window->yzydjxFailed);
}

QTEST_MAIN(TestPagesDown)
#include "tst_pages-down.moc"
