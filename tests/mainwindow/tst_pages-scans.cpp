#include <functional>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/serialruns.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"

using testsupport::columnWidths;
using testsupport::headerLabels;
using testsupport::ProgressSeen;

namespace {
const QString RISK_PATH = QStringLiteral("/site/pcwebcall_static/bxb/json/%1.json");
}

class TestPagesScans : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void tablesAsBuilt();
    void riskScanShowsItsProgressAndCloses();
    void riskHeaderClicks();
    void shareholderScanSortsAndColours();
    void shareholderChangeColours_data();
    void shareholderChangeColours();
    void cancelShowsTheRowsSoFar();
    void silentServiceStopsTheScanAndSaysSo_data();
    void silentServiceStopsTheScanAndSaysSo();
    void dialogClosesOnlyAtTheScansEnd_data();
    void dialogClosesOnlyAtTheScansEnd();
    void stocksWithoutDataAndFailedStocks_data();
    void stocksWithoutDataAndFailedStocks();
    void aScanWithoutDataKeepsTheRowsOfTheLastGoodOne_data();
    void aScanWithoutDataKeepsTheRowsOfTheLastGoodOne();
    void searchDialogShowsValuesAsText();

private:
    ProgressSeen scanWith(QRadioButton *radio, std::function<void(QProgressDialog *)> whileOpen = {});
    void openWindow();
    int failures = 0;
};

void TestPagesScans::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(10, 32), Qt::OffsetFromUTC, 8 * 3600)));
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
    openWindow();
}

void TestPagesScans::openWindow()
{
    newWindow();
    window->historyDates = QStringList{"2024-05-16", "2024-05-15"};
    window->recentDates = QStringList{"2024-05-15", "2024-05-16", "2024-05-17"};
    clearBoardFlags();
}

void TestPagesScans::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesScans::init()
{
    service.clearRoutes();
    service.setFaultDelayMs(0);
    service.clearRequests();
    FailureNotifier::resetThrottle();
    failures = 0;
}

ProgressSeen TestPagesScans::scanWith(QRadioButton *radio, std::function<void(QProgressDialog *)> whileOpen)
{
    return chooseWatchingProgress(radio, "2024-05-16", whileOpen);
}

void TestPagesScans::tablesAsBuilt()
{
    QTableWidget *risk = window->tdxslbTable;
    QCOMPARE(headerLabels(risk), (QStringList{u8"代码", u8"名称", u8"分数", u8"风险项", u8"安全项", u8"风险"}));
    QCOMPARE(columnWidths(risk), (QList<int>{74, 87, 74, 74, 74, 1080}));
    QTableWidget *holders = window->aggdrsTable;
    QCOMPARE(headerLabels(holders), (QStringList{u8"代码", u8"名称", u8"股东人数", u8"较上期人数变化(%)",
                                                 u8"连续3期人数变化(%)", u8"筹码集中(亿)", u8"股价", u8"更新日期"}));
    QCOMPARE(columnWidths(holders), (QList<int>{108, 108, 108, 162, 162, 108, 108, 108}));
    for (QTableWidget *table : {risk, holders}) {
        QVERIFY(table->horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 2);
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(table->contextMenuPolicy(), Qt::DefaultContextMenu);
    }
    QCOMPARE(window->tdxslbSortColumn, 2);
    QCOMPARE(window->aggdrsSortColumn, 2);
}

