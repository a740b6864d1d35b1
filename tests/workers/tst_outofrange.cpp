/*
 * Feeds extreme numbers and number texts to the row readers of many workers and checks the cells
 * they produce. Each reader is wrapped in a function from one JSON value to a list of cells, which
 * builds the smallest reply its parser accepts and puts the value wherever a figure is expected.
 * The data function crosses the readers with the values, and one test body checks every
 * combination. A separate test covers sums, where values that are fine one by one overflow when
 * added.
 */
#include <functional>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include "common/boardflags.h"
#include "workers/auction/jingjia.h"
#include "workers/dragontiger/allbk.h"
#include "workers/dragontiger/lhxw.h"
#include "workers/dragontiger/sslhb.h"
#include "workers/dragontiger/thslhb.h"
#include "workers/dragontiger/yzdx.h"
#include "workers/dragontiger/yzlh.h"
#include "workers/screening/dcggss.h"
#include "workers/screening/dcznxg.h"
#include "workers/screening/ssdd.h"
#include "workers/screening/thswcxg.h"
#include "workers/screening/yzyd.h"
#include "workers/screening/zxg.h"
#include "workers/sectors/ssdp.h"
#include "workers/sectors/xgbrdjd.h"
#include "workers/sentiment/fxb.h"
#include "workers/sentiment/pmsl.h"
#include "workers/sentiment/qiangdu.h"
#include "workers/sentiment/rqb.h"

// Every reader shows an out-of-range or not finite value as 0: no cell holds "inf", "nan", an exponent or more
// than 15 significant digits, whatever number or number text the reply carries.
using Reader = std::function<QStringList(const QJsonValue &)>;
// Lets a Reader be stored in a QVariant and so in a test data column.
Q_DECLARE_METATYPE(Reader)

namespace {
// Builds an array with the same value at each position, so that a reader meets it whichever
// positions it picks.
QJsonArray filled(int size, const QJsonValue &value)
{
    QJsonArray array;
    for (int i = 0; i < size; ++i)
        array.append(value);
    return array;
}

// Positions 0 and 1 are the code and the name; the rest carry the value.
QJsonArray stockWith(int size, const QJsonValue &value)
{
    // The size must be at least 2, since the two positions replaced below have to exist.
    QJsonArray array = filled(size, value);
    array[0] = QStringLiteral("600001");
    array[1] = QStringLiteral("甲");
    return array;
}

// Joins the cells of several rows into one list, for readers that return a table.
QStringList flatten(const QList<QStringList> &rows)
{
    QStringList cells;
    for (const QStringList &row : rows)
        cells += row;
    return cells;
}

// Wraps one stock in the "list" reply that the seat and hot-money list parsers take.
QJsonObject listOf(const QJsonObject &stock)
{
    return QJsonObject{{QStringLiteral("list"), QJsonArray{stock}}};
}

// JSON has no notation for infinity or NaN, so numbers can only be too large. 1e16 still fits a
// 64-bit integer but takes 17 digits when written out; the others are beyond that type as well.
const QList<QJsonValue> NUMBERS{1e300, -1e300, 1e40, 1e16, std::numeric_limits<double>::max()};
// Text can carry what a JSON number cannot: "nan" and "inf" are accepted by many number parsers,
// "1e400" is beyond the range of a double, and the last one has 24 digits without an exponent.
const QList<QJsonValue> TEXTS{QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("-inf"),
                              QStringLiteral("1e400"), QStringLiteral("1e300"),
                              QStringLiteral("123456789012345678901234")};

// The longest run of digits in the text, leading zeros left out.
int longestDigits(const QString &cell)
{
    // A run may contain dots, so the digits before and after a decimal point count together. Other
    // characters end it: "2024-05-17" gives 4, not 8.
    static const QRegularExpression run(QStringLiteral("[0-9][0-9.]*"));
    int longest = 0;
    auto it = run.globalMatch(cell);
    while (it.hasNext()) {
        QString digits = it.next().captured(0);
        digits.remove(QLatin1Char('.'));
        int i = 0;
        // Stops before the last digit, so "0" still counts as one. "0.0012" becomes "00012" and
        // then "12", which gives 2.
        while (i < digits.size() - 1 && digits.at(i) == QLatin1Char('0'))
            ++i;
        longest = qMax(longest, digits.size() - i);
    }
    return longest;
}
}

// Holds no state between tests: the readers are plain functions, so there is no service and no
// init().
class TestOutOfRange : public QObject
{
    Q_OBJECT
private slots:
    void readersShowZero_data();
    void readersShowZero();
    void tradeSumsClamp();
};

