/*
 * Pins down how a date and the current time become the "HHmm" end of a query window. currentREnd()
 * goes down to the last full five minutes, while currentREndRounded() goes to the nearest five.
 * Both give "1500" for a past day and for today before 09:25, and "1130" during the midday break.
 * Each row sets the clock before the call, and cleanup() resets it afterwards so that no fixed
 * time reaches the next row.
 */
#include <QtTest>

#include "common/clock.h"
#include "common/timewindow.h"

namespace {
// The clock is set to this day in both tests, so the three texts below must stay this day, the one
// before and the one after.
const QDate TODAY(2024, 3, 12);
const QString TODAY_TEXT = QStringLiteral("2024-03-12");
const QString YESTERDAY_TEXT = QStringLiteral("2024-03-11");
const QString TOMORROW_TEXT = QStringLiteral("2024-03-13");
}

class TestTimeWindow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void windowEnd_data();
    void windowEnd();
    void roundedWindowEnd_data();
    void roundedWindowEnd();
};

void TestTimeWindow::cleanup()
{
    // Qt Test calls cleanup() after each data row, also when a comparison has failed.
    Clock::reset();
}

void TestTimeWindow::windowEnd_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("yesterday in the morning") << YESTERDAY_TEXT << QTime(10, 37) << "1500";
    QTest::newRow("yesterday before the open") << YESTERDAY_TEXT << QTime(8, 0) << "1500";
    QTest::newRow("08:00") << TODAY_TEXT << QTime(8, 0) << "1500";
    // One millisecond before 09:25 the day has no window of its own yet, so the result is still
    // the full-day "1500".
    QTest::newRow("09:24:59.999") << TODAY_TEXT << QTime(9, 24, 59, 999) << "1500";
    QTest::newRow("09:25:00") << TODAY_TEXT << QTime(9, 25) << "0925";
    QTest::newRow("09:29:59") << TODAY_TEXT << QTime(9, 29, 59) << "0925";
    // Minute 37 goes down to 35, however close the next step is.
    QTest::newRow("10:37:59") << TODAY_TEXT << QTime(10, 37, 59) << "1035";
    QTest::newRow("11:30:00.000") << TODAY_TEXT << QTime(11, 30) << "1130";
    QTest::newRow("11:30:00.001") << TODAY_TEXT << QTime(11, 30, 0, 1) << "1130";
    QTest::newRow("11:30:01") << TODAY_TEXT << QTime(11, 30, 1) << "1130";
    // The first five minutes of the afternoon still end at "1130"; "1305" is the first afternoon
    // value of this function.
    QTest::newRow("13:00") << TODAY_TEXT << QTime(13, 0) << "1130";
    QTest::newRow("13:04:59") << TODAY_TEXT << QTime(13, 4, 59) << "1130";
    QTest::newRow("13:05:00") << TODAY_TEXT << QTime(13, 5) << "1305";
    QTest::newRow("14:59:59") << TODAY_TEXT << QTime(14, 59, 59) << "1455";
    QTest::newRow("15:00:00.000") << TODAY_TEXT << QTime(15, 0) << "1500";
    QTest::newRow("15:00:00.001") << TODAY_TEXT << QTime(15, 0, 0, 1) << "1500";
    QTest::newRow("15:00:01") << TODAY_TEXT << QTime(15, 0, 1) << "1500";
    QTest::newRow("empty date is today") << "" << QTime(10, 37) << "1035";
    // Month 13 does not exist, so the text is no date and counts as today: 13:12 goes down to
    // "1310".
    QTest::newRow("no date is today") << "2024-13-40" << QTime(13, 12) << "1310";
    QTest::newRow("future date is today") << TOMORROW_TEXT << QTime(9, 41) << "0940";
    QTest::newRow("future date at midday") << TOMORROW_TEXT << QTime(12, 0) << "1130";
}

void TestTimeWindow::windowEnd()
{
    QFETCH(QString, date);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    Clock::setNow(QDateTime(TODAY, time));
    QCOMPARE(currentREnd(date), expected);
}

void TestTimeWindow::roundedWindowEnd_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    // Here the two functions differ: the rounded one answers an empty or unreadable date with
    // "1500" and not with the clock.
    QTest::newRow("empty date") << "" << QTime(10, 37) << "1500";
    QTest::newRow("no date") << "today" << QTime(10, 37) << "1500";
    QTest::newRow("yesterday") << YESTERDAY_TEXT << QTime(10, 37) << "1500";
    QTest::newRow("future date follows the clock") << TOMORROW_TEXT << QTime(10, 37) << "1035";
    QTest::newRow("09:24:59") << TODAY_TEXT << QTime(9, 24, 59) << "1500";
    QTest::newRow("09:25") << TODAY_TEXT << QTime(9, 25) << "0925";
    QTest::newRow("09:26") << TODAY_TEXT << QTime(9, 26) << "0925";
    // Minute 27 is two past 25 and goes down. With the seconds counted it would be almost three
    // past and would go up to "0930".
    QTest::newRow("09:27:59 ignores seconds") << TODAY_TEXT << QTime(9, 27, 59) << "0925";
    QTest::newRow("09:28") << TODAY_TEXT << QTime(9, 28) << "0930";
    // Minute 58 rounds to 60, which has to carry into the hour: "1000", not "0960".
    QTest::newRow("09:58 rounds into the hour") << TODAY_TEXT << QTime(9, 58) << "1000";
    QTest::newRow("11:28") << TODAY_TEXT << QTime(11, 28) << "1130";
    QTest::newRow("11:30") << TODAY_TEXT << QTime(11, 30) << "1130";
    QTest::newRow("12:59") << TODAY_TEXT << QTime(12, 59) << "1130";
    // At 13:00 the afternoon has begun for this function, while currentREnd() still gives "1130".
    QTest::newRow("13:00") << TODAY_TEXT << QTime(13, 0) << "1300";
    QTest::newRow("13:02") << TODAY_TEXT << QTime(13, 2) << "1300";
    QTest::newRow("13:03") << TODAY_TEXT << QTime(13, 3) << "1305";
    QTest::newRow("14:58") << TODAY_TEXT << QTime(14, 58) << "1500";
    QTest::newRow("15:00") << TODAY_TEXT << QTime(15, 0) << "1500";
    QTest::newRow("15:00:01") << TODAY_TEXT << QTime(15, 0, 1) << "1500";
}

void TestTimeWindow::roundedWindowEnd()
{
    QFETCH(QString, date);
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    Clock::setNow(QDateTime(TODAY, time));
    QCOMPARE(currentREndRounded(date), expected);
}

QTEST_APPLESS_MAIN(TestTimeWindow)
#include "tst_timewindow.moc"
