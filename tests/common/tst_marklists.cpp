/*
 * Pins how marklists turns table rows into three parallel lists: codes, reasons and detailed
 * reasons. The source tag decides which columns are read, and the Kind decides what is put in
 * front of the reason: a board count, a leader label or nothing. row builds tables of the width
 * each source has, and circled supplies the number map that both the board-count marks and
 * replaceCircledNumbers take. The guards are checked apart from the rows, as messages that are
 * empty when marking may go ahead.
 */
#include <QJsonObject>
#include <QtTest>

#include "common/marklists.h"

using marklists::Kind;

// Lets Kind travel in a QVariant, which addColumn and QFETCH need. It has to stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(Kind)

namespace {
QJsonObject circled()
{
    QJsonObject numbers;
    // Unicode keeps the circled numbers in two separate runs, hence two loops. 1 to 20 start at
    // U+2460, so 3 gives U+2462, which is ③.
    for (int n = 1; n <= 20; ++n)
        numbers.insert(QString::number(n), QString(QChar(0x2460 + n - 1)));
    // 21 to 30 start at U+3251, so 30 gives U+325A, which is ㉚. The map ends there, and the "xgb
    // 31" row relies on 31 having no entry.
    for (int n = 21; n <= 30; ++n)
        numbers.insert(QString::number(n), QString(QChar(0x3251 + n - 21)));
    return numbers;
}

// A row of the given length with the code in column 0, the board text and the reason in their columns and
// "detail" in the last one.
QStringList row(int size, const QString &code, int boardColumn, const QString &board, int reasonColumn,
                const QString &reason)
{
    QStringList cells;
    // Filler cells carry their column number, so a value read from the wrong column names that
    // column in the failure.
    for (int i = 0; i < size; ++i)
        cells.append(QStringLiteral("c%1").arg(i));
    // The last cell is set after the others, so "detail" wins if a given column is also the last
    // one. The columns must lie below size.
    cells[0] = code;
    if (boardColumn >= 0)
        cells[boardColumn] = board;
    cells[reasonColumn] = reason;
    cells.last() = QStringLiteral("detail");
    return cells;
}
}

class TestMarkLists : public QObject
{
    Q_OBJECT
private slots:
    void boardCountLabels_data();
    void boardCountLabels();
    void boardCountMarks_data();
    void boardCountMarks();
    void leaderAndNormalMarks();
    void communityRowsOnlyStocks();
    void ztbDetailIsColumn12();
    void wholeMarket();
    void guards_data();
    void guards();
    void circledNumbersReplaced();
};

void TestMarkLists::boardCountLabels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    // Empty text counts as a first board and gives 1, unlike text that has characters but no
    // number, which gives an empty label (the last row).
    QTest::newRow("empty") << "" << "1";
    QTest::newRow("12") << "12" << "12";
    QTest::newRow("首板") << "首板" << "1";
    // Equal days and boards collapse into one number, unequal ones are joined: 3天3板 gives 3, 5天3板
    // gives 5_3.
    QTest::newRow("3天3板") << "3天3板" << "3";
    QTest::newRow("5天3板") << "5天3板" << "5_3";
    QTest::newRow("10天10板") << "10天10板" << "10";
    // A number after the pair wins over it, so the label is 3 and not 2.
    QTest::newRow("2天2板3") << "2天2板3" << "3";
    QTest::newRow("3连板") << "3连板" << "3";
    QTest::newRow("letters join numbers") << "a3天3板" << "3";
    QTest::newRow("no count") << "连板" << "";
}

void TestMarkLists::boardCountLabels()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    QCOMPARE(marklists::boardCountLabel(text), label);
}