// Crosses 14 number readers with 5 numbers and 11 text readers with those numbers and 6 texts,
// which makes 70 and 121 rows. A new reader goes into the second list if its reply may carry
// figures as text.
void TestOutOfRange::readersShowZero_data()
{
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QJsonValue>("value");
    const QList<QPair<const char *, Reader>> numberReaders{
        {"auction list", [](const QJsonValue &v) { return jingjia::row(stockWith(18, v)); }},
        {"hot-spot stocks", [](const QJsonValue &v) { return xgbrdjd::stockRow(stockWith(20, v), "p", "d"); }},
        {"realtime dragon-tiger", [](const QJsonValue &v) { return sslhb::row(stockWith(30, v)); }},
        {"plate stocks", [](const QJsonValue &v) { return fxb::row(stockWith(40, v)); }},
        {"all plates",
         [](const QJsonValue &v) {
             // The parser returns a single text, which is wrapped in a list to fit the Reader
             // type.
             return QStringList{allbk::plateText({{"List", QJsonArray{QJsonArray{"1", "光伏", v}}}})};
         }},
        {"watch list quote",
         [](const QJsonValue &v) {
             // Every figure of the quote gets the value at once, so one row of test data covers
             // all these fields.
             QJsonObject real;
             for (const char *key : {"open_px", "avg_px", "high_px", "down_px", "amplitude", "amount_in",
                                     "amount_out", "entrust_rate", "vol_ratio", "actualcirculation_value",
                                     "circulation_value", "circulation_amount", "pe_rate", "jtPeRate", "TTMPeRate",
                                     "dyn_pb_rate", "total_shares"})
                 real.insert(QLatin1String(key), v);
             return zxg::quoteRow("600001", {{"name", "甲"}, {"real", real}, {"YJJY", filled(6, v)}});
         }},
        {"broker dragon-tiger",
         [](const QJsonValue &v) {
             QJsonObject item{{"stock_code", "600001"}, {"stock_name", "甲"}};
             for (const char *key : {"change", "org_net_value", "hot_money_net_value", "hot_rank", "buy_value",
                                     "sell_value", "net_value"})
                 item.insert(QLatin1String(key), v);
             return thslhb::row(item);
         }},
        {"volume forecast",
         [](const QJsonValue &v) {
             // The tiny second entry puts a possible divisor near zero next to the extreme value:
             // 1.0 / 1e-30 is already 1e30.
             const QJsonArray header{QJsonObject{{"val", 1.0}}, QJsonObject{{"val", 1e-30}}, QJsonObject{{"val", 1.0}},
                                     QJsonObject{{"val", v}}};
             return QStringList{qiangdu::forecastText(
                 {{"data", QJsonObject{{"charts", QJsonObject{{"header", header}}}}}})};
         }},
        {"plate ranking row", [](const QJsonValue &v) { return ssdp::plateRow(filled(13, v), "3"); }},
        {"deviation row", [](const QJsonValue &v) { return yzyd::manyRow(stockWith(11, v)); }},
        {"deviation index row", [](const QJsonValue &v) { return yzyd::indexRow(stockWith(12, v)); }},
        {"loss effect row", [](const QJsonValue &v) { return pmsl::lossEffectRow(stockWith(7, v)); }},
        {"order row", [](const QJsonValue &v) { return ssdd::orderRow(filled(6, v)); }},
        {"app popularity",
         [](const QJsonValue &v) { return flatten(rqb::appRows({{"List", QJsonArray{stockWith(5, v)}}})); }},
    };
    const QList<QPair<const char *, Reader>> textReaders{
        {"hot-money trend",
         [](const QJsonValue &v) {
             // parseTrend() writes to its two output arguments. The ids are required by the call
             // but not checked here.
             QList<QStringList> rows;
             QStringList ids;
             // The value appears twice in "ts", so the sums over the trades are exercised too, not
             // only the single cells.
             const QJsonObject stock{{"ID", "600001"}, {"Name", "甲"}, {"IncreaseAmount", v}, {"Money", v},
                                     {"ts", QJsonArray{v, v}}};
             yzdx::parseTrend({{"DongXiang", QJsonArray{QJsonObject{{"ID", "1"}, {"ShortName", "x"},
                                                                    {"List", QJsonArray{stock}}}}}},
                              &rows, &ids);
             return flatten(rows);
         }},
        {"seat list",
         [](const QJsonValue &v) {
             // Default flags are passed so that no board filter is asked for; a dropped stock
             // would leave no cells to check.
             return flatten(lhxw::parseList(listOf({{"ID", "600001"}, {"Name", "甲"}, {"IncreaseAmount", v}}),
                                            BoardFlags()));
         }},
        {"hot-money list",
         [](const QJsonValue &v) {
             return flatten(yzlh::parseList(listOf({{"ID", "600001"}, {"Name", "甲"}, {"IncreaseAmount", v},
                                                    {"BuyIn", v}, {"JoinNum", v}, {"Turnover", v}}),
                                            BoardFlags()));
         }},
        {"loss effect texts",
         [](const QJsonValue &v) { return pmsl::lossEffectRow({"600001", "甲", v, v, 0, 0, "x"}); }},
        {"tdx popularity",
         [](const QJsonValue &v) {
             // Only positions 3 and 10 carry the value; the others hold a plain "x" that cannot
             // trip the checks.
             QJsonArray stock = filled(11, QStringLiteral("x"));
             stock[3] = v;
             stock[10] = v;
             return flatten(rqb::tdxRows({0, 0, 0, stock}));
         }},
        {"order texts", [](const QJsonValue &v) { return ssdd::orderRow({"1", "x", v, v, v, "2024-05-17 09:30:00"}); }},
        {"limit-up quotes",
         [](const QJsonValue &v) {
             // Fourteen cells, each an object with a "text". The first joins name and code with
             // "#", and the value fills the other thirteen.
             QJsonArray cells;
             for (int i = 0; i < 14; ++i)
                 cells.append(QJsonObject{{"text", i == 0 ? QJsonValue("甲#600001") : v}});
             return ssdp::limitUpRow(cells);
         }},
        {"robot screening",
         [](const QJsonValue &v) {
             // The heading is an argument of cellText(), so a percentage column and a day count
             // are both tried.
             return QStringList{thswcxg::cellText(QStringLiteral("涨跌幅"), v),
                                thswcxg::cellText(QStringLiteral("连续涨停天数"), v)};
         }},
        {"smart screening", [](const QJsonValue &v) { return QStringList{dcznxg::cellText(v)}; }},
        {"deviation day",
         [](const QJsonValue &v) { return yzyd::manyRow({"600001", "甲", 0, "x", 0, v, v, v, v, v, v}); }},
        {"featured plates",
         [](const QJsonValue &v) {
             return flatten(dcggss::plateRows({{"info", QJsonArray{QJsonArray{"x", v, v, v, v, v}}}}));
         }},
    };
    // The reader's name and the value form the row name, which tells in a failure report what was
    // fed to which reader.
    for (const auto &reader : numberReaders)
        for (const QJsonValue &value : NUMBERS)
            QTest::addRow("%s, %g", reader.first, value.toDouble()) << reader.second << value;
    // A text is named as it stands and a number by its printed form, so the text "1e300" and the
    // number, shown as "1e+300", remain distinct rows.
    for (const auto &reader : textReaders)
        for (const QJsonValue &value : TEXTS + NUMBERS)
            QTest::addRow("%s, %s", reader.first,
                          value.isString() ? qPrintable(value.toString()) : qPrintable(QString::number(value.toDouble())))
                << reader.second << value;
}

