/*
 * Checks sorting in layers: first the keys read from single texts, then the order of whole
 * columns, and last the rules that hold for the listed sort kinds. Column tests wrap texts into
 * rows, sort them on COLUMN and unwrap the result for comparison. The final two tests run the same
 * awkward rows through the row comparators, once against sortRows and once against the laws
 * std::sort relies on. All of them share one collator, which initTestCase must configure before
 * any order is checked.
 */
#include <QtTest>

#include <algorithm>
#include <functional>

#include <QCollator>
#include <QJsonArray>

#include "common/comparators.h"
#include "common/sortengine.h"

// Both enums are used as table columns, so QVariant has to be able to carry them.
Q_DECLARE_METATYPE(SortKind)
Q_DECLARE_METATYPE(Qt::SortOrder)

class TestComparators : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void numberKeys_data();
    void numberKeys();
    void integerKeys_data();
    void integerKeys();
    void amountKeys_data();
    void amountKeys();
    void boardCountKeys_data();
    void boardCountKeys();
    void parenCountKeys_data();
    void parenCountKeys();
    void dayOrdinalKeys_data();
    void dayOrdinalKeys();
    void barFieldKeys_data();
    void barFieldKeys();
    void rankLabels_data();
    void rankLabels();
    void timesDatesAndInvalidTexts_data();
    void timesDatesAndInvalidTexts();
    void tradingDaysNewestFirst();
    void entryTimesEarliestFirst();
    void parenCountTieFollowsTheDirection_data();
    void parenCountTieFollowsTheDirection();
    void sortedColumns_data();
    void sortedColumns();
    void engineAgreesWithComparators_data();
    void engineAgreesWithComparators();
    void comparatorsAreStrictWeakOrders_data();
    void comparatorsAreStrictWeakOrders();

private:
    // Set up once and then only read. The lambdas from rowLess keep a reference to it, so it has
    // to outlive them; as a member it does.
    QCollator collator;
};

namespace {

using RowLess = std::function<bool(const QStringList &, const QStringList &, Qt::SortOrder)>;

// Column 0 holds the same filler in the rows built by rowsOf. Code that sorted on the wrong column
// would see nothing but ties there and leave the input order, which the tables would expose.
const int COLUMN = 1;

QList<QStringList> rowsOf(const QStringList &texts)
{
    QList<QStringList> rows;
    for (const QString &text : texts)
        rows.append({QStringLiteral("c"), text});
    return rows;
}

// value() returns an empty string when a row is too short, where at() would assert. The rows of
// awkwardRows that lack this column depend on it.
QStringList columnOf(const QList<QStringList> &rows)
{
    QStringList texts;
    for (const QStringList &row : rows)
        texts.append(row.value(COLUMN));
    return texts;
}

// Texts that trip readers: empty, not a number, nan, units, blanks, and a row too short for the column.
QList<QStringList> awkwardRows()
{
    QList<QStringList> rows = rowsOf({"", "nan", "abc", "-", "12.5", "3", "-3.5万", "1.2亿", "9000万", "首板",
                                      "3天2板", "10连板", "(123)", "机器人(12)", "b(12)", "a(12)", "第3日",
                                      "第12日", "12.5|3", "|8", "09:30:00", "00:00:00", "25:00:00",
                                      "2024-05-10", "2024-05-09 10:00:00", "龙一", "破板", " 7 ", "1e3", "inf"});
    // One row has a single cell and the next has none, so neither reaches COLUMN. Comparators and
    // engine must both cope with the missing cell.
    rows.append({QStringLiteral("short")});
    rows.append(QStringList());
    return rows;
}

} // namespace

// Qt Test calls this slot once, before the first test and its data.
void TestComparators::initTestCase()
{
    collator.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Digits inside names compare by value, so 板块2 comes before 板块10. Character by character, the
    // 1 of 10 would put it first.
    collator.setNumericMode(true);
}

void TestComparators::numberKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("key");
    QTest::newRow("decimal") << "12.5" << 12.5;
    QTest::newRow("negative") << "-2" << -2.0;
    QTest::newRow("blanks around") << " 7 " << 7.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("lone dash") << "-" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // The whole text must be a number: "5.2%" gives 0, not 5.2, and a thousands separator has the
    // same effect.
    QTest::newRow("percent") << "5.2%" << 0.0;
    QTest::newRow("thousands separator") << "1,000" << 0.0;
    // A nan key would compare false against everything and so seem equal to both 3 and 12.5, which
    // are not equal to each other. Reading it as 0 keeps the order consistent.
    QTest::newRow("nan reads as zero") << "nan" << 0.0;
}