void TestPagesScans::riskScanShowsItsProgressAndCloses()
{
    service.route(RISK_PATH.arg("600519"), {}, R"({"num":1,"total":30,"data":[{"rows":[{"trig":1,"lx":"质押","fs":8}]}]})");
    service.route(RISK_PATH.arg("300750"), {}, R"({"num":0,"total":30})");
    service.route(RISK_PATH.arg("000001"), {},
                  R"({"num":2,"total":30,"data":[{"rows":[{"trig":1,"lx":"减持","fs":20},{"trig":1,"lx":"诉讼","fs":5}]}]})");
    service.route(RISK_PATH.arg("600654"), {}, R"({"num":0,"total":30})");
    window->stockDataJson = QJsonObject{{u8"贵州茅台", "600519"}, {u8"宁德时代", "300750"}, {u8"平安银行", "000001"},
                                        {u8"*ST中安", "600654"}};
    window->tdxslbRows.clear();
    // The user had sorted by another column; a fresh result comes by score again.
    window->tdxslbSortColumn = 3;
    window->tdxslbTable->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    const ProgressSeen seen = scanWith(window->ui->radioButton_thsztjj);
    QVERIFY(seen.opened);
    QVERIFY(!seen.stuck);
    QCOMPARE(seen.label, QStringLiteral("A股扫雷进度"));
    QCOMPARE(seen.cancel, QStringLiteral("取消"));
    QCOMPARE(seen.minimum, 0);
    // The four stocks asked for.
    QCOMPARE(seen.maximum, 4);
    QCOMPARE(seen.size, QSize(600, 100));
    QVERIFY(seen.modal);
    QCOMPARE(window->pageStack->currentIndex(), 33);
    QVERIFY(!window->tdxslbProgress->isVisible());
    const Rows expected{{"300750", u8"宁德时代", "100", "0", "30", ""},
                        {"600519", u8"贵州茅台", "92", "1", "29", u8"质押，"},
                        {"000001", u8"平安银行", "75", "2", "28", u8"减持，诉讼，"}};
    QCOMPARE(window->tdxslbRows, expected);
    QCOMPARE(column(window->tdxslbTable, 5), (QStringList{"", u8"质押，", u8"减持，诉讼，"}));
    QCOMPARE(window->tdxslbSortColumn, 2);
    QCOMPARE(window->tdxslbTable->horizontalHeader()->sortIndicatorSection(), 2);
    QCOMPARE(window->tdxslbTable->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Every cell in the table's own colour, the ChiNext name too.
    for (int c = 0; c < 6; ++c)
        QVERIFY2(!foreground(window->tdxslbTable, 0, c).isValid(), qPrintable(QString::number(c)));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QStringList asked;
    for (const QString &code : {"600519", "300750", "000001", "600654"})
        asked << targetsTo(RISK_PATH.arg(code));
    QCOMPARE(asked, (QStringList{RISK_PATH.arg("600519"), RISK_PATH.arg("300750"), RISK_PATH.arg("000001"),
                                 RISK_PATH.arg("600654")}));
    QCOMPARE(failures, 0);
}

void TestPagesScans::riskHeaderClicks()
{
    window->gettdxslbFinished(Rows{{"600001", u8"乙", "80", "3", "27", u8"a，"}, {"600002", u8"甲", "95", "10", "20", u8"b，"}});
    QCOMPARE(column(window->tdxslbTable, 0), (QStringList{"600002", "600001"}));
    QHeaderView *header = window->tdxslbTable->horizontalHeader();
    // Code and name do not sort.
    emit header->sectionClicked(0);
    QCOMPARE(column(window->tdxslbTable, 0), (QStringList{"600002", "600001"}));
    QCOMPARE(window->tdxslbSortColumn, 2);
    // Risk items, largest first: by number, "10" before "3".
    emit header->sectionClicked(3);
    QCOMPARE(column(window->tdxslbTable, 0), (QStringList{"600002", "600001"}));
    QCOMPARE(window->tdxslbSortColumn, 3);
    emit header->sectionClicked(4);
    QCOMPARE(column(window->tdxslbTable, 0), (QStringList{"600001", "600002"}));
    QCOMPARE(testsupport::codesOf(window->tdxslbRows), (QStringList{"600001", "600002"}));
}

void TestPagesScans::shareholderScanSortsAndColours()
{
    service.route(vrn::PATH, {{"a", "GetGuDong"}}, R"({"GuDong":{"GDRS":[]}})");
    service.route(vrn::PATH, {{"a", "GetGuDong"}, {"StockID", "600519"}},
                  R"({"GuDong":{"JSQBH":"-3.25%","JSQBH3":"12.4%","GDRS":[{"GDRS":150000,"CMJZ":3.5,"Day":"2024-09-30","Price":1500}]}})");
    service.route(vrn::PATH, {{"a", "GetGuDong"}, {"StockID", "300750"}},
                  R"({"GuDong":{"JSQBH":"0","JSQBH3":"0.00","GDRS":[{"GDRS":"9000","CMJZ":1,"Day":"2024-09-30","Price":180}]}})");
    service.route(vrn::PATH, {{"a", "GetGuDong"}, {"StockID", "000001"}},
                  R"({"GuDong":{"JSQBH":"1%","JSQBH3":"-1%","GDRS":[{"GDRS":480000,"Day":"2024-06-30","Price":10}]}})");
    window->stockDataJson = QJsonObject{{u8"贵州茅台", "600519"}, {u8"宁德时代", "300750"}, {u8"平安银行", "000001"},
                                        {u8"无股东", "000002"}};
    window->aggdrsRows.clear();
    const ProgressSeen seen = scanWith(window->ui->radioButton_aggdNum);
    QVERIFY(seen.opened);
    QVERIFY(!seen.stuck);
    QCOMPARE(seen.label, QStringLiteral("A股股东数据进度"));
    QCOMPARE(seen.maximum, 4);
    QCOMPARE(seen.size, QSize(600, 100));
    QCOMPARE(window->pageStack->currentIndex(), 35);
    QVERIFY(!window->aggdrsProgress->isVisible());
    // By count as a number, largest first: 480000, 150000, then 9000 (not by text).
    QCOMPARE(window->aggdrsRows,
             (Rows{{"000001", u8"平安银行", "480000", "1", "-1", "0.00", "10.00", "2024-06-30"},
                   {"600519", u8"贵州茅台", "150000", "-3.25", "12.4", "3.50", "1500.00", "2024-09-30"},
                   {"300750", u8"宁德时代", "9000", "0", "0.00", "1.00", "180.00", "2024-09-30"}}));
    QCOMPARE(column(window->aggdrsTable, 2), (QStringList{"480000", "150000", "9000"}));
    QCOMPARE(foreground(window->aggdrsTable, 1, 3), GREEN);
    QCOMPARE(foreground(window->aggdrsTable, 1, 4), RED);
    QCOMPARE(foreground(window->aggdrsTable, 2, 3), GREEN);
    QCOMPARE(foreground(window->aggdrsTable, 2, 4), RED);
    for (int c : {0, 1, 2, 5, 6, 7})
        QVERIFY2(!foreground(window->aggdrsTable, 2, c).isValid(), qPrintable(QString::number(c)));
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("3"));
    QCOMPARE(window->ui->lineEdit_num->styleSheet(), QStringLiteral("color:red"));
    // One at a time, each stock once.
    QStringList targets = targetsTo(vrn::PATH, "GetGuDong");
    targets.sort();
    QCOMPARE(targets, (QStringList{"/w1/api/index.php?a=GetGuDong&Type=2&c=YiDianCangWei&PhoneOSNew=1&StockID=000001",
                                   "/w1/api/index.php?a=GetGuDong&Type=2&c=YiDianCangWei&PhoneOSNew=1&StockID=000002",
                                   "/w1/api/index.php?a=GetGuDong&Type=2&c=YiDianCangWei&PhoneOSNew=1&StockID=300750",
                                   "/w1/api/index.php?a=GetGuDong&Type=2&c=YiDianCangWei&PhoneOSNew=1&StockID=600519"}));

    // A click on the name sorts by plain text; an empty result clears the table and counts 0.
    emit window->aggdrsTable->horizontalHeader()->sectionClicked(1);
    QCOMPARE(window->aggdrsSortColumn, 1);
    window->getaggdrsFinished({});
    QCOMPARE(window->aggdrsTable->rowCount(), 0);
    QCOMPARE(window->aggdrsSortColumn, 2);
    QCOMPARE(window->ui->lineEdit_num->text(), QStringLiteral("0"));
}