// Checks one reader with one value by what its cells must not contain.
void TestOutOfRange::readersShowZero()
{
    QFETCH(Reader, reader);
    QFETCH(QJsonValue, value);
    const QStringList cells = reader(value);
    // Without this check a reader that returns nothing would pass, as the loop would have no cell
    // to look at.
    QVERIFY(!cells.isEmpty());
    for (const QString &cell : cells) {
        // Lower case makes one search enough for spellings such as "INF" and "NaN".
        const QString lower = cell.toLower();
        QVERIFY2(!lower.contains(QLatin1String("inf")) && !lower.contains(QLatin1String("nan")), qPrintable(cell));
        // "e+" finds exponents as number formatting writes them, as in 1e+300; "e4" finds texts
        // such as 1e400 that were passed through unchanged.
        QVERIFY2(!lower.contains(QLatin1String("e+")) && !lower.contains(QLatin1String("e4")), qPrintable(cell));
        QVERIFY2(longestDigits(cell) <= 15, qPrintable(cell));
    }
}

// Many trades near the range's end add up past a 64-bit total: the sums stay at the limit, with their signs.
void TestOutOfRange::tradeSumsClamp()
{
    QJsonArray trades;
    // Each sign adds up to 10000 * 9.99e14 = 9.99e18, above the 64-bit limit of about 9.22e18. A
    // total that wrapped around would come out near -8.46e18, with the wrong sign. The signs
    // alternate, so adding them into one total would hide the overflow.
    for (int i = 0; i < 10000; ++i)
        trades << 9.99e14 << -9.99e14;
    const QJsonObject stock{{"ID", "600001"}, {"Name", "甲"}, {"IncreaseAmount", "1%"}, {"Money", 1}, {"ts", trades}};
    QList<QStringList> rows;
    QStringList ids;
    yzdx::parseTrend({{"DongXiang", QJsonArray{QJsonObject{{"ID", "1"}, {"ShortName", "x"}, {"List", QJsonArray{stock}}}}}},
                     &rows, &ids);
    // Checked before the cells are read, because at(0) on an empty list is not allowed.
    QCOMPARE(rows.size(), 1);
    // Cell 5 holds the sum of the positive trades and cell 6 that of the negative ones, so a
    // flipped sign shows in either.
    QVERIFY2(!rows.at(0).at(5).startsWith(QLatin1Char('-')), qPrintable(rows.at(0).at(5)));
    QVERIFY2(rows.at(0).at(6).startsWith(QLatin1Char('-')), qPrintable(rows.at(0).at(6)));
    QVERIFY(longestDigits(rows.at(0).at(5)) <= 15);
}

// No application object is created: the readers work on values in memory and need no event loop.
QTEST_APPLESS_MAIN(TestOutOfRange)
#include "tst_outofrange.moc"