void TestComparators::numberKeys()
{
    QFETCH(QString, text);
    QFETCH(double, key);
    QCOMPARE(sortkeys::number(text), key);
}

void TestComparators::integerKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::newRow("whole") << "12" << 12;
    QTest::newRow("blanks around") << " 12 " << 12;
    QTest::newRow("signed") << "-4" << -4;
    // A decimal is not truncated to 12; it fails as an integer and becomes 0.
    QTest::newRow("decimal point") << "12.5" << 0;
    QTest::newRow("trailing letter") << "12a" << 0;
    // 99999999999 exceeds the int maximum of 2147483647. The key falls to 0 instead of wrapping to
    // some other value.
    QTest::newRow("out of range") << "99999999999" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestComparators::integerKeys()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QCOMPARE(sortkeys::integer(text), key);
}

void TestComparators::amountKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("key");
    QTest::newRow("yi") << "1.2亿" << 120000000.0;
    QTest::newRow("wan") << "9000万" << 90000000.0;
    QTest::newRow("negative wan") << "-3.5万" << -35000.0;
    // Without a unit the key is 0, so in an amount column "123" ties with "0" and sorts below
    // 1.00万.
    QTest::newRow("plain number has no unit") << "123" << 0.0;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("unit alone") << "亿" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("nan with unit") << "nan万" << 0.0;
}

void TestComparators::amountKeys()
{
    QFETCH(QString, text);
    QFETCH(double, key);
    QCOMPARE(sortkeys::amount(text), key);
}

void TestComparators::boardCountKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("numeric");
    QTest::addColumn<double>("orNone");
    // Minus infinity lies below every count, so "no count" stays apart from a real number. The
    // plain boardCount key gives 0 for the same texts.
    const double none = -std::numeric_limits<double>::infinity();
    QTest::newRow("first board") << "首板" << 1.0 << 1.0;
    QTest::newRow("days and boards") << "3天2板" << 2.0 << 2.0;
    QTest::newRow("streak") << "2连板" << 2.0 << 2.0;
    QTest::newRow("ten boards") << "10连板" << 10.0 << 10.0;
    QTest::newRow("bare count") << "12" << 12.0 << 12.0;
    QTest::newRow("empty") << "" << 0.0 << none;
    QTest::newRow("no count") << "板" << 0.0 << none;
}

void TestComparators::boardCountKeys()
{
    QFETCH(QString, text);
    QFETCH(double, numeric);
    QFETCH(double, orNone);
    QCOMPARE(sortkeys::boardCount(text), numeric);
    QCOMPARE(sortkeys::boardCountOrNone(text), orNone);
}

void TestComparators::parenCountKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("key");
    QTest::newRow("bracketed") << "(5)" << qint64(5);
    QTest::newRow("reason with count") << "机器人(12)" << qint64(12);
    // Guards against reading a fixed number of digits: "(123)" must give 123, not 12 or 23.
    QTest::newRow("three digits read whole") << "(123)" << qint64(123);
    QTest::newRow("four digits read whole") << "芯片(1234)" << qint64(1234);
    QTest::newRow("bare count") << "7" << qint64(7);
    // The opening bracket may be missing, and the count is still found.
    QTest::newRow("unbalanced close") << "5)" << qint64(5);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("three letters") << "abc" << qint64(0);
    // Brackets alone are not enough; words inside them give 0.
    QTest::newRow("words in brackets") << "机器人(工业母机)" << qint64(0);
}

void TestComparators::parenCountKeys()
{
    QFETCH(QString, text);
    QFETCH(qint64, key);
    QCOMPARE(sortkeys::parenCount(text), key);
}

void TestComparators::dayOrdinalKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::newRow("third day") << "第3日" << 3;
    QTest::newRow("twelfth day") << "第12日" << 12;
    QTest::newRow("bare number") << "12" << 12;
    // Only Arabic digits count, so 第三日 gets 0 and sorts before 第3日 in ascending order.
    QTest::newRow("chinese numeral") << "第三日" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestComparators::dayOrdinalKeys()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QCOMPARE(sortkeys::dayOrdinal(text), key);
}

