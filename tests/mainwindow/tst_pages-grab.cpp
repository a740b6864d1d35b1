#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QtTest>

#include "common/clock.h"
#include "common/serialruns.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"

using testsupport::row;

namespace {
const QString POOL = QStringLiteral("/dataapi/limit_up/limit_up_pool");
const QString TODAY = QStringLiteral("2024-03-15");
const QString PAST = QStringLiteral("2024-03-14");
// The watch-list colour as the settings keep it: blue 16-23, green 8-15, red 0-7.
const QColor WATCH(10, 20, 200);
const QString WATCH_PACKED = QString::number(10 | 20 << 8 | 200 << 16);

QByteArray json(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QJsonArray stockLine(const QString &code, double mainNet)
{
    QJsonArray l;
    for (int i = 0; i < 51; ++i)
        l.append(0);
    l[0] = code;
    l[1] = QStringLiteral("名") + code;
    l[13] = mainNet;
    return l;
}

// A page-32 plate row, stock row, grab row and plate-stock row with the given cells.
QStringList plateRow(const QString &code, const QString &value, const QString &net)
{
    return {code, "板块" + code.right(2), value, "1.00亿", net, "今日新增异动"};
}
}

class TestPagesGrab : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pagesAtStart_data();
    void pagesAtStart();
    void ztgjjPageFetchesLiveAndHistory_data();
    void ztgjjPageFetchesLiveAndHistory();
    void ztgjjClosedDayClearsAndSays();
    void ztgjjFreshRowsFollowTheRememberedColumn();
    void ztgjjColours_data();
    void ztgjjColours();
    void ztgjjEveryDeliveryReplacesTheTable();
    void ztgjjTextColumnsDoNotSort();
    void ztgjjLookupsOfAnotherShapeAreTold_data();
    void ztgjjLookupsOfAnotherShapeAreTold();
    void ztgjjFirstRunWithALookupFailedIsPartial_data();
    void ztgjjFirstRunWithALookupFailedIsPartial();
    void jjqcPageFetchesItsThreeLists();
    void jjqcClosedDayDoesNothing();
    void jjqcTablesSortAndColour();
    void jjqcKeepsTheUsersOrder();
    void plateClickListsItsStocks();
    void plateClickOnAClosedDayStartsNothing();
    void bigOrderChoice_data();
    void bigOrderChoice();
    void jjjesxColoursAndIndicatorReset();

private:
    void setTradingDays();
    // The day's plate lookups are in, and the run they belong to has ended (its rows queued before).
    bool lookupsRan(int lookups);
};

void TestPagesGrab::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 3, 15), QTime(10, 32))));
    newWindow();
}

void TestPagesGrab::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesGrab::init()
{
    setTradingDays();
    service.clearRoutes();
    service.clearRequests();
    service.route(vrn::PATH, {}, "{\"List\":[],\"list\":[],\"List1\":[]}");
    service.route(POOL, {}, "{\"data\":{\"info\":[]}}");
    window->zxgCodes.clear();
    window->zxgColor = WATCH_PACKED;
    window->oneWanRadio->setChecked(true);
    testsupport::closeTimedMessages();
}

bool TestPagesGrab::lookupsRan(int lookups)
{
    const bool done = testsupport::waitUntil(
        [&] { return targetsTo(vrn::PATH, "GetKLineZhangTing").size() >= lookups && SerialRuns::underWay() == 0; },
        30000);
    QCoreApplication::processEvents();
    return done;
}

void TestPagesGrab::setTradingDays()
{
    window->historyDates = QStringList{"2024-03-14", "2024-03-13", "2024-03-12"};
    window->recentDates = QStringList{"2024-03-12", "2024-03-13", "2024-03-14", "2024-03-15"};
}

