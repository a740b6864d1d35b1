/*
 * Drives the window's hot-money pages against a local fake service and checks what lands in their
 * tables, colours, messages and kept rows. Each case registers canned answers, starts a page by
 * choosing its radio button and a date, by a click or by calling a finishing slot directly, then
 * waits in QTRY checks while the event loop delivers the results. One window serves all cases, so
 * init() puts dates, flags, routes, recorded requests and messages back before each of them.
 * Requests are compared as raw text through targets(), which leaves out calls that belong to other
 * pages.
 */
#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"

namespace {
// NEWEST is the Friday the fixture's clock is set to, and SATURDAY is the day after it, so the
// weekend refusal does not depend on a holiday list.
const QString NEWEST = QStringLiteral("2024-05-17");
const QString OLDER = QStringLiteral("2024-05-16");
const QString SATURDAY = QStringLiteral("2024-05-18");
// Both styles are compared with styleSheet() as whole strings, so even the spaces after the commas
// have to match what the window sets.
const QString IDLE = QStringLiteral("background-color:rgb(14, 201, 116);color:white");
const QString BUSY = QStringLiteral("background-color:rgb(255,255,255);color:black");
const QString TDX = QStringLiteral("/TQLEX");

// One ranking entry: code, name, 涨幅 (element 6) and 主力净额 (element 13).
QJsonArray entry(const QString &code, double change, double mainNet)
{
    // QJsonArray's operator[] may only write to an index that exists, so the array is first filled
    // with 60 nulls. Elements a case does not set stay null.
    QJsonArray e;
    for (int i = 0; i < 60; ++i)
        e.append(QJsonValue());
    e[0] = code;
    // The name takes the last digit of the code, so "600001" becomes "股1" and rows can be told
    // apart.
    e[1] = QStringLiteral("股") + code.right(1);
    e[4] = QStringLiteral("原板块");
    e[6] = change;
    e[13] = mainNet;
    return e;
}

// Wraps the entries in the object shape the ranking is read from; init() uses the same shape with
// an empty list as its default answer.
QByteArray ranking(const QJsonArray &entries)
{
    return QJsonDocument(QJsonObject{{"list", entries}}).toJson(QJsonDocument::Compact);
}

// Builds a finished ranking row of 26 cells, as getsslhbFinished() takes it, for cases that skip
// the network. Untouched cells hold their own column number, so a shifted column shows up at once.
// Cell 25 starts with a plate text, which lets a case see whether a lookup replaced, emptied or
// kept it.
QStringList sslhRow(const QString &code, const QString &change, const QString &mainNet)
{
    QStringList row;
    for (int c = 0; c < 26; ++c)
        row << QString::number(c);
    row[0] = code;
    row[4] = change;
    row[14] = mainNet;
    row[25] = QStringLiteral("原板块");
    return row;
}

// The rows are spliced in as text, so they must already be a valid JSON array; "[]" gives an
// answer without rows.
QByteArray content(const QByteArray &rows)
{
    return "{\"ResultSets\":[{\"Content\":" + rows + "}]}";
}
}

// The cases share the fixture's window and service, so a case must set up the table it reads and
// not count on what an earlier one left there.
class TestPagesHotMoney : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void rankingButtonChecks_data();
    void rankingButtonChecks();
    void rankingFillsInReceivedOrder();
    void emptyRankingSaysSo();
    void platesGoToTheirStocksByCode();
    void aFailedStockKeepsItsPlates();
    void aLookupWithoutPlatesKeepsThem_data();
    void aLookupWithoutPlatesKeepsThem();

    void traderGroupsAndTheirDetails();
    void clicksThatOpenNoDetails();

    void webCallTradersAndTheirStocks();

private:
    // The requests of these pages as path and query, in the order the service recorded them.
    QStringList targets() const;
};

void TestPagesHotMoney::initTestCase()
{
    // At 17:05 on a Friday the trading day is over, yet it is still the newest date in the list
    // set by init().
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(17, 5))));
    newWindow();
}