void TestPagesScans::shareholderChangeColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("a fall") << "-3.25" << GREEN;
    QTest::newRow("a rise") << "12.4" << RED;
    QTest::newRow("no change") << "0" << GREEN;
    QTest::newRow("no change with decimals is no \"0\"") << "0.00" << RED;
}

void TestPagesScans::shareholderChangeColours()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    window->getaggdrsFinished(Rows{{"600000", "a", "10", text, text, "0.00", "1.00", "2024-09-30"}});
    QCOMPARE(foreground(window->aggdrsTable, 0, 3), colour);
    QCOMPARE(foreground(window->aggdrsTable, 0, 4), colour);
}

void TestPagesScans::cancelShowsTheRowsSoFar()
{
    service.route(vrn::PATH, {{"a", "GetGuDong"}, {"StockID", "600001"}}, R"({"GuDong":{"GDRS":[{"GDRS":10}]}})");
    service.hang(vrn::PATH, {{"a", "GetGuDong"}});
    window->stockDataJson = QJsonObject{{"a", "600001"}, {"b", "600002"}, {"c", "600003"}};
    window->aggdrsRows.clear();
    const ProgressSeen seen = scanWith(window->ui->radioButton_aggdNum, [this](QProgressDialog *dialog) {
        QTRY_COMPARE(targetsTo(vrn::PATH, "GetGuDong").size(), 2);
        QTRY_COMPARE(dialog->value(), 1);
        dialog->findChild<QPushButton *>()->click();
    });
    QVERIFY(seen.opened);
    QVERIFY(!seen.stuck);
    QVERIFY(!window->aggdrsProgress->isVisible());
    QTRY_COMPARE(window->aggdrsRows, (Rows{{"600001", "a", "10", "", "", "0.00", "0.00", ""}}));
    // The stopped scan has ended: it asks nothing more.
    QVERIFY(testsupport::runsEnded());
    QCOMPARE(targetsTo(vrn::PATH, "GetGuDong").size(), 2);
}

