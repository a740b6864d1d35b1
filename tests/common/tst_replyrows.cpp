/*
 * Pins how replyrows filters lists from a service down to the entries with a stock code. Codes are
 * read by stockCode or by a reading the caller supplies through codeAt, and entries without one
 * are dropped. The list tests open a run with SerialRuns::begin, call the filter, look at failed()
 * and then end the run, because a bad list is reported to the run and not only to the caller.
 * Losing some entries is no failure; losing all of them, or getting no list, is.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/replyrows.h"
#include "common/serialruns.h"

using replyrows::Affix;

// A stock list keeps the entries that are a stock's: a code of six digits where the service writes it.
class TestReplyRows : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before the first test and cleanupTestCase once after the
    // last. Under other names they would run as ordinary tests.
    void initTestCase();
    void cleanupTestCase();
    void stockCode_data();
    void stockCode();
    void aListKeepsItsStocks();
    void aListOfNoStockIsOfTheWrongShape_data();
    void aListOfNoStockIsOfTheWrongShape();
    void aReadingOfItsOwn();
    void builtRowsKeepTheirStocks();
};

void TestReplyRows::initTestCase()
{
    // Some tests cause failures on purpose; a presenter that does nothing keeps those messages
    // from being shown.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestReplyRows::cleanupTestCase()
{
    FailureNotifier::setPresenter({});
}

void TestReplyRows::stockCode_data()
{
    QTest::addColumn<QJsonValue>("value");
    // The affix travels as an int because Affix is not declared as a metatype here; stockCode()
    // casts it back.
    QTest::addColumn<int>("affix");
    QTest::addColumn<QString>("code");
    const int bare = int(Affix::Bare);
    const int prefix = int(Affix::MarketPrefix);
    const int suffix = int(Affix::MarketSuffix);
    QTest::newRow("six digits") << QJsonValue("600000") << bare << "600000";
    // A JSON number cannot keep leading zeros, so an integer is padded to six digits: 1 gives
    // 000001.
    QTest::newRow("integer") << QJsonValue(1) << bare << "000001";
    QTest::newRow("integer of six digits") << QJsonValue(600519) << bare << "600519";
    // Padding does not shorten: seven digits are no code.
    QTest::newRow("integer of seven digits") << QJsonValue(1000000) << bare << "";
    QTest::newRow("negative integer") << QJsonValue(-1) << bare << "";
    // JSON numbers are doubles, so a fraction and a value far beyond the range of an int must be
    // refused before any conversion.
    QTest::newRow("fraction") << QJsonValue(1.5) << bare << "";
    QTest::newRow("1e300") << QJsonValue(1e300) << bare << "";
    QTest::newRow("abc") << QJsonValue("abc") << bare << "";
    QTest::newRow("five digits") << QJsonValue("60000") << bare << "";
    QTest::newRow("seven digits") << QJsonValue("6000001") << bare << "";
    // Six characters long, so a check of the length alone would let it through.
    QTest::newRow("blank inside") << QJsonValue("60000 ") << bare << "";
    // Unicode counts these as digits too, so the check has to be for 0 to 9 and not for digits in
    // general.
    QTest::newRow("full-width digits") << QJsonValue(QStringLiteral("６０００００")) << bare << "";
    QTest::newRow("empty") << QJsonValue("") << bare << "";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << bare << "";
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << bare << "";
    QTest::newRow("true") << QJsonValue(true) << bare << "";
    QTest::newRow("bare with a prefix") << QJsonValue("sh600000") << bare << "";
    QTest::newRow("prefix sh") << QJsonValue("sh600000") << prefix << "600000";
    QTest::newRow("prefix SZ") << QJsonValue("SZ000001") << prefix << "000001";
    // The prefix may be missing, but if there is one it must be letters: 12600000 below is
    // refused.
    QTest::newRow("prefix, none sent") << QJsonValue("600000") << prefix << "600000";
    QTest::newRow("prefix of digits") << QJsonValue("12600000") << prefix << "";
    QTest::newRow("prefix, five digits") << QJsonValue("sh60000") << prefix << "";
    QTest::newRow("prefix, integer") << QJsonValue(1) << prefix << "000001";
    // The suffix needs its point and may be in either case. 600000SH is refused, and so is a
    // prefix where a suffix is expected.
    QTest::newRow("suffix .SH") << QJsonValue("600000.SH") << suffix << "600000";
    QTest::newRow("suffix .SS") << QJsonValue("600000.SS") << suffix << "600000";
    QTest::newRow("suffix .bj") << QJsonValue("830799.bj") << suffix << "830799";
    QTest::newRow("suffix without point") << QJsonValue("600000SH") << suffix << "";
    QTest::newRow("suffix on five digits") << QJsonValue("60000.SH") << suffix << "";
    QTest::newRow("suffix, prefix sent") << QJsonValue("sh600000") << suffix << "";
    // In a regular expression $ also matches before a final line feed, so the whole text has to be
    // matched to refuse this.
    QTest::newRow("line feed") << QJsonValue("600696\n") << bare << "";
    QTest::newRow("carriage return and line feed") << QJsonValue("600696\r\n") << bare << "";
    QTest::newRow("blank before") << QJsonValue(" 600696") << bare << "";
    QTest::newRow("prefix, line feed") << QJsonValue("sh600696\n") << prefix << "";
    QTest::newRow("suffix, line feed") << QJsonValue("600696.SH\n") << suffix << "";
}

void TestReplyRows::stockCode()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, affix);
    QFETCH(QString, code);
    QCOMPARE(replyrows::stockCode(value, Affix(affix)), code);
}

void TestReplyRows::aListKeepsItsStocks()
{
    QObject owner;
    SerialRuns runs;
    QVERIFY(runs.begin(&owner, nullptr));
    // Only the first and third entries have a code. The others fail by a number out of range, an
    // empty array, an object where an array is read by index, and text that is no code.
    const QJsonArray arrays{QJsonArray{"600000", "甲"}, QJsonArray{1e300, "乙"}, QJsonArray{1, "丙"}, QJsonArray{},
                            QJsonObject{{"code", "600001"}}, QJsonArray{"abc", "丁"}};
    QCOMPARE(replyrows::stocks(arrays, replyrows::codeAt(0), "test"),
             (QJsonArray{QJsonArray{"600000", "甲"}, QJsonArray{"000001", "丙"}}));
    const QJsonArray objects{QJsonObject{{"symbol", "600000.SS"}}, QJsonObject{{"symbol", "abc"}},
                             QJsonObject{{"symbol", 2}}, QJsonArray{"600001"}, QJsonObject{{"name", "甲"}}};
    // A text code stays as it was sent, suffix included, while the integer 2 is replaced in its
    // entry by the text 000002.
    QCOMPARE(replyrows::stocks(objects, replyrows::codeAt("symbol", Affix::MarketSuffix), "test"),
             (QJsonArray{QJsonObject{{"symbol", "600000.SS"}}, QJsonObject{{"symbol", "000002"}}}));
    // The list inside a reply, as the worker reads it.
    const QJsonObject reply{{"data", QJsonObject{{"list", arrays}}}, {"code", 0}};
    // The path goes down one key at each slash. Only the list at its end is filtered; the reply's
    // own "code" of 0 is no stock code and must come back unchanged.
    const QJsonObject checked = replyrows::checked(reply, "data/list", replyrows::codeAt(0), "test");
    QCOMPARE(checked.value("data").toObject().value("list").toArray().size(), 2);
    QCOMPARE(checked.value("code"), QJsonValue(0));
    // An empty list is a successful empty answer.
    QCOMPARE(replyrows::stocks(QJsonArray(), replyrows::codeAt(0), "test"), QJsonArray());
    // Dropped entries do not fail the run as long as a stock remains.
    QVERIFY(!runs.failed());
    runs.end();
}

void TestReplyRows::aListOfNoStockIsOfTheWrongShape_data()
{
    QTest::addColumn<QJsonValue>("list");
    QTest::newRow("codes spoiled") << QJsonValue(QJsonArray{QJsonArray{1e300, 1e300}, QJsonArray{"abc", "abc"}});
    QTest::newRow("no code") << QJsonValue(QJsonArray{QJsonArray{}, QJsonArray{}});
    // The values would pass as codes, but the entries are not arrays, so there is no column 0 to
    // read.
    QTest::newRow("entries of another kind") << QJsonValue(QJsonArray{"600000", 600000});
    QTest::newRow("no list") << QJsonValue("600000");
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
}

void TestReplyRows::aListOfNoStockIsOfTheWrongShape()
{
    QFETCH(QJsonValue, list);
    QObject owner;
    // The same bad list goes through both entry points: takeStocks, which fills the caller's
    // array, and checked, which returns the reply.
    for (int way = 0; way < 2; ++way) {
        // A new object for each way, so a failure from the first cannot pass for one from the
        // second.
        SerialRuns runs;
        QVERIFY(runs.begin(&owner, nullptr));
        if (way == 0) {
            // Starts with an entry in it, so the comparison shows that takeStocks empties the
            // array on failure instead of leaving old rows.
            QJsonArray rows{1};
            QVERIFY(!replyrows::takeStocks(list, replyrows::codeAt(0), &rows, "test"));
            QCOMPARE(rows, QJsonArray());
        } else {
            bool failed = false;
            // In the "missing" row the Undefined value leaves the key out of the object, so the
            // path leads nowhere. On failure an empty object comes back, not the unfiltered reply.
            QCOMPARE(replyrows::checked(QJsonObject{{"List", list}}, "List", replyrows::codeAt(0), "test", &failed),
                     QJsonObject());
            QVERIFY(failed);
        }
        QVERIFY(runs.failed());
        runs.end();
    }
}

namespace {
QString withoutDots(const QString &text)
{
    // remove changes the string in place, so it works on a copy of the const argument.
    return QString(text).remove(QLatin1Char('.'));
}
}

// A worker's own reading decides what its rows keep; an integer code is put in as its padded text.
void TestReplyRows::aReadingOfItsOwn()
{
    QObject owner;
    SerialRuns runs;
    QVERIFY(runs.begin(&owner, nullptr));
    // Without its point 600.696 becomes 600696 and passes, yet the entry keeps the text as sent.
    // The last one becomes 600696 with a line feed, so the result of a reading is still checked
    // for six digits.
    const QJsonArray list{QJsonObject{{"c", "600.696"}}, QJsonObject{{"c", "sh600696"}}, QJsonObject{{"c", 1}},
                          QJsonObject{{"c", "60069.6\n"}}};
    QCOMPARE(replyrows::stocks(list, replyrows::codeAt("c", withoutDots), "test"),
             (QJsonArray{QJsonObject{{"c", "600.696"}}, QJsonObject{{"c", "000001"}}}));
    QVERIFY(!runs.failed());
    runs.end();
    QCOMPARE(replyrows::codeText(QJsonValue(1)), QStringLiteral("000001"));
    // codeText only turns a value into text: an integer is padded, a string comes back unchecked,
    // and a fraction or a bool gives an empty string.
    QCOMPARE(replyrows::codeText(QJsonValue("sh600000")), QStringLiteral("sh600000"));
    QCOMPARE(replyrows::codeText(QJsonValue(1.5)), QString());
    QCOMPARE(replyrows::codeText(QJsonValue(true)), QString());
}

void TestReplyRows::builtRowsKeepTheirStocks()
{
    QObject owner;
    SerialRuns runs;
    QVERIFY(runs.begin(&owner, nullptr));
    const QList<QStringList> rows{{"甲", "600000"}, {"乙", ""}, {"丙", "600000.SH"}, {"丁"}, {"戊", "abc"}};
    // Without an affix argument only bare codes pass, so 600000.SH is dropped. The row with one
    // cell has no column 1 and is dropped too.
    QCOMPARE(replyrows::stockRows(rows, 1, "test"), (QList<QStringList>{{"甲", "600000"}}));
    // With the suffix allowed the row stays, and its cell still reads 600000.SH.
    QCOMPARE(replyrows::stockRows(rows, 1, "test", Affix::MarketSuffix),
             (QList<QStringList>{{"甲", "600000"}, {"丙", "600000.SH"}}));
    QVERIFY(!runs.failed());
    // Rows were given but none is a stock, which fails the run. This call comes last so that the
    // check above sees the run before the failure.
    QCOMPARE(replyrows::stockRows({{"乙", ""}, {"丁"}}, 1, "test"), QList<QStringList>());
    QVERIFY(runs.failed());
    runs.end();
}

QTEST_MAIN(TestReplyRows)
#include "tst_replyrows.moc"
