/*
 * Drives two pages of the main window, the limit-up ladder and the limit-up performance page, and
 * checks what they request and how they show the answers. Each test starts with a fresh window and
 * a fake service whose routes and request log were cleared. End-to-end tests route canned answers,
 * set the known and chosen days, check a radio button and wait for the worker's result to reach
 * the tables. Fill tests skip the network and call the window's finished handlers directly with
 * hand-built rows. Routes must be set before the button is checked, and the day lists before the
 * date.
 */
#include <ctime>
#include <memory>

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QUrlQuery>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/services.h"
#include "common/stylesheets.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"

using Groups = QVector<QList<QStringList>>;

namespace {
// This is the day the tests mostly choose, not the date the fixture is entered with, which is
// 2024-05-20. That gap lets one and the same day play the newest day or an older one, depending on
// the lists handed to setDays.
const QString TODAY = QStringLiteral("2024-05-17");
const QString PREVIOUS = QStringLiteral("2024-05-16");
const QString WEEKEND_MESSAGE = QStringLiteral("周末和节假日为非开盘时间!");
const QColor WHITE(Qt::white);
// SECTION is expected as the background of ladder section rows, while LIMIT_TIME and REASON are
// text colours of the performance tables.
const QColor SECTION(251, 100, 75);
const QColor LIMIT_TIME(227, 76, 29);
const QColor REASON(227, 132, 0);

// Builds a section row with the eight cells a ladder table has: label, count, rate text, four
// blanks and the date. The date sits in column 7 and is left empty except on the first section of
// a day.
QStringList section(const QString &label, const QString &count, const QString &third, const QString &date = {})
{
    return {label, count, third, "", "", "", "", date};
}

// The column captions are an ordinary row here, since the ladder tables hide their real header and
// repeat these captions under each section that has stocks.
QStringList header()
{
    return {"代码", "名称", "涨停时间", "涨停原因", "封单", "净额", "成交额", "所属板块"};
}

// Only the code and the name made from it vary, so rows can be told apart by code while all of
// them share the reason 机器人(1).
QStringList stock(const QString &code)
{
    return {code, "名" + code, "09:30:00", "机器人(1)", "1.50亿", "-1234万", "1.23亿", "机器人概念"};
}

// Six sections with no stocks give six rows, because a caption row appears only where stocks
// follow. Just the first row carries the date.
Rows emptyLadder(const QString &third, const QString &date)
{
    return {section("高度板", "0只", third, date), section("5连板", "0只", third), section("4连板", "0只", third),
            section("3连板", "0只", third), section("2连板", "0只", third), section("1连板", "0只", third)};
}

QStringList texts(const QTableWidget *table, int row)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << (table->item(row, c) ? table->item(row, c)->text() : QStringLiteral("<none>"));
    return out;
}

// Finds the boxes by object name among the top-level widgets. Hidden ones are left out, so a box
// that was closed but not yet deleted doesn't count.
QList<QMessageBox *> timedBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("timedMessageBox") && w->isVisible())
            if (auto *box = qobject_cast<QMessageBox *>(w))
                boxes << box;
    return boxes;
}

// Walks a list built beforehand, so closing a box can't disturb the loop. Sending the posted
// DeferredDelete events afterwards carries out deletions that would otherwise wait for the event
// loop and reach into a later step.
void closeTimedBoxes()
{
    for (QMessageBox *box : timedBoxes())
        box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A level row of page 47: code, name, limit-up seconds, real float, reason(count).
QStringList level(const QString &code, const QString &name, const QString &secs, const QString &amount,
                  const QString &reason)
{
    return {code, name, secs, amount, reason};
}
// Counts the style changes of the widgets it watches (a set style sheet repolishes the widget and all in it).
class StyleChanges : public QObject
{
public:
    // Runs on over all watched widgets and is never reset, so one instance serves one measurement.
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++count;
        // Returning false passes the event on, so the widgets restyle as they would without the
        // watcher.
        return false;
    }
};
} // namespace

// Qt Test runs the private slots in the order declared, calling each one once per row of its _data
// partner where there is one. init and cleanup surround each of those runs, so no window is
// carried from one data row to the next. The private base supplies the window, the fake service
// and the helpers that open and close them.
class TestPagesLadder : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void ladderPageBuilt();
    void performancePageBuilt_data();
    void performancePageBuilt();
    void ladderDays_data();
    void ladderDays();
    void ladderPageEndToEnd_data();
    void ladderPageEndToEnd();
    void ladderWithOneKnownDay();
    void performancePageEndToEnd_data();
    void performancePageEndToEnd();
    void failedRunsAreMarked();
    void closedDay_data();
    void closedDay();
    void ladderFillStylesSectionsAndRates();
    void ladderFillOfEmptyDay();
    void performanceFillSortsColoursAndTitles();
    void performanceFillsRestyleNoBox();
    void performanceFillFollowsRememberedColumns_data();
    void performanceFillFollowsRememberedColumns();
    void performanceHeaderClickSortsWholeGroup();
    void clickMarksEqualTexts();

private:
    void openWindow();
    void setDays(const QStringList &history, const QStringList &recent, const QString &chosen);
    void routeLadder();
    void routePerformance();
    QStringList actionTargets() const;

    int failures = 0;
};

void TestPagesLadder::initTestCase()
{
    // Monday evening, 2024-05-20, so the days chosen through setDays lie in the past.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 20), QTime(20, 0))));
    // Reported failures end in this counter while the tests run. The lambda keeps a pointer to the
    // test object, so it must not be called after that object is gone.
    FailureNotifier::setPresenter([this](const QString &, int) { ++failures; });
}

void TestPagesLadder::init()
{
    // Hosts, routes and request log are put in order before the window opens, so whatever it asks
    // for on opening can't be answered by a route of the test before.
    testsupport::useFakeHosts(service);
    service.clearRoutes();
    service.clearRequests();
    failures = 0;
    openWindow();
}

void TestPagesLadder::cleanup()
{
    // Boxes go first, while the window still exists, then the window. The connections are checked
    // last, when the window has been destroyed.
    closeTimedBoxes();
    window.reset();
    checkConnections();
}

void TestPagesLadder::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesLadder::openWindow()
{
    newWindow();
    showWindow();
}