void TestPagesHotMoney::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesHotMoney::init()
{
    // NEWEST stands only in recentDates, at its end, while OLDER is in both lists. The ranking
    // cases need that difference: one day is asked as the current one, the other as history.
    window->historyDates = QStringList{OLDER, "2024-05-15"};
    window->recentDates = QStringList{"2024-05-15", OLDER, NEWEST};
    clearBoardFlags();
    service.clearRoutes();
    service.clearRequests();
    // These answers without query items catch whatever a case does not route itself. Cases add
    // routes with more items later, and one adds a broader route after narrower ones, so they rely
    // on the closest match winning and not on the order of registration.
    service.route(vrn::PATH, {}, "{\"list\":[]}");
    service.route(TDX, {}, content("[]"));
    // Comes last so that a message left open by the previous case is not counted in this one.
    closeTimedMessages();
}

QStringList TestPagesHotMoney::targets() const
{
    // Requests to the shared API path are told apart by their "a" item, since other pages use that
    // path too; everything sent to the TDX path counts.
    static const QList<QByteArray> actions {"RealRankingInfo_W8", "HisRankingInfo_W8", "GetStockIDPlate",
                                            "YouZiDongXiangByList", "GroupInfo", "GroupLog"};
    QStringList out;
    for (const RecordedRequest &r : service.requests())
        if (actions.contains(r.queryValue("a")) || r.path == TDX.toUtf8())
            out << QString::fromUtf8(r.target);
    return out;
}

// An empty query marks a row whose click must be refused with the given message; a filled query
// marks one that must send exactly that text and tells of no message.
void TestPagesHotMoney::rankingButtonChecks_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("query");
    const QString format = QString::fromUtf8(u8"时间格式不对!");
    QTest::newRow("hour without its zero") << "9:25" << "09:30" << NEWEST << format << QString();
    // This text has five characters like a proper time, so a check of the length alone would let
    // it through into the query.
    QTest::newRow("query text") << "09&a=" << "09:30" << NEWEST << format << QString();
    // Well-formed times outside the session get the same message as malformed ones; here the start
    // is too early, in the next row the end is too late.
    QTest::newRow("before the session") << "08:00" << "09:30" << NEWEST << format << QString();
    QTest::newRow("after the close") << "09:25" << "15:30" << NEWEST << format << QString();
    // The times are valid, so only the date can be the reason for the refusal.
    QTest::newRow("saturday") << "09:25" << "09:30" << SATURDAY << QString::fromUtf8(u8"周末和节假日为非开盘时间!")
                              << QString();
    // The full-width colon is accepted and dropped like the plain one: "09：25" is sent as
    // RStart=0925. The newest day uses the real-time action with an empty Date and st=60.
    QTest::newRow("full-width colon, newest day")
        << u8"09：25" << "10:00" << NEWEST << QString()
        << "Order=1&a=RealRankingInfo_W8&st=60&c=NewStockRanking&PhoneOSNew=1&RStart=0925&Isst=0&index=0&Date="
           "&REnd=1000&Type=1&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0&";
    // An older day uses the history action with its Date filled in and st=6000. The doubled "&&"
    // after RStart is part of the compared text.
    QTest::newRow("older day")
        << "09:25" << "14:57" << OLDER << QString()
        << "Order=1&a=HisRankingInfo_W8&st=6000&c=HisStockRanking&PhoneOSNew=1&RStart=0925&&Isst=0&index=0"
           "&Date=2024-05-16&REnd=1457&Type=1&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0&";
}

// One click per data row. A refused click must leave the button idle and send nothing; an accepted
// one must turn it busy at once and idle again when the run ends.
void TestPagesHotMoney::rankingButtonChecks()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QString, query);
    choose(window->ui->radioButton_sslh, date);
    // Choosing the page may already have told something; only what the click tells is to be left
    // for the check.
    closeTimedMessages();
    // One known cell in one row lets the end of the case tell cleared cells (row count 1, no item)
    // from removed rows (row count 0).
    window->sslhTable->setRowCount(1);
    window->sslhTable->setItem(0, 0, new QTableWidgetItem("600000"));
    window->sslhStartTimeEdit->setText(start);
    window->sslhEndTimeEdit->setText(end);
    // Created after the page was chosen, so it counts only starts caused by the click.
    QSignalSpy starts(window.get(), &Widget::startSslhb);
    window->sslhGenerateButton->click();
    if (query.isEmpty()) {
        QCOMPARE(timedMessages(), QStringList{message});
        QVERIFY(window->sslhGenerateButton->isEnabled());
        QCOMPARE(window->sslhGenerateButton->styleSheet(), IDLE);
        // A ranking would have started at the click; what the page's own run asked has been answered.
        QCOMPARE(starts.size(), 0);
        QVERIFY(testsupport::runsEnded());
        QVERIFY(targets().isEmpty());
        // A day without trading clears the cells and keeps the rows.
        QCOMPARE(window->sslhTable->rowCount(), 1);
        // The item must be gone exactly when the date is the Saturday; after a refused time it
        // must still be there.
        QCOMPARE(window->sslhTable->item(0, 0) == nullptr, date == SATURDAY);
        return;
    }
    // Checked straight after the click, before QTRY_VERIFY below runs the event loop, so this sees
    // the busy state the click itself sets.
    QVERIFY(!window->sslhGenerateButton->isEnabled());
    QCOMPARE(window->sslhGenerateButton->styleSheet(), BUSY);
    QCOMPARE(window->jxNew, date == NEWEST);
    QTRY_VERIFY(window->sslhGenerateButton->isEnabled());
    QCOMPARE(window->sslhGenerateButton->styleSheet(), IDLE);
    // Only the first request is compared, the one with index=0. value(0) gives an empty string
    // when nothing was sent, so the check fails instead of reading past the list.
    QCOMPARE(targets().value(0), QStringLiteral("/w1/api/index.php?") + query);
}

