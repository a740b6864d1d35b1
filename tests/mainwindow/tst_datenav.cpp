/*
 * Tests the window's day navigation with the clock held at 2024-01-10 10:00 and a FakeService as
 * its hosts: the days the calendar disables, the previous, next and today buttons, and the restart
 * after a refresh of everything. One Widget serves all tests, so its state carries over from one
 * to the next. Qt Test runs the slots in the order of their declaration: those that check the
 * lists loaded from REVIEW_INDEX come first, before setLists replaces them. The refresh tests
 * change the service's reply and look at the calls FakeRestart has collected.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStackedLayout>
#include <QtTest>

#include "common/clock.h"
#include "common/customcalendar.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakerestart.h"
#include "support/testsupport.h"

namespace {
const QString DAY = QStringLiteral("yyyy-MM-dd");

// The review index the window starts with: today 2024-01-10 is the newest trading day and not yet in the history.
const QByteArray REVIEW_INDEX = R"({"toDayDate":"2024-01-10",
    "allhistoryData1":["2024-01-09","2024-01-08","2024-01-05"],
    "allhistoryData2":["2024-01-04","2024-01-03","2019-01-11"]})";

// A text that is no date gives an invalid QDate without an error, so a mistyped literal shows only
// as a failed comparison.
QDate day(const char *text)
{
    return QDate::fromString(QLatin1String(text), DAY);
}
}

class TestDateNav : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsOnNewestTradingDay();
    void calendarDisablesNonTradingDays_data();
    void calendarDisablesNonTradingDays();
    void calendarDaysSpanFiveYears();
    void remainingDatesSkipInvalidTexts();
    void dayButtonsStep_data();
    void dayButtonsStep();
    void dayButtonPausesHalfASecond();
    void dayButtonsAreSquare();
    void todayButtonGoesToLatestDay();
    void timedExportOnlyOnNewestDay();
    void refreshAllOnSameDayRestartsNothing();
    void refreshAllOnNewDayRestarts();
    void refreshAllWithFailedRequestRestartsNothing();

private:
    void setLists(const QStringList &history, const QStringList &recent);

    FakeService service;
    // Takes the restart calls in place of a real restart; tests clear its calls before they act.
    FakeRestart restart;
    Widget *window = nullptr;
};

void TestDateNav::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // The route must stand before the window is built, because the window loads its trading days
    // at the start.
    service.route(QStringLiteral("/vrnGetCode/"), {}, REVIEW_INDEX);
    FailureNotifier::setPresenter([](const QString &, int) {});
    setProgramRestart(&restart);
    // Set before the window is built: the edit's limits and the calendar's span are expected
    // relative to this day, and with the real clock they would move on daily.
    Clock::setNow(QDateTime(QDate(2024, 1, 10), QTime(10, 0)));
    window = new Widget;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestDateNav::cleanupTestCase()
{
    delete window;
    // The hook points at a member of this object, so it is cleared before that member is
    // destroyed, but after the window that may use it is gone.
    setProgramRestart(nullptr);
    Clock::reset();
}

// Puts the day lists in place without a request. The callers pass history newest first and recent
// oldest first; the last entry of recent serves as the latest trading day.
void TestDateNav::setLists(const QStringList &history, const QStringList &recent)
{
    window->historyDates = history;
    window->recentDates = recent;
}

void TestDateNav::startsOnNewestTradingDay()
{
    QDateEdit *edit = window->ui->dateEdit;
    QCOMPARE(edit->text(), QStringLiteral("2024-01-10"));
    QCOMPARE(edit->maximumDate(), day("2024-01-10"));
    // The edit reaches back ten years, while the disabled days cover only the last five.
    QCOMPARE(edit->minimumDate(), day("2014-01-10"));
    QVERIFY(edit->calendarPopup());
    QCOMPARE(edit->calendarWidget(), window->dateEditCalendar);
    QVERIFY(window->dateEditCalendar->isGridVisible());
    QCOMPARE(window->dateEditCalendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
}

// A day is disabled if it lies within the span 2019-01-10 to 2024-01-09 and is missing from both
// history lists. So 2024-01-02 is disabled, but 2019-01-09, one day before the span, stays enabled
// although no list has it. Today stays enabled because the span ends the day before.
void TestDateNav::calendarDisablesNonTradingDays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("disabled");
    QTest::newRow("trading day") << day("2024-01-09") << false;
    QTest::newRow("older trading day") << day("2024-01-03") << false;
    QTest::newRow("Saturday") << day("2024-01-06") << true;
    QTest::newRow("weekday missing from history") << day("2024-01-02") << true;
    QTest::newRow("today, not in history") << day("2024-01-10") << false;
    QTest::newRow("first day of the span") << day("2019-01-10") << true;
    QTest::newRow("trading day at the span's start") << day("2019-01-11") << false;
    QTest::newRow("day before the span") << day("2019-01-09") << false;
    QTest::newRow("weekend before the span") << day("2019-01-06") << false;
}

void TestDateNav::calendarDisablesNonTradingDays()
{
    QFETCH(QDate, date);
    QFETCH(bool, disabled);
    QCOMPARE(window->dateEditCalendar->disabledDates.contains(date), disabled);
}

void TestDateNav::calendarDaysSpanFiveYears()
{
    const QStringList days = window->getDatesFromTodayToTenYearsAgo();
    QCOMPARE(days.first(), QStringLiteral("2019-01-10"));
    QCOMPARE(days.last(), QStringLiteral("2024-01-09"));
    // Every calendar day counts, weekends too, oldest first and without today: 5 x 365 days plus
    // the leap day of 2020 make 1826.
    QCOMPARE(days.size(), static_cast<int>(day("2019-01-10").daysTo(day("2024-01-10"))));
    QCOMPARE(window->calendarDates, days);
}

void TestDateNav::remainingDatesSkipInvalidTexts()
{
    // The empty text, the day that does not exist and the two other spellings are dropped, and the
    // repeated day collapses in the set, which leaves one date.
    const QSet<QDate> dates =
        window->getRemainingQDates({"2024-01-06", "", "2024-02-30", "2024/01/07", "20240108", "2024-01-06"});
    QCOMPARE(dates, QSet<QDate>({day("2024-01-06")}));
}

// Previous goes one entry further in the history; next goes one entry back or, from its newest
// day, to the latest day of the recent list. A shown day missing from the history has no
// neighbours there, so previous takes the newest history day even if that is later: 2024-01-01
// leads to 2024-01-05. At either end the day stays.
void TestDateNav::dayButtonsStep_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<QString>("expected");

    const QStringList history {"2024-01-05", "2024-01-04", "2024-01-03", "2024-01-02"};
    const QStringList recentInHistory {"2024-01-02", "2024-01-03", "2024-01-04", "2024-01-05"};
    // 2024-01-08 is in the recent list only, like a latest trading day that the history does not
    // have yet.
    const QStringList recentAhead {"2024-01-02", "2024-01-03", "2024-01-04", "2024-01-05", "2024-01-08"};

    QTest::newRow("next on the newest day stays") << history << recentInHistory << "2024-01-05" << false
                                                  << "2024-01-05";
    QTest::newRow("previous from the newest day") << history << recentInHistory << "2024-01-05" << true
                                                  << "2024-01-04";
    QTest::newRow("previous from a middle day") << history << recentInHistory << "2024-01-03" << true
                                                << "2024-01-02";
    QTest::newRow("next from a middle day") << history << recentInHistory << "2024-01-03" << false << "2024-01-04";
    QTest::newRow("previous at the oldest day stays") << history << recentInHistory << "2024-01-02" << true
                                                      << "2024-01-02";
    QTest::newRow("previous from a holiday goes to the newest history day")
        << history << recentInHistory << "2024-01-01" << true << "2024-01-05";
    QTest::newRow("next from a holiday goes to the newest day")
        << history << recentInHistory << "2024-01-01" << false << "2024-01-05";
    QTest::newRow("next from the newest history day reaches a newer latest day")
        << history << recentAhead << "2024-01-05" << false << "2024-01-08";
    QTest::newRow("previous from a latest day outside the history")
        << history << recentAhead << "2024-01-08" << true << "2024-01-05";
    QTest::newRow("next on a latest day outside the history stays")
        << history << recentAhead << "2024-01-08" << false << "2024-01-08";
    // The recent list holds one empty text here and is not itself empty, so its last entry exists
    // but is no date; the shown day must survive that.
    QTest::newRow("previous without any history stays") << QStringList() << QStringList {""} << "2024-01-03"
                                                         << true << "2024-01-03";
    QTest::newRow("next without any trading day stays") << QStringList() << QStringList {""} << "2024-01-03"
                                                        << false << "2024-01-03";
}

void TestDateNav::dayButtonsStep()
{
    QFETCH(QStringList, history);
    QFETCH(QStringList, recent);
    QFETCH(QString, shown);
    QFETCH(bool, previous);
    QFETCH(QString, expected);
    setLists(history, recent);
    window->ui->dateEdit->setDate(QDate::fromString(shown, DAY));
    QPushButton *button = previous ? window->prevDayButton : window->nextDayButton;
    // The rows share one window and a click disables its button for half a second. Without this
    // wait the next row's click could fall into that pause and do nothing.
    QTRY_VERIFY(button->isEnabled());
    button->click();
    QCOMPARE(window->ui->dateEdit->text(), expected);
}

void TestDateNav::dayButtonPausesHalfASecond()
{
    setLists({"2024-01-05", "2024-01-04", "2024-01-03"}, {"2024-01-03", "2024-01-04", "2024-01-05"});
    window->ui->dateEdit->setDate(day("2024-01-05"));
    QPushButton *button = window->prevDayButton;
    QTRY_VERIFY(button->isEnabled());
    QElapsedTimer clock;
    clock.start();
    button->click();
    QVERIFY(!button->isEnabled());
    // A click while disabled is ignored, not queued.
    button->click();
    // The history has a third day so that a second step would be noticed: it would show
    // 2024-01-03.
    QCOMPARE(window->ui->dateEdit->text(), QStringLiteral("2024-01-04"));
    QTRY_VERIFY(button->isEnabled());
    // The clock starts before the click, so it cannot measure less than the pause. A coarse timer
    // of 500 ms may fire 5 % early, at 475 ms, and 450 leaves room for that.
    QVERIFY(clock.elapsed() >= 450);
}

void TestDateNav::dayButtonsAreSquare()
{
    QCOMPARE(window->prevDayButton->size(), QSize(22, 22));
    // Equal minimum and maximum sizes fix the button at 22 x 22 whatever the layout does.
    QCOMPARE(window->nextDayButton->minimumSize(), QSize(22, 22));
    QCOMPARE(window->nextDayButton->maximumSize(), QSize(22, 22));
}

void TestDateNav::todayButtonGoesToLatestDay()
{
    window->ui->dateEdit->setDate(day("2024-01-03"));
    window->dateEditCalendar->todayButton->click();
    // In a full run the lists still end at 2024-01-05 from an earlier test, so the button's target
    // does not come from them.
    QCOMPARE(window->ui->dateEdit->text(), QStringLiteral("2024-01-10"));
}

void TestDateNav::timedExportOnlyOnNewestDay()
{
    // The newest day is the last of the lists, 2024-01-05, and not the clock's 2024-01-10. Going
    // from the older day to the newest checks that the box is switched off and on again.
    setLists({"2024-01-05", "2024-01-04"}, {"2024-01-04", "2024-01-05"});
    window->ui->dateEdit->setDate(day("2024-01-04"));
    QVERIFY(!window->ui->checkBox_ds->isEnabled());
    window->ui->dateEdit->setDate(day("2024-01-05"));
    QVERIFY(window->ui->checkBox_ds->isEnabled());
}

void TestDateNav::refreshAllOnSameDayRestartsNothing()
{
    // The recent list ends with 2024-01-10, the same day the reply below names, so there is
    // nothing new to restart for.
    setLists({"2024-01-09", "2024-01-08"}, {"2024-01-08", "2024-01-09", "2024-01-10"});
    // Drops the start's routes as well, so during the refresh only the ranking action has a
    // prepared reply.
    service.clearRoutes();
    service.route(QStringLiteral("/w1/api/index.php"), {{"a", "RealRankingInfo"}}, R"({"Day":["2024-01-10"]})");
    service.clearRequests();
    restart.calls.clear();
    window->on_pushButton_sxAll_clicked();
    // The header's market figures of earlier date changes may still be on their way, and the selection page's
    // plate ranking asks the same action (st=60) when the refresh runs the page again.
    QList<RecordedRequest> sent;
    for (const RecordedRequest &r : service.requestsTo(QStringLiteral("/w1/api/index.php")))
        if (r.queryValue("a") == "RealRankingInfo" && r.queryValue("st") == "1")
            sent.append(r);
    // Read without waiting: the request must have reached the service by the time the slot
    // returns.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).method, QByteArray("GET"));
    // Compared as raw bytes, so the order of the parameters and the closing "&" are part of the
    // check.
    QCOMPARE(sent.at(0).query, QByteArray("Order=1&a=RealRankingInfo&st=1&apiv=w35&Type=1&c=ZhiShuRanking"
                                          "&PhoneOSNew=1&DeviceID=dev1-0000-0000-0000-000000000000"
                                          "&VerSion=5.13.0.2&Index=0&ZSType=7&"));
    QVERIFY(!sent.at(0).hasHeader("content-type"));
    QVERIFY(sent.at(0).header("user-agent") != MOBILE_USER_AGENT);
    // A restart waits 2 s after the click's message.
    QVERIFY(testsupport::pastTimerOf(2000));
    // Means something only once the delay has passed: right after the click the list is empty even
    // if a restart is on its way, as the next test shows.
    QVERIFY(restart.calls.isEmpty());
}

void TestDateNav::refreshAllOnNewDayRestarts()
{
    setLists({"2024-01-09", "2024-01-08"}, {"2024-01-08", "2024-01-09", "2024-01-10"});
    service.clearRoutes();
    // One day later than the last of the recent list, which is what makes the refresh restart the
    // program.
    service.route(QStringLiteral("/w1/api/index.php"), {{"a", "RealRankingInfo"}}, R"({"Day":["2024-01-11"]})");
    restart.calls.clear();
    QElapsedTimer clock;
    clock.start();
    window->on_pushButton_sxAll_clicked();
    QVERIFY(restart.calls.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(restart.calls.size(), 1, 20000);
    // Its message stands 2 s first (a coarse timer may shoot 5 % early).
    QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(restart.calls.at(0).program, QCoreApplication::applicationFilePath());
    // The first of arguments() is the program itself; the new process gets only those after it.
    QCOMPARE(restart.calls.at(0).arguments, QCoreApplication::arguments().mid(1));
}

void TestDateNav::refreshAllWithFailedRequestRestartsNothing()
{
    setLists({"2024-01-09", "2024-01-08"}, {"2024-01-08", "2024-01-09", "2024-01-10"});
    service.clearRoutes();
    // A failed reply names no day, and no day also differs from 2024-01-10, so the failure must
    // not pass for a new trading day.
    service.route(QStringLiteral("/w1/api/index.php"), {{"a", "RealRankingInfo"}}, "not found", 404);
    restart.calls.clear();
    window->on_pushButton_sxAll_clicked();
    QVERIFY(testsupport::pastTimerOf(2000));
    QVERIFY(restart.calls.isEmpty());
}

QTEST_MAIN(TestDateNav)
#include "tst_datenav.moc"
