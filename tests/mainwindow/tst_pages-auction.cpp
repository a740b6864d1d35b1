#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/sorting/highlight.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/fake/faketerminal.h"
#include "platform/terminal.h"
#include "support/pagetest.h"
#include "workers/auction/jingjia.h"

using Counts = QMap<QString, int>;

namespace {
const QColor SNAPSHOT(220, 123, 24);
const QByteArray AUCTION_PAGE = "{\"info\":[[\"600002\",\"乙\",10,1,50000000,2,1000000,1,20000000,0,\"\",\"芯片\","
                                "5000000000,0,0,0,\"\"]]}";

// The previous day's list: one stock, whose closing seal order is 1.23亿.
QByteArray historyPage()
{
    QJsonArray stock;
    for (int i = 0; i < 19; ++i)
        stock.append(QJsonValue());
    stock[0] = "600002";
    stock[18] = 123456789;
    return QJsonDocument(QJsonObject{{"list", QJsonArray{stock}}}).toJson(QJsonDocument::Compact);
}

// An auction row as the worker hands it over: 18 cells, without yesterday's bid.
QStringList auctionRow(const QString &code, const QMap<int, QString> &cells = {})
{
    QStringList row{code,    "股" + code.right(2), "1.00", "2.00", "500万", "300万", "芯片", "100万", "2000万",
                    "1.50",  "30.00亿",           "0.3",  "首板", "10.5", "1000万", "3000万", "2000万", "0.10"};
    for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
        row[it.key()] = it.value();
    return row;
}

QStringList head(const QString &cell)
{
    return {cell, "9:15", "9:20", "9:25", "涨幅"};
}
}

class TestPagesAuction : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pagesAtStart();
    void pickFilters_data();
    void pickFilters();
    void coloursSortAndConceptClick();
    void emptyAndShortRows();
    void openingThePageAsksForYesterdayFirst();
    void silentServiceNeverHoldsTheWindow();
    void aFailedRunKeepsTheRowsAndAnEmptyAnswerEmpties();
    void fillsUnderAutoRefreshWhenTheListIsSlow_data();
    void fillsUnderAutoRefreshWhenTheListIsSlow();
    void sealOrderBoards();

private:
    // A window of its own for each test, on the trading days before the test day.
    void openWindow();
    FakeTerminal terminal;
};

void TestPagesAuction::initTestCase()
{
    // During the auction.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(9, 26))));
    Platform::setTerminal(&terminal);
}

void TestPagesAuction::cleanupTestCase()
{
    leaveFixture();
    Platform::setTerminal(nullptr);
    requestlimits::reset();
}

void TestPagesAuction::init()
{
    service.clearRoutes();
    service.clearRequests();
    requestlimits::reset();
}

void TestPagesAuction::openWindow()
{
    newWindow();
    testsupport::closeTimedMessages();
    window->recentDates = QStringList{"2024-05-13", "2024-05-14", "2024-05-15", "2024-05-16", "2024-05-17"};
}

void TestPagesAuction::pagesAtStart()
{
    openWindow();
    QTableWidget *table = window->jjxgTable;
    QCOMPARE(table->columnCount(), 19);
    QCOMPARE(table->horizontalHeaderItem(5)->text(), QStringLiteral("昨日涨停委买额"));
    QCOMPARE(table->horizontalHeaderItem(18)->text(), QStringLiteral("20分后委流比"));
    QCOMPARE(table->columnWidth(6), 108);
    QCOMPARE(table->columnWidth(7), 162);
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 4);
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Several rows at once go to the watch list.
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(window->jjxgPlateTable->horizontalHeaderItem(0)->text(), QStringLiteral("板块名称"));
    QCOMPARE(window->jjxgPlateTable->columnWidth(1), 47);
    QCOMPARE(window->checkBox_ztwm20->text(), QStringLiteral("20分钟涨停委买>"));
    QCOMPARE(window->jjjeSpinBox->minimum(), -100000);
    QCOMPARE(window->ltszSpinBox->maximum(), 1000);
    QCOMPARE(window->gjSpinBox->maximum(), 99.99);

    QCOMPARE(window->jjfdTables.size(), 5);
    QCOMPARE(window->jjfdTables.at(0), window->jjfdTable);
    QCOMPARE(window->jjfdTables.at(4), window->jjfd5Table);
    for (QTableWidget *board : qAsConst(window->jjfdTables)) {
        QCOMPARE(board->columnCount(), 5);
        QCOMPARE(board->columnWidth(0), 81);
        QCOMPARE(board->columnWidth(4), 54);
        QVERIFY(!board->horizontalHeader()->isSortIndicatorShown());
    }
}

