/*
 * Pins toPinyinInitials, which gives one capital for each Chinese character of its table, raises
 * ASCII letters to capitals and drops what it does not know. Data rows cover phrases and single
 * characters, while two loops walk the whole range from FIRST to LAST, so a hole or a stray letter
 * in the table is found without a row of its own.
 */
#include <QtTest>

#include "common/pinyin.h"

namespace {
// Keep this in rising code order: letterUOnlyForItsRareCharacters collects its string in that
// order and compares the two whole.
const QString LETTER_U_CHARACTERS =
    QStringLiteral("屗徚斏曢朑桛歚毜毝毮洜烪焑焽燞癷皼祍稥耂聁聣艈茒蒊蓞藔虲蝊袰贘躼辪鍂鎼鐢闧霻鶑");
// Both bounds are part of the table; the "beyond the table" row checks the character on either
// side of them.
const ushort FIRST = 0x4E00;
const ushort LAST = 0x9FA5;
}

class TestPinyin : public QObject
{
    Q_OBJECT
private slots:
    void initials_data();
    void initials();
    void tellingCharacters_data();
    void tellingCharacters();
    void everyCharacterHasOneCapital();
    void letterUOnlyForItsRareCharacters();
};

void TestPinyin::initials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // 长 gives Z by itself but C straight after 增. So 增长率 is ZCL, 增速长 is ZSZ, and in 长城 the Z comes
    // from 长.
    QTest::newRow("增长") << "增长" << "ZC";
    QTest::newRow("重组") << "重组" << "ZZ";
    QTest::newRow("增长率") << "增长率" << "ZCL";
    QTest::newRow("资产重组") << "资产重组" << "ZCZZ";
    QTest::newRow("增 and 长 apart") << "增速长" << "ZSZ";
    QTest::newRow("中国") << "中国" << "ZG";
    QTest::newRow("一二三") << "一二三" << "YES";
    QTest::newRow("银行") << "银行" << "YH";
    QTest::newRow("西藏") << "西藏" << "XZ";
    QTest::newRow("长城") << "长城" << "ZC";
    QTest::newRow("创业板") << "创业板" << "CYB";
    QTest::newRow("中证500") << "中证500" << "ZZ500";
    // Minus, underscore and plus are kept, while the point, comma, slash and asterisk further down
    // are dropped.
    QTest::newRow("ascii signs") << "abc-12_x+Y" << "ABC-12_X+Y";
    QTest::newRow("space dropped") << "A股 ST" << "AGST";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("full-width punctuation") << "（）、" << "";
    QTest::newRow("full-width letters and digits") << "ＡＢ１２" << "";
    QTest::newRow("first and last table entries") << "一龥" << "YY";
    QTest::newRow("beyond the table") << QString(QChar(0x9FA6)) + QChar(0x4DFF) << "";
    QTest::newRow("other scripts and marks") << "é.,/*Ω" << "";
    // The character takes two UTF-16 units, and neither may leave a letter between A and B.
    QTest::newRow("surrogate pair dropped") << QString::fromUcs4(U"A𠀀B") << "AB";
}

void TestPinyin::initials()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(toPinyinInitials(text), expected);
}

void TestPinyin::tellingCharacters_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("expected");
    // For characters with several readings the rows fix the one the table holds, such as B for 佛
    // and T for 调.
    const struct {
        const char *character;
        const char *letter;
    } rows[] = {
        {"一", "Y"}, {"丁", "D"}, {"七", "Q"}, {"万", "W"}, {"三", "S"}, {"上", "S"}, {"下", "X"},
        {"不", "B"}, {"中", "Z"}, {"佛", "B"}, {"厦", "S"}, {"增", "Z"}, {"宿", "X"}, {"组", "Z"},
        {"行", "H"}, {"调", "T"}, {"重", "Z"}, {"长", "Z"}, {"龤", "X"}, {"龥", "Y"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.character) << QString::fromUtf8(row.character) << QString::fromLatin1(row.letter);
    for (const QChar c : LETTER_U_CHARACTERS)
        QTest::addRow("U+%04X", c.unicode()) << QString(c) << "U";
}

void TestPinyin::tellingCharacters()
{
    QFETCH(QString, character);
    QFETCH(QString, expected);
    QCOMPARE(toPinyinInitials(character), expected);
}

void TestPinyin::everyCharacterHasOneCapital()
{
    for (uint code = FIRST; code <= LAST; ++code) {
        const QString initial = toPinyinInitials(QString(QChar(code)));
        // The size is tested first, so at(0) is not called on an empty result.
        const bool capital = initial.size() == 1 && initial.at(0) >= 'A' && initial.at(0) <= 'Z';
        // Pinyin has no syllable that starts with I or V.
        QVERIFY2(capital && initial != "I" && initial != "V",
                 qPrintable(QStringLiteral("U+%1 gives \"%2\"").arg(code, 4, 16).arg(initial)));
    }
}

void TestPinyin::letterUOnlyForItsRareCharacters()
{
    QString withU;
    for (uint code = FIRST; code <= LAST; ++code) {
        if (toPinyinInitials(QString(QChar(code))) == "U")
            withU += QChar(code);
    }
    // Comparing the whole string catches both a character that lost its U and one that gained it.
    QCOMPARE(withU, LETTER_U_CHARACTERS);
}

QTEST_APPLESS_MAIN(TestPinyin)
#include "tst_pinyin.moc"
