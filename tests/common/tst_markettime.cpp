/*
 * Checks that epoch seconds, parsed texts and the clock are read as exchange time, eight hours
 * ahead of UTC, with no influence from the machine's zone or its summer time. Conversions are
 * tested in both directions, from seconds to text and from text to seconds, and values outside the
 * supported range have to come out as no time. The clock is a shared setting: tests that fix it
 * depend on the reset after them, and the one that reads the real clock depends on finding it
 * reset.
 */
#include <QtTest>

#include "common/clock.h"
#include "common/comparators.h"
#include "common/helpers.h"
#include "common/markettime.h"

// Run under several time zones by CTest: every result is the exchange's (UTC+8) whatever the machine's zone.
class TestMarketTime : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each row, so a fixed moment never leaks into the next test.
    void cleanup() { Clock::reset(); }
    void epochSecondsAsText_data();
    void epochSecondsAsText();
    void secondsOutOfRangeAreNoTime_data();
    void secondsOutOfRangeAreNoTime();
    void clockTimeOfTexts_data();
    void clockTimeOfTexts();
    void parsedTextsAreExchangeTime_data();
    void parsedTextsAreExchangeTime();
    void clockGivesExchangeDayAndTime_data();
    void clockGivesExchangeDayAndTime();
    void realClockIsExchangeTime();
    void dateTimeKeysOrderAsWritten();
};

void TestMarketTime::epochSecondsAsText_data()
{
    QTest::addColumn<qint64>("secs");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // 1710120600 is 01:30:00 UTC on 2024-03-11; eight hours more give 09:30:00.
    QTest::newRow("limit-up at the open") << qint64(1710120600) << "hh:mm:ss" << "09:30:00";
    // Second 0 is what a missing time reads as: no clock time, in every format.
    QTest::newRow("second 0") << qint64(0) << "hh:mm:ss" << "--";
    QTest::newRow("second 0, hours and minutes") << qint64(0) << "hh:mm" << "--";
    QTest::newRow("second 0, a date") << qint64(0) << "yyyy-MM-dd" << "--";
    QTest::newRow("second 0, date and time") << qint64(0) << "yyyy-MM-dd HH:mm:ss" << "--";
    QTest::newRow("the first second") << qint64(1) << "hh:mm:ss" << "08:00:01";
    // This moment is 16:00 UTC on March 10, so the date changes with the exchange's midnight; one
    // second less, in the next row, is still March 10.
    QTest::newRow("midnight starts the exchange's day") << qint64(1710086400) << "yyyy-MM-dd hh:mm" << "2024-03-11 00:00";
    QTest::newRow("a second before it") << qint64(1710086399) << "yyyy-MM-dd" << "2024-03-10";
    // The second lies in July, when New York is on summer time; the offset of the exchange stays
    // at eight hours.
    QTest::newRow("summer in New York changes nothing") << qint64(1720575000) << "hh:mm" << "09:30";
    QTest::newRow("the last second of the exchange's day") << qint64(1710086399) << "hh:mm:ss" << "23:59:59";
    QTest::newRow("before the epoch") << qint64(-1) << "hh:mm:ss" << "--";
    QTest::newRow("beyond the calendar") << qint64(1000000000000000LL) << "yyyy-MM-dd" << "--";
    QTest::newRow("the close") << qint64(1710140400) << "hh:mm" << "15:00";
}

void TestMarketTime::epochSecondsAsText()
{
    QFETCH(qint64, secs);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(markettime::secsText(secs, format), text);
    // The largest row, 1000000000000000 seconds, still fits into 64 bits after the multiplication
    // by 1000.
    QCOMPARE(markettime::msecsText(secs * 1000, format), text);
    // clockTimeOfSeconds takes no format, so it can be compared only with the rows that use hours,
    // minutes and seconds.
    if (format == QLatin1String("hh:mm:ss"))
        QCOMPARE(clockTimeOfSeconds(QString::number(secs)), text);
}

void TestMarketTime::secondsOutOfRangeAreNoTime_data()
{
    QTest::addColumn<qint64>("secs");
    QTest::addColumn<bool>("time");
    QTest::newRow("a reply's time past any date") << qint64(17115559715909648) << false;
    QTest::newRow("the largest number") << std::numeric_limits<qint64>::max() << false;
    QTest::newRow("the smallest number") << std::numeric_limits<qint64>::min() << false;
    QTest::newRow("just past the range") << markettime::MAX_SECS + 1 << false;
    // Both ends belong to the range. The negative end is a valid moment too, although seconds
    // before the epoch are shown as no time.
    QTest::newRow("the end of the range") << markettime::MAX_SECS << true;
    QTest::newRow("the start of the range") << -markettime::MAX_SECS << true;
}

void TestMarketTime::secondsOutOfRangeAreNoTime()
{
    QFETCH(qint64, secs);
    QFETCH(bool, time);
    QCOMPARE(markettime::secsInRange(secs), time);
    QCOMPARE(markettime::fromSecs(secs).isValid(), time);
    if (!time)
        for (const QString &format : {QStringLiteral("hh:mm:ss"), QStringLiteral("hh:mm"), QStringLiteral("yyyy")})
            QCOMPARE(markettime::secsText(secs, format), markettime::NO_TIME);
    // Multiplied only for values in range: for the largest 64-bit number the product would
    // overflow.
    if (time)
        QCOMPARE(markettime::fromMSecs(secs * 1000).isValid(), true);
    QVERIFY(!markettime::fromMSecs(std::numeric_limits<qint64>::max()).isValid());
}