// Runs a whole ranking from click to table and checks amounts, colours, the sort mark and the
// counter. A positive number is red; zero and negative ones are green in both coloured columns.
void TestPagesHotMoney::rankingFillsInReceivedOrder()
{
    // Only index 0 has entries; a request for a further index gets init()'s empty list. The
    // entries come in falling net amount, so the received order and the descending mark checked
    // below agree.
    service.route(vrn::PATH, {{"a", "RealRankingInfo_W8"}, {"index", "0"}},
                  ranking({entry("600001", -1.2, 150000000), entry("300002", 3.4, 0), entry("000003", 0, -52000)}));
    choose(window->ui->radioButton_sslh, NEWEST);
    // A column the user sorted by before gives way to the main net amount.
    window->sslhTable->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    window->sslhbSortColumn = 3;
    closeTimedMessages();
    window->sslhStartTimeEdit->setText("09:25");
    window->sslhEndTimeEdit->setText("09:30");
    // A text no count could give, so the "3" below proves the field was rewritten.
    window->ui->lineEdit_num->setText("x");
    window->sslhGenerateButton->click();
    QTRY_VERIFY(window->sslhGenerateButton->isEnabled());
    QTableWidget *table = window->sslhTable;
    QCOMPARE(column(table, 0), (QStringList{"600001", "300002", "000003"}));
    QCOMPARE(column(table, 4), (QStringList{"-1.2", "3.4", "0"}));
    // 150000000 is shown in 亿 as 1.50 and -52000 in 万 as -5.20, while a zero carries no unit.
    QCOMPARE(column(table, 14), (QStringList{u8"1.50亿", "0", u8"-5.20万"}));
    QCOMPARE((QList<QColor>{foreground(table, 0, 4), foreground(table, 1, 4), foreground(table, 2, 4)}),
             (QList<QColor>{GREEN, RED, GREEN}));
    QCOMPARE((QList<QColor>{foreground(table, 0, 14), foreground(table, 1, 14), foreground(table, 2, 14)}),
             (QList<QColor>{RED, GREEN, GREEN}));
    // Other columns, the name of a ChiNext stock included, keep the default colour.
    QCOMPARE(foreground(table, 0, 5), QColor());
    QCOMPARE(foreground(table, 1, 1), QColor());
    // The window's own sort column and the header's indicator are separate state and have to move
    // together.
    QCOMPARE(window->sslhbSortColumn, 14);
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 14);
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    QCOMPARE(window->sslhbRows.size(), 3);
    QVERIFY(timedMessages().isEmpty());
}

