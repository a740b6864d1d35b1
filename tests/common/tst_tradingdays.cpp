/*
 * Follows the list of trading days from the raw reply to the questions asked of it.
 * parseReviewIndex() reads two date lists and the newest day from JSON, mergeHistory() joins the
 * lists newest first without duplicates, and recentDays() turns the result into at most 20 days,
 * oldest first, with the newest day included. isTradingDay() and isNewestDay() then answer from
 * those lists. The two opposite orders matter throughout, because position tells which day is
 * newest.
 */
#include <QJsonDocument>
#include <QtTest>

#include "common/tradingdays.h"

namespace {
// Days counting back from 2024-03-29, skipping nothing: enough for the cut at 20.
QStringList daysBack(int count, const QDate &newest = QDate(2024, 3, 29))
{
    // daysBack(3) gives 2024-03-29, 2024-03-28 and 2024-03-27: newest first, the order expected of
    // mergeHistory().
    QStringList days;
    for (int i = 0; i < count; ++i)
        days.append(newest.addDays(-i).toString("yyyy-MM-dd"));
    return days;
}

// Takes the list by value, so the caller's list keeps its order. It turns a newest-first list into
// the oldest-first form expected of recentDays().
QStringList reversed(QStringList list)
{
    std::reverse(list.begin(), list.end());
    return list;
}
}

class TestTradingDays : public QObject
{
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
    void reviewIndexReply_data();
    void reviewIndexReply();
    void tradingDayTests();
};

void TestTradingDays::lists_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QStringList>("recent");

    // Both lists hold 2024-01-02, so the merged history must list it once.
    const QStringList a{"2024-01-03", "2024-01-02"};
    const QStringList b{"2024-01-04", "2024-01-02"};
    QTest::newRow("overlap, newest day not in the history")
        << a << b << "2024-01-05" << QStringList{"2024-01-04", "2024-01-03", "2024-01-02"}
        << QStringList{"2024-01-02", "2024-01-03", "2024-01-04", "2024-01-05"};
    // The newest day is already in the history here, so recentDays() must not add it a second
    // time.
    QTest::newRow("overlap, newest day in the history")
        << a << b << "2024-01-04" << QStringList{"2024-01-04", "2024-01-03", "2024-01-02"}
        << QStringList{"2024-01-02", "2024-01-03", "2024-01-04"};
    // Neither list arrives newest first, so joining them is not enough: the merged days have to be
    // sorted.
    QTest::newRow("same days in another order")
        << QStringList{"2024-01-02", "2024-01-04"} << QStringList{"2024-01-03", "2024-01-04"} << "2024-01-04"
        << QStringList{"2024-01-04", "2024-01-03", "2024-01-02"}
        << QStringList{"2024-01-02", "2024-01-03", "2024-01-04"};
    QTest::newRow("duplicates inside one list")
        << QStringList{"2024-01-03", "2024-01-03", "2024-01-02"} << QStringList{} << "2024-01-03"
        << QStringList{"2024-01-03", "2024-01-02"} << QStringList{"2024-01-02", "2024-01-03"};

    const QStringList thirty = daysBack(30);
    // The history keeps all 30 days and just the recent list is cut, to the 20 newest.
    QTest::newRow("30 days, newest among them")
        << QStringList(thirty.mid(0, 15)) << QStringList(thirty.mid(15)) << thirty.first() << thirty
        << reversed(thirty.mid(0, 20));
    // A day missing from the history takes one of the 20 places, which leaves 19 for the history.
    QTest::newRow("30 days and a newer day")
        << reversed(thirty) << QStringList{} << "2024-04-01" << thirty
        << reversed(QStringList{"2024-04-01"} + thirty.mid(0, 19));
    QTest::newRow("fewer than 20 days")
        << daysBack(5) << QStringList{} << "2024-04-01" << daysBack(5)
        << reversed(QStringList{"2024-04-01"} + daysBack(5));
    // A plain descending text sort would put "2024/01/05" first, since "/" sorts after "-". It is
    // expected behind the real dates, with the empty text last.
    QTest::newRow("texts that are no date come last")
        << QStringList{"2024/01/05", "2024-01-02"} << QStringList{"", "2024-01-03"} << "2024-01-03"
        << QStringList{"2024-01-03", "2024-01-02", "2024/01/05", ""}
        << QStringList{"", "2024/01/05", "2024-01-02", "2024-01-03"};
    // An empty newest day is still appended, so the recent list holds one empty text and is not
    // empty.
    QTest::newRow("empty index") << QStringList{} << QStringList{} << "" << QStringList{} << QStringList{""};
}

