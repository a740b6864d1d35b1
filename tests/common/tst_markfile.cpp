/*
 * Pins the exact bytes that markfile::compose writes and the entries that markfile::parse reads. A
 * rewrite goes through both: parse turns a file into a Document, and compose puts marks, COLOUR
 * and DATE into it; a fresh file starts from an empty Document. Expected bytes come from crlf and
 * gbk or are spelled out, and parsed entries are flattened by keysAndValues, so most checks
 * compare the whole result, and a change of order, encoding or line ends fails them.
 */
#include <QTextCodec>
#include <QtTest>

#include "common/markfile.h"

namespace {
// Needs a Qt build that has the GBK codec, because the codec pointer is used as it comes.
QByteArray gbk(const QString &text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

QByteArray crlf(const QStringList &lines)
{
    // join puts breaks between lines only, so the last CR LF is added here; every line then ends
    // in one, as compose writes them.
    return gbk(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString keysAndValues(const QList<markfile::Entry> &entries)
{
    // Two entries become "01600519|7,00000001|7" and no entries become an empty string, so one
    // comparison covers keys, values, order and count.
    QStringList out;
    for (const markfile::Entry &entry : entries)
        out.append(entry.key + QLatin1Char('|') + entry.value);
    return out.join(QLatin1Char(','));
}

// Passed as text and expected unchanged after the key under [TIPCOLOR]; DATE goes the same way
// under [TIME].
const QString COLOUR = QStringLiteral("16048642");
const QString DATE = QStringLiteral("20240517");
}

class TestMarkFile : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test and calls the slot with the _data suffix first to
    // fill its table, so the two names must change together.
    void prefixes_data();
    void prefixes();
    void clearGivesTheTenLines();
    void clearWithNoMarksGivesTheHeaders();
    void overKeepsTheFileAndReplacesInPlace();
    void overAddsAMissingSection();
    void reader_data();
    void reader();
    void readerDecodesByByteOrderMark();
    void marksFromUnequalListsOnceEach();
    void lineBreaksInValues_data();
    void lineBreaksInValues();
};

void TestMarkFile::prefixes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    // The key is a two-digit prefix and the code. In these rows a leading 6 gives 01, a leading 0
    // or 3 gives 00, and 4, 8 and 92 give 02.
    QTest::newRow("Shanghai") << "600519" << "01600519";
    QTest::newRow("STAR") << "688001" << "01688001";
    QTest::newRow("Shenzhen") << "000001" << "00000001";
    QTest::newRow("ChiNext 300") << "300750" << "00300750";
    QTest::newRow("ChiNext 301") << "301001" << "00301001";
    QTest::newRow("Beijing 4") << "430047" << "02430047";
    QTest::newRow("Beijing 8") << "832000" << "02832000";
    QTest::newRow("Beijing 92") << "920001" << "02920001";
}

void TestMarkFile::prefixes()
{
    QFETCH(QString, code);
    QFETCH(QString, key);
    QCOMPARE(markfile::keyOf(code), key);
}

void TestMarkFile::clearGivesTheTenLines()
{
    // A mark holds code, reason and detail in that order, but the file has the detail first: the
    // detail goes under [TIP], the reason under [TIPWORD].
    const QList<markfile::Mark> marks {{"600519", QString::fromUtf8("白酒"), QString::fromUtf8("业绩超预期")}};
    const QByteArray bytes = markfile::compose(markfile::Document(), marks, COLOUR, DATE);
    // GBK bytes of 白酒 and 业绩超预期, CR LF after every line, no byte-order mark.
    const QByteArray expected = QByteArray("[MARK]\r\n01600519=7\r\n[TIP]\r\n01600519=")
        + QByteArray::fromHex("d2b5bca8b3acd4a4c6da") + "\r\n[TIPWORD]\r\n01600519=" + QByteArray::fromHex("b0d7bec6")
        + "\r\n[TIPCOLOR]\r\n01600519=16048642\r\n[TIME]\r\n01600519=20240517\r\n";
    QCOMPARE(bytes, expected);
}

void TestMarkFile::clearWithNoMarksGivesTheHeaders()
{
    // The headers are written even with nothing to put under them, in the same order as with
    // marks.
    QCOMPARE(markfile::compose(markfile::Document(), {}, COLOUR, DATE),
             QByteArray("[MARK]\r\n[TIP]\r\n[TIPWORD]\r\n[TIPCOLOR]\r\n[TIME]\r\n"));
}

void TestMarkFile::overKeepsTheFileAndReplacesInPlace()
{
    // 000001 is marked under the index prefix 01 and as the stock under 00; 300750 lacks a [TIP] line; a section
    // of the terminal's own and a note line ride along.
    const QByteArray file = crlf({"[MARK]", "01000001=7", "00000001=7", "00300750=7", "01600000=7", "[TIP]",
                                  "01000001=指数", "00000001=旧详情", "01600000=浦发", "; note", "[TIPWORD]",
                                  "00000001=旧原因", "[TIPCOLOR]", "00000001=255", "[TIME]", "00000001=20240101",
                                  "[OTHER]", "x=1"});
    // 000001 maps to 00000001, so its index twin 01000001 must stay untouched. 300750 already has
    // its [MARK] line and must not get a second one; where its line is missing it is added at the
    // end of the section, in [TIP] even after the note.
    const QList<markfile::Mark> marks {{"000001", "新原因", "新详情"}, {"300750", "锂电", "宁德"}};
    const QByteArray bytes = markfile::compose(markfile::parse(file), marks, COLOUR, DATE);
    QCOMPARE(bytes, crlf({"[MARK]", "01000001=7", "00000001=7", "00300750=7", "01600000=7", "[TIP]",
                          "01000001=指数", "00000001=新详情", "01600000=浦发", "; note", "00300750=宁德",
                          "[TIPWORD]", "00000001=新原因", "00300750=锂电", "[TIPCOLOR]", "00000001=16048642",
                          "00300750=16048642", "[TIME]", "00000001=20240517", "00300750=20240517", "[OTHER]",
                          "x=1"}));
}

void TestMarkFile::overAddsAMissingSection()
{
    // Sections already there keep their order, so [TIME] stays second with its date replaced; the
    // missing ones follow at the end in the order of a fresh file.
    const QByteArray file = crlf({"[MARK]", "01600519=7", "[TIME]", "01600519=20240101"});
    const QByteArray bytes = markfile::compose(markfile::parse(file), {{"600519", "R", "D"}}, COLOUR, DATE);
    QCOMPARE(bytes, crlf({"[MARK]", "01600519=7", "[TIME]", "01600519=20240517", "[TIP]", "01600519=D",
                          "[TIPWORD]", "01600519=R", "[TIPCOLOR]", "01600519=16048642"}));
}

void TestMarkFile::reader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("mark");
    QTest::newRow("blanks around key, = and value")
        << QByteArray("[MARK]\r\n  01600519 =  7  \r\n") << "01600519|7";
    // The last line has no line end and must still be read.
    QTest::newRow("LF line ends") << QByteArray("[MARK]\n01600519=7\n00000001=7") << "01600519|7,00000001|7";
    // Only the first = splits the line: key 01600519, value a=b.
    QTest::newRow("later = belong to the value") << QByteArray("[MARK]\r\n01600519=a=b\r\n") << "01600519|a=b";
    QTest::newRow("line without =, blank line") << QByteArray("[MARK]\r\nnothing\r\n\r\n01600519=7\r\n")
                                                 << "01600519|7";
    // An entry above every header belongs to no section, so it must not turn up under MARK.
    QTest::newRow("entry before the first header") << QByteArray("01600519=7\r\n[MARK]\r\n00000001=7\r\n")
                                                    << "00000001|7";
    // The second [MARK] block replaces the first instead of adding to it, so 01600519 is gone.
    QTest::newRow("repeated header: the last block") << QByteArray("[MARK]\r\n01600519=7\r\n[TIP]\r\n[MARK]\r\n"
                                                                   "00000001=7\r\n")
                                                      << "00000001|7";
    QTest::newRow("header names are exact") << QByteArray("[mark]\r\n01600519=7\r\n") << "";
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestMarkFile::reader()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, mark);
    QCOMPARE(keysAndValues(markfile::parse(file).entries("MARK")), mark);
}

