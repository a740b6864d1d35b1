/*
 * Pins down how JSON numbers and numeric texts turn into doubles, whole numbers and display texts.
 * Tables hold the input next to each expected form, so that one value is checked through several
 * conversions at once. Values that are not finite or are too large become 0 in each form, while
 * texts that are no numbers at all pass through the display functions unchanged. A last test adds
 * 64-bit integers near the ends of their range.
 */
#include <limits>

#include <QJsonValue>
#include <QtTest>

#include "common/jsonvalues.h"

// The one checked conversion: out of range or not finite reads as 0, and nothing it gives prints in more than
// 15 significant digits.
class TestJsonValues : public QObject
{
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void numberTexts_data();
    void numberTexts();
    void fixedTexts_data();
    void fixedTexts();
    void sumsClamp();
};

void TestJsonValues::conversions_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("whole"); // toInt64: a number rounded, a text only when it holds an integer
    QTest::addColumn<QString>("text");
    // Read as a whole number, 12.5 rounds to 13, while the text "-3.25" further down gives 0
    // because it holds no integer.
    QTest::newRow("a price") << QJsonValue(12.5) << 12.5 << qint64(13) << "12.5";
    QTest::newRow("an amount") << QJsonValue(123456789012.0) << 123456789012.0 << qint64(123456789012) << "123456789012";
    QTest::newRow("a numeric text") << QJsonValue("-3.25") << -3.25 << qint64(0) << "-3.25";
    QTest::newRow("a whole text") << QJsonValue("123") << 123.0 << qint64(123) << "123";
    // The edge of the range: 999999999999999 has 15 digits and stays, and 1e15 in the next row,
    // one more, already reads as 0.
    QTest::newRow("just in range") << QJsonValue(999999999999999.0) << 999999999999999.0 << qint64(999999999999999)
                                   << "999999999999999";
    QTest::newRow("out of range") << QJsonValue(1e15) << 0.0 << qint64(0) << "0";
    QTest::newRow("a huge price") << QJsonValue(1e300) << 0.0 << qint64(0) << "0";
    QTest::newRow("a huge fall") << QJsonValue(-1e300) << 0.0 << qint64(0) << "0";
    QTest::newRow("the largest double") << QJsonValue(std::numeric_limits<double>::max()) << 0.0 << qint64(0) << "0";
    QTest::newRow("text nan") << QJsonValue("nan") << 0.0 << qint64(0) << "0";
    QTest::newRow("text inf") << QJsonValue("inf") << 0.0 << qint64(0) << "0";
    QTest::newRow("text -Infinity") << QJsonValue("-Infinity") << 0.0 << qint64(0) << "0";
    QTest::newRow("text 1e400") << QJsonValue("1e400") << 0.0 << qint64(0) << "0";
    QTest::newRow("text 1e300") << QJsonValue("1e300") << 0.0 << qint64(0) << "0";
    QTest::newRow("a long digit text") << QJsonValue("12345678901234567890") << 0.0 << qint64(0) << "0";
    // A text that is no number reads as 0 but is shown as it stands, unlike "nan", which is shown
    // as 0.
    QTest::newRow("no number") << QJsonValue("--") << 0.0 << qint64(0) << "--";
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0.0 << qint64(0) << "";
}

void TestJsonValues::conversions()
{
    QFETCH(QJsonValue, value);
    QFETCH(double, number);
    QFETCH(qint64, whole);
    QFETCH(QString, text);
    // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing against 0.0,
    // so a refused value has to be exactly 0.
    QCOMPARE(jsonvalues::toDouble(value), number);
    // A numeric text such as "123" gives 123 in the line above and 0 here, since only a JSON
    // number counts.
    QCOMPARE(jsonvalues::numberOnly(value), value.isDouble() ? number : 0.0);
    QCOMPARE(jsonvalues::toInt64(value), whole);
    QCOMPARE(jsonvalues::roundedInt64(value.toDouble()), value.isDouble() ? whole : qint64(0));
    QCOMPARE(jsonvalues::shortText(value), text);
}

void TestJsonValues::numberTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // A number in range keeps its own spelling, trailing zeros and exponent included.
    QTest::newRow("a change as sent") << "10.00" << "10.00";
    QTest::newRow("a signed change") << "-3.5" << "-3.5";
    QTest::newRow("an exponent in range") << "1.5e3" << "1.5e3";
    QTest::newRow("a text") << "首板" << "首板";
    QTest::newRow("a percentage stays a text") << "5%" << "5%";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("nan") << "nan" << "0";
    QTest::newRow("NaN") << "NaN" << "0";
    QTest::newRow("inf") << "inf" << "0";
    QTest::newRow("-inf") << "-inf" << "0";
    QTest::newRow("1e400") << "1e400" << "0";
    QTest::newRow("-1e400") << "-1e400" << "0";
    QTest::newRow("1e300") << "1e300" << "0";
    QTest::newRow("20 digits") << "98765432109876543210" << "0";
    // The 17 digits are cut to 15 with rounding: the final 5 before the cut is followed by 67 and
    // becomes 6.
    QTest::newRow("17 significant digits") << "0.12345678901234567" << "0.123456789012346";
}

void TestJsonValues::numberTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(jsonvalues::numberText(text), shown);
}

void TestJsonValues::fixedTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("a price") << 12.345 << 2 << "12.35";
    QTest::newRow("a fall") << -3.0 << 2 << "-3.00";
    QTest::newRow("no decimals") << 7.6 << 0 << "8";
    // The whole part already uses the 15 digits, so both requested decimals are dropped; in the
    // next row 13 digits leave room for two.
    QTest::newRow("fifteen digits leave no decimals") << 123456789012345.0 << 2 << "123456789012345";
    QTest::newRow("thirteen digits leave two") << 1234567890123.25 << 2 << "1234567890123.25";
    // The value becomes 0 but is still written with the decimals asked for.
    QTest::newRow("out of range") << 1e300 << 2 << "0.00";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << "0.00";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1 << "0.0";
}

void TestJsonValues::fixedTexts()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(jsonvalues::fixedText(value, decimals), text);
}

// The sums stop at the ends of the range: max - 1 plus 5 gives max, where a plain signed addition
// would overflow, which is undefined in C++. The last line shows that starting from max does not
// clamp a sum that fits.
void TestJsonValues::sumsClamp()
{
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QCOMPARE(jsonvalues::addClamped(2, 3), qint64(5));
    QCOMPARE(jsonvalues::addClamped(max - 1, 5), max);
    QCOMPARE(jsonvalues::addClamped(min + 1, -5), min);
    QCOMPARE(jsonvalues::addClamped(max, -1), max - 1);
}

QTEST_APPLESS_MAIN(TestJsonValues)
#include "tst_jsonvalues.moc"
