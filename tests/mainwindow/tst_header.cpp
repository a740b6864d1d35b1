/*
 * Checks the figures in the main window's header by driving one shared Widget against a local fake
 * service and reading its labels back. initTestCase() builds the window once and keeps the date
 * lists it loaded; init() puts those lists back and empties the service before a test runs. A test
 * either hands figures straight to getQdFinished(), or picks a day and calls updateHeaderDatas(),
 * which emits startQd or opens a timed message. The two service tests then wait for the strength
 * label and compare both the requests sent and the labels filled.
 */
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/timedmessage.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

namespace {
// Used to parse test dates and, in setDate(), to check that the date field displays them in this
// same form.
const QString DAY = QStringLiteral("yyyy-MM-dd");
const QString HEADER_MESSAGE = QStringLiteral("时间不在开盘日期内!");
// The newest day 2024-05-17 is not yet in the history; the fixtures of the history run are of 2024-03-15.
const QByteArray REVIEW_INDEX = R"({"toDayDate":"2024-05-17",
    "allhistoryData1":["2024-05-16","2024-03-15"],
    "allhistoryData2":["2024-03-14","2019-01-11"]})";

// Hidden boxes are left out, so an empty list means that no timed message is on screen, even if a
// closed one has not been destroyed yet.
QList<QMessageBox *> messageBoxes()
{
    QList<QMessageBox *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w))
            if (box->objectName() == QLatin1String("timedMessageBox") && box->isVisible())
                out << box;
    return out;
}

// Deletes hidden boxes too, unlike messageBoxes(). topLevelWidgets() returns a list of its own, so
// deleting widgets inside the loop does not disturb the iteration.
void closeMessages()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("timedMessageBox"))
            delete w;
}

// Snapshot of the header labels' texts and style sheets. The caption fields hold the style of the
// label next to a figure, which is expected to take the figure's colour.
struct Shown
{
    QString strong, strongStyle, sz, xd, zt, dt, zb, fbl, ln, lnStyle, lnCaptionStyle, ycln, yclnStyle,
        yclnCaptionStyle;
};
}

class TestHeader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    // The two runs against the service come first, while no other run of the worker is under way.
    void liveDayFillsTheHeader();
    // Qt Test calls the slots in the order of their declaration. startsTheFiguresOfTheDay() starts
    // runs without waiting for their end, so placed earlier it could mix foreign requests into the
    // lists compared here.
    void historyDayFillsTheHeader();
    void figures_data();
    void figures();
    void startsTheFiguresOfTheDay_data();
    void startsTheFiguresOfTheDay();
    void dayBeforeWithOneRecentDay_data();
    void dayBeforeWithOneRecentDay();
    void noTradingDayShowsTwoSecondMessage();
    void aShortMessageBoxKeepsItsTitle();

private:
    void setDate(const QString &date);
    Shown shown() const;
    FakeService service;
    QTemporaryDir folder;
    QString previousFolder;
    // One window serves the whole class, so its labels keep their last values from one test to the
    // next.
    Widget *window = nullptr;
    // Copies of the window's lists as loaded at start, from which init() restores them.
    QStringList history;
    QStringList recent;
};

void TestHeader::initTestCase()
{
    QVERIFY(service.start());
    // A folder with a stock list: the window asks the header's figures only.
    previousFolder = QDir::currentPath();
    // The && keeps the order: the temporary folder becomes the current one before the stock list
    // is written.
    QVERIFY(folder.isValid() && QDir::setCurrent(folder.path()) && testsupport::writeStockList());
    // Hosts, index route and clock have to be in place before the window is built, since its date
    // lists are read right after the constructor returns.
    testsupport::useFakeHosts(service);
    service.route(QStringLiteral("/vrnGetCode/"), {}, REVIEW_INDEX);
    // Failure notices go to an empty function, so a failed request opens nothing that
    // messageBoxes() or the user would have to deal with.
    FailureNotifier::setPresenter([](const QString &, int) {});
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 0)));
    window = new Widget;
    history = window->historyDates;
    recent = window->recentDates;
    // The day tests rest on these two facts: the newest day ends the recent list and is missing
    // from the history.
    QCOMPARE(recent.last(), QStringLiteral("2024-05-17"));
    QVERIFY(!history.contains(QStringLiteral("2024-05-17")));
}