void TestTradingDays::lists()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QString, today);
    QFETCH(QStringList, history);
    QFETCH(QStringList, recent);
    // recentDays() receives this merged list and not the expected one, so the second comparison
    // covers both functions in sequence.
    const QStringList merged = tradingdays::mergeHistory(first, second);
    QCOMPARE(merged, history);
    QCOMPARE(tradingdays::recentDays(merged, today), recent);
}

void TestTradingDays::reviewIndexReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QList<QStringList>>("articles");

    QTest::newRow("complete") << QByteArray(R"({"toDayDate":"2024-05-20","allhistoryData1":["2024-05-17"],
        "allhistoryData2":["2024-05-16","2024-05-15"],"historyZtfpDate":[["2024-05-17","a1"],["2024-05-16","a2"]]})")
                              << "2024-05-20" << QStringList{"2024-05-17"} << QStringList{"2024-05-16", "2024-05-15"}
                              << QList<QStringList>{{"2024-05-17", "a1"}, {"2024-05-16", "a2"}};
    // A value of the wrong type keeps its place as an empty text: 5 becomes "", a pair with one
    // element gets an empty second one, and "x" becomes two empty texts. The missing second list
    // reads as an empty list.
    QTest::newRow("numbers and short pairs read as empty")
        << QByteArray(R"({"toDayDate":20240520,"allhistoryData1":["2024-05-17",5],
        "historyZtfpDate":[["2024-05-17",123],["2024-05-16"],"x"]})")
        << "" << QStringList{"2024-05-17", ""} << QStringList{}
        << QList<QStringList>{{"2024-05-17", ""}, {"2024-05-16", ""}, {"", ""}};
    QTest::newRow("no keys") << QByteArray("{}") << "" << QStringList{} << QStringList{} << QList<QStringList>{};
}

void TestTradingDays::reviewIndexReply()
{
    QFETCH(QByteArray, reply);
    const ReviewIndex index = tradingdays::parseReviewIndex(QJsonDocument::fromJson(reply).object());
    QTEST(index.toDayDate, "today");
    QTEST(index.allhistoryData1, "first");
    QTEST(index.allhistoryData2, "second");
    QTEST(index.historyZtfpDate, "articles");
}

void TestTradingDays::tradingDayTests()
{
    const QStringList history{"2024-05-17", "2024-05-16"};
    // Oldest first, so the last entry is the newest day.
    const QStringList recent{"2024-05-16", "2024-05-17", "2024-05-20"};
    const struct
    {
        const char *date;
        bool trading;
        bool newest;
    } cases[] = {
        {"2024-05-20", true, true},  // the newest day, missing from the history
        {"2024-05-17", true, false},
        {"2024-05-18", false, false},
        {"", false, false},
    };
    for (const auto &c : cases) {
        QVERIFY2(tradingdays::isTradingDay(c.date, history, recent) == c.trading, c.date);
        QVERIFY2(tradingdays::isNewestDay(c.date, recent) == c.newest, c.date);
    }
    // This is the state an empty index leads to: no history, and a recent list with one empty
    // text. No date may pass as a trading day then.
    QVERIFY(!tradingdays::isTradingDay("2024-05-20", {}, {""}));
}

QTEST_GUILESS_MAIN(TestTradingDays)
#include "tst_tradingdays.moc"