// Puts the window into a known state before a page is opened. The lists are stored before the date
// is set, because setDate can emit a change signal and its handlers should already find them.
// Boxes and requests that this caused are then dropped, so later checks see just what the test
// itself sets off.
void TestPagesLadder::setDays(const QStringList &history, const QStringList &recent, const QString &chosen)
{
    window->historyDates = history;
    window->recentDates = recent;
    window->ui->dateEdit->setDate(QDate::fromString(chosen, QStringLiteral("yyyy-MM-dd")));
    // Catches a date that was refused or moved into the edit's range. It also pins the display
    // format, as the text must equal the yyyy-MM-dd string.
    QCOMPARE(window->ui->dateEdit->text(), chosen);
    closeTimedBoxes();
    service.clearRequests();
}

// Gives each of the five levels, told apart by PidType, an answer for both days. The chosen day
// has the same file behind the live and the history controller, so the two variants of the
// end-to-end test can expect identical tables. The day before is routed through the history
// controller alone.
void TestPagesLadder::routeLadder()
{
    for (int n = 1; n <= 5; ++n) {
        const QString pid = QString::number(n);
        service.routeFile(vrn::PATH, {{"c", "HisHomeDingPan"}, {"PidType", pid}, {"Day", TODAY}},
                          QStringLiteral("lbtt/today_p%1.json").arg(n));
        service.routeFile(vrn::PATH, {{"c", "HomeDingPan"}, {"PidType", pid}},
                          QStringLiteral("lbtt/today_p%1.json").arg(n));
        service.routeFile(vrn::PATH, {{"c", "HisHomeDingPan"}, {"PidType", pid}, {"Day", PREVIOUS}},
                          QStringLiteral("lbtt/prev_p%1.json").arg(n));
    }
}

// Matches on action and level and leaves controller and day open, so live and history runs get the
// same files. That the right controller and day were asked is checked through actionTargets
// instead.
void TestPagesLadder::routePerformance()
{
    for (int n = 1; n <= 5; ++n) {
        const QString pid = QString::number(n);
        service.routeFile(vrn::PATH, {{"a", "DailyLimitPerformance"}, {"PidType", pid}},
                          QStringLiteral("ltjj/limit_p%1.json").arg(n));
        service.routeFile(vrn::PATH, {{"a", "DailyLimitPerformance2"}, {"PidType", pid}},
                          QStringLiteral("ltjj/perf2_p%1.json").arg(n));
    }
}

// The requests of the two workers; the header figures of the window ask other actions.
QStringList TestPagesLadder::actionTargets() const
{
    // The prefix takes in DailyLimitPerformance and DailyLimitPerformance2 alike. Targets keep the
    // order of the service's log, so comparing the list also checks the order of the requests.
    QStringList out;
    for (const RecordedRequest &r : service.requests())
        if (r.queryValue("a").startsWith("DailyLimitPerformance"))
            out << QString::fromUtf8(r.target);
    return out;
}

