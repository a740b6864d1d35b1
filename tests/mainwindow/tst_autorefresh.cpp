/*
 * Checks when the window's page timers run, at what interval, and when they are stopped or
 * deleted. One Widget, built in initTestCase under a fixed clock, serves all the tests, so init()
 * and cleanup() bring it back to a known state: refreshing on, 5 seconds, no timer running. The
 * tests show a page through onPageChanged(), the check box or a page slot, then look the timer up
 * by name in pageTimers. Ticks are fired by hand, so no test waits for a real interval.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

namespace {
const QString DAY = QStringLiteral("yyyy-MM-dd");
// The day itself stands only in toDayDate; the two history lists carry the earlier days, newest
// first. TODAY and YESTERDAY below must stay in step with it.
const QByteArray REVIEW_INDEX = R"({"toDayDate":"2024-01-10",
    "allhistoryData1":["2024-01-09","2024-01-08","2024-01-05"],
    "allhistoryData2":["2024-01-04","2024-01-03"]})";
const QDate TODAY(2024, 1, 10);
const QDate YESTERDAY(2024, 1, 9);

void closeMessages()
{
    // topLevelWidgets() returns a list of its own, so deleting a box inside the loop does not
    // disturb the iteration.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("timedMessageBox"))
            delete w;
}
}

class TestAutoRefresh : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void armedOnlyWhileLive_data();
    void armedOnlyWhileLive();
    void headlinesRefreshAtAllHours_data();
    void headlinesRefreshAtAllHours();
    void offStopsEveryTimerAndOnArmsTheShownPage();
    void pageWithoutTimerStopsTheRunningOne();
    void plateRankingTimerIsReplacedOnEachArming();
    void monitorTimerNeedsMonitorRows_data();
    void monitorTimerNeedsMonitorRows();
    void tickRunsThePageSlot();
    void tickOfAQueryNotInTheWindowDoesNothing();
    void intervalNeverBelowThreeSeconds();
    void pageSlotRearmsItsTimer();
    void chosenIntervalTakesEffectAtTheNextArming();

private:
    void setNow(const QDate &date, const QTime &time);
    QList<QTimer *> activeTimers() const;
    FakeService service;
    Widget *window = nullptr;
    // The interval the window had right after construction, kept because init() overwrites
    // refreshInterval before each test. -1 means no window was built.
    int startInterval = -1;
};

void TestAutoRefresh::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // The route, the presenter and the clock are set before the window is built, so that its
    // construction already meets the fixed day and the prepared index.
    service.route(QStringLiteral("/vrnGetCode/"), {}, REVIEW_INDEX);
    FailureNotifier::setPresenter([](const QString &, int) {});
    Clock::setNow(QDateTime(TODAY, QTime(10, 0)));
    testsupport::LogCapture log;
    window = new Widget;
    startInterval = window->refreshInterval;
    QVERIFY2(log.connectWarnings().isEmpty(), qPrintable(log.connectWarnings().join('\n')));
}

void TestAutoRefresh::cleanupTestCase()
{
    delete window;
    Clock::reset();
}

void TestAutoRefresh::init()
{
    // This call stops the running timers but also clears sxFlag, so the flag is set again after
    // it. Writing the flag directly turns refreshing on without arming a page, which leaves each
    // test to do the first arming.
    window->onCheckBox_SX_StateChanged(Qt::Unchecked);
    window->sxFlag = true;
    window->refreshInterval = 5;
    window->ssddHasData = false;
    setNow(TODAY, QTime(10, 0));
}

void TestAutoRefresh::cleanup()
{
    window->onCheckBox_SX_StateChanged(Qt::Unchecked);
    closeMessages();
}

void TestAutoRefresh::setNow(const QDate &date, const QTime &time)
{
    // The clock stays on TODAY whatever date is passed; only the date edit takes the argument.
    // "Yesterday at 10:00" therefore means an older day shown during today's session.
    Clock::setNow(QDateTime(TODAY, time));
    // Keeps the date change from reaching the window's slots, which could otherwise act on a page
    // before the test does.
    const QSignalBlocker blocker(window->ui->dateEdit);
    window->ui->dateEdit->setDate(date);
}

QList<QTimer *> TestAutoRefresh::activeTimers() const
{
    QList<QTimer *> out;
    // An entry can be null or hold a stopped timer; neither counts as active.
    for (QTimer *timer : window->pageTimers)
        if (timer && timer->isActive())
            out << timer;
    return out;
}

void TestAutoRefresh::armedOnlyWhileLive_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("armed");
    // Both sessions include their end points to the millisecond: 11:30:00.000 arms and
    // 11:30:00.001 does not. The last row has a time inside the session and fails on the shown
    // date alone.
    QTest::newRow("09:00:00.000") << TODAY << QTime(9, 0) << true;
    QTest::newRow("08:59:59.999") << TODAY << QTime(8, 59, 59, 999) << false;
    QTest::newRow("10:00") << TODAY << QTime(10, 0) << true;
    QTest::newRow("11:30:00.000") << TODAY << QTime(11, 30) << true;
    QTest::newRow("11:30:00.001") << TODAY << QTime(11, 30, 0, 1) << false;
    QTest::newRow("12:59:59.999") << TODAY << QTime(12, 59, 59, 999) << false;
    QTest::newRow("13:00:00.000") << TODAY << QTime(13, 0) << true;
    QTest::newRow("15:00:00.000") << TODAY << QTime(15, 0) << true;
    QTest::newRow("15:00:00.001") << TODAY << QTime(15, 0, 0, 1) << false;
    QTest::newRow("yesterday at 10:00") << YESTERDAY << QTime(10, 0) << false;
}

void TestAutoRefresh::armedOnlyWhileLive()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(bool, armed);
    setNow(date, time);
    window->onPageChanged(8);
    // value() gives null for a timer that was never made, so an unarmed row passes with a missing
    // timer as well as with a stopped one left by an earlier row.
    QTimer *timer = window->pageTimers.value(QStringLiteral("ztbRefreshTimer"));
    QCOMPARE(timer && timer->isActive(), armed);
    QCOMPARE(activeTimers().size(), armed ? 1 : 0);
    if (armed) {
        // 5 seconds from init(), in milliseconds.
        QCOMPARE(timer->interval(), 5000);
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->parent(), window);
    }
}

void TestAutoRefresh::headlinesRefreshAtAllHours_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    // Each row is a moment at which page 8 would stay unarmed: after the close, on an older date,
    // and between the sessions. There is no column for the result because the timer is expected in
    // every row.
    QTest::newRow("20:00") << TODAY << QTime(20, 0);
    QTest::newRow("yesterday at 10:00") << YESTERDAY << QTime(10, 0);
    QTest::newRow("lunch break") << TODAY << QTime(12, 0);
}

void TestAutoRefresh::headlinesRefreshAtAllHours()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    setNow(date, time);
    window->onPageChanged(52);
    QTimer *timer = window->pageTimers.value(QStringLiteral("ttxwRefreshTimer"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 5000);
}

void TestAutoRefresh::offStopsEveryTimerAndOnArmsTheShownPage()
{
    // With monitor rows present page 44 arms two timers, so switching off has to stop more than
    // one.
    window->ssddHasData = true;
    window->onPageChanged(44);
    QCOMPARE(activeTimers().size(), 2);
    window->onCheckBox_SX_StateChanged(Qt::Unchecked);
    QVERIFY(!window->sxFlag);
    QVERIFY(activeTimers().isEmpty());
    // While refreshing is off, a page change must not arm the new page either.
    window->onPageChanged(8);
    QVERIFY(activeTimers().isEmpty());

    // Through the check box, as the user does: the combo box is read again.
    window->pageStack->setCurrentIndex(8);
    window->ui->comboBox_time->setCurrentText(QStringLiteral("10"));
    // A check box signals only a change of state, and init() sets the flag without touching the
    // box. Clearing it first makes the next line a real change whatever state it was in.
    window->ui->checkBox_sx->setChecked(false);
    window->ui->checkBox_sx->setChecked(true);
    QVERIFY(window->sxFlag);
    QCOMPARE(window->refreshInterval, 10);
    const QList<QTimer *> active = activeTimers();
    QCOMPARE(active.size(), 1);
    QCOMPARE(active.at(0)->objectName(), QStringLiteral("ztbRefreshTimer"));
    QCOMPARE(active.at(0)->interval(), 10000);
    window->ui->checkBox_sx->setChecked(false);
    QVERIFY(!window->sxFlag);
    QVERIFY(activeTimers().isEmpty());
}

void TestAutoRefresh::pageWithoutTimerStopsTheRunningOne()
{
    window->onPageChanged(8);
    QCOMPARE(activeTimers().size(), 1);
    window->onPageChanged(5);
    QVERIFY(activeTimers().isEmpty());
    // Stopped but not deleted: the entry for page 8 is still there.
    QVERIFY(window->pageTimers.value(QStringLiteral("ztbRefreshTimer")));
}

void TestAutoRefresh::plateRankingTimerIsReplacedOnEachArming()
{
    window->onPageChanged(0);
    // A QPointer shows the deletion by turning null, where a plain pointer would dangle.
    QPointer<QTimer> first = window->pageTimers.value(QStringLiteral("jxRefreshTimer"));
    QVERIFY(first && first->isActive());
    window->onPageChanged(0);
    QPointer<QTimer> second = window->pageTimers.value(QStringLiteral("jxRefreshTimer"));
    QVERIFY(second && second->isActive());
    QVERIFY(first != second);
    // The replaced timer goes by deferred deletion, which is handled here by hand because the test
    // runs no event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    // Exactly one child of that name is left, so repeated arming does not pile up timers.
    QCOMPARE(window->findChildren<QTimer *>(QStringLiteral("jxRefreshTimer")).size(), 1);
    // Leaving the page deletes it as well; other timers stay allocated.
    window->onPageChanged(8);
    window->onPageChanged(5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);
    QVERIFY(window->pageTimers.value(QStringLiteral("ztbRefreshTimer")));
}

void TestAutoRefresh::monitorTimerNeedsMonitorRows_data()
{
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("pageArmed");
    QTest::addColumn<bool>("monitorArmed");
    QTest::newRow("live, monitor rows") << true << QTime(10, 0) << true << true;
    // Without monitor rows the second timer exists but stands still, which is why the test asks
    // for a non-null monitor whenever the page is armed.
    QTest::newRow("live, no monitor rows") << false << QTime(10, 0) << true << false;
    // Having rows does not help once the session is over: at 16:00 both timers stay off.
    QTest::newRow("closed, monitor rows") << true << QTime(16, 0) << false << false;
}

void TestAutoRefresh::monitorTimerNeedsMonitorRows()
{
    QFETCH(bool, hasData);
    QFETCH(QTime, time);
    QFETCH(bool, pageArmed);
    QFETCH(bool, monitorArmed);
    setNow(TODAY, time);
    window->ssddHasData = hasData;
    window->onPageChanged(44);
    QTimer *page = window->pageTimers.value(QStringLiteral("ssddRefreshTimer"));
    QTimer *monitor = window->pageTimers.value(QStringLiteral("ssddDataRefreshTimer"));
    QCOMPARE(page && page->isActive(), pageArmed);
    QCOMPARE(monitor && monitor->isActive(), monitorArmed);
    if (pageArmed)
        QVERIFY(monitor);
}

void TestAutoRefresh::tickRunsThePageSlot()
{
    window->onPageChanged(8);
    QTimer *timer = window->pageTimers.value(QStringLiteral("ztbRefreshTimer"));
    QVERIFY(timer);
    // Moves the stack away from page 8, so that finding it back there proves the tick ran the
    // page's slot.
    window->pageStack->setCurrentIndex(EMPTY_PAGE);
    QSignalSpy header(window, &Widget::startQd);
    // Emits the timer's own signal in place. With a direct call the connected slots have finished
    // when this returns, so the results can be checked at once.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    QCOMPARE(window->pageStack->currentIndex(), 8);
    // One tick gives one startQd, so the page slot ran once and not twice.
    QCOMPARE(header.count(), 1);
    // The page slot armed the page again.
    QVERIFY(timer->isActive());
    QCOMPARE(activeTimers().size(), 1);
}

void TestAutoRefresh::tickOfAQueryNotInTheWindowDoesNothing()
{
    // indexOfMethod() gives -1 when the window has no such slot. The test applies only then,
    // because a tick would otherwise run the query.
    if (window->metaObject()->indexOfMethod("bkdjData()") >= 0)
        QSKIP("the plate-intersection query is in the window");
    window->onPageChanged(38);
    QTimer *timer = window->pageTimers.value(QStringLiteral("bkdjRefreshTimer"));
    QVERIFY(timer && timer->isActive());
    testsupport::LogCapture log;
    window->pageStack->setCurrentIndex(EMPTY_PAGE);
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    QCOMPARE(window->pageStack->currentIndex(), EMPTY_PAGE);
    // Qt logs this text when a slot is invoked by a name the object lacks, so its absence shows
    // that the tick made no such call.
    QVERIFY2(!log.contains(QStringLiteral("No such method")), qPrintable(log.lines().join('\n')));
    window->bkdjxg();
    QVERIFY(!timer->isActive());
}

void TestAutoRefresh::intervalNeverBelowThreeSeconds()
{
    // An interval of 0 would fire the page's fetch without pause.
    window->refreshInterval = 0;
    window->onPageChanged(8);
    QCOMPARE(window->pageTimers.value(QStringLiteral("ztbRefreshTimer"))->interval(), 3000);
}

void TestAutoRefresh::pageSlotRearmsItsTimer()
{
    window->onPageChanged(52);
    QVERIFY(window->pageTimers.value(QStringLiteral("ttxwRefreshTimer"))->isActive());
    // Any page slot, fetching or not, ends with the scheduler for its own page.
    QVERIFY(QMetaObject::invokeMethod(window, "on_radioButton_ztb_toggled", Q_ARG(bool, true)));
    const QList<QTimer *> active = activeTimers();
    QCOMPARE(active.size(), 1);
    QCOMPARE(active.at(0)->objectName(), QStringLiteral("ztbRefreshTimer"));
    // This page has no refresh timer, so its slot leaves none running.
    QVERIFY(QMetaObject::invokeMethod(window, "on_radioButton_lhb_toggled", Q_ARG(bool, true)));
    QVERIFY(activeTimers().isEmpty());
}

void TestAutoRefresh::chosenIntervalTakesEffectAtTheNextArming()
{
    // The combo box's first item set the interval while the window was built.
    QCOMPARE(startInterval, 3);
    // Gives the interval in milliseconds, or -1 for a timer that is missing or stopped, so one
    // compare covers both whether it runs and how fast.
    auto interval = [this](const char *timer) {
        QTimer *t = window->pageTimers.value(QLatin1String(timer));
        return t && t->isActive() ? t->interval() : -1;
    };
    QComboBox *combo = window->ui->comboBox_time;
    combo->setCurrentText(QStringLiteral("30"));
    QCOMPARE(window->refreshInterval, 30);
    window->pageStack->setCurrentIndex(8);
    // The handler arms the page on top of the stack, hence the index set just before. 30 seconds
    // become 30000.
    window->onCheckBox_SX_StateChanged(Qt::Checked);
    QCOMPARE(interval("ztbRefreshTimer"), 30000);

    // A new choice leaves the running timer alone until its tick re-runs the page.
    combo->setCurrentText(QStringLiteral("180"));
    QCOMPARE(window->refreshInterval, 180);
    QCOMPARE(interval("ztbRefreshTimer"), 30000);
    // The tick re-runs page 8, which arms its timer with the interval chosen in the meantime:
    // 30000 becomes 180000.
    QVERIFY(QMetaObject::invokeMethod(window->pageTimers.value(QStringLiteral("ztbRefreshTimer")), "timeout",
                                      Qt::DirectConnection));
    QCOMPARE(interval("ztbRefreshTimer"), 180000);

    // Another page takes the interval with it, and the old page's timer stops.
    combo->setCurrentText(QStringLiteral("10"));
    QVERIFY(QMetaObject::invokeMethod(window, "on_radioButton_zb_toggled", Q_ARG(bool, true)));
    QCOMPARE(interval("zhabanRefreshTimer"), 10000);
    QCOMPARE(interval("ztbRefreshTimer"), -1);
    QCOMPARE(activeTimers().size(), 1);
    // The combo box is shared with the other tests and init() does not reset it, so it goes back
    // to its first item.
    combo->setCurrentIndex(0);
    QCOMPARE(window->refreshInterval, 3);
}

QTEST_MAIN(TestAutoRefresh)
#include "tst_autorefresh.moc"