void TestPagesGrab::pagesAtStart_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("indicator");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("limit-up auction") << "ztgjjTable" << 25 << 7
                                      << QStringList{"代码", "名称", "竞价量比", "竞额", "竞价涨幅", "最大封单",
                                                     "收盘封单", "主力净额", "300万大单净额", "成交额", "实际换手",
                                                     "主力买", "主力卖", "卖成占比", "净成占比", "买成占比",
                                                     "所属板块"};
    QTest::newRow("plate anomalies") << "bkjjydTable" << 32 << 2
                                     << QStringList{"板块代码", "板块名称", "异动值", "异动金额", "主力净额", "类型"};
    QTest::newRow("stock anomalies") << "ggjjydTable" << 32 << 4
                                     << QStringList{"代码", "名称", "抢筹金额", "竞价涨幅", "竞价成交额", "实时涨幅",
                                                    "所属板块"};
    QTest::newRow("plate stocks") << "jjjesxTable" << 32 << 4
                                  << QStringList{"代码", "名称", "价格", "竞价量比", "竞价金额", "竞价净额", "竞价换手",
                                                 "竞价涨幅", "实时涨幅", "流通市值", "净流比", "是否连板", "所属板块"};
    QTest::newRow("closing grab") << "wpqcTable" << 32 << 2
                                  << QStringList{"代码", "名称", "抢筹金额", "撮合成交", "抢筹幅度", "抢筹占比", "涨跌幅",
                                                 "板块", "主力净额", "主力买", "主力卖", "成交额", "实际流通"};
}

void TestPagesGrab::pagesAtStart()
{
    QFETCH(QString, table);
    QFETCH(int, page);
    QFETCH(int, indicator);
    QFETCH(QStringList, labels);
    auto *shown = window->findChild<QTableWidget *>(table);
    QVERIFY(shown);
    QVERIFY(window->pageStack->widget(page)->isAncestorOf(shown));
    QStringList texts;
    for (int c = 0; c < shown->columnCount(); ++c)
        texts << shown->horizontalHeaderItem(c)->text();
    QCOMPARE(texts, labels);
    QCOMPARE(shown->horizontalHeader()->sortIndicatorSection(), indicator);
    QCOMPARE(shown->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    if (page == 32) {
        QStringList titles;
        for (QGroupBox *box : {window->bkjjydGroupBox, window->ggjjydGroupBox, window->jjjesxGroupBox,
                               window->wpqcGroupBox})
            titles << box->title();
        QCOMPARE(titles, (QStringList{"板块竞价异动", "个股竞价异动", "竞价金额筛选", "尾盘抢筹"}));
        QVERIFY(window->pageStack->widget(32)->isAncestorOf(window->oneWanRadio));
    }
}

void TestPagesGrab::ztgjjPageFetchesLiveAndHistory_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("newest day: the pool") << TODAY;
    QTest::newRow("a past day: the history list") << PAST;
}

void TestPagesGrab::ztgjjPageFetchesLiveAndHistory()
{
    QFETCH(QString, date);
    const bool live = date == TODAY;
    service.route(POOL, {{"page", "1"}}, json({{"data", QJsonObject{{"info", QJsonArray{QJsonObject{{"code", "600001"}}}}}}}));
    service.route(vrn::PATH, {{"a", "GetKLineZhangTing"}},
                  json({{"List", QJsonArray{QJsonObject{{"ZSCode", QJsonArray{"801001"}}}}}}));
    QJsonArray item;
    for (int i = 0; i < 27; ++i)
        item.append(QString());
    item[0] = "600001";
    item[26] = "801001";
    service.route(vrn::PATH, {{"a", "HisDaBanList"}, {"Index", "0"}}, json({{"list", QJsonArray{item}}}));
    service.route(vrn::PATH, {{"a", "ZhiShuStockList_W8"}}, json({{"list", QJsonArray{stockLine("600001", 5e7)}}}));
    window->ui->lineEdit_num->clear();
    window->ztgjjRows.clear();
    choose(window->ui->radioButton_ztgjj, date);
    QTRY_COMPARE(window->ztgjjRows.size(), 1);
    QCOMPARE(column(window->ztgjjTable, 7), QStringList{"5000万"});
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("1"));
    QCOMPARE(window->pageStack->currentIndex(), 25);
    QCOMPARE(service.requestsTo(POOL).isEmpty(), !live);
    QCOMPARE(targetsTo(vrn::PATH, "HisDaBanList").isEmpty(), live);
    const QStringList lists = targetsTo(vrn::PATH, "ZhiShuStockList_W8");
    QCOMPARE(lists.size(), 1);
    QVERIFY2(lists.at(0).contains(live ? "REnd=1030" : "Date=2024-03-14"), qPrintable(lists.at(0)));
}