void TestComparators::barFieldKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("key");
    QTest::newRow("leading field") << "12.5|3" << 12.5;
    QTest::newRow("no bar") << "7" << 7.0;
    // An empty first field gives 0; the 8 after the bar is not used in its place.
    QTest::newRow("empty first field") << "|8" << 0.0;
    QTest::newRow("no digits") << "abc|1" << 0.0;
}

void TestComparators::barFieldKeys()
{
    QFETCH(QString, text);
    QFETCH(double, key);
    QCOMPARE(sortkeys::barField(text), key);
}

void TestComparators::rankLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("order");
    QTest::newRow("first leader") << "龙一" << 40;
    QTest::newRow("seventh leader") << "龙七" << 34;
    // Labels up to the seventh follow 41 minus the position, so 龙七 is 34. From the eighth on it is
    // 40 minus the position: 龙八 is 32, 十一 is 29 and 三十九 is 1.
    QTest::newRow("eighth leader skips 33") << "龙八" << 32;
    QTest::newRow("tenth leader") << "龙十" << 30;
    QTest::newRow("eleven") << "十一" << 29;
    QTest::newRow("twenty") << "二十" << 20;
    QTest::newRow("twenty-seven") << "二十七" << 13;
    QTest::newRow("thirty-nine") << "三十九" << 1;
    QTest::newRow("broken board") << "破板" << 0;
    // An empty label ranks below 破板 and below unknown labels, which share 0.
    QTest::newRow("empty") << "" << -2;
    QTest::newRow("forty is unknown") << "四十" << 0;
    // Labels must match exactly, without trimming.
    QTest::newRow("trailing blank is unknown") << "龙一 " << 0;
}

void TestComparators::rankLabels()
{
    QFETCH(QString, label);
    QFETCH(int, order);
    QCOMPARE(rankLabelOrder(label), order);
}

void TestComparators::timesDatesAndInvalidTexts_data()
{
    QTest::addColumn<SortKind>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("expected");
    // An unreadable time must not pass for midnight: "bad" comes before "00:00:00" when ascending
    // and after it when descending.
    QTest::newRow("time ascending, invalid before midnight")
        << SortKind::Time << QStringList{"09:31:05", "00:00:00", "bad", "09:25:00"} << Qt::AscendingOrder
        << QStringList{"bad", "00:00:00", "09:25:00", "09:31:05"};
    QTest::newRow("time descending, invalid last")
        << SortKind::Time << QStringList{"", "13:05:00", "00:00:00"} << Qt::DescendingOrder
        << QStringList{"13:05:00", "00:00:00", ""};
    QTest::newRow("date-time across midnight")
        << SortKind::DateTime << QStringList{"2024-05-09 23:59:59", "nope", "2024-05-10 00:00:01"}
        << Qt::DescendingOrder << QStringList{"2024-05-10 00:00:01", "2024-05-09 23:59:59", "nope"};
    QTest::newRow("date ascending") << SortKind::Date << QStringList{"2024-05-10", "x", "2023-12-31"}
                                    << Qt::AscendingOrder << QStringList{"x", "2023-12-31", "2024-05-10"};
}

void TestComparators::timesDatesAndInvalidTexts()
{
    QFETCH(SortKind, kind);
    QFETCH(QStringList, texts);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, expected);
    QCOMPARE(columnOf(sortRows(rowsOf(texts), COLUMN, kind, order, collator)), expected);
}

void TestComparators::tradingDaysNewestFirst()
{
    QStringList days{"2024-05-09", "not a day", "2024-05-10", "2023-12-29"};
    // compareByDate takes two texts instead of rows and a column. The four days have different
    // keys, so the unstable std::sort still has just one possible result.
    std::sort(days.begin(), days.end(),
              [](const QString &a, const QString &b) { return compareByDate(a, b, Qt::DescendingOrder); });
    QCOMPARE(days, (QStringList{"2024-05-10", "2024-05-09", "2023-12-29", "not a day"}));
}