void TestPagesAuction::pickFilters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QStringList>("kept");
    const QStringList codes{"600001", "600002", "600003", "600004"};
    auto keep = [&](std::initializer_list<int> which) {
        QStringList out;
        for (int i : which)
            out << codes.at(i);
        return out;
    };
    // Strict where the caption says < or >, both bounds kept in a range.
    QTest::newRow("price below, not equal") << 0 << 13 << QStringList{"9.99", "10", "10.01", "abc"} << 10.0 << 0.0
                                            << keep({0, 3});
    QTest::newRow("auction change range keeps its bounds")
        << 1 << 2 << QStringList{"-2.00", "3.00", "3.01", "-2.01"} << -2.0 << 3.0 << keep({0, 1});
    QTest::newRow("lower bound above upper bound") << 1 << 2 << QStringList{"1.00", "2.00", "3.00", "4.00"} << 5.0
                                                   << 1.0 << QStringList();
    QTest::newRow("limit-up bid over 0 drops 0") << 2 << 4 << QStringList{"0", "1.20万", "", "3.00亿"} << 0.0 << 0.0
                                                 << keep({1, 3});
    QTest::newRow("20-minute bid over, not equal") << 3 << 5 << QStringList{"100万", "101万", "2.00亿", "0"} << 100.0
                                                   << 0.0 << keep({1, 2});
    QTest::newRow("net amount over a loss") << 4 << 7 << QStringList{"-300万", "-600万", "-500万", "1.00亿"} << -500.0
                                            << 0.0 << keep({0, 3});
    QTest::newRow("turnover over, not equal") << 5 << 8 << QStringList{"1000万", "1001万", "999万", "1.00亿"}
                                              << 1000.0 << 0.0 << keep({1, 3});
    QTest::newRow("float below, not equal") << 6 << 10 << QStringList{"50.00亿", "49.99亿", "9000万", "120.00亿"}
                                            << 50.0 << 0.0 << keep({1, 2});
    QTest::newRow("turnover rate range keeps its bounds")
        << 7 << 9 << QStringList{"1.00", "2.00", "2.01", "0.99"} << 1.0 << 2.0 << keep({0, 1});
}

void TestPagesAuction::pickFilters()
{
    QFETCH(int, filter);
    QFETCH(int, cell);
    QFETCH(QStringList, values);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QStringList, kept);
    openWindow();
    Widget &w = *window;
    bool *flags[8] = {&w.gjEnabled,   &w.jjzfEnabled,  &w.ztwmEnabled, &w.ztwm20Enabled,
                      &w.jjjeEnabled, &w.jjcjeEnabled, &w.ltszEnabled, &w.jjhslEnabled};
    QAbstractSpinBox *first[8] = {w.gjSpinBox,   w.jjzf1SpinBox, w.ztwmSpinBox, w.ztwm20SpinBox,
                                  w.jjjeSpinBox, w.jjcjeSpinBox, w.ltszSpinBox, w.jjhsl1SpinBox};
    QAbstractSpinBox *second[8] = {nullptr, w.jjzf2SpinBox, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   w.jjhsl2SpinBox};
    auto set = [](QAbstractSpinBox *box, double v) {
        if (auto *d = qobject_cast<QDoubleSpinBox *>(box))
            d->setValue(v);
        else
            qobject_cast<QSpinBox *>(box)->setValue(int(v));
    };
    for (bool *f : flags)
        *f = false;
    *flags[filter] = true;
    set(first[filter], low);
    if (second[filter])
        set(second[filter], high);

    Rows rows;
    for (int i = 0; i < values.size(); ++i)
        rows << auctionRow(QStringLiteral("60000%1").arg(i + 1), {{cell, values.at(i)}});
    // Sorted by the code so that the kept rows read in order.
    w.jingjiaSortColumn = 0;
    w.jjxgTable->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    w.getjingjiaFinished(rows, {});
    QCOMPARE(column(w.jjxgTable, 0), kept);
    QCOMPARE(testsupport::codesOf(w.jingjiaRows), kept);
    QCOMPARE(w.ui->lineEdit_num->text(), QString::number(kept.size()));
}