void TestPagesLadder::ladderPageBuilt()
{
    QWidget *page = window->pageWidget(1);
    QVERIFY(page);
    auto *layout = qobject_cast<QHBoxLayout *>(page->layout());
    QVERIFY(layout);
    QCOMPARE(layout->count(), 2);
    // Previous day on the left, the chosen day on the right.
    QCOMPARE(layout->itemAt(0)->widget(), window->lbtt2Table);
    QCOMPARE(layout->itemAt(1)->widget(), window->lbtt1Table);
    for (QTableWidget *table : {window->lbtt1Table, window->lbtt2Table}) {
        QCOMPARE(table->columnCount(), 8);
        QVERIFY(table->horizontalHeader()->isHidden());
        QVERIFY(!table->verticalHeader()->isHidden());
        QVERIFY(!table->horizontalHeader()->sectionsMovable());
        QCOMPARE(table->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    // The tables must also be found under their object names, not just through the window's
    // members.
    QCOMPARE(window->tableNamed("lbtt1Table"), window->lbtt1Table);
    QCOMPARE(window->tableNamed("lbtt2Table"), window->lbtt2Table);
}

void TestPagesLadder::performancePageBuilt_data()
{
    // The index is the position in the window's four parallel vectors, lowest level first, with
    // everything above four boards at the end.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("levelTitle");
    QTest::addColumn<QString>("failedTitle");
    QTest::addColumn<QString>("levelName");
    QTest::addColumn<QString>("failedName");
    QTest::newRow("one board") << 0 << "一板:" << "今日首板破板个股:" << "ltjj1Table" << "ltjj1_Table";
    QTest::newRow("two boards") << 1 << "二板:" << "未涨停的昨日一板个股:" << "ltjj2Table" << "ltjj2_Table";
    QTest::newRow("three boards") << 2 << "三板:" << "未涨停的昨日二板个股:" << "ltjj3Table" << "ltjj3_Table";
    QTest::newRow("four boards") << 3 << "四板:" << "未涨停的昨日三板个股:" << "ltjj4Table" << "ltjj4_Table";
    QTest::newRow("more") << 4 << "四板以上:" << "未涨停的昨日四板及以上个股:" << "ltjjmoreTable"
                          << "ltjjmore_Table";
}

void TestPagesLadder::performancePageBuilt()
{
    QFETCH(int, index);
    QFETCH(QString, levelTitle);
    QFETCH(QString, failedTitle);
    QFETCH(QString, levelName);
    QFETCH(QString, failedName);
    QCOMPARE(window->ltjjTables1.size(), 5);
    QCOMPARE(window->ltjjTables2.size(), 5);
    QCOMPARE(window->ltjjGroupBoxes1.size(), 5);
    QCOMPARE(window->ltjjGroupBoxes2.size(), 5);

    QTableWidget *levelTable = window->ltjjTables1.at(index);
    QTableWidget *failedTable = window->ltjjTables2.at(index);
    QCOMPARE(levelTable->objectName(), levelName);
    QCOMPARE(failedTable->objectName(), failedName);
    QCOMPARE(window->ltjjGroupBoxes1.at(index)->title(), levelTitle);
    QCOMPARE(window->ltjjGroupBoxes2.at(index)->title(), failedTitle);
    // The text is compared exactly, spacing included, because performanceFillsRestyleNoBox later
    // expects this very string to survive the fills.
    QCOMPARE(window->ltjjGroupBoxes1.at(index)->styleSheet(),
             QStringLiteral("QGroupBox { color: rgb(185, 55, 32); font-size: 15px;font-weight: bold;}"));
    QCOMPARE(window->ltjjGroupBoxes2.at(index)->styleSheet(),
             QStringLiteral("QGroupBox { color: rgb(66, 159, 0); font-size: 15px;font-weight: bold;}"));
    QVERIFY(window->ltjjGroupBoxes1.at(index)->isAncestorOf(levelTable));
    QVERIFY(window->ltjjGroupBoxes2.at(index)->isAncestorOf(failedTable));
    QVERIFY(window->pageWidget(47)->isAncestorOf(window->ltjjGroupBoxes1.at(index)));

    const QStringList levelLabels{"代码", "名称", "涨停时间", "实际流通", "涨停原因"};
    const int levelWidths[] = {54, 60, 67, 67, 81};
    QCOMPARE(levelTable->columnCount(), 5);
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(levelTable->horizontalHeaderItem(c)->text(), levelLabels.at(c));
        QCOMPARE(levelTable->columnWidth(c), levelWidths[c]);
    }
    const QStringList failedLabels{"代码", "名称", "现价", "涨幅", "实际流通", "主题"};
    const int failedWidths[] = {54, 60, 54, 54, 67, 81};
    QCOMPARE(failedTable->columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(failedTable->horizontalHeaderItem(c)->text(), failedLabels.at(c));
        QCOMPARE(failedTable->columnWidth(c), failedWidths[c]);
    }
    for (QTableWidget *table : {levelTable, failedTable}) {
        QVERIFY(table->verticalHeader()->isHidden());
        QVERIFY(!table->horizontalHeader()->sectionsMovable());
        QVERIFY(table->horizontalHeader()->isSortIndicatorShown());
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
    // The starting sort is descending in both groups: column 2 puts the latest limit-up first,
    // column 3 the greatest change.
    QCOMPARE(levelTable->horizontalHeader()->sortIndicatorSection(), 2);
    QCOMPARE(failedTable->horizontalHeader()->sortIndicatorSection(), 3);
}

void TestPagesLadder::ladderDays_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("newest");
    QTest::addColumn<QStringList>("days");
    // The two lists run in opposite directions: history has the newest day first, recent the
    // oldest first. The days expected back are oldest first in every row.
    const QStringList history{"2024-05-17", "2024-05-16", "2024-05-15"};
    const QStringList recent{"2024-05-15", "2024-05-16", "2024-05-17", "2024-05-20"};
    QTest::newRow("newest day sends the recent list") << history << recent << "2024-05-20" << true << recent;
    // For 2024-05-16 the result is 05-15 and 05-16: later days are left out although both lists
    // know them.
    QTest::newRow("older day sends it and the days before, oldest first")
        << history << recent << "2024-05-16" << false << QStringList{"2024-05-15", "2024-05-16"};
    QTest::newRow("oldest known day alone") << history << recent << "2024-05-15" << false
                                            << QStringList{"2024-05-15"};
    // The history stops at 05-15, so 05-16 and 05-17 can come from the recent list alone. 05-20 is
    // later than the chosen day and stays out.
    QTest::newRow("recent day the history lacks") << QStringList{"2024-05-15"} << recent << "2024-05-17" << false
                                                  << QStringList{"2024-05-15", "2024-05-16", "2024-05-17"};
    QTest::newRow("no lists") << QStringList() << QStringList() << "2024-05-17" << false << QStringList();
}

void TestPagesLadder::ladderDays()
{
    QFETCH(QStringList, history);
    QFETCH(QStringList, recent);
    QFETCH(QString, date);
    QFETCH(bool, newest);
    QFETCH(QStringList, days);
    // lbttDays is called directly on the lists, so neither the date edit nor the network has a
    // part in this.
    window->historyDates = history;
    window->recentDates = recent;
    QCOMPARE(window->lbttDays(date, newest), days);
}

void TestPagesLadder::ladderPageEndToEnd_data()
{
    // What makes the day newest is the lists: in the live case it ends the recent list and is
    // missing from the history, in the other case 2024-05-20 comes after it in both.
    QTest::addColumn<bool>("newest");
    QTest::newRow("newest day, live host") << true;
    QTest::newRow("history day") << false;
}

void TestPagesLadder::ladderPageEndToEnd()
{
    QFETCH(bool, newest);
    routeLadder();
    if (newest)
        setDays({PREVIOUS, "2024-05-15"}, {"2024-05-15", PREVIOUS, TODAY}, TODAY);
    else
        setDays({"2024-05-20", TODAY, PREVIOUS, "2024-05-15"}, {"2024-05-15", PREVIOUS, TODAY, "2024-05-20"},
                TODAY);
    // Starts from the opposite value, so the later comparison proves that the run set the flag and
    // didn't just find it right.
    window->jxNew = !newest;
    // The frame is shown on purpose, since the check that it is hidden at the end would otherwise
    // prove nothing.
    window->ui->frame->show();

    window->ui->radioButton_lbtt->setChecked(true);
    // The page changes at once, while the rows arrive later from the worker, which is why the next
    // check has to wait.
    QCOMPARE(window->pageStack->currentIndex(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(window->lbtt1Table->rowCount() > 0, 20000);
    QCOMPARE(window->jxNew, newest);

    QStringList expected;
    // The chosen day is asked first, from level 5 down to 1. The live form has no Day parameter,
    // the history form does. Whole targets are compared, so the order of the parameters counts
    // too.
    for (int n = 5; n >= 1; --n)
        expected << (newest ? QStringLiteral("/w1/api/index.php?Order=0&a=DailyLimitPerformance&st=500&Type=4"
                                             "&c=HomeDingPan&PhoneOSNew=1&Index=0&PidType=%1").arg(n)
                            : QStringLiteral("/w1/api/index.php?Order=0&st=2000&a=DailyLimitPerformance"
                                             "&c=HisHomeDingPan&PhoneOSNew=1&Index=0&PidType=%1&Type=4&Day=%2")
                                  .arg(n).arg(TODAY));
    // The day before goes to the history controller in both variants, as the live form can't name
    // a day. This request has its own shape, with a device id, VerSion and apiv.
    for (int n = 5; n >= 1; --n)
        expected << QStringLiteral("/w1/api/index.php?Order=0&st=2000&a=DailyLimitPerformance&c=HisHomeDingPan"
                                   "&PhoneOSNew=1&DeviceID=%1&VerSion=5.21.0.2&Index=0&PidType=%2&apiv=w42&Type=4"
                                   "&Day=%3").arg(Services::deviceId(3)).arg(n).arg(PREVIOUS);
    QCOMPARE(actionTargets(), expected);

    // The chosen day: 高度板 1, 5连板 2, 4连板 1, 3连板 2, 2连板 1, 1连板 1, each with its header row.
    QTableWidget *today = window->lbtt1Table;
    // Six section rows, six caption rows and eight stocks make 20.
    QCOMPARE(today->rowCount(), 20);
    QCOMPARE(column(today, 0),
             (QStringList{"高度板", "代码", "600100", "5连板", "代码", "600200", "600300", "4连板", "代码", "600400",
                          "3连板", "代码", "000001", "000002", "2连板", "代码", "300001", "1连板", "代码", "002001"}));
    QCOMPARE(today->item(0, 1)->text(), QStringLiteral("1只"));
    QCOMPARE(today->item(0, 7)->text(), TODAY);
    // 600100 stays above five; 600200 stays at five from four; one of two three-board stocks made four; two of
    // three two-board stocks made three; no one-board stock is known for the day before.
    const QList<QPair<int, QString>> rates{
        {0, "晋级率100%"}, {3, "晋级率100%"}, {7, "晋级率50%"}, {10, "晋级率66%"}, {14, "晋级率0%"}, {17, ""}};
    // The row numbers are those of the section labels in the column compared above. Two of three
    // is 66.7 percent and reads 66, so the fraction is cut, not rounded. The lowest section loses
    // even the word for the rate.
    for (const auto &rate : rates)
        QVERIFY2(today->item(rate.first, 2)->text() == rate.second, qPrintable(rate.second));
    QCOMPARE(texts(today, 2).mid(0, 4), (QStringList{"600100", "高一", "09:31:05", "机器人(3)"}));

    QTableWidget *previous = window->lbtt2Table;
    QCOMPARE(previous->rowCount(), 17);
    QCOMPARE(previous->item(0, 0)->text(), QStringLiteral("高度板"));
    QCOMPARE(previous->item(0, 7)->text(), PREVIOUS);
    // The left table shows no rates; its third section cell stays empty.
    QCOMPARE(previous->item(0, 2)->text(), QString());
    // A finished fill leaves 1 here, and ladderFillStylesSectionsAndRates expects the same after
    // calling the handler directly.
    QCOMPARE(window->lbttRateRows, 1);
    QVERIFY(window->ui->frame->isHidden());
    QVERIFY(!window->lbttFailed);
    QVERIFY(timedBoxes().isEmpty());
}

void TestPagesLadder::ladderWithOneKnownDay()
{
    routeLadder();
    // Neither list holds a day before the chosen one, so there is nothing to compare it with.
    setDays({TODAY}, {"2024-05-20"}, TODAY);
    window->ui->radioButton_lbtt->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(window->lbtt1Table->rowCount() > 0, 20000);
    // Only the chosen day is asked; the day before stays without rows.
    QCOMPARE(actionTargets().size(), 5);
    QCOMPARE(window->lbtt1Table->rowCount(), 20);
    QCOMPARE(window->lbtt2Table->rowCount(), 0);
    // Against an unknown day before, every rate reads 0.
    QCOMPARE(window->lbtt1Table->item(0, 2)->text(), QStringLiteral("晋级率0%"));
}

void TestPagesLadder::performancePageEndToEnd_data()
{
    // As for the ladder, the day lists decide which case applies: the chosen day either ends the
    // recent list or is followed by 2024-05-20.
    QTest::addColumn<bool>("newest");
    QTest::newRow("newest day, live host") << true;
    QTest::newRow("history day") << false;
}

void TestPagesLadder::performancePageEndToEnd()
{
    QFETCH(bool, newest);
    routePerformance();
    if (newest)
        setDays({PREVIOUS}, {PREVIOUS, TODAY}, TODAY);
    else
        setDays({"2024-05-20", TODAY, PREVIOUS}, {PREVIOUS, TODAY, "2024-05-20"}, TODAY);

    // The worker runs on its own thread: the click returns at once, the page fills when the lists arrive.
    window->ui->radioButton_ltjj->setChecked(true);
    // Page, thread and flag are compared without waiting, so all three must be in place by the
    // time setChecked returns.
    QCOMPARE(window->pageStack->currentIndex(), 47);
    QVERIFY(window->ltjjThread->isRunning());
    QCOMPARE(window->jxNew, newest);

    QStringList expected;
    // Here the levels go upwards from 1 to 5, and each level asks for its limit-up list and then
    // its failed list, ten requests in all. The ladder asks in the other direction.
    for (int n = 1; n <= 5; ++n) {
        if (newest) {
            expected << QStringLiteral("/w1/api/index.php?Order=0&a=DailyLimitPerformance&st=2000&Type=4"
                                       "&c=HomeDingPan&PhoneOSNew=1&Index=0&PidType=%1").arg(n)
                     << QStringLiteral("/w1/api/index.php?Order=0&a=DailyLimitPerformance2&st=500&Type=4"
                                       "&c=HomeDingPan&PhoneOSNew=1&Index=0&PidType=%1").arg(n);
        } else {
            expected << QStringLiteral("/w1/api/index.php?Order=0&st=2000&a=DailyLimitPerformance&c=HisHomeDingPan"
                                       "&PhoneOSNew=1&Index=0&Type=4&PidType=%1&Day=%2").arg(n).arg(TODAY)
                     << QStringLiteral("/w1/api/index.php?Order=0&st=500&a=DailyLimitPerformance2&c=HisHomeDingPan"
                                       "&PhoneOSNew=1&Index=0&Type=4&PidType=%1&Day=%2").arg(n).arg(TODAY);
        }
    }
    // The kept data is empty in a new window, so reaching five groups is the sign that the result
    // has been handed over.
    QTRY_COMPARE_WITH_TIMEOUT(window->ltjjData1.size(), 5, 20000);
    QCOMPARE(actionTargets(), expected);

    // The count follows the colon of the title given at construction.
    const QStringList levelTitles{"一板:(1)", "二板:(1)", "三板:(2)", "四板:(1)", "四板以上:(1)"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(window->ltjjGroupBoxes1.at(i)->title(), levelTitles.at(i));
        QCOMPARE(window->ltjjTables2.at(i)->rowCount(), 1);
    }
    QCOMPARE(window->ltjjGroupBoxes2.at(0)->title(), QStringLiteral("今日首板破板个股:(1)"));
    QCOMPARE(texts(window->ltjj1Table, 0), (QStringList{"600001", "一板甲", "09:31:05", "12.35亿", "机器人(3)"}));
    // The later limit-up first.
    QCOMPARE(column(window->ltjj3Table, 0), (QStringList{"000004", "000003"}));
    QCOMPARE(texts(window->ltjj1_Table, 0), (QStringList{"600001", "破板1", "10", "9.98", "12.35亿", "题材1"}));
    QCOMPARE(window->ltjjData1.size(), 5);
    // The kept rows hold the raw seconds while the table shows a clock time. 1715909465 is 5465
    // seconds past midnight UTC, or 01:31:05, which is 09:31:05 at UTC+8.
    QCOMPARE(window->ltjjData1.at(0).at(0).at(2), QStringLiteral("1715909465"));
    QVERIFY(!window->ltjjFailed);
}

void TestPagesLadder::failedRunsAreMarked()
{
    // With no query conditions this route answers every request on the path with status 500, so it
    // fails both pages in turn.
    service.route(vrn::PATH, {}, "busy", 500);
    setDays({TODAY, PREVIOUS}, {PREVIOUS, TODAY, "2024-05-20"}, TODAY);
    window->ui->radioButton_ltjj->setChecked(true);
    // The level tables stay at zero rows after a failure, so the flag is what tells that the run
    // has ended.
    QTRY_VERIFY_WITH_TIMEOUT(window->ltjjFailed, 20000);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(window->ltjjTables1.at(i)->rowCount(), 0);
    QCOMPARE(window->ltjj1GroupBox->title(), QStringLiteral("一板:(0)"));

    window->ui->radioButton_lbtt->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(window->lbttFailed, 20000);
    // Six empty sections each side, so the page still shows the day it asked for.
    QCOMPARE(window->lbtt1Table->rowCount(), 6);
    QCOMPARE(window->lbtt2Table->rowCount(), 6);
}

void TestPagesLadder::closedDay_data()
{
    QTest::addColumn<QString>("radio");
    // Says whether opening the page on a closed day empties the ladder tables. The performance
    // tables are expected to keep their cells in both cases.
    QTest::addColumn<bool>("clears");
    QTest::newRow("ladder clears its tables") << "radioButton_lbtt" << true;
    QTest::newRow("performance keeps its tables") << "radioButton_ltjj" << false;
}

void TestPagesLadder::closedDay()
{
    QFETCH(QString, radio);
    QFETCH(bool, clears);
    routeLadder();
    routePerformance();
    // Both pages are filled first through their handlers, otherwise a table that was cleared and
    // one that was never filled would look the same.
    window->getLbttFinished(emptyLadder("", PREVIOUS), emptyLadder("晋级率", TODAY), "0", "0", "0", "0", "0");
    window->getltjjFinished(Groups{{level("600001", "甲", "1715909465", "1亿", "a(1)")}, {}, {}, {}, {}},
                            Groups{{}, {}, {}, {}, {}});
    // Saturday, in neither list.
    setDays({TODAY, PREVIOUS}, {PREVIOUS, TODAY}, "2024-05-18");

    // Has to exist before the button is checked, so that the message raised by the click is among
    // those it gathers.
    const testsupport::ShownMessages messages;
    window->findChild<QRadioButton *>(radio)->setChecked(true);
    QVERIFY(testsupport::startsAnswered(window.get()));
    // setDays emptied the log, so an empty list means that the click asked for no limit-up data on
    // the closed day.
    QVERIFY(actionTargets().isEmpty());
    const QStringList shown = messages.titled();
    // Counting exactly one also catches a message shown twice. On failure the joined list tells
    // what did appear.
    QVERIFY2(shown.count("提示: " + WEEKEND_MESSAGE) == 1, qPrintable(shown.join(" | ")));
    // Cleared contents keep the row count; the cells are gone.
    QCOMPARE(window->lbtt1Table->item(0, 0) == nullptr, clears);
    QCOMPARE(window->lbtt2Table->item(0, 0) == nullptr, clears);
    QVERIFY(window->ltjj1Table->item(0, 0));
}

void TestPagesLadder::ladderFillStylesSectionsAndRates()
{
    // The section rows land at 0, 3, 4, 5, 8 and 9, because two of the sections bring a caption
    // and a stock with them. The rates below are looked up at these rows.
    const Rows today{section("高度板", "1只", "晋级率", TODAY), header(), stock("600100"),
                     section("5连板", "0只", "晋级率"),       section("4连板", "0只", "晋级率"),
                     section("3连板", "1只", "晋级率"),       header(), stock("000001"),
                     section("2连板", "0只", "晋级率"),       section("1连板", "0只", "晋级率")};
    const Rows previous{section("高度板", "0只", "", PREVIOUS), section("5连板", "0只", ""),
                        section("4连板", "0只", ""), section("3连板", "0只", ""), section("2连板", "2只", ""),
                        header(), stock("000001"), stock("000002"), section("1连板", "0只", "")};
    window->ui->frame->show();
    // The five figures are the rates from the highest section downwards: 100 belongs to row 0, 0
    // to row 3, 7 to row 4, 45 to row 5 and 12 to row 8. Row 9, the lowest section, has none.
    window->getLbttFinished(previous, today, "100", "0", "7", "45", "12");

    QTableWidget *t = window->lbtt1Table;
    QCOMPARE(t->rowCount(), today.size());
    QVERIFY(window->ui->frame->isHidden());
    QVERIFY(t->horizontalHeader()->isHidden());
    QVERIFY(t->verticalHeader()->isHidden());
    const int widths[] = {114, 114, 74, 67, 67};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(t->columnWidth(2 + i), widths[i]);
    // The same column is narrower on the left, 108 against 114, where no rate is shown.
    QCOMPARE(window->lbtt2Table->columnWidth(2), 108);
    QVERIFY(t->horizontalHeader()->stretchLastSection());

    struct Rate { int row; const char *text; };
    const Rate rates[] = {{0, "晋级率100%"}, {3, "晋级率0%"}, {4, "晋级率7%"}, {5, "晋级率45%"},
                          {8, "晋级率12%"}, {9, ""}};
    for (const Rate &rate : rates) {
        QTableWidgetItem *item = t->item(rate.row, 2);
        // The item is tested before its text is read, so a missing cell fails the check instead of
        // crashing the test.
        QVERIFY2(item && item->text() == QString::fromUtf8(rate.text), rate.text);
        // The colours apply to the blank cell of the lowest section too, so the coloured band has
        // no gap there.
        QVERIFY2(item->foreground().color() == WHITE && item->background().color() == SECTION, rate.text);
    }
    QCOMPARE(t->item(5, 2)->font().pointSize(), 12);
    // Label and count large, the rest of a section row bold and small.
    QCOMPARE(t->item(0, 0)->font().pointSize(), 20);
    QCOMPARE(t->item(0, 1)->font().pointSize(), 20);
    QCOMPARE(t->item(0, 7)->font().pointSize(), 10);
    QVERIFY(t->item(0, 7)->font().bold());
    QCOMPARE(t->item(0, 7)->text(), TODAY);
    QCOMPARE(t->item(0, 0)->background().color(), SECTION);
    // Header and stock rows: bold, no colours.
    for (int row : {1, 2}) {
        QTableWidgetItem *item = t->item(row, 0);
        QVERIFY(item->font().bold());
        QCOMPARE(item->font().pointSize(), 10);
        // NoBrush means that no colour was ever set, which is stricter than comparing with a
        // default colour.
        QCOMPARE(item->background().style(), Qt::NoBrush);
        QCOMPARE(item->foreground().style(), Qt::NoBrush);
    }
    QCOMPARE(texts(t, 1), header());
    QCOMPARE(texts(t, 2), stock("600100"));
    QVERIFY(!(t->item(2, 0)->flags() & Qt::ItemIsEditable));

    QTableWidget *p = window->lbtt2Table;
    QCOMPARE(p->rowCount(), previous.size());
    // Row 4 is the 2连板 section of the day before: it keeps its count of 2 but gets no rate.
    QCOMPARE(p->item(4, 2)->text(), QString());
    QCOMPARE(p->item(4, 1)->text(), QStringLiteral("2只"));
    QCOMPARE(texts(p, 7), stock("000002"));
    QCOMPARE(window->lbttRateRows, 1);

    // A second fill starts again with the rate of the height section.
    window->getLbttFinished(previous, today, "9", "8", "7", "6", "5");
    QCOMPARE(t->item(0, 2)->text(), QStringLiteral("晋级率9%"));
    QCOMPARE(t->item(8, 2)->text(), QStringLiteral("晋级率5%"));
}

void TestPagesLadder::ladderFillOfEmptyDay()
{
    // A day before without any rows leaves the left table empty, while the chosen day still shows
    // its six sections.
    window->getLbttFinished(Rows(), emptyLadder("晋级率", TODAY), "0", "0", "0", "0", "0");
    QTableWidget *t = window->lbtt1Table;
    QCOMPARE(t->rowCount(), 6);
    QCOMPARE(t->item(0, 7)->text(), TODAY);
    for (int r = 0; r < 5; ++r)
        QCOMPARE(t->item(r, 2)->text(), QStringLiteral("晋级率0%"));
    QCOMPARE(t->item(5, 2)->text(), QString());
    QCOMPARE(window->lbtt2Table->rowCount(), 0);

    // Short rows read as empty cells rather than past their end.
    window->getLbttFinished(Rows{{"高度板"}}, Rows{{"高度板", "0只", "晋级率"}}, "0", "0", "0", "0", "0");
    QCOMPARE(t->rowCount(), 1);
    // Column 7 lies beyond the three cells given, and column 3 of the left table beyond its single
    // one. Both must still hold an item, as text() is called on it directly.
    QCOMPARE(t->item(0, 7)->text(), QString());
    QCOMPARE(window->lbtt2Table->item(0, 3)->text(), QString());
}

void TestPagesLadder::performanceFillSortsColoursAndTitles()
{
    // The fixed offset of eight hours makes these seconds the same on every machine, whatever its
    // time zone. The expected clock times are in that offset as well.
    const QString early = QString::number(QDateTime(QDate(2024, 5, 17), QTime(9, 31, 5), Qt::OffsetFromUTC, 8 * 3600).toSecsSinceEpoch());
    const QString late = QString::number(QDateTime(QDate(2024, 5, 17), QTime(14, 2, 0), Qt::OffsetFromUTC, 8 * 3600).toSecsSinceEpoch());
    Groups data1(5);
    // Twelve rows, 600000 to 600011, give the title a two-digit count. The later fill with three
    // rows must remove all of "(12)" before adding "(3)".
    for (int i = 0; i < 12; ++i)
        data1[0] << level(QString("6000%1").arg(i, 2, 10, QChar('0')), "甲", early, "1亿", "x(1)");
    // The earlier time is handed in first, so the expected order can only come from sorting.
    data1[1] << level("600010", "早", early, "0", "机器人(12)") << level("300010", "晚", late, "1.25亿", "芯片(9)");
    Groups data2(5);
    // The falling stock comes first here, so sorting by change has to swap the two rows.
    data2[2] << QStringList{"600020", "跌", "10", "-3.2", "9000万", "题材"}
             << QStringList{"300020", "涨", "11", "9.98", "1.2亿", "题材"};
    window->getltjjFinished(data1, data2);

    QCOMPARE(window->ltjj1GroupBox->title(), QStringLiteral("一板:(12)"));
    QCOMPARE(window->ltjj2GroupBox->title(), QStringLiteral("二板:(2)"));
    QCOMPARE(window->ltjj4GroupBox->title(), QStringLiteral("四板:(0)"));
    QCOMPARE(window->ltjj3_GroupBox->title(), QStringLiteral("未涨停的昨日二板个股:(2)"));
    // The fill's sheets say what the construction's say but for spaces: the boxes keep theirs.
    QVERIFY(stylesheets::same(window->ltjj1GroupBox->styleSheet(),
                              QStringLiteral("QGroupBox { color: rgb(185, 55, 32); font-size: 15px;font-weight: bold; }")));
    QVERIFY(stylesheets::same(window->ltjj1_GroupBox->styleSheet(),
                              QStringLiteral("QGroupBox { color: rgb(66, 159, 0);font-size: 15px; font-weight: bold;}")));

    // Defaults: level tables by limit-up time, latest first; failed tables by change, greatest first.
    QTableWidget *two = window->ltjj2Table;
    QCOMPARE(texts(two, 0), (QStringList{"300010", "晚", "14:02:00", "1.25亿", "芯片(9)"}));
    QCOMPARE(texts(two, 1), (QStringList{"600010", "早", "09:31:05", "0", "机器人(12)"}));
    // In the 300010 row the name turns orange and the code cell stays plain; the name in the
    // 600010 row gets no colour.
    QCOMPARE(two->item(0, 1)->foreground().color(), ORANGE);
    QCOMPARE(two->item(1, 1)->foreground().style(), Qt::NoBrush);
    QCOMPARE(two->item(0, 0)->foreground().style(), Qt::NoBrush);
    QCOMPARE(two->item(0, 2)->foreground().color(), LIMIT_TIME);
    // The real float is coloured by its value: 1.25亿 is red and 0 is green.
    QCOMPARE(two->item(0, 3)->foreground().color(), RED);
    QCOMPARE(two->item(1, 3)->foreground().color(), GREEN);
    QCOMPARE(two->item(0, 4)->foreground().color(), REASON);
    // The rows kept by the window are sorted along with the table, but column 2 still holds the
    // seconds and not the clock time.
    QCOMPARE(window->ltjjData1.at(1).at(0).at(2), late);

    QTableWidget *failed = window->ltjj3_Table;
    QCOMPARE(column(failed, 0), (QStringList{"300020", "600020"}));
    QCOMPARE(failed->item(0, 1)->foreground().color(), ORANGE);
    QCOMPARE(failed->item(0, 2)->foreground().style(), Qt::NoBrush);
    QCOMPARE(failed->item(0, 3)->foreground().color(), RED);
    QCOMPARE(failed->item(1, 3)->foreground().color(), GREEN);
    QCOMPARE(failed->item(0, 4)->foreground().color(), RED);
    QCOMPARE(failed->item(0, 5)->foreground().color(), REASON);

    // The next result recounts from the cut title, without a second parenthesis.
    Groups fewer(5);
    fewer[0] << level("600001", "a", early, "1亿", "x(1)") << level("600002", "b", early, "1亿", "x(1)")
             << level("600003", "c", early, "1亿", "x(1)");
    window->getltjjFinished(fewer, Groups(5));
    QCOMPARE(window->ltjj1GroupBox->title(), QStringLiteral("一板:(3)"));
    QCOMPARE(window->ltjj3_GroupBox->title(), QStringLiteral("未涨停的昨日二板个股:(0)"));
    QCOMPARE(window->ltjj3_Table->rowCount(), 0);

    // A vector that came short still leaves five tables, the missing ones empty.
    window->getltjjFinished(Groups{{level("600001", "a", "x", "1亿", "x(1)")}}, Groups());
    QCOMPARE(window->ltjj1Table->rowCount(), 1);
    QCOMPARE(window->ltjjmoreGroupBox->title(), QStringLiteral("四板以上:(0)"));
    // A time that is no number is shown as it came, not as the clock time of second 0.
    QCOMPARE(window->ltjj1Table->item(0, 2)->text(), QStringLiteral("x"));
}

void TestPagesLadder::performanceFillFollowsRememberedColumns_data()
{
    // Group 0 stands for the level tables and 1 for the failed tables. The codes are the order
    // expected in the first table of that group.
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<Groups>("data");
    QTest::addColumn<QStringList>("codes");
    // Counts of 9, 12, 5 and 5: sorted downwards, 12 comes first. Reading just the last digit
    // would make it 2 and put 600002 at the end. The tie at 5 is settled by the text, also
    // downwards, so b stands before a.
    const Groups reasons{{level("600001", "c", "1", "1亿", "c(9)"), level("600002", "d", "2", "1亿", "d(12)"),
                          level("600003", "b", "3", "1亿", "b(5)"), level("600004", "a", "4", "1亿", "a(5)")}};
    QTest::newRow("reason count, whole count read, ties by collator")
        << 0 << 4 << Qt::DescendingOrder << reasons << QStringList{"600002", "600001", "600003", "600004"};
    QTest::newRow("name by collator ascending")
        << 0 << 1 << Qt::AscendingOrder << reasons << QStringList{"600004", "600003", "600001", "600002"};
    // The units matter: 9000万 is 90 million and 1.2亿 is 120 million, so 600002 leads. Comparing
    // the bare figures 9000 and 1.2 would turn the two round.
    const Groups amounts{{level("600001", "甲", "1", "9000万", "a(1)"), level("600002", "乙", "2", "1.2亿", "a(1)"),
                          level("600003", "丙", "3", "0", "a(1)")}};
    QTest::newRow("real float by amount") << 0 << 3 << Qt::DescendingOrder << amounts
                                          << QStringList{"600002", "600001", "600003"};
    const Groups failed{{{"600001", "甲", "10", "1", "9000万", "b"}, {"600002", "乙", "9", "2", "1.2亿", "a"},
                         {"600003", "丙", "11", "3", "0", "c"}}};
    QTest::newRow("failed float by amount") << 1 << 4 << Qt::DescendingOrder << failed
                                            << QStringList{"600002", "600001", "600003"};
    // Prices 10, 9 and 11 must be compared as numbers, giving 9, 10, 11. As text, 9 would come
    // last.
    QTest::newRow("failed price ascending") << 1 << 2 << Qt::AscendingOrder << failed
                                            << QStringList{"600002", "600001", "600003"};
}

void TestPagesLadder::performanceFillFollowsRememberedColumns()
{
    QFETCH(int, group);
    QFETCH(int, sortColumn);
    QFETCH(Qt::SortOrder, order);
    QFETCH(Groups, data);
    QFETCH(QStringList, codes);
    QTableWidget *first = group == 0 ? window->ltjj1Table : window->ltjj1_Table;
    (group == 0 ? window->ltjjSortColumn : window->ltjj2SortColumn) = sortColumn;
    // The direction is handed over solely through the header of the group's first table, while the
    // column goes into the window's own field. Both must be set before the fill.
    first->horizontalHeader()->setSortIndicator(sortColumn, order);
    // The data rows describe one group only; the other four are padded with empty ones to make a
    // full result.
    data.resize(5);
    if (group == 0)
        window->getltjjFinished(data, Groups(5));
    else
        window->getltjjFinished(Groups(5), data);
    QCOMPARE(column(first, 0), codes);
    // The kept rows take the order shown.
    QStringList kept;
    // Codes are read back from the kept rows, so a table sorted without its data would be noticed.
    for (const QStringList &row : (group == 0 ? window->ltjjData1 : window->ltjjData2).at(0))
        kept << row.at(0);
    QCOMPARE(kept, codes);
}

void TestPagesLadder::performanceHeaderClickSortsWholeGroup()
{
    Groups data1(5);
    // By the default sort on time, 2 comes before 1, which gives a, b. Sorting by name downwards
    // gives the reverse, so the effect of the click is visible.
    data1[0] << level("600001", "a", "2", "1亿", "a(1)") << level("600002", "b", "1", "1亿", "a(1)");
    data1[2] << level("600003", "c", "2", "1亿", "a(1)") << level("600004", "d", "1", "1亿", "a(1)");
    Groups data2(5);
    data2[0] << QStringList{"600005", "x", "1", "1", "0", "t"} << QStringList{"600006", "y", "1", "2", "0", "t"};
    window->getltjjFinished(data1, data2);
    QCOMPARE(column(window->ltjj1Table, 1), (QStringList{"a", "b"}));

    // A click on the name header of the third table sorts all five level tables by name, descending first.
    emit window->ltjj3Table->horizontalHeader()->sectionClicked(1);
    QCOMPARE(window->ltjjSortColumn, 1);
    for (QTableWidget *table : window->ltjjTables1) {
        QVERIFY2(table->horizontalHeader()->sortIndicatorSection() == 1, qPrintable(table->objectName()));
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
    QCOMPARE(column(window->ltjj1Table, 1), (QStringList{"b", "a"}));
    QCOMPARE(column(window->ltjj3Table, 1), (QStringList{"d", "c"}));
    // Sorting again must not disturb the count in the title.
    QCOMPARE(window->ltjj3GroupBox->title(), QStringLiteral("三板:(2)"));
    // The failed group keeps its own column and indicator.
    QCOMPARE(window->ltjj2SortColumn, 3);
    QCOMPARE(window->ltjj1_Table->horizontalHeader()->sortIndicatorSection(), 3);
    // The failed rows were given with changes 1 and 2, and they stay sorted by change, greatest
    // first, despite the click in the other group.
    QCOMPARE(column(window->ltjj1_Table, 0), (QStringList{"600006", "600005"}));

    // The next result follows the click.
    window->getltjjFinished(data1, data2);
    QCOMPARE(column(window->ltjj1Table, 1), (QStringList{"b", "a"}));
}

void TestPagesLadder::clickMarksEqualTexts()
{
    const QColor blue(0, 120, 215);
    // The second stock has another reason, 芯片(1), and serves as the row that must stay unmarked.
    const Rows today{section("3连板", "2只", "晋级率"), header(), stock("000001"),
                     {"000002", "乙", "09:30:00", "芯片(1)", "", "", "", ""}};
    const Rows previous{section("2连板", "1只", ""), header(), stock("000009")};
    window->getLbttFinished(previous, today, "0", "0", "0", "0", "0");
    // A click on a reason of the chosen day marks the names of that reason on both days.
    emit window->lbtt1Table->itemClicked(window->lbtt1Table->item(2, 3));
    QCOMPARE(window->lbtt1Table->item(2, 1)->background().color(), blue);
    QCOMPARE(window->lbtt2Table->item(2, 1)->background().color(), blue);
    QCOMPARE(window->lbtt1Table->item(3, 1)->background().style(), Qt::NoBrush);

    Groups data1(5);
    // The clicked reason reads 机器人(1) and the one to be marked 机器人(3), so the number in
    // parentheses must not take part in the comparison. The two rows of the third group have equal
    // times, and the checks rely on 600002 standing in row 0.
    data1[0] << level("600001", "a", "1", "1亿", "机器人(1)");
    data1[2] << level("600002", "b", "1", "1亿", "机器人(3)") << level("600003", "c", "1", "1亿", "芯片(3)");
    window->getltjjFinished(data1, Groups(5));
    emit window->ltjj1Table->itemClicked(window->ltjj1Table->item(0, 4));
    QCOMPARE(window->ltjj3Table->item(0, 4)->background().color(), blue);
    QCOMPARE(window->ltjj3Table->item(1, 4)->background().style(), Qt::NoBrush);
}

// The boxes keep the sheets they were built with, which the fills' say again but for spaces.
void TestPagesLadder::performanceFillsRestyleNoBox()
{
    StyleChanges changes;
    // Filters go on all ten boxes and on every widget inside them, as a new sheet on a box
    // restyles its contents too. They are installed before the first fill and after construction,
    // so the styling done while building isn't counted.
    for (QGroupBox *box : window->ltjjGroupBoxes1 + window->ltjjGroupBoxes2) {
        box->installEventFilter(&changes);
        for (QWidget *inner : box->findChildren<QWidget *>())
            inner->installEventFilter(&changes);
    }
    const QString early = QString::number(QDateTime(QDate(2024, 5, 17), QTime(9, 31, 5), Qt::OffsetFromUTC, 8 * 3600).toSecsSinceEpoch());
    Groups data1(5);
    data1[0] << level("600010", "早", early, "0", "机器人(12)");
    Groups data2(5);
    data2[0] << QStringList{"600020", "跌", "10", "-3.2", "9000万", "题材"};
    window->getltjjFinished(data1, data2);
    // The second result differs from the first by one row in the second group, so this covers a
    // refill with changed content and not merely a repeated one.
    data1[1] << level("300010", "晚", early, "1.25亿", "芯片(9)");
    window->getltjjFinished(data1, data2);
    QCOMPARE(changes.count, 0);
    // The new title and row show that the fills really took place, so a count of zero isn't the
    // result of nothing having happened.
    QCOMPARE(window->ltjj2GroupBox->title(), QStringLiteral("二板:(1)"));
    QCOMPARE(window->ltjj2Table->item(0, 0)->text(), QStringLiteral("300010"));
    QCOMPARE(window->ltjj2GroupBox->styleSheet(),
             QStringLiteral("QGroupBox { color: rgb(185, 55, 32); font-size: 15px;font-weight: bold;}"));
    QCOMPARE(window->ltjj2_GroupBox->styleSheet(),
             QStringLiteral("QGroupBox { color: rgb(66, 159, 0); font-size: 15px;font-weight: bold;}"));
    // Another colour is another sheet.
    QVERIFY(!stylesheets::same(window->ltjj2GroupBox->styleSheet(), window->ltjj2_GroupBox->styleSheet()));
    // Leaving out the space between two words changes the meaning of a sheet, so same() must not
    // simply drop every space. Spaces beside punctuation, as after a semicolon, are the ones it
    // may ignore.
    QVERIFY(!stylesheets::same(QStringLiteral("QLabel { border: 1px solid red }"),
                               QStringLiteral("QLabel { border: 1pxsolid red }")));
}

// Supplies main() with an application object and runs the class. The .moc file is included below
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPagesLadder)
#include "tst_pages-ladder.moc"