void TestComparators::entryTimesEarliestFirst()
{
    // The time stands at index 2 and may be a JSON number or a string of digits. The third entry
    // ends before that index.
    QVariantList entries{QVariant::fromValue(QJsonArray{"600000", "A", 1715306465, "x"}),
                         QVariant::fromValue(QJsonArray{"600001", "B", "1715305500", "y"}),
                         QVariant::fromValue(QJsonArray{"600002", "C"}),
                         QVariant::fromValue(QJsonArray{"600003", "D", 1715305500.6, "z"})};
    std::stable_sort(entries.begin(), entries.end(), compareByEntryTime);
    QStringList codes;
    for (const QVariant &entry : entries)
        codes.append(entry.value<QJsonArray>().at(0).toString());
    // The short entry counts as 0; a number rounds to the nearest second, after the text of digits.
    QCOMPARE(codes, (QStringList{"600002", "600001", "600003", "600000"}));
    // A variant that holds no array gives key 0, the same as an entry that is too short.
    QCOMPARE(sortkeys::entryTime(QVariant(QStringLiteral("no array"))), qint64(0));
}

void TestComparators::parenCountTieFollowsTheDirection_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("expected");
    // a(12) and b(12) share the key 12, so the text decides, and it follows the sort direction: a
    // before b ascending, b before a descending. With no ties left, std::sort is enough here.
    QTest::newRow("ascending") << Qt::AscendingOrder << QStringList{"(3)", "a(12)", "b(12)", "(123)"};
    QTest::newRow("descending") << Qt::DescendingOrder << QStringList{"(123)", "b(12)", "a(12)", "(3)"};
}

void TestComparators::parenCountTieFollowsTheDirection()
{
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, expected);
    QList<QStringList> rows = rowsOf({"b(12)", "(123)", "a(12)", "(3)"});
    std::sort(rows.begin(), rows.end(), [&](const QStringList &a, const QStringList &b) {
        return compareByParenCount(a, b, COLUMN, order, collator);
    });
    QCOMPARE(columnOf(rows), expected);
}

void TestComparators::sortedColumns_data()
{
    QTest::addColumn<SortKind>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("expected");
    // "5.2%", "", "1,000" and "0" all have key 0 and keep their received order, even in descending
    // order. Reversing an ascending result would turn such ties around and fail this row.
    QTest::newRow("number: units and separators sort with zeros, in received order")
        << SortKind::Number << QStringList{"3", "5.2%", "-1", "12.5", "", "1,000", "0"} << Qt::DescendingOrder
        << QStringList{"12.5", "3", "5.2%", "", "1,000", "0", "-1"};
    QTest::newRow("integer: a decimal point falls among the zeros")
        << SortKind::Integer << QStringList{"12.5", "2", "12"} << Qt::DescendingOrder
        << QStringList{"12", "2", "12.5"};
    // "123" has no unit, so its key is 0: it lands below 9000万 and keeps its place ahead of "0".
    QTest::newRow("amount: units against plain numbers")
        << SortKind::Amount << QStringList{"123", "9000万", "-3.5万", "1.2亿", "0"} << Qt::DescendingOrder
        << QStringList{"1.2亿", "9000万", "123", "0", "-3.5万"};
    QTest::newRow("board count: ten boards above nine")
        << SortKind::BoardCount << QStringList{"9连板", "首板", "10连板", "3天2板", ""} << Qt::DescendingOrder
        << QStringList{"10连板", "9连板", "3天2板", "首板", ""};
    // Despite the kind's name the values decide: 2 comes before 10, where comparing characters
    // would put "10" first. The empty text has no count and leads.
    QTest::newRow("board count as text ascending: no count first, then by number")
        << SortKind::BoardCountText << QStringList{"2", "", "10", "1", "3", "11"} << Qt::AscendingOrder
        << QStringList{"", "1", "2", "3", "10", "11"};
    QTest::newRow("board count as text descending: ten above nine")
        << SortKind::BoardCountText << QStringList{"9", "10", ""} << Qt::DescendingOrder
        << QStringList{"10", "9", ""};
    QTest::newRow("day ordinal ascending") << SortKind::DayOrdinal << QStringList{"第12日", "第3日", "第三日"}
                                           << Qt::AscendingOrder << QStringList{"第三日", "第3日", "第12日"};
    QTest::newRow("bar field") << SortKind::BarField << QStringList{"|8", "7", "12.5|3"} << Qt::DescendingOrder
                               << QStringList{"12.5|3", "7", "|8"};
    // 破板 and the unknown 怪 tie at 0 and keep their input order, while the empty label falls to the
    // end.
    QTest::newRow("rank labels") << SortKind::RankLabel << QStringList{"", "破板", "十一", "龙二", "龙一", "怪"}
                                 << Qt::DescendingOrder << QStringList{"龙一", "龙二", "十一", "破板", "怪", ""};
    QTest::newRow("collated names, numbers inside by value")
        << SortKind::Collated << QStringList{"板块10", "板块2", "板块1"} << Qt::AscendingOrder
        << QStringList{"板块1", "板块2", "板块10"};
    // Code units put upper case first: B is 66, a is 97 and b is 98. The collator plays no part in
    // this kind.
    QTest::newRow("plain text by code units") << SortKind::PlainText << QStringList{"b", "B", "a"}
                                              << Qt::AscendingOrder << QStringList{"B", "a", "b"};
    // Descending order is requested, yet the rows must come back untouched.
    QTest::newRow("not sortable keeps the order") << SortKind::None << QStringList{"2", "1", "3"}
                                                  << Qt::DescendingOrder << QStringList{"2", "1", "3"};
}

