#include <QDir>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/keptrows.h"
#include "mainwindow/export/exporttable.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/views/partialpages.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakeurlopener.h"
#include "platform/htmldocument.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

// A failed run keeps the rows of the last good run of the same request, on every page: the rule itself, and every
// page button against the demo, re-run as a refresh tick does while the service fails.
class TestKeptRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void whatAResultDoes_data();
    void whatAResultDoes();
    void everyPageKeepsItsRowsOnAFailedRun_data();
    void everyPageKeepsItsRowsOnAFailedRun();
    void aFirstRunWithOnePartFailedSaysItIsPartial_data();
    void aFirstRunWithOnePartFailedSaysItIsPartial();

private:
    bool loadDemo();
    FakeService service;
    QTemporaryDir folder;
    QString previous;
    FakeUrlOpener opener;
    std::unique_ptr<Widget> window;
    int failures = 0;
};

using Emission = SerialRuns::Emission;
Q_DECLARE_METATYPE(Emission)

void TestKeptRows::whatAResultDoes_data()
{
    QTest::addColumn<QList<Emission>>("emissions");
    QTest::addColumn<QList<bool>>("delivered");
    const QByteArray day1 = "2024-05-17";
    const QByteArray day2 = "2024-05-16";
    QTest::newRow("a first run that fails shows what arrived")
        << QList<Emission>{{1, day1, true, {}}} << QList<bool>{true};
    QTest::newRow("a failed run of the same request keeps the good rows")
        << QList<Emission>{{1, day1, false, {}}, {2, day1, true, {}}, {3, day1, true, {}}}
        << QList<bool>{true, false, false};
    QTest::newRow("a successful answer replaces them")
        << QList<Emission>{{1, day1, false, {}}, {2, day1, true, {}}, {3, day1, false, {}}, {4, day1, true, {}}}
        << QList<bool>{true, false, true, false};
    QTest::newRow("a failed run of another day shows what arrived")
        << QList<Emission>{{1, day1, false, {}}, {2, day2, true, {}}, {3, day1, true, {}}}
        << QList<bool>{true, true, true};
    // The second result of a run that showed its first goes with it, so two runs never mix.
    QTest::newRow("the rest of a run already shown")
        << QList<Emission>{{1, day1, false, {}}, {2, day2, false, {}}, {2, day2, true, {}}}
        << QList<bool>{true, true, true};
    QTest::newRow("a result outside a run always shows")
        << QList<Emission>{{1, day1, false, {}}, {0, {}, true, {}}, {2, day1, true, {}}}
        << QList<bool>{true, true, true};
}

void TestKeptRows::whatAResultDoes()
{
    QFETCH(QList<Emission>, emissions);
    QFETCH(QList<bool>, delivered);
    keptrows::Shown shown;
    QList<bool> got;
    for (const Emission &e : emissions)
        got << keptrows::delivers(shown, e);
    QCOMPARE(got, delivered);
}

void TestKeptRows::initTestCase()
{
    QVERIFY(folder.isValid());
    previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(testsupport::copyDemoFiles());
    QVERIFY(loadDemo());
    QVERIFY(service.start());
    testsupport::useDemoHosts(service);
    // Every failed run is counted, not one every 10 s.
    FailureNotifier::setPresenter([this](const QString &, int) {
        ++failures;
        FailureNotifier::resetThrottle();
    });
    setUrlOpener(&opener);
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 0)));
    window.reset(new Widget);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestKeptRows::cleanupTestCase()
{
    window.reset();
    setUrlOpener(nullptr);
    FailureNotifier::setPresenter({});
    Clock::reset();
    QDir::setCurrent(previous);
}

void TestKeptRows::everyPageKeepsItsRowsOnAFailedRun_data()
{
    testsupport::addWalkedPageRows();
}

namespace {
// A table whose first row holds a cell; the first cell may be empty (a commentary without stocks).
QMap<QString, int> rowsOf(const QList<QTableWidget *> &tables)
{
    QMap<QString, int> rows;
    for (const QTableWidget *table : tables) {
        bool filled = false;
        for (int c = 0; table->rowCount() > 0 && c < table->columnCount() && !filled; ++c)
            filled = table->item(0, c) && !table->item(0, c)->text().isEmpty();
        if (filled)
            rows.insert(table->objectName(), table->rowCount());
    }
    return rows;
}
}

// The demo's replies, the empty pages after the limit-up pools' last ones included.
bool TestKeptRows::loadDemo()
{
    return service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json"));
}

