#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QtTest>

#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"

namespace {
const QString NEWEST = QStringLiteral("2024-05-17");
const QString OLDER = QStringLiteral("2024-05-16");
const QString LIST = QStringLiteral("/api/qt/clist/get");

QJsonObject stock(const QString &code, const QString &name, double change, double mainNet)
{
    return {{"f12", code}, {"f14", name}, {"f2", 12.5}, {"f3", change}, {"f62", mainNet}, {"f184", -1.5},
            {"f66", 0},    {"f69", 0},    {"f72", 0},    {"f75", 0},    {"f78", 0},       {"f81", 0},
            {"f84", 0},    {"f87", 0}};
}

QByteArray listPage(const QJsonArray &stocks)
{
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"diff", stocks}}}}).toJson(QJsonDocument::Compact);
}

QStringList flowRow(const QString &code, const QString &name, const QString &change, const QString &mainNet)
{
    QStringList row{code, name, "9.9", change, mainNet};
    for (int c = 5; c < 14; ++c)
        row << QStringLiteral("1");
    return row;
}

const QByteArray ORDERS = R"({"List":[["1","",35,2345678,"12.30","2024-05-17 09:31:05"],
                                      ["2","",120,123456789,"10.5","2024-05-17 10:02:00"],
                                      ["9","",8,98765432,"9.9","2024-05-17 13:15:59"]]})";
}

class TestPagesFundFlow : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pageAtStart();
    void newestDayFillsTheRanking();
    void otherDaysAskForNothing();
    void rankingSortsByAmountAndName();
    void traderPageAsksForTheSnapshotUntilItHasOne();

    void monitorChecksTheCode_data();
    void monitorChecksTheCode();
    void monitorQueryAndRowColours();
    void rankingClickSwitchesTheMonitor();
    void emptyMonitorReplyEndsTheRefreshClaim();

private:
    QStringList monitorTargets() const { return targetsTo(vrn::PATH, QStringLiteral("GetMainMonitor_w30")); }
};

void TestPagesFundFlow::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(10, 5))));
    newWindow();
}

void TestPagesFundFlow::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesFundFlow::init()
{
    window->historyDates = QStringList{OLDER, "2024-05-15"};
    window->recentDates = QStringList{"2024-05-15", OLDER, NEWEST};
    service.clearRoutes();
    service.clearRequests();
    service.route(LIST, {{"pn", "1"}},
                  listPage({stock("600001", "甲", 3.4, 9.5e7), stock("300001", "乙", 0, 2.1e8),
                            stock("688001", "丙", -1.2, -3.0e7)}));
    service.route(LIST, {{"pn", "2"}}, listPage({}));
    service.route(vrn::PATH, {{"a", "GetMainMonitor_w30"}}, ORDERS);
    window->ssddCodeEdit->clear();
    window->ssddCodeEdit->setReadOnly(false);
    window->ssddAmountCombo->setCurrentIndex(0);
    closeTimedMessages();
}