void TestHeader::cleanupTestCase()
{
    delete window;
    Clock::reset();
    // Leaves the temporary folder before the QTemporaryDir member removes it on destruction.
    QDir::setCurrent(previousFolder);
}

void TestHeader::init()
{
    // Qt Test calls init() before each data row as well, so a row may overwrite the lists freely.
    window->historyDates = history;
    window->recentDates = recent;
    // This also drops the index route set in initTestCase(); a test that needs replies registers
    // its own routes.
    service.clearRoutes();
    service.clearRequests();
}

void TestHeader::cleanup()
{
    closeMessages();
}

void TestHeader::setDate(const QString &date)
{
    // With signals blocked, changing the date starts nothing by itself. The explicit
    // updateHeaderDatas() call is then the sole cause of the one startQd the tests count.
    const QSignalBlocker blocker(window->ui->dateEdit);
    window->ui->dateEdit->setDate(QDate::fromString(date, DAY));
    QCOMPARE(window->ui->dateEdit->text(), date);
}

Shown TestHeader::shown() const
{
    const Ui_Widget *ui = window->ui;
    // The values are matched to the fields of Shown by position. Since they are QStrings
    // throughout, a swapped pair would still compile and show up only as a wrong comparison.
    return {ui->label_qiangdu->text(), ui->label_qiangdu->styleSheet(), ui->label_szNum->text(),
            ui->label_xdNum->text(),   ui->label_ztNum->text(),         ui->label_dtNum->text(),
            ui->label_zbNum->text(),   ui->label_fblNum->text(),        ui->label_lnNum->text(),
            ui->label_lnNum->styleSheet(), ui->label_ln->styleSheet(),  ui->label_yclnData->text(),
            ui->label_yclnData->styleSheet(), ui->label_ycln->styleSheet()};
}

// The rows pin down the colour limits. Strength is red from 51 and green at 50, as it is for empty
// or non-numeric text. liangNeng is red above 0 and green at 0 or below. The ycln text is green in
// the rows where it contains a minus sign and red otherwise, even when empty.
void TestHeader::figures_data()
{
    QTest::addColumn<QString>("strong");
    QTest::addColumn<QString>("ycln");
    QTest::addColumn<int>("liangNeng");
    QTest::addColumn<double>("fbl");
    QTest::addColumn<QString>("strongStyle");
    QTest::addColumn<QString>("fblText");
    QTest::addColumn<QString>("lnText");
    QTest::addColumn<QString>("lnStyle");
    QTest::addColumn<QString>("yclnStyle");
    // liangNeng is divided by 10000 and shown with six significant digits: 123456789 gives
    // 12345.6789, shown as 12345.7. The double is rounded to two decimals, 72.456 to 72.46.
    QTest::newRow("strength 50") << "50" << "9000亿(1.00%,增量90亿)" << 123456789 << 72.456 << "color:green"
                                 << "72.46%" << "12345.7亿" << "color:red" << "color:red";
    QTest::newRow("strength 51") << "51" << "" << 98000000 << 0.0 << "color:red" << "0.00%" << "9800亿"
                                 << "color:red" << "color:red";
    QTest::newRow("strength 100") << "100" << "8000亿(-5.00%,缩量-400亿)" << 0 << 100.0 << "color:red" << "100.00%"
                                  << "0亿" << "color:green" << "color:green";
    // The smallest positive amounts stay readable: 5 / 10000 is 0.0005, without an exponent, and
    // still counts as positive for the colour. A lone "-" is enough to turn ycln green.
    QTest::newRow("empty strength") << "" << "-" << 5 << 33.333 << "color:green" << "33.33%" << "0.0005亿"
                                    << "color:red" << "color:green";
    QTest::newRow("strength that is no number") << "强" << "x" << -20000 << 1.0 << "color:green" << "1.00%"
                                                << "-2亿" << "color:green" << "color:red";
}