// Hands an empty result to the finishing slot directly, with a row kept from before, to show that
// table, counter and kept rows are all emptied along with the message.
void TestPagesHotMoney::emptyRankingSaysSo()
{
    window->sslhbRows = Rows{sslhRow("600001", "1", "1")};
    window->getsslhbFinished({});
    QCOMPARE(timedMessages(),
             QStringList{u8"当前的时间不在你设置的时间段内或者超出09:25-15:00时间段!请重新选择!"});
    QCOMPARE(window->sslhTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
    QVERIFY(window->sslhbRows.isEmpty());
}

// Follows a plate lookup from start to end while the table's order changes under it. Plates have
// to be matched by stock code, because the row numbers at the time of asking no longer hold when
// the answers are shown.
void TestPagesHotMoney::platesGoToTheirStocksByCode()
{
    // The empty table asks for nothing.
    window->getsslhbFinished({});
    closeTimedMessages();
    window->handleOptionSSLHB();
    QVERIFY(!window->sslhbPlatesLoading);
    // One stock has its plates under "List", another under "ListJX", and the third gets an empty
    // object. Each plate becomes its name and change with two decimals, so ["801","A",2.5] reads
    // "A:2.50、".
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}, {"StockID", "600001"}},
                  R"({"List":[["801","A",2.5],["802","B",-1]]})");
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}, {"StockID", "000002"}}, R"({"ListJX":[["803","C",3]]})");
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}}, "{}");
    // Net amounts of 3万, 1万 and 2万 are given out of order, so the ascending sort below really
    // moves rows: 600001 goes from first to last.
    window->getsslhbFinished(
        {sslhRow("600001", "1", u8"3万"), sslhRow("000002", "1", u8"1万"), sslhRow("300003", "1", u8"2万")});
    service.clearRequests();
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages told;
    window->handleOptionSSLHB();
    QVERIFY(window->sslhbPlatesLoading);
    // While they load the menu stays, its plate action waiting.
    QCOMPARE(window->sslhTable->contextMenuPolicy(), Qt::CustomContextMenu);
    // Starts as true so that the check below also fails if no menu ever opens.
    bool actionEnabled = true;
    // showSSLHBContextMenu() has to be still running while the menu is looked at, so the look is
    // queued beforehand and happens in the menu's own event loop. Closing the menu there lets the
    // call return.
    QTimer::singleShot(0, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            actionEnabled = menu->actions().value(0)->isEnabled();
            menu->close();
        }
    });
    window->showSSLHBContextMenu(QPoint(5, 5));
    QVERIFY(!actionEnabled);
    // The user sorts while the plates load: each plate still lands on its own stock.
    window->sslhTable->horizontalHeader()->setSortIndicator(14, Qt::AscendingOrder);
    window->sortTableByColumnSSLHB(14);
    QCOMPARE(column(window->sslhTable, 0), (QStringList{"000002", "300003", "600001"}));
    QTRY_COMPARE(told.texts(), QStringList{u8"获取成功!"});
    QVERIFY(!window->sslhbPlatesLoading);
    // The stock without plates ends with an empty cell, because others in the same lookup had
    // some. When no stock has any, the cells are kept, as aLookupWithoutPlatesKeepsThem() checks.
    QCOMPARE(column(window->sslhTable, 25), (QStringList{u8"C:3.00、", "", u8"A:2.50、B:-1.00、"}));
    // The kept rows follow the sorted order as well: index 2 is 600001 and index 1 is 300003.
    QCOMPARE(window->sslhbRows.value(2).value(25), QString::fromUtf8(u8"A:2.50、B:-1.00、"));
    QCOMPARE(window->sslhbRows.value(1).value(25), QString());
}

// Two lookups over the same two stocks: the first fills both cells with "A:1.00、", the second
// answers for one stock and sends the other something that is not JSON.
void TestPagesHotMoney::aFailedStockKeepsItsPlates()
{
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}}, R"({"List":[["801","A",1]]})");
    window->getsslhbFinished({sslhRow("600001", "1", u8"3万"), sslhRow("000002", "1", u8"2万")});
    closeTimedMessages();
    {
        // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
        const testsupport::ShownMessages told;
        window->handleOptionSSLHB();
        QTRY_COMPARE(told.texts(), QStringList{u8"获取成功!"});
    }
    QVERIFY(!window->sslhbPlatesLoading);
    closeTimedMessages();
    // The same stocks again: one answers anew, the other fails and keeps what it shows; the lookup is not told as
    // a success.
    service.clearRoutes();
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}, {"StockID", "600001"}}, R"({"List":[["802","B",2]]})");
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}, {"StockID", "000002"}}, "<html>busy</html>");
    // A second watcher, since the first ended with its block; the success told by the first lookup
    // must not count here.
    const testsupport::ShownMessages shown;
    window->handleOptionSSLHB();
    // The success would be told as the plates are shown, when the loading ends.
    QTRY_VERIFY(!window->sslhbPlatesLoading);
    QCOMPARE(column(window->sslhTable, 25), (QStringList{u8"B:2.00、", u8"A:1.00、"}));
    QCOMPARE(window->sslhbRows.value(1).value(25), QString::fromUtf8(u8"A:1.00、"));
    // Only the success text is ruled out, so a message about the failure may appear.
    QVERIFY(shown.texts().filter(u8"获取成功").isEmpty());
}