void TestKeptRows::everyPageKeepsItsRowsOnAFailedRun()
{
    QFETCH(QString, radio);
    QFETCH(int, page);
    service.clearRoutes();
    QVERIFY(loadDemo());
    auto *button = window->findChild<QRadioButton *>(radio);
    QVERIFY(button);
    {
        const QSignalBlocker blocker(window->ui->dateEdit);
        window->ui->dateEdit->setDate(QDate(2024, 5, 17));
    }
    const QByteArray tick = "on_" + radio.toLatin1() + "_toggled";
    const quint64 begun = SerialRuns::begunSoFar();
    const int beforeGood = failures;
    if (button->isChecked())
        QVERIFY(QMetaObject::invokeMethod(window.get(), tick.constData(), Q_ARG(bool, true)));
    else
        button->click();
    QWidget *shownPage = window->pageStack->widget(page);
    QVERIFY(shownPage);
    const QList<QTableWidget *> tables = shownPage->findChildren<QTableWidget *>();
    // The page's start is queued to its worker's thread: wait until a run has begun (or rows are in), then for
    // every run to end.
    testsupport::waitUntil([&] { return SerialRuns::begunSoFar() > begun || !rowsOf(tables).isEmpty(); }, 10000);
    // A run still under way when the fault starts would end failed, and a failed run keeps nothing; a page without
    // rows then has nothing to keep.
    QVERIFY(testsupport::settleRuns(service));
    const QMap<QString, int> good = rowsOf(tables);
    if (good.isEmpty())
        QSKIP("the demo fills no table of this page without a click or a query of its own");
    // A run that failed has no rows to keep: the demo must answer every request of a good run.
    QCOMPARE(failures, beforeGood);

    service.clearRoutes();
    service.fault(QStringLiteral("*"), {}, Fault::Html);
    const int before = failures;
    QVERIFY(QMetaObject::invokeMethod(window.get(), tick.constData(), Q_ARG(bool, true)));
    // A run's results come before its notice.
    QTRY_VERIFY_WITH_TIMEOUT(failures > before, 20000);
    QVERIFY(testsupport::settleRuns(service));
    const QMap<QString, int> kept = rowsOf(tables);
    QStringList emptied;
    for (auto it = good.cbegin(); it != good.cend(); ++it)
        if (kept.value(it.key()) < it.value())
            emptied << QStringLiteral("%1: %2 -> %3").arg(it.key()).arg(it.value()).arg(kept.value(it.key()));
    QVERIFY2(emptied.isEmpty(), qPrintable(emptied.join(QStringLiteral(", "))));
}