void TestPagesGrab::ztgjjClosedDayClearsAndSays()
{
    window->ztgjjTable->setRowCount(1);
    window->ztgjjTable->setItem(0, 0, new QTableWidgetItem("600000"));
    // A Saturday.
    choose(window->ui->radioButton_ztgjj, QStringLiteral("2024-03-16"));
    QVERIFY(!hasAnyItem(window->ztgjjTable));
    QVERIFY2(timedMessages().contains("当前日期非开盘日期!"), qPrintable(timedMessages().join('|')));
    QVERIFY(testsupport::startsAnswered(window.get()));
    for (const RecordedRequest &r : service.requests())
        QVERIFY2(!r.target.contains("2024-03-16") && !r.target.contains("20240316"), r.target.constData());
}

void TestPagesGrab::ztgjjFreshRowsFollowTheRememberedColumn()
{
    const Rows rows{row(17, {{0, "600001"}, {7, "-500.0万"}, {3, "2.00亿"}}),
                    row(17, {{0, "600002"}, {7, "1.20亿"}, {3, "300万"}}),
                    row(17, {{0, "600003"}, {7, "0"}, {3, "1.00亿"}}),
                    row(17, {{0, "600004"}, {7, "9000万"}, {3, "9999"}})};
    window->getztgjjFinished(rows);
    // At start: 主力净额 descending.
    QCOMPARE(column(window->ztgjjTable, 0), (QStringList{"600002", "600004", "600003", "600001"}));
    QCOMPARE(testsupport::codesOf(window->ztgjjRows), column(window->ztgjjTable, 0));
    // The user sorts by 竞额, then ascending: the next delivery comes in that order.
    QHeaderView *header = window->ztgjjTable->horizontalHeader();
    QVERIFY(QMetaObject::invokeMethod(header, "sectionClicked", Q_ARG(int, 3)));
    header->setSortIndicator(3, Qt::AscendingOrder);
    QVERIFY(QMetaObject::invokeMethod(header, "sectionClicked", Q_ARG(int, 3)));
    QCOMPARE(window->ztgjjSortColumn, 3);
    window->getztgjjFinished(rows);
    QCOMPARE(column(window->ztgjjTable, 0), (QStringList{"600004", "600002", "600003", "600001"}));
    window->ztgjjSortColumn = 7;
    header->setSortIndicator(7, Qt::DescendingOrder);
}

void TestPagesGrab::ztgjjColours_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QColor>("colour");
    // 竞价涨幅 and 主力净额: a fall or a text starting with 0 is green.
    QTest::newRow("change 0.35") << 4 << "0.35" << "600001" << GREEN;
    QTest::newRow("change 1.2") << 4 << "1.2" << "600001" << RED;
    QTest::newRow("change -0.5") << 4 << "-0.5" << "600001" << GREEN;
    QTest::newRow("change 0") << 4 << "0" << "600001" << GREEN;
    QTest::newRow("net -1.23亿") << 7 << "-1.23亿" << "600001" << GREEN;
    QTest::newRow("net 3.50万") << 7 << "3.50万" << "600001" << RED;
    QTest::newRow("net 0") << 7 << "0" << "600001" << GREEN;
    QTest::newRow("other amounts plain") << 3 << "-2.00亿" << "600001" << QColor();
    QTest::newRow("name 300") << 1 << "甲" << "300001" << ORANGE;
    QTest::newRow("name 301") << 1 << "甲" << "301001" << ORANGE;
    QTest::newRow("name 60") << 1 << "甲" << "600001" << QColor();
    QTest::newRow("name 688") << 1 << "甲" << "688001" << QColor();
}

void TestPagesGrab::ztgjjColours()
{
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(QColor, colour);
    window->zxgCodes = QStringList{code};
    window->getztgjjFinished({row(17, {{0, code}, {col, text}})});
    // The watch list plays no part on this page.
    QCOMPARE(foreground(window->ztgjjTable, 0, col), colour);
}

