/*
 * Checks that overlong text is shortened to a fixed limit and ends in an ellipsis, first in the
 * string functions and then in the widgets that show it. The data-driven tests use tiny limits so
 * the cut can be counted by hand. The widget tests feed very long strings through setupTable(),
 * fillTable(), placeItem() and setLabelText() and compare the resulting length with the limits in
 * textcap.
 */
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

#include "common/tablerecipe.h"
#include "common/textcap.h"

// Service texts are cut before a widget lays them out.
class TestTextCap : public QObject
{
    Q_OBJECT
private slots:
    void capped_data();
    void capped();
    void cappedHtml_data();
    void cappedHtml();
    void tableCellsAndNamesAreCapped();
    void labelsAreCapped();
};

void TestTextCap::capped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short stays") << "贵州茅台" << 64 << "贵州茅台";
    QTest::newRow("exactly the limit stays") << "abcd" << 4 << "abcd";
    // The ellipsis counts towards the limit: three letters plus U+2026 make four.
    QTest::newRow("one over is cut") << "abcde" << 4 << QString("abc") + QChar(0x2026);
    QTest::newRow("empty") << "" << 4 << "";
    // U+1F600 is a surrogate pair: the cut falls before it, not inside it.
    QTest::newRow("no half character") << QString("ab") + QString::fromUcs4(U"\U0001F600") + "cd" << 4
                                       << QString("ab") + QChar(0x2026);
}

void TestTextCap::capped()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    const QString cut = textcap::capped(text, limit);
    QCOMPARE(cut, shown);
    // A cut may end below the limit: in the surrogate row two letters and the ellipsis give three,
    // because half of the pair cannot fill the free place.
    QVERIFY(cut.size() <= limit);
}

void TestTextCap::cappedHtml_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short stays") << "<p>x</p>" << 20 << "<p>x</p>";
    // Tags count as well: "<p>" takes three, "ab" two and the ellipsis one, which makes six. The
    // closing tag is not put back.
    QTest::newRow("cut after a tag") << "<p>abcdef</p>" << 6 << QString("<p>ab") + QChar(0x2026);
    // Nine characters before the ellipsis would be "<p>ab<img", which ends inside a tag, so the
    // cut moves back to before the "<".
    QTest::newRow("an open tag is left out") << "<p>ab<img src='x'></p>" << 10 << QString("<p>ab") + QChar(0x2026);
}

void TestTextCap::cappedHtml()
{
    QFETCH(QString, html);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    QCOMPARE(textcap::cappedHtml(html, limit), shown);
}

void TestTextCap::tableCellsAndNamesAreCapped()
{
    TableDesc desc;
    desc.columns = {{QStringLiteral("代码"), 74}, {QStringLiteral("名称"), 74}, {QStringLiteral("原因"), 200}};
    desc.codeColumn = 0;
    // The index decides the limit: column 1 is held to NAME, while the reason in column 2 is held
    // to CELL.
    desc.nameColumn = 1;
    QTableWidget table;
    setupTable(&table, desc);
    const QString name(20000, QChar(0x540D));
    const QString reason(50000, QLatin1Char('r'));
    fillTable(&table, {{QStringLiteral("600001"), name, reason}}, desc);
    QCOMPARE(table.item(0, 0)->text(), QStringLiteral("600001"));
    // The length equals the limit exactly, with the ellipsis counted in.
    QCOMPARE(table.item(0, 1)->text().size(), textcap::NAME);
    QVERIFY(table.item(0, 1)->text().endsWith(QChar(0x2026)));
    QCOMPARE(table.item(0, 2)->text().size(), textcap::CELL);
    // A refill reuses the items and cuts again.
    fillTable(&table, {{QStringLiteral("600002"), name + name, QStringLiteral("短")}}, desc);
    QCOMPARE(table.item(0, 1)->text().size(), textcap::NAME);
    QCOMPARE(table.item(0, 2)->text(), QStringLiteral("短"));
    // placeItem() cuts by itself too, so a cell set without fillTable() keeps the same limit.
    QCOMPARE(placeItem(&table, 0, 2, reason)->text().size(), textcap::CELL);
}

void TestTextCap::labelsAreCapped()
{
    QLabel label;
    textcap::setLabelText(&label, QString(200000, QLatin1Char('x')));
    QCOMPARE(label.text().size(), textcap::LABEL);
    // A short text after a long one must appear whole, with nothing left over from the cut before.
    textcap::setLabelText(&label, QStringLiteral("爆发原因:光伏"));
    QCOMPARE(label.text(), QStringLiteral("爆发原因:光伏"));
}

QTEST_MAIN(TestTextCap)
#include "tst_textcap.moc"