void TestKeptRows::aFirstRunWithOnePartFailedSaysItIsPartial_data()
{
    // Every page whose worker fans out, with the one request of its run that fails (keys enough to outrank the
    // demo's own route of it).
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("page");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("part");
    QTest::addColumn<QString>("file");
    const QDate newest(2024, 5, 17);
    const QString yesterday = QStringLiteral("2024-05-16");
    QSet<int> cased;
    const auto add = [&cased](const char *name, int page) -> QTestData & {
        cased.insert(page);
        return QTest::newRow(name);
    };
    add("0 a page of the plate ranking", 0)
        << "radioButton_jx" << 0 << QDate(2024, 5, 16) << "/w1/api/index.php"
        << QVariantMap{{"a", "RealRankingInfo"}, {"st", "60"}, {"Index", "60"}, {"Date", yesterday}} << QString();
    add("1 a rung", 1) << "radioButton_lbtt" << 1 << newest << "/w1/api/index.php"
                       << QVariantMap{{"a", "DailyLimitPerformance"}, {"st", "500"}, {"PidType", "2"}}
                       << QStringLiteral("连板天梯数据2024-05-17_不完整.csv");
    add("2 a page of yesterday's limit-ups", 2)
        << "radioButton_zrzt" << 2 << QDate(2024, 5, 16) << "/w1/api/index.php"
        << QVariantMap{{"a", "ZhiShuStockList_W8"}, {"Index", "30"}, {"Date", yesterday}}
        << QStringLiteral("昨日涨停表现数据2024-05-16_不完整.csv");
    add("6 a day's plates", 6) << "radioButton_bkld" << 6 << newest << "/w1/api/index.php"
                               << QVariantMap{{"a", "RealRankingInfo"}, {"st", "10"}, {"Date", yesterday}}
                               << QStringLiteral("板块轮动2024-05-17_不完整.csv");
    add("7 a plate's leaders", 7) << "radioButton_todayLy" << 7 << newest << "/w1/api/index.php"
                                  << QVariantMap{{"a", "ZhiShuStockList_W8"}, {"st", "1"}, {"PlateID", "801901"},
                                         {"c", "ZhiShuRanking"}}
                                  << QStringLiteral("今日龙一2024-05-17_不完整.csv");
    // The pools' page after the last, which ends them.
    const QVariantMap secondPool{{"page", "2"}, {"date", "20240517"}};
    add("8 a pool's page", 8) << "radioButton_ztb" << 8 << newest << "/dataapi/limit_up/limit_up_pool" << secondPool
                              << QStringLiteral("涨停板数据2024-05-17_不完整.csv");
    add("10 a pool's page", 10) << "radioButton_dtb" << 10 << newest << "/getTopicDTPool"
                                << QVariantMap{{"Pageindex", "1"}, {"date", "20240517"}}
                                << QStringLiteral("跌停板数据2024-05-17_不完整.csv");
    add("13 a page of the live ranking", 13)
        << "radioButton_sslh" << 13 << newest << "/w1/api/index.php"
        << QVariantMap{{"a", "RealRankingInfo_W8"}, {"index", "60"}} << QStringLiteral("实时龙虎榜数据2024-05-17_不完整.csv");
    add("14 a page of the auction list", 14)
        << "radioButton_jjxg" << 14 << QDate(2024, 5, 16) << "/w1/api/index.php"
        << QVariantMap{{"a", "MorningBiddingList"}, {"Index", "60"}, {"Date", yesterday}}
        << QStringLiteral("竞价选股数据2024-05-16_不完整.csv");
    add("15 a pool's page", 15) << "radioButton_thszt" << 15 << newest << "/dataapi/limit_up/limit_up_pool" << secondPool
                                << QStringLiteral("同花顺涨停数据2024-05-17_不完整.csv");
    add("17 a page of the interval's stocks", 17) << "radioButton_qjtj" << 17 << newest << "/quote2/w1/api/index.php"
                                                  << QVariantMap{{"a", "GetInterviewsByDateStock"}, {"Index", "60"},
                                                         {"c", "StockLineData"}, {"Type", "2"}, {"Order", "1"}}
                                                  << QString();
    add("24 a past day's reason", 24) << "radioButton_vrnzt" << 24 << QDate(2024, 5, 16) << "/w1/api/index.php"
                                      << QVariantMap{{"a", "KLineZhangTingReason"}, {"StockID", "300666"}}
                                      << QString();
    add("24 a live rung", 24) << "radioButton_vrnzt" << 24 << newest << "/quote2/w1/api/index.php"
                              << QVariantMap{{"a", "DailyLimitPerformance"}, {"st", "2000"}, {"c", "HomeDingPan"},
                                     {"PidType", "3"}, {"Type", "4"}}
                              << QString();
    add("25 a stock's plates", 25) << "radioButton_ztgjj" << 25 << newest << "/w1/api/index.php"
                                   << QVariantMap{{"a", "GetKLineZhangTing"}, {"c", "StockLineData"},
                                          {"StockID", "300666"}, {"PhoneOSNew", "1"}}
                                   << QStringLiteral("涨停股竞价数据2024-05-17_不完整.csv");
    add("28 a day's plates", 28) << "radioButton_bkztld" << 28 << newest << "/w1/api/index.php"
                                 << QVariantMap{{"a", "GetPlateInfo"}, {"c", "HisLimitResumption"},
                                        {"Date", yesterday}}
                                 << QStringLiteral("VRN板块涨停轮动数据2024-05-17_不完整.csv");
    add("30 a day's pool", 30) << "radioButton_bkztldxgb" << 30 << newest << "/api/pool/detail"
                               << QVariantMap{{"pool_name", "limit_up"}, {"date", yesterday}}
                               << QStringLiteral("选股宝板块涨停轮动数据2024-05-17_不完整.csv");
    add("49 a day's fields", 49) << "radioButton_jybkld" << 49 << newest << "/jystock-app/api/v1/action/field"
                                 << QVariantMap{{"$body", "\"2024-05-16\""}} << QString();
    add("50 a month's events", 50) << "radioButton_tzrl" << 50 << newest << "/jystock-app/api/v1/timeline/list"
                                   << QVariantMap{{"$body", "\"2024-06\""}} << QString();
    add("32 a page of a plate's auction stocks", 32)
        << "radioButton_jjqc" << 32 << newest << "/quote2/w1/api/index.php"
        << QVariantMap{{"a", "GetBKJJBL"}, {"Index", "60"}} << QString();
    add("37 a plate's information", 37) << "radioButton_ssdp" << 37 << newest << "/quote2/w1/api/index.php"
                                        << QVariantMap{{"a", "GetPlate_Info_QJ"}, {"PlateID", "801901"},
                                               {"c", "ZhiShuRanking"}}
                                        << QStringLiteral("实时盯盘-题材板块2024-05-17_不完整.csv");
    // The fund-flow list comes six pages of 100: the second that failed leaves the first hundred.
    add("44 a page of the fund-flow list", 44) << "radioButton_ssdd" << 44 << newest << "/api/qt/clist/get"
                                               << QVariantMap{{"pn", "2"}, {"fid", "f3"}} << QString();
    // "49 a day's fields" and "50 a month's events" write no file: the page has no export.
}