void TestPagesGrab::ztgjjEveryDeliveryReplacesTheTable()
{
    Rows first, second;
    for (int i = 0; i < 40; ++i)
        (i < 12 ? first : second) << row(17, {{0, QStringLiteral("6000%1").arg(i, 2, 10, QLatin1Char('0'))}});
    window->getztgjjFinished(first);
    QCOMPARE(window->ztgjjTable->rowCount(), 12);
    window->getztgjjFinished(first + second);
    QCOMPARE(window->ztgjjTable->rowCount(), 40);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("40"));
    QCOMPARE(window->ztgjjRows.size(), 40);
    window->getztgjjFinished({});
    QCOMPARE(window->ztgjjTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

void TestPagesGrab::ztgjjTextColumnsDoNotSort()
{
    window->getztgjjFinished({row(17, {{0, "600002"}, {7, "1亿"}, {16, "甲"}}),
                              row(17, {{0, "600001"}, {7, "2亿"}, {16, "乙"}})});
    QCOMPARE(column(window->ztgjjTable, 0), (QStringList{"600001", "600002"}));
    for (int c : {0, 1, 16}) {
        QVERIFY(QMetaObject::invokeMethod(window->ztgjjTable->horizontalHeader(), "sectionClicked", Q_ARG(int, c)));
        QCOMPARE(window->ztgjjSortColumn, 7);
        QCOMPARE(column(window->ztgjjTable, 0), (QStringList{"600001", "600002"}));
    }
}

void TestPagesGrab::ztgjjLookupsOfAnotherShapeAreTold_data()
{
    // The plate lookup of the second stock, or of both; the first one's otherwise lists its plate.
    QTest::addColumn<QByteArray>("lookup");
    QTest::addColumn<bool>("both");
    QTest::addColumn<bool>("failed");
    const QList<QPair<const char *, QByteArray>> shapes{{"data null", R"({"data":null})"},
                                                        {"an empty object", "{}"},
                                                        {"the list an object", R"({"List":{"ZSCode":["801001"]}})"},
                                                        {"the list of lists", R"({"List":[["801001"]]})"},
                                                        {"ids of letters", R"({"List":[{"ZSCode":["abc"]}]})"}};
    for (const auto &shape : shapes) {
        QTest::addRow("every lookup %s", shape.first) << shape.second << true << true;
        QTest::addRow("every second lookup %s", shape.first) << shape.second << false << true;
    }
    // Stocks in no plate: a day without rows, which replaces the rows shown.
    QTest::newRow("every stock in no plate") << QByteArray(R"({"List":[]})") << true << false;
}

void TestPagesGrab::ztgjjLookupsOfAnotherShapeAreTold()
{
    QFETCH(QByteArray, lookup);
    QFETCH(bool, both);
    QFETCH(bool, failed);
    const QByteArray good = json({{"List", QJsonArray{QJsonObject{{"ZSCode", QJsonArray{"801001"}}}}}});
    service.route(POOL, {{"page", "1"}}, json({{"data", QJsonObject{{"info", QJsonArray{QJsonObject{{"code", "600001"}},
                                                                                        QJsonObject{{"code", "600002"}}}}}}}));
    service.route(vrn::PATH, {{"a", "ZhiShuStockList_W8"}},
                  json({{"list", QJsonArray{stockLine("600001", 5e7), stockLine("600002", 4e7)}}}));
    const auto ran = [this] { return lookupsRan(2); };
    // A good run of the newest day first: its rows are the ones a failed run of the same day keeps.
    service.route(vrn::PATH, {{"a", "GetKLineZhangTing"}}, good);
    choose(window->ui->radioButton_ztgjj, TODAY);
    QVERIFY(ran());
    const QStringList shown{"600001", "600002"};
    QCOMPARE(testsupport::codesOf(window->ztgjjRows), shown);

    service.clearRequests();
    service.route(vrn::PATH, {{"a", "GetKLineZhangTing"}, {"StockID", "600001"}}, both ? lookup : good);
    service.route(vrn::PATH, {{"a", "GetKLineZhangTing"}, {"StockID", "600002"}}, lookup);
    const int logged = log->lines().size();
    choose(window->ui->radioButton_ztgjj, TODAY);
    QVERIFY(ran());
    // A failed run is told and keeps the rows shown; it is never a complete day of fewer (or no) stocks.
    QCOMPARE(testsupport::codesOf(window->ztgjjRows), failed ? shown : QStringList());
    QCOMPARE(window->ztgjjTable->rowCount(), failed ? 2 : 0);
    QCOMPARE(!log->lines().mid(logged).filter(QStringLiteral("run failed: limit-up auction: a plate lookup")).isEmpty(),
             failed);
}

void TestPagesGrab::ztgjjFirstRunWithALookupFailedIsPartial_data()
{
    QTest::addColumn<QByteArray>("lookup");
    QTest::addColumn<int>("status");
    QTest::newRow("answered 500") << QByteArray("down") << 500;
    QTest::newRow("ZSCode a list of lists") << QByteArray(R"({"List":[{"ZSCode":[["801001"]]}]})") << 200;
    QTest::newRow("List an object") << QByteArray(R"({"List":{"ZSCode":["801001"]}})") << 200;
}

void TestPagesGrab::ztgjjFirstRunWithALookupFailedIsPartial()
{
    QFETCH(QByteArray, lookup);
    QFETCH(int, status);
    QTemporaryDir folder;
    window->exportFolder = folder.path();
    const QByteArray good = json({{"List", QJsonArray{QJsonObject{{"ZSCode", QJsonArray{"801001"}}}}}});
    // Three limit-up stocks of one plate; the first one's plate lookup as given.
    const auto serve = [&](const QByteArray &first, int firstStatus) {
        service.clearRoutes();
        service.route(POOL, {{"page", "1"}},
                      json({{"data", QJsonObject{{"info", QJsonArray{QJsonObject{{"code", "600001"}},
                                                                     QJsonObject{{"code", "600002"}},
                                                                     QJsonObject{{"code", "600003"}}}}}}}));
        service.route(POOL, {}, "{\"data\":{\"info\":[]}}");
        service.route(vrn::PATH, {{"a", "ZhiShuStockList_W8"}},
                      json({{"list", QJsonArray{stockLine("600001", 5e7), stockLine("600002", 4e7),
                                                stockLine("600003", 3e7)}}}));
        service.route(vrn::PATH, {{"a", "GetKLineZhangTing"}, {"StockID", "600001"}}, first, firstStatus);
        service.route(vrn::PATH, {{"a", "GetKLineZhangTing"}}, good);
        service.route(vrn::PATH, {}, "{\"List\":[],\"list\":[],\"List1\":[]}");
    };
    serve(lookup, status);
    const auto ran = [this] { return lookupsRan(3); };
    // A fresh start: no good run of the day to keep.
    window->forgetShownRuns();
    const int logged = log->lines().size();
    const testsupport::ShownMessages shown;
    choose(window->ui->radioButton_ztgjj, TODAY);
    QVERIFY(ran());
    // Every stock whose plate could be looked up, told once, and said to be partial on the page.
    QTRY_COMPARE(testsupport::codesOf(window->ztgjjRows), (QStringList{"600002", "600003"}));
    QVERIFY(!log->lines().mid(logged).filter(QRegularExpression("GetKLineZhangTing|limit-up auction")).isEmpty());
    QTRY_VERIFY(shown.texts().contains(QStringLiteral("部分数据获取失败,显示不完整")));
    // The export says so in its name and its box; the whole day's file is not written.
    window->ui->pushButton_excel->click();
    const QString partial = QStringLiteral("涨停股竞价数据2024-03-15_不完整.csv");
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{partial});
    QFile file(folder.filePath(partial));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().trimmed().split('\n').size(), 3); // the header and the two rows
    QTRY_VERIFY(shown.texts().contains(QStringLiteral("部分数据获取失败,导出不完整:") + partial));
    QVERIFY(!shown.texts().contains(QStringLiteral("导出成功!")));

    // A good run of the day replaces the rows, and its export is the whole day's.
    service.clearRequests();
    serve(good, 200);
    choose(window->ui->radioButton_ztgjj, TODAY);
    QVERIFY(ran());
    QTRY_COMPARE(window->ztgjjRows.size(), 3);
    closeTimedMessages();
    const testsupport::ShownMessages whole;
    window->ui->pushButton_excel->click();
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("涨停股竞价数据2024-03-15.csv"))));
    QTRY_VERIFY(whole.texts().contains(QStringLiteral("导出成功!")));
    window->exportFolder.clear();
}