void TestMarkLists::boardCountMarks_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("detail");
    // xgb and vrn write the count as a circled number, the other sources as plain text in front of
    // the reason.
    QTest::newRow("xgb 3") << "xgb" << row(14, "600519", 2, "3", 3, "AI") << "③AI" << "detail";
    // 31 is not in the map, so the reason stands alone instead of getting a plain 31.
    QTest::newRow("xgb 31") << "xgb" << row(14, "600519", 2, "31", 3, "AI") << "AI" << "detail";
    QTest::newRow("vrn 3天3板") << "vrn" << row(13, "600519", 5, "3天3板", 2, "R") << "③R" << "detail";
    // The label 5_3 has no circled form either, so nothing is put in front; the ths row below
    // keeps the same label as text.
    QTest::newRow("vrn 5天3板") << "vrn" << row(13, "600519", 5, "5天3板", 2, "R") << "R" << "detail";
    QTest::newRow("vrn 首板") << "vrn" << row(13, "600519", 5, "首板", 2, "R") << "①R" << "detail";
    // ths gives an empty detail although the last cell of its row holds "detail".
    QTest::newRow("ths 5天3板") << "ths" << row(15, "600519", 9, "5天3板", 4, "R") << "5_3R" << "";
    QTest::newRow("ths 首板") << "ths" << row(15, "600519", 9, "首板", 4, "R") << "1R" << "";
    QTest::newRow("cls 2") << "cls" << row(9, "600519", 6, "2", 7, "R") << "2R" << "detail";
    QTest::newRow("ztb 2天2板") << "ztb" << row(13, "600519", 11, "2天2板", 2, "R") << "2R" << "detail";
    QTest::newRow("jc 4天3板") << "jc" << row(8, "sz000001", 3, "4天3板", 6, "R") << "4_3R" << "detail";
    // An unknown tag is read with the columns of jc: count in 3, reason in 6.
    QTest::newRow("other tag reads as jc") << "zzz" << row(8, "bj830001", 3, "2", 6, "R") << "2R" << "detail";
}

void TestMarkLists::boardCountMarks()
{
    QFETCH(QString, source);
    QFETCH(QStringList, row);
    QFETCH(QString, mark);
    QFETCH(QString, detail);
    // The second row has three cells, too few for any source here, and must be skipped; that is
    // why each list is expected to hold one item.
    const marklists::MarkLists lists =
        marklists::collectLimitUpMarks(Kind::BoardCount, source, {row, {"a", "b", "c"}}, {}, circled());
    // Codes may come with a market prefix, such as sz000001; the list holds the six digits only.
    QCOMPARE(lists.codeList, QStringList {row.at(0).right(6)});
    QCOMPARE(lists.reasonList, QStringList {mark});
    QCOMPARE(lists.detailReasonList, QStringList {detail});
}

void TestMarkLists::leaderAndNormalMarks()
{
    // Loaded from "涨停板*", marked from the Cailianshe table shown after it.
    const QList<QStringList> rows {row(9, "600519", 6, "2", 7, "白酒"), row(9, "000001", 6, "1", 7, "银行")};
    // Only 600519 has a label, so the second row shows what happens without one.
    const QJsonObject labels {{"600519", QString::fromUtf8("龙一")}};
    const marklists::MarkLists leader = marklists::collectLimitUpMarks(Kind::Leader, "cls", rows, labels, circled());
    QCOMPARE(leader.codeList, (QStringList {"600519", "000001"}));
    // The plus sign is written even when the label is missing, which gives "+银行".
    QCOMPARE(leader.reasonList, (QStringList {"龙一+白酒", "+银行"}));
    // The same rows and labels under Normal: neither the label nor the count of 2 may reach the
    // reason.
    const marklists::MarkLists normal = marklists::collectLimitUpMarks(Kind::Normal, "cls", rows, labels, circled());
    QCOMPARE(normal.reasonList, (QStringList {"白酒", "银行"}));
    QCOMPARE(normal.detailReasonList, (QStringList {"detail", "detail"}));
}