void TestPagesAuction::coloursSortAndConceptClick()
{
    openWindow();
    Widget &w = *window;
    w.zxgCodes = QStringList{"600003"};
    w.zxgColor = QString::number(10 | 20 << 8 | 30 << 16);
    w.hisLimitUpJson = QJsonObject{{"300001", "1.50亿"}};
    const Rows rows{auctionRow("600002", {{4, "800万"}, {6, "机器人、芯片"}, {2, "-1.20"}, {13, "-"}}),
                    auctionRow("300001", {{4, "1.20亿"}, {6, "芯片"}, {3, "0"}, {16, "-100万"}, {17, "-0.5"}}),
                    auctionRow("600003", {{4, "0"}, {6, "算力"}, {12, "2连板"}, {13, "8.8"}}),
                    auctionRow("300002", {{4, "5000万"}, {6, "机器人"}, {11, "--"}})};
    const Counts counts{{"机器人", 2}, {"芯片", 3}, {"算力", 1}};
    w.getjingjiaFinished(rows, counts);

    // By the limit-up bid, largest first; yesterday's bid in column 5.
    QCOMPARE(column(w.jjxgTable, 0), (QStringList{"300001", "300002", "600002", "600003"}));
    QCOMPARE(column(w.jjxgTable, 5), (QStringList{"1.50亿", "", "", ""}));
    QCOMPARE(column(w.jjxgTable, 12), (QStringList{"0.3", "--", "0.3", "0.3"}));
    QCOMPARE(w.ui->lineEdit_num->text(), QStringLiteral("4"));
    QCOMPARE(w.ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    // ChiNext names orange, a watched name in the watch-list colour; signs in 2, 3, 8, 15, 16, 17.
    QCOMPARE(foreground(w.jjxgTable, 0, 1), ORANGE);
    QCOMPARE(foreground(w.jjxgTable, 3, 1), QColor(10, 20, 30));
    QVERIFY(!foreground(w.jjxgTable, 2, 1).isValid());
    QCOMPARE(foreground(w.jjxgTable, 2, 2), GREEN);
    QCOMPARE(foreground(w.jjxgTable, 0, 3), GREEN);
    QCOMPARE(foreground(w.jjxgTable, 0, 2), RED);
    QCOMPARE(foreground(w.jjxgTable, 0, 17), GREEN);
    QCOMPARE(foreground(w.jjxgTable, 0, 18), QColor());
    QVERIFY(!foreground(w.jjxgTable, 2, 14).isValid());
    QVERIFY(!foreground(w.jjxgTable, 0, 4).isValid());
    // Concepts, most named first.
    QCOMPARE(column(w.jjxgPlateTable, 0), (QStringList{"芯片", "机器人", "算力"}));
    QCOMPARE(column(w.jjxgPlateTable, 1), (QStringList{"3", "2", "1"}));

    // A concept click narrows the view, colours the price by sign and leaves column 18 plain; the kept rows stay.
    emit w.jjxgPlateTable->itemClicked(w.jjxgPlateTable->item(1, 0));
    QCOMPARE(column(w.jjxgTable, 0), (QStringList{"300002", "600002"}));
    QCOMPARE(w.ui->lineEdit_num->text(), QStringLiteral("2"));
    QCOMPARE(foreground(w.jjxgTable, 1, 14), GREEN);
    QCOMPARE(foreground(w.jjxgTable, 0, 14), RED);
    QVERIFY(!foreground(w.jjxgTable, 0, 18).isValid());
    QCOMPARE(w.jingjiaRows.size(), 4);
    // A second click starts from all kept rows.
    // Counted over every stock read, a concept may name more than its click shows.
    emit w.jjxgPlateTable->itemClicked(w.jjxgPlateTable->item(0, 0));
    QCOMPARE(column(w.jjxgTable, 0), (QStringList{"300001", "600002"}));

    // A header click sorts every kept row again: by the board count, highest first.
    QVERIFY(QMetaObject::invokeMethod(w.jjxgTable->horizontalHeader(), "sectionClicked", Q_ARG(int, 13)));
    QCOMPARE(w.jjxgTable->rowCount(), 4);
    QCOMPARE(w.jjxgTable->item(0, 0)->text(), QStringLiteral("600003"));
    QCOMPARE(w.jingjiaRows.at(0).at(0), QStringLiteral("600003"));
    // The next result keeps that order.
    w.getjingjiaFinished(rows, counts);
    QCOMPARE(w.jjxgTable->item(0, 0)->text(), QStringLiteral("600003"));
}

void TestPagesAuction::emptyAndShortRows()
{
    openWindow();
    Widget &w = *window;
    w.getjingjiaFinished({auctionRow("600001"), auctionRow("600002")}, {{"芯片", 2}});
    QCOMPARE(w.jjxgTable->rowCount(), 2);
    w.getjingjiaFinished({}, {});
    QCOMPARE(w.jjxgTable->rowCount(), 0);
    QCOMPARE(w.jjxgPlateTable->rowCount(), 0);
    QCOMPARE(w.ui->lineEdit_num->text(), QStringLiteral("0"));
    QVERIFY(w.jingjiaRows.isEmpty());
    // A short row is padded before yesterday's bid goes in; an empty one passes as it is.
    w.hisLimitUpJson = QJsonObject{{"600009", "2.00亿"}};
    w.getjingjiaFinished({{"600009", "短"}, {}}, {});
    QCOMPARE(w.jjxgTable->rowCount(), 2);
    const int shortRow = column(w.jjxgTable, 0).indexOf("600009");
    QVERIFY(shortRow >= 0);
    QCOMPARE(w.jjxgTable->item(shortRow, 5)->text(), QStringLiteral("2.00亿"));
}

void TestPagesAuction::openingThePageAsksForYesterdayFirst()
{
    service.route(vrn::PATH, {{"a", "HisDaBanList"}}, "{\"list\":[]}");
    QJsonArray stock;
    for (int i = 0; i < 19; ++i)
        stock.append(QJsonValue());
    stock[0] = "600002";
    stock[18] = 123456789;
    service.route(vrn::PATH, {{"a", "HisDaBanList"}, {"Index", "0"}},
                  QJsonDocument(QJsonObject{{"list", QJsonArray{stock}}}).toJson(QJsonDocument::Compact));
    service.route(vrn::PATH, {{"a", "MorningBiddingList"}}, "{\"info\":[]}");
    service.route(vrn::PATH, {{"a", "MorningBiddingList"}, {"Index", "0"}},
                  "{\"info\":[[\"600002\",\"乙\",10,1,50000000,2,1000000,1,20000000,0,\"\",\"芯片\",5000000000,0,0,0,"
                  "\"\"]]}");
    openWindow();
    window->ui->dateEdit->setDate(QDate(2024, 5, 17));
    service.clearRequests();
    window->findChild<QRadioButton *>("radioButton_jjxg")->click();
    QTRY_COMPARE(window->jjxgTable->rowCount(), 1);
    QCOMPARE(window->jjxgTable->item(0, 5)->text(), QStringLiteral("1.23亿"));

    // The list pages until its empty page, beside the auction list's own pages.
    QList<RecordedRequest> history;
    QStringList auctionIndexes;
    for (const RecordedRequest &r : service.requests()) {
        if (r.queryValue("a") == "HisDaBanList")
            history << r;
        else if (r.queryValue("a") == "MorningBiddingList")
            auctionIndexes << QString::fromUtf8(r.queryValue("Index"));
    }
    QCOMPARE(history.size(), 2);
    QCOMPARE(auctionIndexes, (QStringList{"0", "60"}));
    const QByteArray device = history.at(0).queryValue("DeviceID");
    QVERIFY(device.startsWith("dev3"));
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(history.at(i).query,
                 "Order=1&a=HisDaBanList&st=60&c=HisHomeDingPan&PhoneOSNew=1&DeviceID=" + device
                     + "&VerSion=5.21.0.2&Index=" + QByteArray::number(i * 60)
                     + "&Is_st=1&PidType=8&apiv=w42&Type=18&FilterMotherboard=0&Filter=0&FilterTIB=0"
                       "&Day=2024-05-16&FilterGem=0&");
        QCOMPARE(history.at(i).header("content-type"), QByteArray("application/json"));
    }
}

