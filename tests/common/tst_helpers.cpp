/*
 * Checks two small helpers against tables of input and expected output: the Chinese weekday name
 * of a date, and a text list with its repeats taken out. Neither needs an application object or
 * shared state, so the rows can stand in any order.
 */
#include <QtTest>

#include "common/helpers.h"

class TestHelpers : public QObject
{
    Q_OBJECT
private slots:
    void weekDay_data();
    void weekDay();
    void duplicatesRemoved_data();
    void duplicatesRemoved();
};

void TestHelpers::weekDay_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2024-01-01") << QDate(2024, 1, 1) << "星期一";
    QTest::newRow("2024-01-03") << QDate(2024, 1, 3) << "星期三";
    QTest::newRow("2024-01-06") << QDate(2024, 1, 6) << "星期六";
    QTest::newRow("2024-01-07") << QDate(2024, 1, 7) << "星期日";
    QTest::newRow("2024-02-29") << QDate(2024, 2, 29) << "星期四";
    // February 30 gives an invalid QDate, which has to yield an empty text just as a null date
    // does; February 29 above is valid because 2024 is a leap year.
    QTest::newRow("invalid") << QDate(2024, 2, 30) << "";
    QTest::newRow("null") << QDate() << "";
}

void TestHelpers::weekDay()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(weekDayName(date), expected);
}

void TestHelpers::duplicatesRemoved_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QStringList>("expected");
    // The first occurrence keeps its place and later ones go: the second a and the second b drop
    // out, leaving a, b, c.
    QTest::newRow("a b a c b") << QStringList{"a", "b", "a", "c", "b"} << QStringList{"a", "b", "c"};
    QTest::newRow("empty") << QStringList() << QStringList();
    QTest::newRow("case counts") << QStringList{"ab", "AB", "ab"} << QStringList{"ab", "AB"};
    QTest::newRow("empty texts") << QStringList{"", "x", ""} << QStringList{"", "x"};
    QTest::newRow("no repeats keep order") << QStringList{"c", "a", "b"} << QStringList{"c", "a", "b"};
    QTest::newRow("all the same") << QStringList{"半导体", "半导体", "半导体"} << QStringList{"半导体"};
}

void TestHelpers::duplicatesRemoved()
{
    QFETCH(QStringList, list);
    QFETCH(QStringList, expected);
    QCOMPARE(removeDuplicates(list), expected);
}

QTEST_APPLESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