// Four ways for a lookup to bring no plate at all. In the last one there are entries, but a null
// or empty name makes them count as none.
void TestPagesHotMoney::aLookupWithoutPlatesKeepsThem_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::newRow("every stock empty") << QByteArray("{}") << 200;
    QTest::newRow("every stock empty lists") << QByteArray(R"({"List":[],"ListJX":[]})") << 200;
    QTest::newRow("every stock a 404") << QByteArray("{}") << 404;
    QTest::newRow("every stock's plates nameless") << QByteArray(R"({"List":[["801",null,1.5]],"ListJX":[["802","",2]]})")
                                                   << 200;
}

// Fills both cells by a good lookup first, then repeats it with the row's reply for every stock;
// the old plates must stay and no success may be told.
void TestPagesHotMoney::aLookupWithoutPlatesKeepsThem()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}}, R"({"List":[["801","A",1]]})");
    window->getsslhbFinished({sslhRow("600001", "1", u8"3万"), sslhRow("000002", "1", u8"2万")});
    closeTimedMessages();
    {
        // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
        const testsupport::ShownMessages told;
        window->handleOptionSSLHB();
        QTRY_COMPARE(told.texts(), QStringList{u8"获取成功!"});
    }
    closeTimedMessages();
    // No stock has plates now: a service that stopped answering, which empties no cell and is no success.
    service.clearRoutes();
    service.route(vrn::PATH, {{"a", "GetStockIDPlate"}}, reply, status);
    const testsupport::ShownMessages shown;
    window->handleOptionSSLHB();
    QTRY_VERIFY(!window->sslhbPlatesLoading);
    QCOMPARE(column(window->sslhTable, 25), (QStringList{u8"A:1.00、", u8"A:1.00、"}));
    QVERIFY(shown.texts().filter(u8"获取成功").isEmpty());
}