void TestPagesGrab::jjqcPageFetchesItsThreeLists()
{
    QJsonArray grab;
    for (int i = 0; i < 17; ++i)
        grab.append(0);
    grab[0] = "600001";
    grab[1] = "抢筹股";
    service.route(vrn::PATH, {{"a", "GetBKJJ_w36"}},
                  json({{"List1", QJsonArray{QJsonArray{"801001", "机器人", 3.5, 1e8, 0, -2e6}}}}));
    service.route(vrn::PATH, {{"a", "GetWPQC"}}, json({{"List", QJsonArray{grab}}}));
    service.route(vrn::PATH, {{"a", "GetBidYiDongListW27"}},
                  json({{"List", QJsonArray{QJsonObject{{"StockID", "300001"}, {"prod_name", "异动股"}}}}}));
    window->ui->lineEdit_num->setText(QStringLiteral("7"));
    choose(window->ui->radioButton_jjqc, PAST);
    QTRY_COMPARE(window->ggjjydRows.size(), 1);
    QCOMPARE(column(window->bkjjydTable, 5), QStringList{"今日新增异动"});
    QCOMPARE(column(window->wpqcTable, 1), QStringList{"抢筹股"});
    QCOMPARE(column(window->ggjjydTable, 1), QStringList{"异动股"});
    QCOMPARE(window->pageStack->currentIndex(), 32);
    QVERIFY(targetsTo(vrn::PATH, "GetBKJJ_w36").at(0).endsWith("&Day=2024-03-14"));
    QVERIFY(targetsTo(vrn::PATH, "GetBidYiDongListW27").at(0).contains("&Day=20240314&"));
    // This page writes no count.
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("7"));
}