void TestComparators::sortedColumns()
{
    QFETCH(SortKind, kind);
    QFETCH(QStringList, texts);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, expected);
    QCOMPARE(columnOf(sortRows(rowsOf(texts), COLUMN, kind, order, collator)), expected);
}

namespace {

void kindColumns()
{
    QTest::addColumn<SortKind>("kind");
}

} // namespace

void TestComparators::engineAgreesWithComparators_data()
{
    kindColumns();
    // SortKind::None is left out because it keeps the input order, while rowLess would compare it
    // as a number. A new sortable kind needs an entry here and a case in rowLess to be covered by
    // both tests below.
    const QList<QPair<const char *, SortKind>> kinds = {
        {"number", SortKind::Number},       {"integer", SortKind::Integer},
        {"amount", SortKind::Amount},       {"board count", SortKind::BoardCount},
        {"board count text", SortKind::BoardCountText}, {"paren count", SortKind::ParenCount},
        {"day ordinal", SortKind::DayOrdinal}, {"bar field", SortKind::BarField},
        {"time", SortKind::Time},           {"date-time", SortKind::DateTime},
        {"rank label", SortKind::RankLabel}, {"collated", SortKind::Collated},
        {"plain text", SortKind::PlainText},
    };
    for (const auto &kind : kinds)
        QTest::newRow(kind.first) << kind.second;
}

namespace {

// Maps a kind to the public row comparator that should agree with it. Wrapping the different
// signatures in one RowLess lets both tests treat the kinds alike. The collator is captured by
// reference, so the result must not outlive it.
RowLess rowLess(SortKind kind, const QCollator &collator)
{
    switch (kind) {
    case SortKind::Integer:
        return [](auto &a, auto &b, Qt::SortOrder o) { return compareByInteger(a, b, COLUMN, o); };
    case SortKind::Amount:
        return [](auto &a, auto &b, Qt::SortOrder o) { return compareByAmount(a, b, COLUMN, o); };
    case SortKind::BoardCount:
        return [](auto &a, auto &b, Qt::SortOrder o) { return compareByBoardCount(a, b, COLUMN, o); };
    case SortKind::BoardCountText:
        return [](auto &a, auto &b, Qt::SortOrder o) {
            // The form argument is what separates this kind from BoardCount, which uses the same
            // comparator with its default.
            return compareByBoardCount(a, b, COLUMN, o, BoardCountForm::Text);
        };
    case SortKind::ParenCount:
        return [&collator](auto &a, auto &b, Qt::SortOrder o) {
            return compareByParenCount(a, b, COLUMN, o, collator);
        };
    case SortKind::DayOrdinal:
        return [](auto &a, auto &b, Qt::SortOrder o) { return compareByDayOrdinal(a, b, COLUMN, o); };
    case SortKind::BarField:
        return [](auto &a, auto &b, Qt::SortOrder o) { return compareByBarField(a, b, COLUMN, o); };
    case SortKind::Time:
        return [](auto &a, auto &b, Qt::SortOrder o) { return compareByTime(a, b, COLUMN, o); };
    case SortKind::DateTime:
        return [](auto &a, auto &b, Qt::SortOrder o) {
            // The comparator takes the format from its caller. It has to describe the same
            // date-time texts that sortRows accepts for this kind, or the two orders would part.
            return compareByDateTime(a, b, COLUMN, QStringLiteral("yyyy-MM-dd hh:mm:ss"), o);
        };
    case SortKind::RankLabel:
        return [](auto &a, auto &b, Qt::SortOrder o) { return compareByRankLabel(a, b, COLUMN, o); };
    case SortKind::Collated:
        return [&collator](auto &a, auto &b, Qt::SortOrder o) { return compareByText(a, b, COLUMN, o, collator); };
    case SortKind::PlainText:
        return [](auto &a, auto &b, Qt::SortOrder o) { return compareByPlainText(a, b, COLUMN, o); };
    // Serves SortKind::Number, but also any kind without a case of its own, which would then be
    // compared as a number without warning.
    default:
        return [](auto &a, auto &b, Qt::SortOrder o) { return compareByNumber(a, b, COLUMN, o); };
    }
}

} // namespace