// Loads the trader groups, then opens one group's details by a click on its name.
void TestPagesHotMoney::traderGroupsAndTheirDetails()
{
    // Only the first stock has "ts", so the other two rows show how missing values are coloured.
    // Money is shown in units of 万 without the unit: 12345678 becomes 1234.57.
    service.route(vrn::PATH, {{"a", "YouZiDongXiangByList"}}, R"({"DongXiang":[
        {"ID":"91","ShortName":"章盟主","List":[
         {"ID":"600001","Name":"甲","IncreaseAmount":"10.01%","Money":12345678,"ts":[1500000.4,-200000.5,0]},
         {"ID":"300002","Name":"乙","IncreaseAmount":"-3.2%","Money":-50000},
         {"ID":"000003","Name":"丙","IncreaseAmount":"1%","Money":0}]}]})");
    service.route(vrn::PATH, {{"a", "GroupInfo"}}, R"({"ShortName":"章盟主","Total":12,"Info":"浙江游资",
        "BusinessList":[{"Name":"国泰君安上海江苏路"},{"Name":"中信杭州延安路"}]})");
    service.route(vrn::PATH, {{"a", "GroupLog"}}, R"({"list":[
        {"StockID":"600001","Name":"甲","Time":"2024-05-16","IncreaseAmount":"-1.5%","Type":1,"Buy":1234567},
        {"StockID":"600002","Name":"乙","Time":"2024-05-15","IncreaseAmount":"2%","Type":2,"Sell":-3000000}]})");
    choose(window->ui->radioButton_yzdx, OLDER);
    QTableWidget *table = window->yzdxtTable;
    QTRY_COMPARE(table->rowCount(), 3);
    // Name and group id stand only on the first row of a group; the rows below it have a blank
    // name and no id.
    QCOMPARE(column(table, 0), (QStringList{u8"章盟主", "", ""}));
    QCOMPARE(column(table, 4), (QStringList{"1234.57", "-5.00", "0.00"}));
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("91"));
    QVERIFY(!table->item(1, 0)->data(Qt::UserRole).isValid());
    // A zero amount in column 4 is red here, unlike in the ranking table. In the row without "ts",
    // column 5 is red and column 6 green.
    QCOMPARE((QList<QColor>{foreground(table, 0, 3), foreground(table, 1, 3), foreground(table, 1, 4),
                            foreground(table, 2, 4), foreground(table, 2, 5), foreground(table, 2, 6),
                            foreground(table, 1, 2)}),
             (QList<QColor>{RED, GREEN, GREEN, RED, RED, GREEN, QColor()}));
    QCOMPARE(window->yzdxRows.size(), 3);
    // Drops the page's own request, so that targets() below holds just the two the click causes,
    // the group's info before its log.
    service.clearRequests();
    emit table->cellClicked(0, 0);
    QTRY_COMPARE(window->yzdxDetailtTable->rowCount(), 2);
    const QString account = QStringLiteral("&UserID=1000002&Token=") + testsupport::testToken(2);
    QCOMPARE(targets(), (QStringList{"/w1/api/index.php?PhoneOSNew=1&c=BusinessGroup&a=GroupInfo&GID=91" + account,
                                     "/w1/api/index.php?PhoneOSNew=1&c=BusinessGroup&a=GroupLog&GID=91&st=3000"
                                     "&Index=0&Money=5000000&Order=2&SDay=0&Day=3" + account}));
    // Read without waiting, so the group's text has to be shown by the time the log's two rows
    // are.
    QCOMPARE(window->yzdxDetailTextEdit->toPlainText(),
             QString::fromUtf8(u8"章盟主(共12只营业部)\n简介:浙江游资\n\n国泰君安上海江苏路\n\n中信杭州延安路"));
    QCOMPARE(window->yzdxDetailTextEdit->font().pointSize(), 15);
    QTableWidget *detail = window->yzdxDetailtTable;
    // These amounts keep no fixed decimals: 1234567 gives 123.457 and -3000000 gives -300.
    QCOMPARE(column(detail, 5), (QStringList{"123.457", "-300"}));
    QCOMPARE((QList<QColor>{foreground(detail, 0, 3), foreground(detail, 0, 4), foreground(detail, 0, 5),
                            foreground(detail, 1, 3), foreground(detail, 1, 4), foreground(detail, 1, 5)}),
             (QList<QColor>{GREEN, RED, RED, RED, GREEN, GREEN}));
    QVERIFY(!window->yzdxtTable->horizontalHeader()->sectionsMovable());
    QVERIFY(!detail->horizontalHeader()->sectionsMovable());
}

// Three clicks that must start nothing, each for a different reason, on rows handed straight to
// the finishing slot.
void TestPagesHotMoney::clicksThatOpenNoDetails()
{
    // The second argument holds the ids. The first row is sound, so only the clicked column stops
    // it; the second has a blank name; the third has an id that is more than a number.
    window->getyzdxFinished({{u8"章盟主", "600001", u8"甲", "1%", "1.00", "1.00", "0.00"},
                             {"", "600002", u8"乙", "1%", "1.00", "1.00", "0.00"},
                             {u8"坏组", "600003", u8"丙", "1%", "1.00", "1.00", "0.00"}},
                            {"91", "91", "91&a=GroupLog"});
    // What earlier cases started has ended, so that every request from here on is the clicks'.
    QVERIFY(testsupport::startsAnswered(window.get()));
    service.clearRequests();
    // A detail would start at the click.
    QSignalSpy details(window.get(), &Widget::startyzdxxd);
    emit window->yzdxtTable->cellClicked(0, 1);
    emit window->yzdxtTable->cellClicked(1, 0);
    emit window->yzdxtTable->cellClicked(2, 0);
    // The signal count shows that no detail was started; the recorded requests then show that none
    // was sent by another way either.
    QCOMPARE(details.size(), 0);
    QVERIFY(testsupport::runsEnded());
    QVERIFY(service.requests().isEmpty());
}