void TestMarkLists::communityRowsOnlyStocks()
{
    QStringList stock1 = row(8, "sz000001", 3, "首板", 6, "R1");
    stock1.last() = QStringLiteral("line one\nline two");
    // The group title and the column headings have the full width of a row, so only the missing
    // stock code in column 0 can keep them out.
    const QList<QStringList> rows {{"机器人", "", "", "", "", "", "", ""},
                                   {"代码", "名称", "最新价", "几天几板", "涨跌幅", "涨停时间", "原因", "解析"},
                                   stock1, row(8, "bj830001", 3, "2天2板", 6, "R2")};
    const marklists::MarkLists lists = marklists::collectLimitUpMarks(Kind::Normal, "jc", rows, {}, circled());
    QCOMPARE(lists.codeList, (QStringList {"000001", "830001"}));
    QCOMPARE(lists.reasonList, (QStringList {"R1", "R2"}));
    // The line feed inside the cell becomes #$#$, the same sign that markfile writes for a break.
    QCOMPARE(lists.detailReasonList, (QStringList {"line one#$#$line two", "detail"}));
}

void TestMarkLists::ztbDetailIsColumn12()
{
    // In a row of 13 cells column 12 is also the last one. With 14 cells the two differ, so taking
    // the last cell would give "detail" here.
    QStringList long14 = row(14, "600519", 11, "首板", 2, "R");
    long14[12] = QStringLiteral("analysis");
    const marklists::MarkLists lists = marklists::collectLimitUpMarks(Kind::Normal, "ztb", {long14}, {}, circled());
    QCOMPARE(lists.detailReasonList, QStringList {"analysis"});
}

void TestMarkLists::wholeMarket()
{
    // The detail is the last cell, not column 3: the five-cell row gives 储能 and not x. The row of
    // three cells has no detail beyond its reason and is skipped.
    const marklists::MarkLists lists = marklists::collectAllLimitUpMarks(
        {{"600519", "贵州茅台", "白酒", "业绩"}, {"000001", "平安银行", "银行"}, {"300750", "宁德", "锂电", "x", "储能"}});
    QCOMPARE(lists.codeList, (QStringList {"600519", "300750"}));
    QCOMPARE(lists.reasonList, (QStringList {"白酒", "锂电"}));
    QCOMPARE(lists.detailReasonList, (QStringList {"业绩", "储能"}));
}

void TestMarkLists::guards_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("labels");
    QTest::addColumn<QString>("message");
    // BoardCount and Normal depend on the source alone, so having labels does not help here.
    // Leader needs both a source and labels, and is refused when either is missing.
    QTest::newRow("board, nothing shown") << Kind::BoardCount << "" << true << "先切换到涨停页面再标记!";
    QTest::newRow("normal, nothing shown") << Kind::Normal << "" << false << "先切换到涨停页面再标记!";
    QTest::newRow("leader, nothing shown") << Kind::Leader << "" << true << "先切换到涨停板再标记!";
    QTest::newRow("leader, ths shown, ztb never") << Kind::Leader << "ths" << false << "先切换到涨停板再标记!";
    QTest::newRow("board, ths shown") << Kind::BoardCount << "ths" << false << "";
    QTest::newRow("leader, cls after ztb") << Kind::Leader << "cls" << true << "";
}

void TestMarkLists::guards()
{
    QFETCH(Kind, kind);
    QFETCH(QString, source);
    QFETCH(bool, labels);
    QFETCH(QString, message);
    QCOMPARE(marklists::guardMessage(kind, source, labels), message);
    // These two do not depend on the data row; they are simply repeated with each.
    QCOMPARE(marklists::allMarksGuardMessage(false), QString::fromUtf8("先切换到A股涨停原因页面加载完数据!"));
    QCOMPARE(marklists::allMarksGuardMessage(true), QString());
}

void TestMarkLists::circledNumbersReplaced()
{
    // One number from each Unicode run, replaced through the map in reverse, from sign to digits.
    QCOMPARE(marklists::replaceCircledNumbers(QString::fromUtf8("⑫机器人㉚"), circled()),
             QString::fromUtf8("12机器人30"));
    QCOMPARE(marklists::replaceCircledNumbers(QStringLiteral("AI"), circled()), QStringLiteral("AI"));
}

QTEST_APPLESS_MAIN(TestMarkLists)
#include "tst_marklists.moc"