void TestPagesGrab::jjqcClosedDayDoesNothing()
{
    window->getjjqcFinished({plateRow("801001", "1", "0")}, {}, {});
    const testsupport::ShownMessages shown;
    choose(window->ui->radioButton_jjqc, QStringLiteral("2024-03-16"));
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY(targetsTo(vrn::PATH, "GetBKJJ_w36").isEmpty());
    QCOMPARE(column(window->bkjjydTable, 0), QStringList{"801001"});
    QVERIFY2(!shown.texts().contains("周末和节假日为非开盘时间!"), qPrintable(shown.texts().join('|')));
}

void TestPagesGrab::jjqcTablesSortAndColour()
{
    window->zxgCodes = QStringList{"300003", "600004"};
    const Rows plates{plateRow("801001", "3", "-500.0万"), plateRow("801002", "12.5", "1.20亿"),
                      plateRow("801003", "7", "0"), plateRow("801004", "1", "9000万"),
                      plateRow("801005", "2", "-1.00亿")};
    const Rows stocks{{"600001", "甲", "1000万", "-1.5", "2000万", "0", "芯片"},
                      {"300002", "乙", "3000万", "2", "1.00亿", "3.2", "芯片"},
                      {"300003", "丙", "5000万", "0", "500万", "-1", "芯片"},
                      {"600004", "丁", "800万", "1", "3000万", "1", "芯片"}};
    Rows grabs;
    for (const QString &amount : {"120万", "3.50亿", "9000万"}) {
        QStringList g{QStringLiteral("60000%1").arg(grabs.size() + 1), "名", amount};
        for (int c = 3; c < 13; ++c)
            g << (c == 6 ? "-2.5" : c == 8 ? "1.00亿" : "1");
        grabs << g;
    }
    window->getjjqcFinished(plates, stocks, grabs);
    // By their first columns: 异动值, 竞价成交额 and 抢筹金额, all descending.
    QCOMPARE(column(window->bkjjydTable, 0), (QStringList{"801002", "801003", "801001", "801005", "801004"}));
    QCOMPARE(column(window->ggjjydTable, 0), (QStringList{"300002", "600004", "600001", "300003"}));
    QCOMPARE(column(window->wpqcTable, 2), (QStringList{"3.50亿", "9000万", "120万"}));
    QCOMPARE(testsupport::codesOf(window->bkjjydRows), column(window->bkjjydTable, 0));
    // 主力净额 descending: 亿 above 万, negatives below the texts without a unit.
    QVERIFY(QMetaObject::invokeMethod(window->bkjjydTable->horizontalHeader(), "sectionClicked", Q_ARG(int, 4)));
    QCOMPARE(column(window->bkjjydTable, 4), (QStringList{"1.20亿", "9000万", "0", "-500.0万", "-1.00亿"}));
    // The click reorders the cells; the kept rows stay as the result stored them.
    QCOMPARE(testsupport::codesOf(window->bkjjydRows), (QStringList{"801002", "801003", "801001", "801005",
                                                                     "801004"}));
    QCOMPARE(foreground(window->bkjjydTable, 0, 4), RED);
    QCOMPARE(foreground(window->bkjjydTable, 2, 4), GREEN);
    QCOMPARE(foreground(window->bkjjydTable, 3, 4), GREEN);
    QCOMPARE(foreground(window->bkjjydTable, 0, 1), QColor());
    // Stock table, sorted by 竞价成交额: 300002 (orange), 600004 (watched), 600001, 300003 (watched, not orange).
    QCOMPARE(foreground(window->ggjjydTable, 0, 1), ORANGE);
    QCOMPARE(foreground(window->ggjjydTable, 1, 1), WATCH);
    QCOMPARE(foreground(window->ggjjydTable, 2, 1), QColor());
    QCOMPARE(foreground(window->ggjjydTable, 3, 1), WATCH);
    QCOMPARE(foreground(window->ggjjydTable, 2, 3), GREEN);
    QCOMPARE(foreground(window->ggjjydTable, 0, 3), RED);
    QCOMPARE(foreground(window->ggjjydTable, 2, 5), GREEN);
    QCOMPARE(foreground(window->ggjjydTable, 3, 5), GREEN);
    QCOMPARE(foreground(window->ggjjydTable, 0, 2), QColor());
    QCOMPARE(foreground(window->wpqcTable, 0, 6), GREEN);
    QCOMPARE(foreground(window->wpqcTable, 0, 8), RED);
    QCOMPARE(foreground(window->wpqcTable, 0, 2), QColor());
    // Three empty lists leave three empty tables.
    window->getjjqcFinished({}, {}, {});
    for (QTableWidget *t : {window->bkjjydTable, window->ggjjydTable, window->wpqcTable})
        QCOMPARE(t->rowCount(), 0);
    QVERIFY(window->bkjjydRows.isEmpty() && window->ggjjydRows.isEmpty() && window->wpqcRows.isEmpty());
    window->bkjjydSortColumn = 2;
    window->bkjjydTable->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
}