void TestMarketTime::clockTimeOfTexts_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");
    QTest::newRow("seconds") << "1710120600" << "09:30:00";
    QTest::newRow("zero") << "0" << "--";
    // Only a cell that holds a number is converted; an empty cell, dashes and words come back as
    // they were.
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("dashes stay") << "--" << "--";
    QTest::newRow("no number stays") << "abc" << "abc";
}

void TestMarketTime::clockTimeOfTexts()
{
    QFETCH(QString, cell);
    QFETCH(QString, text);
    QCOMPARE(clockTimeOfSeconds(cell), text);
}

void TestMarketTime::parsedTextsAreExchangeTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<qint64>("secs"); // -1: invalid
    QTest::newRow("date and time") << "2024-03-11 09:30:00" << "yyyy-MM-dd hh:mm:ss" << qint64(1710120600);
    QTest::newRow("date alone is its midnight") << "2024-03-11" << "yyyy-MM-dd" << qint64(1710086400);
    // At 02:30 on this day New York clocks had jumped from 02:00 to 03:00, so a reading in that
    // zone would find no such time. For the exchange it is an ordinary hour, 21.5 hours before the
    // midnight at 1710086400.
    QTest::newRow("a New York spring-forward hour") << "2024-03-10 02:30:00" << "yyyy-MM-dd hh:mm:ss"
                                                    << qint64(1710009000);
    // The text has to fill the whole format; a missing time is not taken as midnight unless the
    // format is a date alone.
    QTest::newRow("no time part") << "2024-03-11" << "yyyy-MM-dd hh:mm:ss" << qint64(-1);
    QTest::newRow("no date") << "x 09:30:00" << "yyyy-MM-dd hh:mm:ss" << qint64(-1);
    QTest::newRow("bad time") << "2024-03-11 25:30:00" << "yyyy-MM-dd hh:mm:ss" << qint64(-1);
}

void TestMarketTime::parsedTextsAreExchangeTime()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(qint64, secs);
    const QDateTime moment = markettime::parse(text, format);
    QCOMPARE(moment.isValid(), secs >= 0);
    if (secs >= 0) {
        QCOMPARE(moment.toSecsSinceEpoch(), secs);
        // Printing the moment has to give back the same text, which shows that it carries the
        // exchange's offset and not just the right second.
        QCOMPARE(moment.toString(format), text);
    }
}

void TestMarketTime::clockGivesExchangeDayAndTime_data()
{
    QTest::addColumn<QDateTime>("fixed");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QTime>("time");
    // This QDateTime is in the machine's local time, yet its date and time are taken as the
    // exchange's own reading: 10:00 stays 10:00 in whatever zone the test runs.
    QTest::newRow("wall clock without zone") << QDateTime(QDate(2024, 3, 15), QTime(10, 0)) << QDate(2024, 3, 15)
                                             << QTime(10, 0);
    // 17:30 plus eight hours passes midnight, so the day moves to March 15 and the time to 01:30.
    QTest::newRow("UTC evening is the next exchange morning")
        << QDateTime(QDate(2024, 3, 14), QTime(17, 30), Qt::UTC) << QDate(2024, 3, 15) << QTime(1, 30);
    QTest::newRow("UTC 01:30 is the open") << QDateTime(QDate(2024, 3, 15), QTime(1, 30), Qt::UTC)
                                           << QDate(2024, 3, 15) << QTime(9, 30);
    QTest::newRow("UTC 07:00 is the close") << QDateTime(QDate(2024, 3, 15), QTime(7, 0), Qt::UTC)
                                            << QDate(2024, 3, 15) << QTime(15, 0);
}

void TestMarketTime::clockGivesExchangeDayAndTime()
{
    QFETCH(QDateTime, fixed);
    QFETCH(QDate, day);
    QFETCH(QTime, time);
    Clock::setNow(fixed);
    QCOMPARE(Clock::today(), day);
    QCOMPARE(Clock::time(), time);
    QCOMPARE(Clock::now().offsetFromUtc(), markettime::OFFSET_S);
}

void TestMarketTime::realClockIsExchangeTime()
{
    const QDateTime now = Clock::now();
    QCOMPARE(now.offsetFromUtc(), markettime::OFFSET_S);
    // The clock is read twice, a moment apart, so a few seconds of difference are allowed.
    QVERIFY(qAbs(now.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch()) < 5);
    // The expected day is worked out without the machine's zone, by adding the offset to UTC.
    QCOMPARE(now.date(), QDateTime::currentDateTimeUtc().addSecs(markettime::OFFSET_S).date());
}

void TestMarketTime::dateTimeKeysOrderAsWritten()
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // The spring-forward hour of New York, and the hours around it, keep their written order.
    const QStringList texts {"2024-03-10 01:59:59", "2024-03-10 02:30:00", "2024-03-10 03:00:00"};
    // Neighbours are compared strictly, so two different texts that shared one key would fail as
    // well as two in the wrong order.
    for (int i = 1; i < texts.size(); ++i)
        QVERIFY2(sortkeys::dateTime(texts.at(i - 1), format) < sortkeys::dateTime(texts.at(i), format),
                 qPrintable(texts.at(i)));
}

QTEST_MAIN(TestMarketTime)
#include "tst_markettime.moc"