void TestPagesScans::silentServiceStopsTheScanAndSaysSo_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<int>("turn");
    // What the service turns to after the first stock: silence, an HTML page with a success code, bodies over the
    // cap announced or not. Each fails every later stock, so each ends the scan.
    const QList<QPair<const char *, Fault>> turns{{"silent", Fault::Hang},
                                                  {"html", Fault::Html},
                                                  {"oversized", Fault::Oversized},
                                                  {"oversized in one write", Fault::BurstUnannounced}};
    for (const auto &turn : turns) {
        QTest::addRow("26 concept plates, %s", turn.first)
            << "radioButton_A" << vrn::PATH << "GetStockIDPlate" << QByteArray(R"({"ListJX":[["1","银行"]]})")
            << u8"A股概念板2024-05-16" << u8"A股概念板2024-05-16" << int(turn.second);
        QTest::addRow("33 risk scan, %s", turn.first)
            << "radioButton_thsztjj" << RISK_PATH.arg("600001") << "" << QByteArray(R"({"num":0,"total":30})")
            << u8"A股通达信扫雷宝数据2024-05-16" << u8"扫雷宝2024-05-16" << int(turn.second);
        QTest::addRow("35 shareholders, %s", turn.first)
            << "radioButton_aggdNum" << vrn::PATH << "GetGuDong"
            << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":10}]}})") << u8"A股股东人数数据2024-05-16"
            << u8"A股股东人数2024-05-16" << int(turn.second);
    }
}

void TestPagesScans::silentServiceStopsTheScanAndSaysSo()
{
    QFETCH(QString, radio);
    QFETCH(QString, path);
    QFETCH(QString, action);
    QFETCH(QByteArray, answer);
    QFETCH(QString, csv);
    QFETCH(QString, codes);
    QFETCH(int, turn);
    // The first stock answers; then the service turns, and three failures in a row end the scan. A short deadline
    // ends the silence; the other turns end by what they answer.
    requestlimits::setWorkerDeadlineMs(Fault(turn) == Fault::Hang ? 300 : 10000);
    requestlimits::setMaxReplyBytes(1024 * 1024);
    service.setBurstBytes(2 * 1024 * 1024);
    // The first stock's answer comes in before the failures sent beside it.
    service.setFaultDelayMs(100);
    QMap<QString, QString> first;
    QMap<QString, QString> others;
    if (!action.isEmpty()) {
        others = {{"a", action}};
        first = {{"a", action}, {"StockID", "600001"}};
    }
    service.route(path, first, answer);
    service.fault(action.isEmpty() ? QStringLiteral("*") : path, others, Fault(turn));
    QJsonObject stocks;
    for (int i = 1; i <= 9; ++i)
        stocks.insert(QStringLiteral("股票%1").arg(i), QStringLiteral("60000%1").arg(i));
    window->stockDataJson = stocks;
    window->agRows.clear();
    window->tdxslbRows.clear();
    window->aggdrsRows.clear();
    testsupport::ShownMessages shown;
    const ProgressSeen seen = scanWith(window->findChild<QRadioButton *>(radio));
    requestlimits::reset();
    QVERIFY(seen.opened);
    QVERIFY(!seen.stuck);
    // The dialog counts to the nine stocks asked for.
    QCOMPARE(seen.maximum, 9);
    QVERIFY(testsupport::waitUntil([&shown] { return !shown.texts().filter(u8"扫描未完成").isEmpty(); }, 20000));
    const QStringList told = shown.texts().filter(u8"扫描未完成");
    QCOMPARE(told.size(), 1);
    service.setFaultDelayMs(0);
    // Only the one that answered was scanned: a failed stock is not.
    QCOMPARE(told.at(0), QStringLiteral("扫描未完成，已扫描 1/9"));

    // The exports of the partial list say so in their names.
    QTemporaryDir folder;
    window->exportFolder = folder.path();
    closeTimedMessages();
    window->ui->pushButton_excel->click();
    const QString csvName = csv + u8"_不完整.csv";
    QVERIFY2(QFile::exists(folder.filePath(csvName)), qPrintable(QDir(folder.path()).entryList().join(',')));
    QVERIFY(!QFile::exists(folder.filePath(csv + ".csv")));
    QCOMPARE(timedMessages().filter(u8"导出"), QStringList{u8"部分数据获取失败,导出不完整:" + csvName});
    closeTimedMessages();
    window->ui->pushButton_name->click();
    const QString codesName = codes + u8"_不完整.txt";
    QVERIFY2(QFile::exists(folder.filePath(codesName)), qPrintable(QDir(folder.path()).entryList().join(',')));
    QVERIFY(!QFile::exists(folder.filePath(codes + ".txt")));
    QCOMPARE(timedMessages().filter(u8"导出"), QStringList{u8"部分数据获取失败,导出不完整:" + codesName});
    closeTimedMessages();

    // A complete scan after it exports under the ordinary names again.
    service.clearRoutes();
    service.route(path, others, answer);
    window->stockDataJson = QJsonObject{{u8"股票1", "600001"}};
    const ProgressSeen again = scanWith(window->findChild<QRadioButton *>(radio));
    QVERIFY(!again.stuck);
    QCOMPARE(again.maximum, 1);
    window->ui->pushButton_excel->click();
    QVERIFY2(QFile::exists(folder.filePath(csv + ".csv")),
             qPrintable(QDir(folder.path()).entryList().join(',') + QLatin1Char(' ') + timedMessages().join(',')));
    QCOMPARE(timedMessages().filter(u8"导出"), QStringList{u8"导出成功!"});
    closeTimedMessages();
    window->exportFolder.clear();
}