// The engine reads keys once per row; its order must be the one the row comparators give.
void TestComparators::engineAgreesWithComparators()
{
    QFETCH(SortKind, kind);
    const RowLess less = rowLess(kind, collator);
    const QList<QStringList> rows = awkwardRows();
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // Each direction starts again from the unsorted rows, so ties are judged by their original
        // order and not by the previous pass.
        QList<QStringList> expected = rows;
        // A stable sort is needed because many awkward texts share a key, and sortRows keeps such
        // ties in received order. With std::sort the expected order of ties would be arbitrary.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const QStringList &a, const QStringList &b) { return less(a, b, order); });
        const QList<QStringList> sorted = sortRows(rows, COLUMN, kind, order, collator);
        QVERIFY2(columnOf(sorted) == columnOf(expected),
                 qPrintable(columnOf(sorted).join(',') + " != " + columnOf(expected).join(',')));
    }
}

void TestComparators::comparatorsAreStrictWeakOrders_data()
{
    // Borrows the other test's table, so both cover the same kinds.
    engineAgreesWithComparators_data();
}

void TestComparators::comparatorsAreStrictWeakOrders()
{
    QFETCH(SortKind, kind);
    const RowLess less = rowLess(kind, collator);
    const QList<QStringList> rows = awkwardRows();
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // Works on row indexes, so the laws below can be written for a, b and c while the
        // direction stays fixed.
        auto lt = [&](int x, int y) { return less(rows.at(x), rows.at(y), order); };
        // Two rows are equivalent when neither sorts before the other; their texts may still
        // differ, as "abc" and "-" do under number keys.
        auto equivalent = [&](int x, int y) { return !lt(x, y) && !lt(y, x); };
        // Tries every triple, repeats included: 32 rows make 32768 of them per direction. The cost
        // grows with the cube of awkwardRows, so add rows there sparingly.
        for (int a = 0; a < rows.size(); ++a) {
            // A row must never sort before itself. std::sort has undefined behaviour with a
            // comparator that breaks this, and may run past the range.
            QVERIFY2(!lt(a, a), qPrintable("irreflexive: " + rows.at(a).value(COLUMN)));
            for (int b = 0; b < rows.size(); ++b) {
                for (int c = 0; c < rows.size(); ++c) {
                    const QString names = rows.at(a).value(COLUMN) + " | " + rows.at(b).value(COLUMN) + " | " +
                                          rows.at(c).value(COLUMN);
                    // A failed QVERIFY2 returns from the test at once, so the message names the
                    // first triple that breaks the law.
                    if (lt(a, b) && lt(b, c))
                        QVERIFY2(lt(a, c), qPrintable("transitive: " + names));
                    // Catches keys that tie with too much: if 3 tied with "nan" and "nan" tied
                    // with 12.5, then 3 would have to tie with 12.5, which it does not.
                    if (equivalent(a, b) && equivalent(b, c))
                        QVERIFY2(equivalent(a, c), qPrintable("equivalence transitive: " + names));
                }
            }
        }
    }
}

QTEST_MAIN(TestComparators)
#include "tst_comparators.moc"