void TestHeader::figures()
{
    QFETCH(QString, strong);
    QFETCH(QString, ycln);
    QFETCH(int, liangNeng);
    QFETCH(double, fbl);
    QFETCH(QString, strongStyle);
    QFETCH(QString, fblText);
    QFETCH(QString, lnText);
    QFETCH(QString, lnStyle);
    QFETCH(QString, yclnStyle);
    // The ninth argument is negative in every row while some rows expect a red lnStyle, so taking
    // the colour from it instead of liangNeng would fail.
    window->getQdFinished(strong, ycln, 2345, 2500, 45, 3, 7, liangNeng, -123456789LL, fbl);
    const Shown s = shown();
    QCOMPARE(s.strong, strong);
    QCOMPARE(s.strongStyle, strongStyle);
    QCOMPARE(s.sz, QStringLiteral("2345"));
    QCOMPARE(s.xd, QStringLiteral("2500"));
    QCOMPARE(s.zt, QStringLiteral("45"));
    QCOMPARE(s.dt, QStringLiteral("3"));
    QCOMPARE(s.zb, QStringLiteral("7"));
    QCOMPARE(s.fbl, fblText);
    QCOMPARE(s.ln, lnText);
    QCOMPARE(s.lnStyle, lnStyle);
    QCOMPARE(s.lnCaptionStyle, lnStyle);
    QCOMPARE(s.ycln, ycln);
    QCOMPARE(s.yclnStyle, yclnStyle);
    QCOMPARE(s.yclnCaptionStyle, yclnStyle);
    // Service texts never turn into markup.
    QCOMPARE(window->ui->label_qiangdu->textFormat(), Qt::PlainText);
    QCOMPARE(window->ui->label_yclnData->textFormat(), Qt::PlainText);
}

// yesDate is the next older trading day. For 2024-03-15 it lies across the border between the two
// index arrays, in allhistoryData2. The oldest day has no predecessor and yields itself. Rows that
// emit nothing leave yesDate empty, and it is not compared for them.
void TestHeader::startsTheFiguresOfTheDay_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("emits");
    QTest::addColumn<bool>("jxNew");
    QTest::addColumn<QString>("yesDate");
    QTest::newRow("newest day, not in the history") << "2024-05-17" << true << true << "2024-05-16";
    QTest::newRow("older day") << "2024-03-15" << true << false << "2024-03-14";
    QTest::newRow("oldest day stands for itself") << "2019-01-11" << true << false << "2019-01-11";
    QTest::newRow("weekend") << "2024-05-11" << false << false << "";
    QTest::newRow("weekday missing from the lists") << "2024-03-13" << false << false << "";
}

void TestHeader::startsTheFiguresOfTheDay()
{
    QFETCH(QString, date);
    QFETCH(bool, emits);
    QFETCH(bool, jxNew);
    QFETCH(QString, yesDate);
    setDate(date);
    // A day that starts nothing leaves the flag as it was.
    window->jxNew = !jxNew;
    // The spy is read right after the call without running the event loop, so startQd has to be
    // emitted inside updateHeaderDatas() itself.
    QSignalSpy spy(window, &Widget::startQd);
    window->updateHeaderDatas();
    QCOMPARE(spy.count(), emits ? 1 : 0);
    // The flag was set to the opposite beforehand, so a start must have flipped it and a refused
    // day must have left it alone.
    QCOMPARE(window->jxNew, emits ? jxNew : !jxNew);
    QList<QString> texts;
    for (QMessageBox *box : messageBoxes())
        texts << box->text();
    if (emits) {
        QCOMPARE(spy.at(0).at(0).toString(), date);
        QCOMPARE(spy.at(0).at(1).toBool(), jxNew);
        QCOMPARE(spy.at(0).at(2).toString(), yesDate);
        QVERIFY(window->qiangDuThread->isRunning());
        QVERIFY(texts.isEmpty());
    } else {
        QCOMPARE(texts, QList<QString>{HEADER_MESSAGE});
    }
}

// With a single recent day the day before comes from the front of the history, here 2024-05-16.
// With no history either, the day stands for itself.
void TestHeader::dayBeforeWithOneRecentDay_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("yesDate");
    QTest::newRow("history holds older days") << QStringList{"2024-05-16", "2024-03-15"} << "2024-05-16";
    QTest::newRow("no history") << QStringList{} << "2024-05-17";
}

void TestHeader::dayBeforeWithOneRecentDay()
{
    QFETCH(QStringList, history);
    QFETCH(QString, yesDate);
    // The local list hides the member of the same name, which stays untouched for init() to
    // restore.
    window->historyDates = history;
    window->recentDates = QStringList{QStringLiteral("2024-05-17")};
    setDate(QStringLiteral("2024-05-17"));
    QSignalSpy spy(window, &Widget::startQd);
    window->updateHeaderDatas();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(2).toString(), yesDate);
}

