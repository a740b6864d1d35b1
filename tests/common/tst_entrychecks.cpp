/*
 * Checks the predicates that decide whether a JSON value may stay in a list, then the filter that
 * applies such a predicate to a list, then a count taken over several lists. The predicates share
 * one table, whose rows pick the function by a text key. The filter is handed no run, so a list
 * that fails has to show up in the SerialRuns object begun before the call: begin, filter, read
 * the failed state, end is the order the test follows. The tally works on bare counts and needs no
 * run.
 */
#include <QtTest>

#include "common/entrychecks.h"
#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "common/vrnapi.h"

// The checks by which a list that is not a stock list keeps its entries, in the forms the services write.
class TestEntryChecks : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test function, so the list that is made to fail on
    // purpose below reaches a presenter that does nothing.
    void initTestCase() { FailureNotifier::setPresenter([](const QString &, int) {}); }
    void cleanupTestCase() { FailureNotifier::setPresenter({}); }
    void fieldsOfTheirType_data();
    void fieldsOfTheirType();
    void aListOfNoSaneEntryFailsOnce();
    void aTallyOverLists_data();
    void aTallyOverLists();
};

void TestEntryChecks::fieldsOfTheirType_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("holds");
    QTest::newRow("name") << "name" << QJsonValue("低空经济") << true;
    QTest::newRow("name, empty text") << "name" << QJsonValue("") << true;
    QTest::newRow("name, missing") << "name" << QJsonValue(QJsonValue::Undefined) << true;
    QTest::newRow("name, a number") << "name" << QJsonValue(1e300) << false;
    // The research community writes an empty text as null.
    QTest::newRow("name, null") << "name" << QJsonValue(QJsonValue::Null) << true;
    QTest::newRow("name, a list") << "name" << QJsonValue(QJsonArray{"x"}) << false;
    QTest::newRow("name, an object") << "name" << QJsonValue(QJsonObject{{"x", "y"}}) << false;
    QTest::newRow("name, true") << "name" << QJsonValue(true) << false;
    QTest::newRow("text") << "text" << QJsonValue("事件") << true;
    QTest::newRow("text, null") << "text" << QJsonValue(QJsonValue::Null) << true;
    // Null and missing are different values here: a name may be either, while a text may be null
    // but has to be present.
    QTest::newRow("text, missing") << "text" << QJsonValue(QJsonValue::Undefined) << false;
    QTest::newRow("text, a number") << "text" << QJsonValue(7) << false;
    QTest::newRow("code, a number") << "code" << QJsonValue(885910) << true;
    QTest::newRow("code, digits") << "code" << QJsonValue("801902") << true;
    QTest::newRow("code, a word") << "code" << QJsonValue("abc") << false;
    QTest::newRow("code, out of range") << "code" << QJsonValue(1e300) << false;
    // A numeric code has to be a whole number in range and not negative, so 8019.5, 1e300 and -1
    // fail where 885910 passes.
    QTest::newRow("code, a fraction") << "code" << QJsonValue(8019.5) << false;
    QTest::newRow("code, below 0") << "code" << QJsonValue(-1) << false;
    QTest::newRow("date") << "date" << QJsonValue("2024-05-17") << true;
    QTest::newRow("date and time") << "date" << QJsonValue("2024-05-17 14:50:36") << true;
    QTest::newRow("date, a number") << "date" << QJsonValue(1e300) << false;
    // The text has the shape of a date, but month 13 and day 40 are on no calendar, so matching
    // the pattern of digits is not enough.
    QTest::newRow("date, no day") << "date" << QJsonValue("2024-13-40") << false;
    QTest::newRow("date, a word after it") << "date" << QJsonValue("2024-05-17x") << false;
    QTest::newRow("plate") << "plate" << QJsonValue(QJsonArray{"801902", "算力", 23.6}) << true;
    QTest::newRow("plate, code a number") << "plate" << QJsonValue(QJsonArray{801902, "算力"}) << true;
    QTest::newRow("plate, spoiled") << "plate" << QJsonValue(QJsonArray{"abc", 1e300}) << false;
    // The code is good in this row, so the result rests on the name alone; the row before it
    // spoils both.
    QTest::newRow("plate, name a number") << "plate" << QJsonValue(QJsonArray{"801902", 1e300}) << false;
    QTest::newRow("plate, name null") << "plate" << QJsonValue(QJsonArray{"801902", QJsonValue()}) << true;
    QTest::newRow("stock's plate") << "stock's plate" << QJsonValue(QJsonArray{"801902", "算力"}) << true;
    QTest::newRow("stock's plate, name null") << "stock's plate" << QJsonValue(QJsonArray{"801902", QJsonValue()})
                                               << true;
    // With one element there is nothing at the name's place, which fails, while a null in that
    // place passes.
    QTest::newRow("stock's plate, no name") << "stock's plate" << QJsonValue(QJsonArray{"801902"}) << false;
    QTest::newRow("stock's plate, name a number") << "stock's plate" << QJsonValue(QJsonArray{"801902", 1e300})
                                                   << false;
}

