/*
 * Checks which font face the pages really draw in. initTestCase applies the program's font setup,
 * keeps the face that appfont::choose picks from the installed families, and only then builds the
 * window; without such a face it skips the whole class. The page test feeds sample rows to the
 * window's finish slots and compares resolved faces, while the data-driven test gives choose
 * invented family lists, so its expected results do not depend on the machine's fonts.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>

#include "app/programsetup.h"
#include "mainwindow/views/appfont.h"
#include "mainwindow/widget.h"
#include "platform/htmldocument.h"
#include "support/windowfixture.h"
#include "workers/news/tzrl.h"

namespace {
// The font of a document's first text, as its sheet names it.
QFont textFont(const QTextDocument *document)
{
    // Blank blocks are passed over because an empty one has no fragment to take a font from. A
    // document without text falls through to a default QFont.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (!block.text().trimmed().isEmpty())
            return block.begin().fragment().charFormat().font();
    return {};
}
}

// The faces the pages' fonts and sheets name are the trading desktops' own; set up as main() does, a desktop that
// lacks them draws those pages in the application's CJK face, found once, not through the fallback faces.
class TestAppFont : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPageDrawsInTheApplicationsFace();
    void aDesktopKeepsTheFacesItHas_data();
    void aDesktopKeepsTheFacesItHas();

private:
    QString face;
};

void TestAppFont::initTestCase()
{
    // Must come before newWindow(), so that the pages are built with the substitutions and the
    // application font in place.
    programsetup::afterApplication();
    face = appfont::choose(QFontDatabase().families()).face;
    if (face.isEmpty())
        QSKIP("no CJK face installed");
    QCOMPARE(QApplication::font().family(), face);
    // 02:00 UTC is 10:00 at UTC+8, on the same day as the sample rows below.
    QVERIFY(enterFixture(QDateTime(QDate(2024, 12, 16), QTime(2, 0), Qt::UTC)));
    newWindow();
}

void TestAppFont::cleanupTestCase()
{
    leaveFixture();
}

void TestAppFont::everyPageDrawsInTheApplicationsFace()
{
    window->getttxwFinished({{"标题", "内容 600519 10:00", "2024-12-16 10:00:00"}}, "ths");
    // Delivers what the slot may have posted before the document is read.
    QCoreApplication::sendPostedEvents();
    window->recentDates = QStringList{QStringLiteral("2024-12-16")};
    window->gettzrlFinished(
        QJsonDocument::fromJson(R"([{"date":"2024-12-16","list":[{"title":"议息会议","content":"美联储"}]}])").array());
    window->getdpzbFinished({{{"300024", "机器人", "10.02"}}}, {"机器人走强"}, {"09:30"});
    window->gettcggFinished({}, 2, "简介", "<h3>机器人</h3><p>减速器</p>", {}, {});
    auto *topic = qobject_cast<QTextBrowser *>(window->tckAxWidget->document()->view());
    QVERIFY(topic);

    // Widget fonts and document fonts are both sampled, since a style sheet inside a document can
    // name a face that the widget's own font does not.
    const QList<QPair<QString, QFont>> fonts{
        {"page 52's flashes", textFont(window->thsNewsBrowser->document())},
        {"page 50's title", window->tzrlLabel->font()},
        {"page 50's calendar view", window->tzrlBrowser->font()},
        {"page 50's calendar", textFont(window->tzrlBrowser->document())},
        {"page 57's comments", window->dpzbTable->item(0, 4)->font()},
        {"page 46's text", window->dcssggTextEdit->font()},
        {"the topic page's text", window->tckTextEdit->font()},
        {"the topic page's sheet", textFont(topic->document())},
    };
    // QFont::family() gives only the name asked for; QFontInfo gives the face the system matched
    // to it. Mismatches are gathered so that one run reports them together.
    QStringList others;
    for (const auto &named : fonts)
        if (QFontInfo(named.second).family() != face)
            others << QStringLiteral("%1: %2 as %3").arg(named.first, named.second.toString(), QFontInfo(named.second).family());
    QVERIFY2(others.isEmpty(), qPrintable(others.join(QLatin1Char('\n'))));
}

void TestAppFont::aDesktopKeepsTheFacesItHas_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QStringList>("substituted");
    const QStringList named{"Microsoft YaHei", u8"微软雅黑", "SimHei", u8"黑体"};
    // None of the four named faces is installed, so all four are expected to be substituted.
    QTest::newRow("a Linux desktop") << QStringList{"DejaVu Sans", "Noto Sans CJK SC"} << "Noto Sans CJK SC" << named;
    // The two Latin names are installed and stay as they are; only the two Chinese names, absent
    // from the list, are substituted.
    QTest::newRow("a trading desktop") << QStringList{"Microsoft YaHei UI", "Microsoft YaHei", "SimHei", "Arial"}
                                       << "Microsoft YaHei UI" << QStringList{u8"微软雅黑", u8"黑体"};
    // With nothing to substitute by, the face is empty and the list too, although the four names
    // are missing here as well.
    QTest::newRow("no CJK face") << QStringList{"DejaVu Sans"} << QString() << QStringList{};
}

void TestAppFont::aDesktopKeepsTheFacesItHas()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, face);
    QFETCH(QStringList, substituted);
    const appfont::Choice choice = appfont::choose(installed);
    QCOMPARE(choice.face, face);
    QCOMPARE(choice.substituted, substituted);
}

QTEST_MAIN(TestAppFont)
#include "tst_appfont.moc"