void TestPagesAuction::silentServiceNeverHoldsTheWindow()
{
    requestlimits::setWorkerDeadlineMs(1500);
    service.hang(vrn::PATH, {{"a", "HisDaBanList"}});
    service.route(vrn::PATH, {{"a", "MorningBiddingList"}}, "{\"info\":[]}");
    service.route(vrn::PATH, {{"a", "MorningBiddingList"}, {"Index", "0"}},
                  "{\"info\":[[\"600002\",\"乙\",10,1,50000000,2,1000000,1,20000000,0,\"\",\"芯片\",5000000000,0,0,0,"
                  "\"\"]]}");
    openWindow();
    window->ui->dateEdit->setDate(QDate(2024, 5, 17));
    QElapsedTimer timer;
    timer.start();
    window->findChild<QRadioButton *>("radioButton_jjxg")->click();
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
    // The auction rows wait for the list, which ends at its deadline: shown without yesterday's bids.
    QTRY_COMPARE(window->jjxgTable->rowCount(), 1);
    QCOMPARE(window->jjxgTable->item(0, 5)->text(), QString());
}

// A run of the same day that fails (an HTML page with status 200) keeps the row shown; an empty answer empties it.
void TestPagesAuction::aFailedRunKeepsTheRowsAndAnEmptyAnswerEmpties()
{
    service.route(vrn::PATH, {{"a", "HisDaBanList"}}, "{\"list\":[]}");
    service.route(vrn::PATH, {{"a", "HisDaBanList"}, {"Index", "0"}}, historyPage());
    service.route(vrn::PATH, {{"a", "MorningBiddingList"}}, "{\"info\":[]}");
    service.route(vrn::PATH, {{"a", "MorningBiddingList"}, {"Index", "0"}}, AUCTION_PAGE);
    openWindow();
    // The auction's results, seen as the worker sends them (after the window's own connection has posted them).
    QSignalSpy results(window->jingjiaWorker, &JINGJIA::jingjiaFinished);
    window->ui->dateEdit->setDate(QDate(2024, 5, 17));
    window->findChild<QRadioButton *>("radioButton_jjxg")->click();
    QTRY_COMPARE_WITH_TIMEOUT(window->jjxgTable->rowCount(), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(window->jjxgTable->item(0, 5)->text(), QStringLiteral("1.23亿"), 20000);
    QCOMPARE(results.size(), 1);

    service.clearRoutes();
    service.fault(vrn::PATH, {{"a", "MorningBiddingList"}}, Fault::Html);
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_jjxg_toggled", Q_ARG(bool, true)));
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, 20000);
    QCoreApplication::processEvents();
    QCOMPARE(column(window->jjxgTable, 0), QStringList{"600002"});
    QCOMPARE(window->jingjiaRows.size(), 1);
    QCOMPARE(window->jjxgTable->item(0, 5)->text(), QStringLiteral("1.23亿"));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("1"));

    service.clearRoutes();
    service.route(vrn::PATH, {{"a", "MorningBiddingList"}}, "{\"info\":[]}");
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_jjxg_toggled", Q_ARG(bool, true)));
    QTRY_COMPARE_WITH_TIMEOUT(window->jjxgTable->rowCount(), 0, 20000);
    QVERIFY(window->jingjiaRows.isEmpty());
}