void TestPagesScans::dialogClosesOnlyAtTheScansEnd_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("page");
    QTest::newRow("26 concept plates") << "radioButton_A" << 26;
    QTest::newRow("33 risk scan") << "radioButton_thsztjj" << 33;
    QTest::newRow("35 shareholders") << "radioButton_aggdNum" << 35;
}

void TestPagesScans::dialogClosesOnlyAtTheScansEnd()
{
    QFETCH(QString, radio);
    QFETCH(int, page);
    // The progress of the last stock can reach the window before its rows: at its maximum the dialog stays open
    // until the scan's end, which comes after the rows.
    if (page == 33)
        service.hang(RISK_PATH.arg("600001"));
    else
        service.hang(vrn::PATH, {{"a", page == 26 ? "GetStockIDPlate" : "GetGuDong"}});
    window->stockDataJson = QJsonObject{{u8"股票1", "600001"}};
    window->agRows.clear();
    window->tdxslbRows.clear();
    window->aggdrsRows.clear();
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages shown;
    bool openAtMaximum = false;
    // A day that is no trading day: the header asks nothing.
    const ProgressSeen seen = chooseWatchingProgress(window->findChild<QRadioButton *>(radio), "2024-05-14",
                                                     [&](QProgressDialog *dialog) {
        QTRY_VERIFY(!service.targets().filter("600001").isEmpty());
        if (page == 26)
            window->getjdFinished(dialog->maximum());
        else if (page == 33)
            window->getjdslbFinished(dialog->maximum());
        else
            window->getjdaggdrsFinished(dialog->maximum());
        QCoreApplication::processEvents();
        openAtMaximum = dialog->isVisible();
        dialog->findChild<QPushButton *>()->click();
    });
    QVERIFY(seen.opened);
    QVERIFY(!seen.stuck);
    QCOMPARE(seen.maximum, 1);
    QVERIFY(openAtMaximum);
    QTRY_COMPARE(shown.texts().filter(u8"扫描未完成"), QStringList{u8"扫描未完成，已扫描 0/1"});
    closeTimedMessages();
}