void TestHeader::noTradingDayShowsTwoSecondMessage()
{
    // 2024-05-11 is a Saturday and in neither list.
    setDate(QStringLiteral("2024-05-11"));
    QElapsedTimer clock;
    // Started before the box opens, so the measured time covers its whole life.
    clock.start();
    window->updateHeaderDatas();
    QCOMPARE(messageBoxes().size(), 1);
    QCOMPARE(messageBoxes().at(0)->windowTitle(), QStringLiteral("提示"));
    QCOMPARE(messageBoxes().at(0)->property("closeAfterMs").toInt(), 2000);
    // It closes itself, not before its 2 s: a busy machine can only make it stand longer.
    QTRY_VERIFY_WITH_TIMEOUT(messageBoxes().isEmpty(), 20000);
    // The 100 ms of slack allow for an early timer: Qt's coarse timers may be off by 5 percent,
    // which is 100 ms of 2000.
    QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
}

void TestHeader::aShortMessageBoxKeepsItsTitle()
{
    showTimedMessage(QStringLiteral("通达信未打开!"), 2000);
    QCOMPARE(messageBoxes().size(), 1);
    QMessageBox *box = messageBoxes().at(0);
    // The width is read once the box is really on screen, when its layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QVERIFY2(box->width() >= TIMED_MESSAGE_MIN_WIDTH, qPrintable(QString::number(box->width())));
    QCOMPARE(box->text(), QStringLiteral("通达信未打开!"));
    closeMessages();
}

void TestHeader::liveDayFillsTheHeader()
{
    // Some routes share a path and differ in the listed query values alone. Parameters that are
    // not listed, such as PhoneOSNew=1, do not prevent a match.
    service.routeFile(vrn::PATH, {{"a", "DiskReview"}, {"c", "HomeDingPan"}}, "qiangdu/live_review.json");
    service.routeFile(QStringLiteral("/api/getLiveByStrong"), {}, "qiangdu/live_strength.json");
    service.routeFile(QStringLiteral("/appstock/app/minute/query"), {{"code", "sh000001"}}, "qiangdu/index_sh.json");
    service.routeFile(QStringLiteral("/appstock/app/minute/query"), {{"code", "sz399001"}}, "qiangdu/index_sz.json");
    service.routeFile(QStringLiteral("/api/pool/detail"), {{"pool_name", "limit_up_broken"}},
                      "qiangdu/broken_pool.json");
    service.routeFile(QStringLiteral("/fuyao/market_analysis_api/chart/v1/get_chart_data"),
                      {{"chart_key", "turnover_minute"}}, "qiangdu/turnover_chart.json");
    service.routeFile(vrn::PATH, {{"a", "RiseFallAnalysis"}, {"c", "HomeDingPan"}}, "qiangdu/live_rise_fall.json");
    // Empties the strength label, so the wait below cannot be met by a value left from an earlier
    // run.
    window->getQdFinished(QString(), QString(), 0, 0, 0, 0, 0, 0, 0, 0);
    setDate(QStringLiteral("2024-05-17"));
    window->updateHeaderDatas();
    // Strength serves as the signal that the run is done; one getQdFinished() call fills the other
    // labels along with it, so they can be compared without further waiting.
    QTRY_COMPARE_WITH_TIMEOUT(window->ui->label_qiangdu->text(), QStringLiteral("62"), 20000);
    QStringList targets;
    for (const RecordedRequest &r : service.requests())
        targets << QString::fromUtf8(r.method + ' ' + r.target);
    // Order and number of requests are compared exactly, so an extra, missing or reordered request
    // fails the test.
    QCOMPARE(targets, (QStringList{
        "GET /w1/api/index.php?a=DiskReview&c=HomeDingPan&PhoneOSNew=1",
        "POST /api/getLiveByStrong",
        "GET /appstock/app/minute/query?_var=&code=sh000001&r=0.9291712259829141",
        "GET /appstock/app/minute/query?_var=&code=sz399001&r=0.9291712259829141",
        "GET /api/pool/detail?pool_name=limit_up_broken",
        "GET /fuyao/market_analysis_api/chart/v1/get_chart_data?chart_key=turnover_minute&",
        "GET /w1/api/index.php?a=RiseFallAnalysis&c=HomeDingPan&PhoneOSNew=1"}));
    QCOMPARE(service.requests().at(0).header("user-agent"), MOBILE_USER_AGENT);
    const Shown s = shown();
    QCOMPARE(s.strongStyle, QStringLiteral("color:red"));
    QCOMPARE(s.sz, QStringLiteral("2345"));
    QCOMPARE(s.xd, QStringLiteral("2500"));
    QCOMPARE(s.zt, QStringLiteral("45"));
    QCOMPARE(s.dt, QStringLiteral("3"));
    QCOMPARE(s.zb, QStringLiteral("3"));
    QCOMPARE(s.fbl, QStringLiteral("77.50%"));
    // By the division by 10000 this stands for a liangNeng of 12347.
    QCOMPARE(s.ln, QStringLiteral("1.2347亿"));
    QCOMPARE(s.lnStyle, QStringLiteral("color:red"));
    // The parts agree with each other: 11000 less the increase of 1000 is 10000, and 1000 of 10000
    // is 10 percent.
    QCOMPARE(s.ycln, QStringLiteral("11000亿(10.00%,增量1000亿)"));
    QCOMPARE(s.yclnStyle, QStringLiteral("color:red"));
}