void TestPagesGrab::jjqcKeepsTheUsersOrder()
{
    const Rows stocks{{"600001", "甲", "1", "-1.5", "2000万", "0", "芯片"},
                      {"600002", "乙", "1", "2", "1.00亿", "3.2", "芯片"},
                      {"600003", "丙", "1", "0.5", "500万", "-1", "芯片"}};
    window->getjjqcFinished({}, stocks, {});
    QHeaderView *header = window->ggjjydTable->horizontalHeader();
    QVERIFY(QMetaObject::invokeMethod(header, "sectionClicked", Q_ARG(int, 3)));
    header->setSortIndicator(3, Qt::AscendingOrder);
    QVERIFY(QMetaObject::invokeMethod(header, "sectionClicked", Q_ARG(int, 3)));
    QCOMPARE(column(window->ggjjydTable, 0), (QStringList{"600001", "600003", "600002"}));
    window->getjjqcFinished({}, stocks, {});
    QCOMPARE(column(window->ggjjydTable, 0), (QStringList{"600001", "600003", "600002"}));
    QCOMPARE(testsupport::codesOf(window->ggjjydRows), (QStringList{"600001", "600003", "600002"}));
    window->ggjjydSortColumn = 4;
    header->setSortIndicator(4, Qt::DescendingOrder);
}

void TestPagesGrab::plateClickListsItsStocks()
{
    QJsonArray stock{"300001", "甲科技", 12.5, 1.5, 3.0, 123456789, -2.5, -12345678, 1.25, 2567000000.0, "机器人",
                     "x", "y", "2连板"};
    service.route(vrn::PATH, {{"a", "GetBKJJBL"}, {"Index", "0"}}, json({{"List", QJsonArray{stock}}}));
    chooseDay(TODAY);
    window->getjjqcFinished({plateRow("801001", "3", "0"), plateRow("801002", "5", "0")}, {}, {});
    window->threeWanRadio->setChecked(true);
    // The rows sit by 异动值: 801002 first.
    QTest::mouseClick(window->bkjjydTable->viewport(), Qt::LeftButton, {},
                      window->bkjjydTable->visualItemRect(window->bkjjydTable->item(1, 3)).center());
    QTRY_COMPARE(window->jjjesxRows.size(), 1);
    const QStringList sent = targetsTo(vrn::PATH, "GetBKJJBL");
    QCOMPARE(sent.size(), 2);
    QVERIFY2(sent.at(0).contains("&Index=0&filter=1&apiv=w36&Type=3&StockID=801001&UserID=1000004&"),
             qPrintable(sent.at(0)));
    QCOMPARE(column(window->jjjesxTable, 10), QStringList{"49.4"});
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("1"));
    // The choice in use shows checked again.
    QVERIFY(window->threeWanRadio->isChecked());
}