// Checks the second trader page and its details: sorting by value, shortened amounts beside the
// full ones kept in the rows, and the reverse lookup from code to stock name.
void TestPagesHotMoney::webCallTradersAndTheirStocks()
{
    // Sent unsorted, with 3000000000 and -2876543211 beyond the range of a 32-bit integer. The
    // sell amounts come with either sign and are shown with the sign they have.
    service.route(TDX, {{"Entry", "CWServ.pcwebcall_yzfp_yzdx"}},
                  content(R"([["小鳄鱼",2,1234,1,-50000,-48766,3],
                              ["章盟主",3,123456789,1,3000000000,-2876543211,4],
                              ["炒股养家",4,300000000,0,0,300000000,4]])"));
    service.route(TDX, {{"Entry", "CWServ.pcwebcall_yzfp_mmmx"}},
                  content(R"([["600001","x","算力",150000000,0,150000000,"国泰君安上海江苏路","B"],
                              ["000002","x","机器人",0,3000000,-3000000,"中信杭州延安路","b"],
                              ["300003","x","",0,0,0,"华鑫上海分公司","S"]])"));
    // Maps names to codes, so finding a name means searching by value. Two names share 600001: 老
    // (U+8001) sorts before 股 (U+80A1), so 甲股份 is the later key and wins. 300003 has no entry and
    // gets an empty name.
    window->stockDataJson = QJsonObject{{u8"甲股份", "600001"}, {u8"甲老名", "600001"}, {u8"乙", "000002"},
                                        {u8"数字", 600003}};
    choose(window->ui->radioButton_yzdx2, OLDER);
    QTableWidget *table = window->yzdx2Table;
    QTRY_COMPARE(table->rowCount(), 3);
    // By net amount, greatest first, in 亿/万.
    QCOMPARE(column(table, 0), (QStringList{u8"炒股养家", u8"小鳄鱼", u8"章盟主"}));
    QCOMPARE(column(table, 3), (QStringList{u8"3.00亿", u8"-4.88万", u8"-28.77亿"}));
    // The buy of 1234 is too small for a unit and reads 0.
    QCOMPARE(column(table, 1), (QStringList{u8"3.00亿", "0", u8"1.23亿"}));
    QCOMPARE(column(table, 2), (QStringList{"0", u8"-5.00万", u8"30.00亿"}));
    // Zeros take the colour of their side: the buy shown as 0 is red, the sell of 0 is green.
    QCOMPARE((QList<QColor>{foreground(table, 0, 3), foreground(table, 2, 3), foreground(table, 1, 1),
                            foreground(table, 0, 2), foreground(table, 0, 4)}),
             (QList<QColor>{RED, GREEN, RED, GREEN, QColor()}));
    // The table shows -28.77亿, but the kept row holds the full number, so sorting and later use
    // lose no digits.
    QCOMPARE(window->yzdx2Rows.value(2).value(3), QStringLiteral("-2876543211"));
    QCOMPARE(window->yzdx2SortColumn, 3);
    service.clearRequests();
    // Any trader's details open from column 5 here, not just from the name. Row 2 after sorting is
    // 章盟主, which the request body below must name.
    emit table->cellClicked(2, 5);
    QTRY_COMPARE(window->yzdx2xxTable->rowCount(), 3);
    QCOMPARE(targets(), QStringList{"/TQLEX?Entry=CWServ.pcwebcall_yzfp_mmmx"});
    QCOMPARE(service.requestsTo(TDX).first().body, QByteArray(u8"{\"Params\": [\"章盟主\"]}"));
    QTableWidget *detail = window->yzdx2xxTable;
    // The name of a code listed twice is the later one in key order.
    QCOMPARE(column(detail, 1), (QStringList{u8"甲股份", u8"乙", ""}));
    // Only a capital "B" reads as a buy; the lower-case "b" and the "S" both read as sells.
    QCOMPARE(column(detail, 3), (QStringList{u8"买入", u8"卖出", u8"卖出"}));
    // The rows are expected in the order they were sent. -3000000 is shown with one decimal, where
    // -50000 above has two.
    QCOMPARE(column(detail, 6), (QStringList{u8"1.50亿", u8"-300.0万", "0"}));
    QCOMPARE((QList<QColor>{foreground(detail, 0, 3), foreground(detail, 1, 3), foreground(detail, 1, 4),
                            foreground(detail, 0, 5), foreground(detail, 0, 6), foreground(detail, 1, 6),
                            foreground(detail, 2, 6)}),
             (QList<QColor>{RED, GREEN, RED, GREEN, RED, GREEN, GREEN}));
    QCOMPARE(detail->horizontalHeader()->sortIndicatorSection(), 6);
    QCOMPARE(window->yzdx2xxRows.value(1).value(6), QStringLiteral("-3000000"));
}

QTEST_MAIN(TestPagesHotMoney)
#include "tst_pages-hotmoney.moc"