void TestEntryChecks::fieldsOfTheirType()
{
    QFETCH(QString, check);
    QFETCH(QJsonValue, value);
    QFETCH(bool, holds);
    const QMap<QString, std::function<bool(const QJsonValue &)>> checks{
        {"name", entrychecks::isName},
        {"text", entrychecks::isText},
        {"code", entrychecks::isDigitCode},
        {"date", entrychecks::isDateText},
        {"plate", vrnapi::isPlateEntry},
        {"stock's plate", vrnapi::isStockPlate}};
    // The row's key has to be in the map: value() gives an empty std::function for an unknown key,
    // and calling that throws std::bad_function_call.
    QCOMPARE(checks.value(check)(value), holds);
}

void TestEntryChecks::aListOfNoSaneEntryFailsOnce()
{
    QObject owner;
    // Only the first element is looked at. A value that is no array would turn into an empty one,
    // whose element 0 is undefined, and a missing name passes; the lists below therefore hold
    // arrays only.
    const auto sane = [](const QJsonValue &entry) { return entrychecks::isName(entry.toArray().at(0)); };
    {
        SerialRuns runs;
        QVERIFY(runs.begin(&owner, nullptr));
        // One of two entries survives, which is a shorter list and not a failure.
        QCOMPARE(entrychecks::kept(QJsonArray{QJsonArray{"甲"}, QJsonArray{1e300}}, sane, "test"),
                 (QJsonArray{QJsonArray{"甲"}}));
        // An empty list is a successful empty answer.
        QCOMPARE(entrychecks::kept(QJsonArray(), sane, "test"), QJsonArray());
        QVERIFY(!runs.failed());
        runs.end();
    }
    // A new object, begun after the first run has ended, so that the failed state read below can
    // come only from the call that follows.
    SerialRuns runs;
    QVERIFY(runs.begin(&owner, nullptr));
    QCOMPARE(entrychecks::kept(QJsonArray{QJsonArray{1e300}, QJsonArray{true}}, sane, "test"), QJsonArray());
    QVERIFY(runs.failed());
    runs.end();
}

using Lists = QList<QPair<int, int>>;

void TestEntryChecks::aTallyOverLists_data()
{
    // The lists of a run, as (entries that came, entries kept).
    QTest::addColumn<Lists>("lists");
    QTest::addColumn<bool>("noneKept");
    QTest::newRow("no list") << Lists{} << false;
    QTest::newRow("empty lists") << Lists{{0, 0}, {0, 0}} << false;
    QTest::newRow("one sane entry") << Lists{{3, 0}, {2, 1}} << false;
    // Five entries came over three lists and none was kept. One kept entry anywhere, as in the row
    // of (3, 0) and (2, 1), makes the answer false, and so does a run in which nothing came at
    // all.
    QTest::newRow("none kept") << Lists{{3, 0}, {0, 0}, {2, 0}} << true;
}

void TestEntryChecks::aTallyOverLists()
{
    QFETCH(Lists, lists);
    QFETCH(bool, noneKept);
    entrychecks::Tally tally;
    for (const QPair<int, int> &list : lists)
        tally.count(list.first, list.second);
    QCOMPARE(tally.noneKept(), noneKept);
}

QTEST_MAIN(TestEntryChecks)
#include "tst_entrychecks.moc"