void TestKeptRows::aFirstRunWithOnePartFailedSaysItIsPartial()
{
    QFETCH(QString, radio);
    QFETCH(int, page);
    QFETCH(QDate, day);
    QFETCH(QString, path);
    QFETCH(QVariantMap, part);
    QFETCH(QString, file);
    if (radio.isEmpty())
        QFAIL("a page whose rows can be partial needs a case here");
    QMap<QString, QString> keys;
    for (auto it = part.cbegin(); it != part.cend(); ++it)
        keys.insert(it.key(), it.value().toString());
    // Before the demo's routes, so it wins a tie of as many keys.
    service.clearRoutes();
    service.route(path, keys, "down", 500);
    QVERIFY(loadDemo());
    {
        const QSignalBlocker blocker(window->ui->dateEdit);
        window->ui->dateEdit->setDate(day);
    }
    QVERIFY(testsupport::settleRuns(service));
    // A fresh start: no good run of the page to keep.
    window->forgetShownRuns();
    auto *button = window->findChild<QRadioButton *>(radio);
    QVERIFY(button);
    const QByteArray tick = "on_" + radio.toLatin1() + "_toggled";
    const quint64 begun = SerialRuns::begunSoFar();
    const int before = failures;
    const testsupport::ShownMessages shown;
    if (button->isChecked())
        QVERIFY(QMetaObject::invokeMethod(window.get(), tick.constData(), Q_ARG(bool, true)));
    else
        button->click();
    // The live ranking's button only shows its page; the page's own button asks for the window's ranking.
    if (page == 13) {
        auto *generate = window->findChild<QPushButton *>(QStringLiteral("sslhGenerateButton"));
        QVERIFY(generate);
        generate->click();
    }
    // A plate's auction stocks are asked by a click on the plate.
    if (page == 32) {
        QTRY_VERIFY_WITH_TIMEOUT(window->bkjjydTable->rowCount() > 0, 20000);
        window->bkjjydTable->selectRow(0);
        QVERIFY(QMetaObject::invokeMethod(window.get(), "bkjjydClickedChange"));
    }
    QVERIFY(testsupport::waitUntil([&] { return SerialRuns::begunSoFar() > begun; }, 10000));
    QVERIFY(testsupport::settleRuns(service));
    QTRY_VERIFY_WITH_TIMEOUT(failures > before, 20000);
    // The part that fails was asked.
    const auto asked = [&](const RecordedRequest &r) {
        const QUrlQuery query(QString::fromUtf8(r.query));
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            // The service matches "$body" by a piece of the body.
            if (it.key() == QLatin1String("$body") ? !QString::fromUtf8(r.body).contains(it.value())
                                                   : query.queryItemValue(it.key()) != it.value())
                return false;
        return true;
    };
    const QList<RecordedRequest> sent = service.requestsTo(path);
    QVERIFY(std::any_of(sent.begin(), sent.end(), asked));
    // What arrived is shown and said to be partial.
    const QList<QTableWidget *> tables = window->pageStack->widget(page)->findChildren<QTableWidget *>();
    int rows = 0;
    for (const QTableWidget *table : tables)
        rows += table->rowCount();
    QVERIFY(rows > 0 || tables.isEmpty());
    QVERIFY(partialpages::shows(*window, page));
    QTRY_VERIFY_WITH_TIMEOUT(shown.texts().contains(QString::fromUtf8(partialpages::SHOWN_PARTIAL)), 10000);
    // Every file of the page goes under the partial name, with a message that says so.
    QTemporaryDir out;
    window->exportFolder = out.path();
    window->ui->pushButton_excel->click();
    window->ui->pushButton_name->click();
    window->ui->pushButton_zxg->click();
    const QStringList written = QDir(out.path()).entryList(QDir::Files);
    window->exportFolder.clear();
    const auto ofPage = [page](const auto &rows) {
        return std::any_of(rows.begin(), rows.end(), [page](const auto &row) { return row.page == page; });
    };
    QCOMPARE(!written.isEmpty(), ofPage(exporttable::csvFiles()) || ofPage(exporttable::codeListFiles())
                                     || ofPage(exporttable::blockFiles()));
    for (const QString &name : written)
        QVERIFY2(QFileInfo(name).completeBaseName().endsWith(QStringLiteral("_不完整")), qPrintable(name));
    if (!file.isEmpty())
        QVERIFY2(written.contains(file), qPrintable(written.join(',')));
    if (!written.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(!shown.texts().filter(QStringLiteral("部分数据获取失败,导出不完整:")).isEmpty(), 10000);
    QVERIFY(!shown.texts().contains(QStringLiteral("导出成功!")));
}

QTEST_MAIN(TestKeptRows)
#include "tst_keptrows.moc"