void TestHeader::historyDayFillsTheHeader()
{
    // A past day uses other query values than the live day, c=HisHomeDingPan among them, so a run
    // that took the live path would find no matching route here.
    service.routeFile(vrn::PATH, {{"a", "DiskReview"}, {"c", "HisHomeDingPan"}}, "qiangdu/history_review.json");
    service.routeFile(vrn::PATH, {{"a", "HisZhangFuDetail"}}, "qiangdu/history_detail.json");
    service.routeFile(QStringLiteral("/api/pool/detail"), {{"pool_name", "limit_up_broken"}, {"date", "2024-03-15"}},
                      "qiangdu/history_broken_pool.json");
    service.routeFile(vrn::PATH, {{"a", "MarketSCLN"}}, "qiangdu/history_forecast.json");
    service.routeFile(vrn::PATH, {{"a", "RiseFallAnalysis"}, {"c", "HisHomeDingPan"}},
                      "qiangdu/history_rise_fall.json");
    window->getQdFinished(QString(), QString(), 0, 0, 0, 0, 0, 0, 0, 0);
    setDate(QStringLiteral("2024-03-15"));
    window->updateHeaderDatas();
    QTRY_COMPARE_WITH_TIMEOUT(window->ui->label_qiangdu->text(), QStringLiteral("41"), 20000);
    QStringList targets;
    for (const RecordedRequest &r : service.requests())
        targets << QString::fromUtf8(r.method + ' ' + r.target);
    // The first four requests carry the chosen day, under the names Day, date or Date; the last
    // one carries none.
    QCOMPARE(targets, (QStringList{
        "GET /w1/api/index.php?a=DiskReview&c=HisHomeDingPan&PhoneOSNew=1&Day=2024-03-15",
        "GET /w1/api/index.php?a=HisZhangFuDetail&c=HisHomeDingPan&PhoneOSNew=1&Day=2024-03-15",
        "GET /api/pool/detail?pool_name=limit_up_broken&date=2024-03-15",
        "GET /w1/api/index.php?a=MarketSCLN&c=HisHomeDingPan&PhoneOSNew=1&Date=2024-03-15&Type=0&",
        "GET /w1/api/index.php?a=RiseFallAnalysis&st=10000&c=HisHomeDingPan&PhoneOSNew=1&Index=0&"}));
    const Shown s = shown();
    QCOMPARE(s.strongStyle, QStringLiteral("color:green"));
    QCOMPARE(s.sz, QStringLiteral("1234"));
    QCOMPARE(s.xd, QStringLiteral("3900"));
    QCOMPARE(s.zt, QStringLiteral("55"));
    QCOMPARE(s.dt, QStringLiteral("12"));
    QCOMPARE(s.zb, QStringLiteral("2"));
    QCOMPARE(s.fbl, QStringLiteral("75.00%"));
    QCOMPARE(s.ln, QStringLiteral("9.8765亿"));
    QCOMPARE(s.ycln, QStringLiteral("9876亿(缩量)"));
    // Red although the text speaks of a decrease: it holds no minus sign, in line with the rows of
    // figures_data().
    QCOMPARE(s.yclnStyle, QStringLiteral("color:red"));
}

// QTEST_MAIN creates the QApplication that widgets need. The moc include below is required because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestHeader)
#include "tst_header.moc"