void TestPagesScans::stocksWithoutDataAndFailedStocks_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("codes");
    // A step between the answers of the stocks in flight at once, so they arrive in queue order.
    QTest::addColumn<int>("stepMs");
    // One letter per stock, in queue order: G a good answer, N a 404, H an HTML page with a success code, E an empty
    // object, Z the service's own empty form, W the service's members with a list of another kind; F a 500 at once
    // and L a good answer 500 ms late, whatever the step.
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QByteArray>("emptyForm");
    QTest::addColumn<QByteArray>("otherKind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("reach"); // empty: a whole scan
    QTest::addColumn<int>("notices");
    QTest::addColumn<bool>("first"); // the first scan of a new window
    struct Page
    {
        const char *name;
        const char *radio;
        QString path;
        const char *action;
        QByteArray answer;
        const char *csv;
        const char *codes;
        int stepMs;
        QByteArray emptyForm;
        QByteArray otherKind;
    };
    const QList<Page> pages{
        {"26 concept plates", "radioButton_A", vrn::PATH, "GetStockIDPlate", R"({"ListJX":[["1","银行"]]})",
         u8"A股概念板2024-05-14", u8"A股概念板2024-05-14", 100, R"({"ListJX":[]})", R"({"ListJX":{"1":"银行"}})"},
        // Nothing examined is the risk scan's empty form; items in an object would read as a perfect score.
        {"33 risk scan", "radioButton_thsztjj", RISK_PATH, "", R"({"num":0,"total":30})",
         u8"A股通达信扫雷宝数据2024-05-14", u8"扫雷宝2024-05-14", 100, R"({"num":0,"total":0,"data":[]})",
         R"({"num":1,"total":3,"data":{"rows":[{"trig":1,"lx":"late","fs":4}]}})"},
        {"35 shareholders", "radioButton_aggdNum", vrn::PATH, "GetGuDong", R"({"GuDong":{"GDRS":[{"GDRS":10}]}})",
         u8"A股股东人数数据2024-05-14", u8"A股股东人数2024-05-14", 0, R"({"GuDong":[]})",
         R"({"GuDong":{"GDRS":[[18555,15.59,"2024-05-10",2.6]]}})"}};
    for (const Page &p : pages) {
        const auto row = [&p](const char *what, const char *answers, int rows, const QString &reach, int notices,
                              bool first = false) {
            QTest::addRow("%s, %s", p.name, what) << p.radio << p.path << p.action << p.answer << p.csv << p.codes
                                                   << p.stepMs << answers << p.emptyForm << p.otherKind << rows
                                                   << reach << notices << first;
        };
        row("five without data before good ones", "NNNNNGGGGGGG", 7, "", 0);
        row("every second an HTML page", "GHGHGHGHGHGH", 6, u8"扫描未完成，已扫描 6/12", 1);
        // No stock of the market is without data: a scan in which none had any is a failure, not an empty market.
        row("every answer a 404", "NNNNNNNNNNNN", 0, u8"扫描未完成，已扫描 0/12", 1);
        row("every answer empty", "EEEEEEEEEEEE", 0, u8"扫描未完成，已扫描 0/12", 1);
        row("every answer the empty form", "ZZZZZZZZZZZZ", 0, u8"扫描未完成，已扫描 0/12", 1);
        row("one stock with data among empty ones", "EZNEZGEZNEZE", 1, "", 0);
        // Failures count in the order the stocks were asked, not the order their answers come in.
        row("odd stocks failing at once, even ones late", "FLFLFLFLFLFL", 6, u8"扫描未完成，已扫描 6/12", 1);
        // A list of another kind is a failed stock: a market of them is no complete empty market.
        row("every answer with a list of another kind", "WWWWWWWWWWWW", 0, u8"扫描未完成，已扫描 0/12", 1);
        row("every second answer with a list of another kind", "GWGWGWGWGWGW", 6, u8"扫描未完成，已扫描 6/12", 1);
        // The first scan of a window knows no reach before it: one failed stock makes it partial all the same.
        row("the first scan, one stock failed", "GGGGGHGGGGGG", 11, u8"扫描未完成，已扫描 11/12", 1, true);
    }
    // The other shapes, each a whole market of it.
    const auto shape = [&pages](int at, const char *what, const QByteArray &body) {
        const Page &p = pages.at(at);
        QTest::addRow("%s, every answer %s", p.name, what)
            << p.radio << p.path << p.action << p.answer << p.csv << p.codes << p.stepMs << "WWWWWWWWWWWW"
            << p.emptyForm << body << 0 << QStringLiteral("扫描未完成，已扫描 0/12") << 1 << false;
    };
    shape(1, "with items in lists of lists", R"({"num":1,"total":3,"data":[[{"trig":1,"lx":"late","fs":4}]]})");
    shape(2, "with counts as a map", R"({"GuDong":{"GDRS":{"GDRS":18555,"Day":"2024-05-10"}}})");
    shape(2, "holding no count", R"({"GuDong":{"GDRS":[]}})");
    // Replies that carry nothing the row shows, or count a risk none of their items stands for: no market of them
    // ends whole and empty, or whole with perfect scores.
    shape(0, "with every plate nameless", R"({"ListJX":[["801001",null,1.5],["801002",null,2]]})");
    shape(1, "with a group without its rows", R"({"num":1,"total":3,"data":[{}]})");
    shape(1, "with the item beside an empty object", R"({"num":1,"total":3,"data":[[{"trig":1,"lx":"late","fs":4}],{}]})");
    shape(1, "with the item beside an empty object in the rows",
          R"({"num":1,"total":3,"data":[{"rows":[[{"trig":1,"lx":"late","fs":4}],{}]}]})");
    shape(2, "with a count entry without a count", R"({"GuDong":{"JSQBH":"1.40%","GDRS":[{}]}})");
    shape(2, "with a count of 0", R"({"GuDong":{"GDRS":[{"GDRS":0}]}})");
}