void TestPagesFundFlow::pageAtStart()
{
    QCOMPARE(window->zlzjtsGroupBox->title(), QStringLiteral("A股资金流实时排行"));
    QCOMPARE(window->ssddGroupBox->title(), QStringLiteral("个股实时大单"));
    QTableWidget *ranking = window->zlzjtsTable;
    QCOMPARE(ranking->columnCount(), 14);
    QCOMPARE(ranking->horizontalHeaderItem(5)->text(), QStringLiteral("主力净\n占比"));
    QCOMPARE(ranking->horizontalHeaderItem(13)->text(), QStringLiteral("小单净\n占比"));
    QCOMPARE(ranking->columnWidth(3), 54);
    QCOMPARE(ranking->columnWidth(7), 74);
    QCOMPARE(ranking->horizontalHeader()->sortIndicatorSection(), 3);
    QCOMPARE(ranking->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    QStringList items;
    for (int i = 0; i < window->ssddAmountCombo->count(); ++i)
        items << window->ssddAmountCombo->itemText(i);
    QCOMPARE(items, (QStringList{"30万", "50万", "100万", "300万", "1000万"}));
    QCOMPARE(window->ssddAmountCombo->currentText(), QStringLiteral("30万"));
    QCOMPARE(window->ssddCodeEdit->placeholderText(), QStringLiteral("输入要查询的个股代码"));
    QCOMPARE(window->ssddStartButton->text(), QStringLiteral("开始监控"));
    QCOMPARE(window->ssddStopButton->text(), QStringLiteral("停止监控修改代码"));

    QTableWidget *orders = window->ssddTable;
    QStringList labels;
    for (int c = 0; c < orders->columnCount(); ++c) {
        labels << orders->horizontalHeaderItem(c)->text();
        QCOMPARE(orders->columnWidth(c), 94);
    }
    QCOMPARE(labels, (QStringList{"时间", "金额", "成交量", "均价", "买卖"}));
    // The arrow on the time column stays where it is: the orders keep the service's order.
    QHeaderView *header = orders->horizontalHeader();
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(header->sortIndicatorSection(), 0);
    QVERIFY(!header->sectionsClickable());
    QCOMPARE(orders->contextMenuPolicy(), Qt::DefaultContextMenu);
}

void TestPagesFundFlow::newestDayFillsTheRanking()
{
    window->jxNew = true;
    choose(window->ui->radioButton_ssdd, NEWEST);
    QCOMPARE(window->pageStack->currentIndex(), 44);
    QTRY_COMPARE(window->zlzjtsTable->rowCount(), 3);
    QCOMPARE(targetsTo(LIST).size(), 2);
    // Sorted by the change, descending.
    QCOMPARE(column(window->zlzjtsTable, 0), (QStringList{"600001", "300001", "688001"}));
    QCOMPARE(column(window->zlzjtsTable, 4), (QStringList{"9500万", "2.10亿", "-3000万"}));
    QCOMPARE(window->zlzjtsRows.at(0).at(0), QStringLiteral("600001"));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    // ChiNext names orange, STAR names not; "0" and "-" green, the rest red; code and price plain.
    QCOMPARE(foreground(window->zlzjtsTable, 1, 1), ORANGE);
    QVERIFY(foreground(window->zlzjtsTable, 2, 1) != ORANGE);
    QCOMPARE(foreground(window->zlzjtsTable, 0, 3), RED);
    QCOMPARE(foreground(window->zlzjtsTable, 1, 3), GREEN);
    QCOMPARE(foreground(window->zlzjtsTable, 2, 3), GREEN);
    QCOMPARE(foreground(window->zlzjtsTable, 2, 4), GREEN);
    QCOMPARE(foreground(window->zlzjtsTable, 0, 5), GREEN);
    QCOMPARE(foreground(window->zlzjtsTable, 0, 6), GREEN);
    QVERIFY(!foreground(window->zlzjtsTable, 0, 0).isValid());
    QVERIFY(!foreground(window->zlzjtsTable, 0, 2).isValid());

    // An empty ranking (a failed first page) empties the table and counts 0.
    window->getzlzjtsFinished(Rows());
    QCOMPARE(window->zlzjtsTable->rowCount(), 0);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

void TestPagesFundFlow::otherDaysAskForNothing()
{
    window->getzlzjtsFinished(Rows{flowRow("600001", "甲", "1", "1万")});
    window->jxNew = false;
    choose(window->ui->radioButton_ssdd, OLDER);
    QCOMPARE(window->pageStack->currentIndex(), 44);
    QVERIFY(testsupport::startsAnswered(window.get()));
    QCOMPARE(targetsTo(LIST), QStringList());
    // The last ranking stays.
    QCOMPARE(window->zlzjtsTable->rowCount(), 1);
}

void TestPagesFundFlow::rankingSortsByAmountAndName()
{
    window->getzlzjtsFinished(Rows{flowRow("600001", "乙", "1", "9500万"), flowRow("600002", "甲", "2", "-3000万"),
                                   flowRow("600003", "丙", "3", "2.10亿")});
    QHeaderView *header = window->zlzjtsTable->horizontalHeader();
    header->setSortIndicator(4, Qt::DescendingOrder);
    window->sortTableByColumnZLZJTS(4);
    QCOMPARE(column(window->zlzjtsTable, 4), (QStringList{"2.10亿", "9500万", "-3000万"}));
    // The export sees the order shown.
    QCOMPARE(testsupport::codesOf(window->zlzjtsRows), (QStringList{"600003", "600001", "600002"}));
    // Fresh rows follow the remembered column.
    window->getzlzjtsFinished(Rows{flowRow("600004", "丁", "1", "1万"), flowRow("600005", "戊", "1", "1.5亿")});
    QCOMPARE(column(window->zlzjtsTable, 0), (QStringList{"600005", "600004"}));

    window->getzlzjtsFinished(Rows{flowRow("600001", "乙", "1", "1万"), flowRow("600002", "甲", "1", "1万"),
                                   flowRow("600003", "丙", "1", "1万")});
    header->setSortIndicator(1, Qt::DescendingOrder);
    window->sortTableByColumnZLZJTS(1);
    header->setSortIndicator(1, Qt::AscendingOrder);
    window->sortTableByColumnZLZJTS(1);
    // 丙 (bing), 甲 (jia), 乙 (yi) in the collator's order.
    QCOMPARE(column(window->zlzjtsTable, 1), (QStringList{"丙", "甲", "乙"}));
    window->zlzjtsSortColumn = 3;
    header->setSortIndicator(3, Qt::DescendingOrder);
}

void TestPagesFundFlow::traderPageAsksForTheSnapshotUntilItHasOne()
{
    window->zlzjtsJson = QJsonObject();
    choose(window->ui->radioButton_yzdx2, NEWEST);
    QTRY_COMPARE(window->zlzjtsJson.size(), 3);
    QCOMPARE(window->zlzjtsJson.value("300001").toString(), QStringLiteral("乙"));
    QCOMPARE(targetsTo(LIST).size(), 2);
    // The ranking of page 44 is not touched by the snapshot.
    const int shown = window->zlzjtsTable->rowCount();
    service.clearRequests();
    choose(window->ui->radioButton_yzdx2, NEWEST);
    QVERIFY(testsupport::startsAnswered(window.get()));
    QCOMPARE(targetsTo(LIST), QStringList());
    QCOMPARE(window->zlzjtsTable->rowCount(), shown);
}

void TestPagesFundFlow::monitorChecksTheCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "";
    QTest::newRow("five digits") << "60051";
    QTest::newRow("more query") << "600519&Money=0";
}

void TestPagesFundFlow::monitorChecksTheCode()
{
    QFETCH(QString, code);
    window->ssddCodeEdit->setText(code);
    window->ssddStartButton->click();
    QCOMPARE(timedMessages(), QStringList{"输入个股代码!"});
    QVERIFY(testsupport::startsAnswered(window.get()));
    QCOMPARE(monitorTargets(), QStringList());
    QVERIFY(!window->ssddCodeEdit->isReadOnly());
}

void TestPagesFundFlow::monitorQueryAndRowColours()
{
    window->ssddAmountCombo->setCurrentText(QStringLiteral("1000万"));
    window->ssddCodeEdit->setText(QStringLiteral("600519"));
    window->ssddStartButton->click();
    QVERIFY(window->ssddCodeEdit->isReadOnly());
    QTRY_COMPARE(window->ssddTable->rowCount(), 3);
    QCOMPARE(monitorTargets(),
             QStringList{vrn::PATH + "?Order=0&st=10000&a=GetMainMonitor_w30&c=StockYiDongKanPan&UserID=1000004&Token=" +
                         testsupport::testToken(3) + "&Index=0&Money=4&StockID=600519&IsBS=0&"});
    QCOMPARE(column(window->ssddTable, 0), (QStringList{"09:31:05", "10:02:00", "13:15:59"}));
    QCOMPARE(column(window->ssddTable, 4), (QStringList{"被动卖", "主动买", "主动卖"}));
    // Sells green and buys red across the whole row, whatever the cell says.
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(foreground(window->ssddTable, 0, c), GREEN);
        QCOMPARE(foreground(window->ssddTable, 1, c), RED);
        QCOMPARE(foreground(window->ssddTable, 2, c), GREEN);
    }
    QCOMPARE(window->ssddTable->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    QVERIFY(window->ssddHasData);
    QCOMPARE(window->ssddRows.size(), 3);

    window->ssddAmountCombo->setCurrentText(QStringLiteral("30万"));
    service.clearRequests();
    window->ssddStartButton->click();
    QTRY_COMPARE(monitorTargets().size(), 1);
    QVERIFY(monitorTargets().first().contains("&Money=0&StockID=600519&"));
    // The stop button hands the code back to the user.
    window->ssddStopButton->click();
    QVERIFY(!window->ssddCodeEdit->isReadOnly());
    QVERIFY(!window->ssddHasData);
}

void TestPagesFundFlow::rankingClickSwitchesTheMonitor()
{
    window->getzlzjtsFinished(Rows{flowRow("600001", "甲", "2", "1万"), flowRow("300750", "乙", "1", "1万")});
    window->ssddCodeEdit->setText(QStringLiteral("600519"));
    window->ssddStartButton->click();
    QTRY_COMPARE(monitorTargets().size(), 1);
    QVERIFY(window->ssddCodeEdit->isReadOnly());
    service.clearRequests();
    QTableWidget *ranking = window->zlzjtsTable;
    emit ranking->itemClicked(ranking->item(1, 3));
    QCOMPARE(window->ssddCodeEdit->text(), QStringLiteral("300750"));
    QTRY_COMPARE(monitorTargets().size(), 1);
    QVERIFY(monitorTargets().first().contains("&StockID=300750&"));
}

void TestPagesFundFlow::emptyMonitorReplyEndsTheRefreshClaim()
{
    window->getssddFinished(Rows{{"09:30:00", "1万", "1手", "1", "主动买"}});
    QVERIFY(window->ssddHasData);
    service.clearRoutes();
    service.route(vrn::PATH, {{"a", "GetMainMonitor_w30"}}, R"({"List":[]})");
    window->ssddCodeEdit->setText(QStringLiteral("600519"));
    window->ssddStartButton->click();
    QTRY_VERIFY(!window->ssddHasData);
    QCOMPARE(window->ssddTable->rowCount(), 0);
    QCOMPARE(window->ssddRows, Rows());
}

QTEST_MAIN(TestPagesFundFlow)
#include "tst_pages-fundflow.moc"
