/*
 * Pins the exact texts the amount formatters write and the values the amount and board-count
 * parsers read back. Each slot ending in _data fills a table, and Qt Test runs the slot of the
 * same name without that suffix once per row, so the two names must stay in step. The amount
 * tables share one column layout, while the parser tables declare their own. The read-back test
 * joins both halves by parsing what formatAmount wrote.
 */
#include <QtTest>

#include <limits>

#include "common/amount.h"

// Lets the enum travel inside a QVariant, which addColumn and QFETCH need for the form column of
// boardCountPair.
Q_DECLARE_METATYPE(BoardPairForm)

class TestAmount : public QObject
{
    Q_OBJECT
private slots:
    void formatAmountTexts_data();
    void formatAmountTexts();
    void formatAmountWideTexts_data();
    void formatAmountWideTexts();
    void formatAmountFixedTexts_data();
    void formatAmountFixedTexts();
    void formatAmountAbsTexts_data();
    void formatAmountAbsTexts();
    void extremesKeepTheirForm();
    void parseAmountValues_data();
    void parseAmountValues();
    void formattedTextsReadBack_data();
    void formattedTextsReadBack();
    void boardCount_data();
    void boardCount();
    void boardCountPair_data();
    void boardCountPair();
    void boardStreak_data();
    void boardStreak();
};

namespace {
// Must run before the first amountRow of a table. QFETCH looks columns up by name and type, so
// these strings have to match the variables in the four formatter tests.
void amountColumns()
{
    QTest::addColumn<qint64>("yuan");
    QTest::addColumn<QString>("expected");
}

// The amount itself becomes the row name, so a failure shows which input broke. The cast makes the
// variadic argument fit %lld.
void amountRow(qint64 yuan, const QString &expected)
{
    QTest::addRow("%lld", static_cast<long long>(yuan)) << yuan << expected;
}
}

void TestAmount::formatAmountTexts_data()
{
    amountColumns();
    // Magnitudes below 10000 collapse to "0", and the negative one carries no sign.
    amountRow(0, "0");
    amountRow(9999, "0");
    amountRow(-9999, "0");
    amountRow(10000, "1.00万");
    // 11250 is 1.125万, an exact half that rounds away from zero on both sides. 10050 is 1.005万,
    // which a double holds slightly below the half, hence 1.00.
    amountRow(11250, "1.13万");
    amountRow(-11250, "-1.13万");
    amountRow(10050, "1.00万");
    amountRow(99995, "10.00万");
    amountRow(99999, "10.00万");
    amountRow(100000, "10.00万");
    amountRow(999999, "100.00万");
    amountRow(-50000, "-5.00万");
    // Decimals shrink as the 万 value grows: two below 100, one from 100, none from 1000. The
    // unrounded value decides, so 999999 still prints 100.00万.
    amountRow(1000000, "100.0万");
    amountRow(1002500, "100.3万");
    amountRow(9999999, "1000.0万");
    amountRow(10000000, "1000万");
    amountRow(12345000, "1235万");
    // A half at the whole-number step goes upward: 1234.5 becomes 1235, but -1234.5 becomes -1234.
    amountRow(-12345000, "-1234万");
    // The unit is also picked before rounding, so one yuan short of 1亿 stays in 万 and prints five
    // digits.
    amountRow(99999999, "10000万");
    amountRow(100000000, "1.00亿");
    amountRow(123456789, "1.23亿");
    amountRow(-123456789, "-1.23亿");
    amountRow(12345678901LL, "123.46亿");
    amountRow(123456789012LL, "1234.57亿");
}

void TestAmount::formatAmountTexts()
{
    QFETCH(qint64, yuan);
    QFETCH(QString, expected);
    QCOMPARE(formatAmount(yuan), expected);
}

void TestAmount::formatAmountWideTexts_data()
{
    amountColumns();
    amountRow(9999, "0");
    amountRow(11250, "1.13万");
    amountRow(1000000, "100.0万");
    amountRow(12345000, "1235万");
    amountRow(99999999, "10000万");
    amountRow(123456789, "1.23亿");
    amountRow(1234567890, "12.35亿");
    // Here 亿 values lose decimals as 万 values do: 12.35亿, then 123.5亿, then 1235亿. formatAmount
    // keeps two decimals for the same amounts.
    amountRow(12345678901LL, "123.5亿");
    amountRow(-12345678901LL, "-123.5亿");
    amountRow(99999999999LL, "1000.0亿");
    amountRow(123456789012LL, "1235亿");
    amountRow(-123450000000LL, "-1234亿");
}