void TestPagesScans::stocksWithoutDataAndFailedStocks()
{
    QFETCH(QString, radio);
    QFETCH(QString, path);
    QFETCH(QString, action);
    QFETCH(QByteArray, answer);
    QFETCH(QString, csv);
    QFETCH(QString, codes);
    QFETCH(int, stepMs);
    QFETCH(QString, answers);
    QFETCH(QByteArray, emptyForm);
    QFETCH(QByteArray, otherKind);
    QFETCH(int, rows);
    QFETCH(QString, reach);
    QFETCH(int, notices);
    QFETCH(bool, first);
    if (first) {
        QVERIFY(testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 30000));
        openWindow();
    }
    // Names of this row's own, so that no row's scan asks what an earlier one asked (a failed scan of the same
    // stocks would keep that one's rows).
    static int scan = 0;
    ++scan;
    QJsonObject stocks;
    for (int i = 0; i < answers.size(); ++i) {
        const QString code = QStringLiteral("6000%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        stocks.insert(QStringLiteral("股票%1-%2").arg(scan).arg(i + 1, 2, 10, QLatin1Char('0')), code);
        const QString to = action.isEmpty() ? path.arg(code) : path;
        const QMap<QString, QString> keys =
            action.isEmpty() ? QMap<QString, QString>() : QMap<QString, QString>{{"a", action}, {"StockID", code}};
        const int delay = stepMs * (i + 1);
        const QChar letter = answers.at(i);
        if (letter == 'G')
            service.routeLate(to, keys, answer, delay);
        else if (letter == 'L')
            service.routeLate(to, keys, answer, 500);
        else if (letter == 'F')
            service.route(to, keys, "down", 500);
        else if (letter == 'H')
            service.routeLate(to, keys, "<html><body>busy</body></html>", delay);
        else if (letter == 'E')
            service.routeLate(to, keys, "{}", delay);
        else if (letter == 'Z')
            service.routeLate(to, keys, emptyForm, delay);
        else if (letter == 'W')
            service.routeLate(to, keys, otherKind, delay);
        else
            service.routeLate(to, keys, "{}", delay, 404);
    }
    window->stockDataJson = stocks;
    window->agRows.clear();
    window->tdxslbRows.clear();
    window->aggdrsRows.clear();
    // A day that is no trading day: the header asks nothing, so every notice is the scan's. The page shown before
    // is left first (its slot refreshes the header of the day shown), then the test waits for quiet, so that no
    // run of an earlier test tells its failure here.
    chooseDay("2024-05-14");
    {
        const QSignalBlocker blocker(window->ui->radioButton_jx);
        window->ui->radioButton_jx->setChecked(true);
    }
    QVERIFY(testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 30000));
    // The notices are counted as a shown window gets them.
    struct Shown
    {
        Shown() { FailureNotifier::windowShown(); }
        ~Shown() { FailureNotifier::holdUntilWindowShown(); }
    } windowShown;
    // What an earlier run told as it ended, or the window held, comes now, before the count starts.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    FailureNotifier::resetThrottle();
    failures = 0;
    closeTimedMessages();
    testsupport::ShownMessages shown;
    const ProgressSeen seen = chooseWatchingProgress(window->findChild<QRadioButton *>(radio), "2024-05-14");
    QVERIFY(seen.opened);
    QVERIFY(!seen.stuck);
    QCOMPARE(seen.maximum, answers.size());
    const QList<QStringList> *kept = radio == "radioButton_A"          ? &window->agRows
                                     : radio == "radioButton_thsztjj" ? &window->tdxslbRows
                                                                      : &window->aggdrsRows;
    QCOMPARE(kept->size(), rows);
    // Each row is a good answer's.
    for (const QStringList &row : *kept)
        QVERIFY(QStringLiteral("GL").contains(answers.at(row.at(0).left(6).right(2).toInt() - 1)));
    // The reach and the notice are told as the scan ends.
    QVERIFY(testsupport::runsEnded());
    QCOMPARE(shown.texts().filter(u8"扫描未完成"), reach.isEmpty() ? QStringList() : QStringList{reach});
    QCOMPARE(failures, notices);
    if (rows == 0)
        return;

    // The exports of a partial list say so in their names; a whole one's take the ordinary names.
    QTemporaryDir folder;
    window->exportFolder = folder.path();
    closeTimedMessages();
    const QString suffix = reach.isEmpty() ? QString() : QStringLiteral("_不完整");
    const QString told = reach.isEmpty() ? QStringLiteral("导出成功!") : QStringLiteral("部分数据获取失败,导出不完整:");
    window->ui->pushButton_excel->click();
    const QString csvName = csv + suffix + ".csv";
    QVERIFY2(QFile::exists(folder.filePath(csvName)), qPrintable(QDir(folder.path()).entryList().join(',')));
    QCOMPARE(timedMessages().filter(u8"导出"), QStringList{reach.isEmpty() ? told : told + csvName});
    closeTimedMessages();
    window->ui->pushButton_name->click();
    const QString codesName = codes + suffix + ".txt";
    QVERIFY2(QFile::exists(folder.filePath(codesName)), qPrintable(QDir(folder.path()).entryList().join(',')));
    QCOMPARE(timedMessages().filter(u8"导出"), QStringList{reach.isEmpty() ? told : told + codesName});
    closeTimedMessages();
    window->exportFolder.clear();
}

