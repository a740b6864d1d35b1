/*
 * Exercises a recent-search list at two levels: the in-place edit that add() makes on a plain
 * QStringList, and the round trip of lists through named QSettings stores. initTestCase() must run
 * first, because it points user-scope native settings at a temporary directory; this takes effect
 * where native settings are files. The storage tests then work in that directory through save()
 * and load(), and open the same stores directly with QSettings to check or plant the raw value.
 */
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "common/searchhistory.h"

class TestSearchHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void add_data();
    void add();
    void storesApart();
    void singleTextReadsAsList();

private:
    // Deletes its directory when the test object is destroyed, so it has to be a member and not a
    // local of initTestCase().
    QTemporaryDir store;
};

void TestSearchHistory::initTestCase()
{
    QVERIFY(store.isValid());
    // setPath() does not affect QSettings objects that already exist, so it has to come before the
    // first store is opened.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
}

namespace {
QStringList numbered(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("t%1").arg(i);
    return list;
}
}

void TestSearchHistory::add_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("changed");
    QTest::newRow("moves to front") << QStringList{"龙头", "涨停", "首板"} << "涨停"
                                    << QStringList{"涨停", "龙头", "首板"} << true;
    QTest::newRow("trimmed") << QStringList{"龙头"} << "  涨停 \t" << QStringList{"涨停", "龙头"} << true;
    QTest::newRow("empty records nothing") << QStringList{"龙头"} << "   " << QStringList{"龙头"} << false;
    // Ten is the cap for a list of ten: "t10" falls off the end, leaving "new" and "t1" to "t9".
    QTest::newRow("eleventh drops the oldest") << numbered(10) << "new" << (QStringList{"new"} + numbered(9)) << true;
    QTest::newRow("case kept") << QStringList{"ABC"} << "abc" << QStringList{"abc", "ABC"} << true;
    // A list already above ten is not cut down to ten: twelve entries stay twelve, and just "t12"
    // makes room.
    QTest::newRow("longer list keeps its length") << numbered(12) << "new" << (QStringList{"new"} + numbered(11))
                                                  << true;
    // Moving a known text still drops the last entry of an overlong list: "t5" goes to the front,
    // "t12" goes, and eleven remain.
    QStringList shortened = numbered(12);
    shortened.removeAll("t5");
    shortened.prepend("t5");
    shortened.removeLast();
    QTest::newRow("longer list, known text shortens by one") << numbered(12) << "t5" << shortened << true;
}

void TestSearchHistory::add()
{
    QFETCH(QStringList, before);
    QFETCH(QString, text);
    // add() changes "before" in place and returns whether it did, so the list can be compared only
    // after this call.
    QTEST(searchhistory::add(before, text), "changed");
    QTEST(before, "after");
}

void TestSearchHistory::storesApart()
{
    QVERIFY(searchhistory::save(searchhistory::DCZNXG_STORE, {"龙头", "首板"}));
    QVERIFY(searchhistory::save(searchhistory::THSWCXG_STORE, {"低价股"}));
    QCOMPARE(searchhistory::load(searchhistory::DCZNXG_STORE), (QStringList{"龙头", "首板"}));
    QCOMPARE(searchhistory::load(searchhistory::THSWCXG_STORE), QStringList{"低价股"});
    // Each under its own organisation name, no application name, key "history".
    const QSettings smart(QSettings::NativeFormat, QSettings::UserScope, "东财智能选股.ini", QString());
    QCOMPARE(smart.value("history").toStringList(), (QStringList{"龙头", "首板"}));
    const QSettings nl(QSettings::NativeFormat, QSettings::UserScope, "同花顺问财选股.ini", QString());
    QCOMPARE(nl.allKeys(), QStringList{"history"});
    QVERIFY(searchhistory::load("没有.ini").isEmpty());
}

void TestSearchHistory::singleTextReadsAsList()
{
    // The temporary QSettings is destroyed at the end of the statement, which writes the value out
    // before load() reads it. A plain string under the key has to load as a list of one.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, searchhistory::DCZNXG_STORE, QString())
        .setValue("history", QStringLiteral("龙头"));
    QCOMPARE(searchhistory::load(searchhistory::DCZNXG_STORE), QStringList{"龙头"});
}

QTEST_MAIN(TestSearchHistory)
#include "tst_searchhistory.moc"