void TestMarkFile::readerDecodesByByteOrderMark()
{
    // toUtf8 writes no byte-order mark, so the same bytes serve for both readings, with the mark
    // put in front or left off.
    const QByteArray utf8 = QString::fromUtf8("[TIP]\r\n01600519=涨停\r\n").toUtf8();
    QCOMPARE(keysAndValues(markfile::parse("\xEF\xBB\xBF" + utf8).entries("TIP")),
             QString::fromUtf8("01600519|涨停"));
    // The same bytes without the mark are GBK.
    QCOMPARE(keysAndValues(markfile::parse(utf8).entries("TIP")),
             QStringLiteral("01600519|") + QTextCodec::codecForName("GBK")->toUnicode(QByteArray("\xE6\xB6\xA8\xE5\x81\x9C")));
    // A rewrite is GBK without the mark.
    const QByteArray rewritten = markfile::compose(markfile::parse("\xEF\xBB\xBF" + utf8), {}, COLOUR, DATE);
    // Matching from the first byte also proves that no byte-order mark was written. What follows
    // the [TIP] entry is left open.
    QVERIFY(rewritten.startsWith("[TIP]\r\n01600519=" + gbk(QString::fromUtf8("涨停"))));
}

void TestMarkFile::marksFromUnequalListsOnceEach()
{
    // The shortest list has four items, which cuts off 300750, and 12345 is dropped for having
    // five digits. 600519 comes twice: it keeps its first place but takes the later values, c and
    // C.
    const QList<markfile::Mark> marks = markfile::zipMarks({"600519", "000001", "600519", "12345", "300750"},
                                                           {"a", "b", "c", "d"}, {"A", "B", "C", "D", "E"});
    // QCOMPARE leaves the function on failure, so the at() calls below are not reached with a list
    // of another size.
    QCOMPARE(marks.size(), 2);
    QCOMPARE(marks.at(0).code, QStringLiteral("600519"));
    QCOMPARE(marks.at(0).reason, QStringLiteral("c"));
    QCOMPARE(marks.at(0).detail, QStringLiteral("C"));
    QCOMPARE(marks.at(1).code, QStringLiteral("000001"));
    // Given twice: written once.
    const QByteArray bytes = markfile::compose(markfile::Document(), marks, COLOUR, DATE);
    // The key also stands in the other sections, but there its values are C, c, the colour and the
    // date, so only the [MARK] line can match.
    QCOMPARE(bytes.count("01600519=7"), 1);
}

void TestMarkFile::lineBreaksInValues_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QByteArray>("line");
    // CR LF counts as one break and gives one #$#$, while two line feeds give two. An unreplaced
    // break would split the entry over two lines of the file.
    QTest::newRow("CR LF") << "a\r\nb" << QByteArray("01600519=a#$#$b\r\n");
    QTest::newRow("CR") << "a\rb" << QByteArray("01600519=a#$#$b\r\n");
    QTest::newRow("LF twice") << "a\n\nb" << QByteArray("01600519=a#$#$#$#$b\r\n");
}

void TestMarkFile::lineBreaksInValues()
{
    QFETCH(QString, detail);
    QFETCH(QByteArray, line);
    const QByteArray bytes = markfile::compose(markfile::Document(), {{"600519", "R", detail}}, COLOUR, DATE);
    QVERIFY2(bytes.contains("[TIP]\r\n" + line), bytes.constData());
    // Five headers and five entries make ten line ends; a CR LF left inside the value would make
    // eleven.
    QCOMPARE(bytes.count("\r\n"), 10);
}

// These tests need no application object, so none is created. The moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_APPLESS_MAIN(TestMarkFile)
#include "tst_markfile.moc"