void TestPagesScans::aScanWithoutDataKeepsTheRowsOfTheLastGoodOne_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("26 concept plates") << "radioButton_A" << vrn::PATH << "GetStockIDPlate"
                                       << QByteArray(R"({"ListJX":[["1","银行"]]})");
    QTest::newRow("33 risk scan") << "radioButton_thsztjj" << RISK_PATH << "" << QByteArray(R"({"num":0,"total":30})");
    QTest::newRow("35 shareholders") << "radioButton_aggdNum" << vrn::PATH << "GetGuDong"
                                     << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":10}]}})");
}

void TestPagesScans::aScanWithoutDataKeepsTheRowsOfTheLastGoodOne()
{
    QFETCH(QString, radio);
    QFETCH(QString, path);
    QFETCH(QString, action);
    QFETCH(QByteArray, answer);
    const QMap<QString, QString> keys = action.isEmpty() ? QMap<QString, QString>() : QMap<QString, QString>{{"a", action}};
    const QString to = action.isEmpty() ? QStringLiteral("*") : path;
    QJsonObject stocks;
    for (int i = 1; i <= 3; ++i)
        stocks.insert(QStringLiteral("保留%1-%2").arg(radio).arg(i), QStringLiteral("60000%1").arg(i));
    window->stockDataJson = stocks;
    window->agRows.clear();
    window->tdxslbRows.clear();
    window->aggdrsRows.clear();
    const QList<QStringList> *kept = radio == "radioButton_A"          ? &window->agRows
                                     : radio == "radioButton_thsztjj" ? &window->tdxslbRows
                                                                      : &window->aggdrsRows;
    service.route(to, keys, answer);
    QVERIFY(!scanWith(window->findChild<QRadioButton *>(radio)).stuck);
    QTRY_COMPARE(kept->size(), 3);
    const QList<QStringList> good = *kept;
    // The same stocks again, the service answering nothing for any: a failure, which keeps the rows shown.
    service.clearRoutes();
    service.route(to, keys, "{}");
    closeTimedMessages();
    testsupport::ShownMessages shown;
    QVERIFY(!scanWith(window->findChild<QRadioButton *>(radio)).stuck);
    QVERIFY(testsupport::runsEnded());
    QCOMPARE(*kept, good);
    QVERIFY(shown.texts().filter(u8"扫描未完成").isEmpty());
}

// The live search's answer: three lines of the seven values, each shown as text, in one pass.
void TestPagesScans::searchDialogShowsValuesAsText()
{
    const QJsonObject answer{{"names", "<a href=\"http://x.example/\">坏</a>"},
                             {"ssbk", "机器人,芯片"},
                             {"zlje", "1.20亿"},
                             {"sjhsl", "%2"},
                             {"ztwme", "3000万"},
                             {"zm", "5.1亿"},
                             {"zm1", "4.9亿"}};
    QString shown;
    QString title;
    Qt::TextFormat format = Qt::AutoText;
    QString plain;
    QTimer::singleShot(0, [&] {
        auto *dialog = window->findChild<QDialog *>(QStringLiteral("sousuoDialog"));
        QVERIFY(dialog);
        title = dialog->windowTitle();
        auto *label = dialog->findChild<QLabel *>();
        QVERIFY(label);
        shown = label->text();
        format = label->textFormat();
        QTextDocument document;
        document.setHtml(label->text());
        plain = document.toPlainText();
        dialog->close();
    });
    window->getsousuoFinished(answer);
    QCOMPARE(title, QStringLiteral("个股实时搜索"));
    QCOMPARE(format, Qt::RichText);
    QCOMPARE(shown, QStringLiteral("名称:&lt;a href=&quot;http://x.example/&quot;&gt;坏&lt;/a&gt;;所属板块: 机器人,芯片;<br>"
                                   "主力净额: 1.20亿;实际换手率: %2;<br>涨停委买额: 3000万;总买: 5.1亿;总卖: 4.9亿"));
    // The crafted name reads as its characters, not as a link.
    QVERIFY(plain.startsWith(QStringLiteral("名称:<a href=\"http://x.example/\">坏</a>;")));
    QTRY_VERIFY(!window->findChild<QDialog *>(QStringLiteral("sousuoDialog")));
}

QTEST_MAIN(TestPagesScans)
#include "tst_pages-scans.moc"