void TestPagesGrab::plateClickOnAClosedDayStartsNothing()
{
    chooseDay(QStringLiteral("2024-03-16"));
    window->getjjqcFinished({plateRow("801001", "3", "0")}, {}, {});
    window->bkjjydTable->setCurrentCell(0, 0);
    window->bkjjydClickedChange();
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY(targetsTo(vrn::PATH, "GetBKJJBL").isEmpty());
    // Nothing selected: nothing at all.
    window->bkjjydTable->clearSelection();
    chooseDay(TODAY);
    window->bkjjydClickedChange();
    QVERIFY(testsupport::startsAnswered(window.get()));
    QVERIFY(targetsTo(vrn::PATH, "GetBKJJBL").isEmpty());
}

void TestPagesGrab::bigOrderChoice_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QStringList>("shown");
    // Amounts as shown: 3,000,000 itself is not above ">300万".
    QTest::newRow(">100万") << "oneWanRadio" << QStringList{"600001", "600002", "600003", "600004"};
    QTest::newRow(">300万") << "threeWanRadio" << QStringList{"", "600002", "", "600004"};
    QTest::newRow(">800万") << "eightWanRadio" << QStringList{"", "", "", "600004"};
}

void TestPagesGrab::bigOrderChoice()
{
    QFETCH(QString, radio);
    QFETCH(QStringList, shown);
    window->findChild<QRadioButton *>(radio)->setChecked(true);
    const Rows rows{row(13, {{0, "600001"}, {4, "250万"}, {7, "1"}}), row(13, {{0, "600002"}, {4, "500.0万"}, {7, "4"}}),
                    row(13, {{0, "600003"}, {4, "300.0万"}, {7, "3"}}), row(13, {{0, "600004"}, {4, "1.50亿"}, {7, "2"}})};
    window->getjjjesxFinished(rows);
    QCOMPARE(column(window->jjjesxTable, 0), shown);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("4"));
    QCOMPARE(window->jjjesxRows, rows);
    // A header click never shows a row the choice hides.
    QVERIFY(QMetaObject::invokeMethod(window->jjjesxTable->horizontalHeader(), "sectionClicked", Q_ARG(int, 7)));
    QStringList byChange{"600002", "600003", "600004", "600001"};
    for (QString &code : byChange)
        if (!shown.contains(code))
            code.clear();
    QCOMPARE(column(window->jjjesxTable, 0), byChange);
    QCOMPARE(window->jjjesxRows, rows);
}

void TestPagesGrab::jjjesxColoursAndIndicatorReset()
{
    window->zxgCodes = QStringList{"300002"};
    window->jjjesxSortColumn = 7;
    window->jjjesxTable->horizontalHeader()->setSortIndicator(7, Qt::AscendingOrder);
    window->getjjjesxFinished({row(13, {{0, "300001"}, {5, "-1.23亿"}, {7, "0"}, {8, "1.5"}}),
                               row(13, {{0, "300002"}, {5, "1.5万"}, {7, "-0.3"}, {8, "0"}}),
                               row(13, {{0, "600003"}, {5, "0"}, {3, "-2"}})});
    QCOMPARE(window->jjjesxSortColumn, 4);
    QCOMPARE(window->jjjesxTable->horizontalHeader()->sortIndicatorSection(), 4);
    QCOMPARE(window->jjjesxTable->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // In the order received.
    QCOMPARE(column(window->jjjesxTable, 0), (QStringList{"300001", "300002", "600003"}));
    QCOMPARE(foreground(window->jjjesxTable, 0, 5), GREEN);
    QCOMPARE(foreground(window->jjjesxTable, 1, 5), RED);
    QCOMPARE(foreground(window->jjjesxTable, 2, 5), GREEN);
    QCOMPARE(foreground(window->jjjesxTable, 0, 7), GREEN);
    QCOMPARE(foreground(window->jjjesxTable, 0, 8), RED);
    QCOMPARE(foreground(window->jjjesxTable, 2, 3), QColor());
    QCOMPARE(foreground(window->jjjesxTable, 0, 1), ORANGE);
    QCOMPARE(foreground(window->jjjesxTable, 1, 1), WATCH);
    QCOMPARE(foreground(window->jjjesxTable, 2, 1), QColor());
    window->getjjjesxFinished({});
    QCOMPARE(window->jjjesxTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestPagesGrab)
#include "tst_pages-grab.moc"