void TestAmount::formatAmountWideTexts()
{
    QFETCH(qint64, yuan);
    QFETCH(QString, expected);
    QCOMPARE(formatAmountWide(yuan), expected);
}

void TestAmount::formatAmountFixedTexts_data()
{
    amountColumns();
    amountRow(9999, "0");
    amountRow(11250, "1.13万");
    // Two decimals stay at every size above the "0" range, where formatAmount would write 100.0万.
    amountRow(1000000, "100.00万");
    amountRow(12345000, "1234.50万");
    amountRow(-12345000, "-1234.50万");
    amountRow(99999999, "10000.00万");
    amountRow(100000000, "1.00亿");
    amountRow(123456789012LL, "1234.57亿");
}

void TestAmount::formatAmountFixedTexts()
{
    QFETCH(qint64, yuan);
    QFETCH(QString, expected);
    QCOMPARE(formatAmountFixed(yuan), expected);
}

void TestAmount::formatAmountAbsTexts_data()
{
    amountColumns();
    amountRow(-9999, "0");
    amountRow(-50000, "5.00万");
    amountRow(-11250, "1.13万");
    amountRow(-1002500, "100.3万");
    // The sign goes before rounding: -12345000 gives 1235万, whereas formatAmount turns it into
    // -1234万.
    amountRow(-12345000, "1235万");
    amountRow(12345000, "1235万");
    amountRow(-123456789, "1.23亿");
}

void TestAmount::formatAmountAbsTexts()
{
    QFETCH(qint64, yuan);
    QFETCH(QString, expected);
    QCOMPARE(formatAmountAbs(yuan), expected);
}

void TestAmount::extremesKeepTheirForm()
{
    // The lowest qint64 has no positive counterpart, so plain negation would overflow. Its
    // magnitude is one more than the maximum, a difference two decimals of 亿 cannot show, so both
    // must print alike.
    const qint64 lowest = std::numeric_limits<qint64>::min();
    QVERIFY(formatAmount(lowest).startsWith('-'));
    QVERIFY(formatAmount(lowest).endsWith(QStringLiteral("亿")));
    QVERIFY(!formatAmountAbs(lowest).startsWith('-'));
    QCOMPARE(formatAmountAbs(lowest), formatAmount(std::numeric_limits<qint64>::max()));
}

void TestAmount::parseAmountValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("1.23亿") << "1.23亿" << 123000000.0;
    QTest::newRow("12.5万") << "12.5万" << 125000.0;
    QTest::newRow("-3.5万") << "-3.5万" << -35000.0;
    QTest::newRow("blanks around") << " 2万 " << 20000.0;
    // Only one unit is applied: the result is 1 times 100000000, not a trillion.
    QTest::newRow("both units count as 亿") << "1万亿" << 100000000.0;
    QTest::newRow("zero") << "0" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // Without 万 or 亿 the text reads as 0, even when it is a valid number.
    QTest::newRow("plain number") << "5000" << 0.0;
    QTest::newRow("no number") << "abc万" << 0.0;
    QTest::newRow("dash") << "--" << 0.0;
}

void TestAmount::parseAmountValues()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a tiny relative error, but an expected 0 must be met exactly.
    QCOMPARE(parseAmount(text), expected);
}

// What the formatters write must sort by value once read back.
void TestAmount::formattedTextsReadBack_data()
{
    QTest::addColumn<qint64>("smaller");
    QTest::addColumn<qint64>("larger");
    // 9999 is written "0" and 10000 is written "1.00万", so they read back as 0 and 10000. The
    // pairs sit where the unit or sign changes, and equal values would fail the strict comparison.
    QTest::newRow("0 and 1.00万") << qint64(9999) << qint64(10000);
    QTest::newRow("10000万 and 1.00亿") << qint64(99990000) << qint64(100000000);
    QTest::newRow("negative 万 and 0") << qint64(-50000) << qint64(0);
    QTest::newRow("negative 亿 and 万") << qint64(-123456789) << qint64(-12345000);
}

void TestAmount::formattedTextsReadBack()
{
    QFETCH(qint64, smaller);
    QFETCH(qint64, larger);
    QVERIFY2(parseAmount(formatAmount(smaller)) < parseAmount(formatAmount(larger)),
             qPrintable(formatAmount(smaller) + " < " + formatAmount(larger)));
}