void TestPagesAuction::fillsUnderAutoRefreshWhenTheListIsSlow_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("deadlineMs");
    // Each of the list's two pages 1.8 s late: longer than a tick, every tick restarted the list.
    QTest::newRow("pages 1.8 s late") << false << 1800 << 4000;
    // Later than the rows wait: they show with column 5 empty, which the list fills when it comes.
    QTest::newRow("pages 3 s late") << false << 3000 << 8000;
    // A host that never answers: the rows wait 5 s at most, well before the list's deadline.
    QTest::newRow("silent history host") << true << 0 << 10000;
}

// Auto refresh at 3 s on the newest day during the auction: a tick never restarts the list under way, and the rows
// show within 15 s, with yesterday's bids once the list came.
void TestPagesAuction::fillsUnderAutoRefreshWhenTheListIsSlow()
{
    QFETCH(bool, silent);
    QFETCH(int, lateMs);
    QFETCH(int, deadlineMs);
    requestlimits::setWorkerDeadlineMs(deadlineMs);
    if (silent) {
        service.hang(vrn::PATH, {{"a", "HisDaBanList"}});
    } else {
        service.routeFileLate(vrn::PATH, {{"a", "HisDaBanList"}}, "auction/history_empty.json", lateMs);
        service.routeFileLate(vrn::PATH, {{"a", "HisDaBanList"}, {"Index", "0"}}, "auction/history_one_stock.json",
                              lateMs);
    }
    service.route(vrn::PATH, {{"a", "MorningBiddingList"}}, "{\"info\":[]}");
    service.route(vrn::PATH, {{"a", "MorningBiddingList"}, {"Index", "0"}}, AUCTION_PAGE);
    openWindow();
    window->ui->dateEdit->setDate(QDate(2024, 5, 17));
    window->ui->comboBox_time->setCurrentText(QStringLiteral("3"));
    window->ui->checkBox_sx->setChecked(true);
    window->findChild<QRadioButton *>("radioButton_jjxg")->click();
    QVERIFY(window->pageTimers.value(QStringLiteral("jjxgRefreshTimer")));
    QVERIFY(window->pageTimers.value(QStringLiteral("jjxgRefreshTimer"))->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(window->jjxgTable->rowCount(), 1, 15000);
    if (!silent) {
        QTRY_COMPARE_WITH_TIMEOUT(window->jjxgTable->item(0, 5)->text(), QStringLiteral("1.23亿"), 15000);
        // One fetch of the list, page by page, whatever the ticks did meanwhile.
        QCOMPARE(targetsTo(vrn::PATH, QStringLiteral("HisDaBanList")).size(), 2);
    } else {
        QCOMPARE(window->jjxgTable->item(0, 5)->text(), QString());
        QCOMPARE(targetsTo(vrn::PATH, QStringLiteral("HisDaBanList")).size(), 1);
    }
    window->ui->checkBox_sx->setChecked(false);
}

void TestPagesAuction::sealOrderBoards()
{
    openWindow();
    Widget &w = *window;
    QList<Rows> five;
    QList<QStringList> codes;
    for (int i = 0; i < 5; ++i) {
        five << Rows{head(QStringLiteral("2024-05-1%1\n一字:%1个\n封单:9亿").arg(7 - i)),
                     {"甲", "1亿", "2亿", "3亿", i == 0 ? "3.10" : ""},
                     {"乙" + QString::number(i), "1亿", "5亿", "6亿", i == 0 ? "-0.52" : ""}};
        codes << QStringList{"600001", QStringLiteral("60001%1").arg(i)};
    }
    five[0] << QStringList{"丙", "7亿", "8亿", "9亿", "0.00"};
    w.getjjfdFinished(five, codes);
    for (int i = 0; i < 5; ++i) {
        QTableWidget *board = w.jjfdTables.at(i);
        QCOMPARE(board->horizontalHeaderItem(0)->text(), QStringLiteral("2024-05-1%1\n一字:%1个\n封单:9亿").arg(7 - i));
        QCOMPARE(board->horizontalHeaderItem(4)->text(), QStringLiteral("涨幅"));
        QCOMPARE(board->item(1, 0)->data(Qt::UserRole).toString(), QStringLiteral("60001%1").arg(i));
        QCOMPARE(foreground(board, 0, 1), SNAPSHOT);
        QCOMPARE(foreground(board, 0, 4), RED);
    }
    QCOMPARE(w.jjfdTable->rowCount(), 3);
    QCOMPARE(column(w.jjfdTable, 4), (QStringList{"3.10", "-0.52", "0.00"}));
    QCOMPARE(foreground(w.jjfdTable, 1, 4), GREEN);
    QCOMPARE(foreground(w.jjfdTable, 2, 4), GREEN);
    // The row without a code list entry carries none.
    QVERIFY(w.jjfdTable->item(2, 0)->data(Qt::UserRole).isNull());

    // A name on every board lights up on all of them; the next click clears it.
    emit w.jjfd3Table->itemClicked(w.jjfd3Table->item(0, 0));
    QCOMPARE(w.jjfdHighlighted.size(), 5);
    for (QTableWidget *board : qAsConst(w.jjfdTables))
        QCOMPARE(board->item(0, 0)->background().color(), highlight::ORANGE);
    // An equal value is indexed like a name: "5亿" stands in the 9:20 column of every board.
    emit w.jjfdTable->itemClicked(w.jjfdTable->item(1, 2));
    QCOMPARE(w.jjfdHighlighted.size(), 5);
    QCOMPARE(w.jjfdTable->item(0, 0)->background(), QBrush());

    // Two sections fill two boards; the others keep theirs. An empty one and a sixth are passed over.
    w.getjjfdFinished({Rows{head("2024-05-20\n一字:1个\n封单:1亿"), {"丁", "1", "2", "3", "1.00"}},
                       Rows{head("2024-05-17\n一字:个\n封单:")}},
                      {{"600100"}});
    QCOMPARE(column(w.jjfdTable, 0), QStringList{"丁"});
    QCOMPARE(w.jjfd2Table->rowCount(), 0);
    QCOMPARE(w.jjfd2Table->horizontalHeaderItem(0)->text(), QStringLiteral("2024-05-17\n一字:个\n封单:"));
    QCOMPARE(w.jjfd3Table->rowCount(), 2);
    // Cells of a board left as it was are no longer indexed.
    QVERIFY(!w.jjfdCodeIndex.contains("甲"));
    five.append(five.first());
    five[1] = Rows();
    w.getjjfdFinished(five, codes);
    QCOMPARE(w.jjfd2Table->horizontalHeaderItem(0)->text(), QStringLiteral("2024-05-17\n一字:个\n封单:"));
    QCOMPARE(w.jjfdTable->rowCount(), 3);
    QVERIFY(log->contains("Warning: allData index 5 out of jjfdAll bounds"));
    QVERIFY(log->contains("Table data is empty for index 1"));
}

QTEST_MAIN(TestPagesAuction)
#include "tst_pages-auction.moc"