void TestAmount::boardCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("首板") << "首板" << "1";
    QTest::newRow("首 anywhere") << "3天首板" << "1";
    QTest::newRow("3天2板") << "3天2板" << "2";
    QTest::newRow("5连板") << "5连板" << "5";
    QTest::newRow("12") << "12" << "12";
    QTest::newRow("long count read whole") << "10天123板" << "123";
    // A Chinese character may border a number, but a Latin letter or underscore may not. So the
    // "3_2" that parseBoardCountPair writes is no input for this parser.
    QTest::newRow("digits next to a letter are no number") << "N2" << "";
    QTest::newRow("digits joined by _ are no number") << "3_2" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no digits") << "连板" << "";
}

void TestAmount::boardCount()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(parseBoardCount(text), expected);
}

void TestAmount::boardCountPair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<BoardPairForm>("form");
    QTest::addColumn<QString>("expected");
    const auto main = BoardPairForm::MainWindow;
    const auto ladder = BoardPairForm::PlateLadder;
    const auto ladderNull = BoardPairForm::PlateLadderWithNull;
    QTest::newRow("empty, main window") << "" << main << "1";
    QTest::newRow("empty, plate ladder") << "" << ladder << "1";
    QTest::newRow("empty, plate ladder with null") << "" << ladderNull << "1";
    QTest::newRow("首板") << "首板" << main << "1";
    // Equal day and board counts collapse to one number; different ones are joined as days_boards.
    QTest::newRow("2天2板") << "2天2板" << main << "2";
    QTest::newRow("3天2板") << "3天2板" << main << "3_2";
    QTest::newRow("3天2板, plate ladder") << "3天2板" << ladder << "3_2";
    QTest::newRow("12, main window") << "12" << main << "12";
    QTest::newRow("5连板, plate ladder") << "5连板" << ladder << "5";
    // The ladder form yields "1" here, while the rotation form below reads the same text as "12".
    QTest::newRow("12连板 keeps its first character") << "12连板" << ladder << "1";
    QTest::newRow("null, plate ladder with null") << "null" << ladderNull << "1";
    QTest::newRow("5连板, main window") << "5连板" << main << "5";
    QTest::newRow("12, plate ladder") << "12" << ladder << "12";
    QTest::newRow("null, main window") << "null" << main << "1";
    QTest::newRow("no digits") << "连续" << ladder << "1";
    const auto rotation = BoardPairForm::RotationLadder;
    const auto rotationNull = BoardPairForm::RotationLadderWithNull;
    QTest::newRow("12连板, rotation") << "12连板" << rotation << "12";
    QTest::newRow("2连板, rotation") << "2连板" << rotation << "2";
    // 连板 with no digits gives an empty result in the rotation form, unlike 反包, which falls back to
    // "1".
    QTest::newRow("连板 without digits, rotation") << "连板" << rotation << "";
    QTest::newRow("首板, rotation") << "首板" << rotation << "1";
    QTest::newRow("3天2板, rotation") << "3天2板" << rotation << "3_2";
    QTest::newRow("4天4板, rotation") << "4天4板" << rotation << "4";
    QTest::newRow("a single count, rotation") << "5板" << rotation << "5";
    QTest::newRow("no count, rotation") << "反包" << rotation << "1";
    QTest::newRow("null, rotation") << "null" << rotation << "1";
    QTest::newRow("null, rotation with null") << "null" << rotationNull << "1";
    QTest::newRow("empty, rotation") << "" << rotation << "1";
}

void TestAmount::boardCountPair()
{
    QFETCH(QString, text);
    QFETCH(BoardPairForm, form);
    QFETCH(QString, expected);
    QCOMPARE(parseBoardCountPair(text, form), expected);
}

void TestAmount::boardStreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "1";
    QTest::newRow("首板") << "首板" << "1";
    QTest::newRow("3天3板") << "3天3板" << "3";
    // Two boards in three days is no unbroken run, so the streak is 1; 3天3板 counts as 3.
    QTest::newRow("3天2板") << "3天2板" << "1";
    QTest::newRow("5连板") << "5连板" << "5";
    QTest::newRow("bare count") << "4" << "4";
    QTest::newRow("no digits") << "null" << "1";
}

void TestAmount::boardStreak()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(parseBoardStreak(text), expected);
}

QTEST_APPLESS_MAIN(TestAmount)
#include "tst_amount.moc"
