/*
 * Tests the update check from its parts up to a whole run. The first tests call the pure
 * functions: comparing versions, parsing the reply, building the dialog's HTML and deciding which
 * links may open. checkAgainstService() then runs an UpdateChecker against a local fake server,
 * while a DialogCloser ends any modal dialog and keeps its text for comparison. The fake service
 * is shared by all rows, so init() empties its routes and its request log before each one.
 */
#include <QDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/updatecheck.h"
#include "fakeservice.h"
#include "support/testsupport.h"

namespace {
// Closes every modal dialog as it opens and remembers its title and label text.
class DialogCloser : public QObject
{
public:
    // While a modal dialog runs its own event loop, the test body cannot go on. The timer still
    // fires inside that loop, so it can close the dialog from there.
    DialogCloser()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            // With no modal widget open, or one that is no QDialog, the cast gives null and this
            // tick does nothing.
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // findChild() searches the whole child tree. A dialog without a label is still
            // recorded, with an empty text, so the count of dialogs stays right.
            const QLabel *label = dialog->findChild<QLabel *>();
            seen.append({dialog->windowTitle(), label ? label->text() : QString()});
            // Title and text are read before this call because the dialog may be gone once it is
            // closed.
            dialog->reject();
        });
        timer.start(20);
    }
    // One entry for each dialog closed, with the title first and the label text second.
    QList<QPair<QString, QString>> seen;

private:
    QTimer timer;
};
}

class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void versionComparison_data();
    void versionComparison();
    void nonStringMembersReadEmpty();
    void dialogText_data();
    void dialogText();
    void onlyWebLinksOpen_data();
    void onlyWebLinksOpen();
    void checkAgainstService_data();
    void checkAgainstService();

private:
    FakeService service;
};

void TestUpdateCheck::initTestCase()
{
    // If the server does not start, QVERIFY fails here and Qt Test runs none of the test
    // functions.
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // An empty presenter keeps failure notices off the screen, so they cannot mix with the dialogs
    // a row counts.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestUpdateCheck::init()
{
    service.clearRoutes();
    // checkAgainstService() expects exactly one recorded request, which holds only if those of the
    // row before are gone.
    service.clearRequests();
}

void TestUpdateCheck::versionComparison_data()
{
    QTest::addColumn<QString>("newest");
    QTest::addColumn<bool>("newer");
    QTest::newRow("same release") << "37.5" << false;
    QTest::newRow("next release") << "37.6" << true;
    // Versions compare as decimal numbers: 37.10 equals 37.1, which is below 37.5. Compared part
    // by part, 10 would beat 5 and the row would be true.
    QTest::newRow("37.10 is 37.1") << "37.10" << false;
    QTest::newRow("whole number") << "38" << true;
    QTest::newRow("older") << "37.4" << false;
    QTest::newRow("empty") << "" << false;
    // A text that is no number does not count as newer, although the digits in it are higher.
    QTest::newRow("no number") << "v38" << false;
}

void TestUpdateCheck::versionComparison()
{
    QFETCH(QString, newest);
    QTEST(updatecheck::isNewer(newest, "37.5"), "newer");
}

void TestUpdateCheck::nonStringMembersReadEmpty()
{
    // A number, an array and null all read as empty text; the number 38 is not turned into "38".
    const UpdateInfo info = updatecheck::parseUpdate(
        QJsonDocument::fromJson(R"({"NewestVersion":38,"Note":["x"],"updateTime":"2024-06-01","url":null})").object());
    QCOMPARE(info.newestVersion, QString());
    QCOMPARE(info.note, QString());
    QCOMPARE(info.updateTime, QStringLiteral("2024-06-01"));
    QCOMPARE(info.url, QString());
    // The text "38" would count as newer, but the number was read as empty, so no update is
    // announced.
    QVERIFY(!updatecheck::isNewer(info.newestVersion, "37.5"));
}

void TestUpdateCheck::dialogText_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expectedNote");
    QTest::addColumn<QString>("expectedLink");

    const QString plainLink = updatecheck::LINK_TEXT;
    // Line feeds become "<br>", the final one included, so the update time starts on its own line.
    QTest::newRow("two lines and a web link")
        << "修复a\n新增b\n" << "https://example.com/d.zip" << "修复a<br>新增b<br>更新时间:"
        << "<a href=\"https://example.com/d.zip\">点击去下载</a>";
    // This note has no final line feed, so the update time follows it directly. Its angle brackets
    // are escaped and show as text.
    QTest::newRow("markup in the note shows as text")
        << "<img src=x onerror=alert(1)><b>x</b>" << "http://example.com/d"
        << "&lt;img src=x onerror=alert(1)&gt;&lt;b&gt;x&lt;/b&gt;更新时间:"
        << "<a href=\"http://example.com/d\">点击去下载</a>";
    // A refused link leaves the plain link text without an anchor. With an empty note, the two
    // breaks that end the version line stand right before the update time.
    QTest::newRow("script link is no link") << "" << "javascript:alert(1)" << "<br><br>更新时间:"
                                            << "下载地址:" + plainLink + "<br>";
    QTest::newRow("file link is no link") << "" << "file:///etc/passwd" << "<br><br>更新时间:"
                                          << "下载地址:" + plainLink + "<br>";
    // The expected link is just the label here; what matters is the check in dialogText() that a
    // raw quote followed by "onmouseover" does not occur.
    QTest::newRow("quote cannot leave the attribute")
        << "" << "https://example.com/\"onmouseover=\"x" << "<br><br>更新时间:" << "下载地址:";
    QTest::newRow("no link") << "" << "" << "<br><br>更新时间:" << "下载地址:" + plainLink + "<br>";
}

void TestUpdateCheck::dialogText()
{
    QFETCH(QString, note);
    QFETCH(QString, url);
    QFETCH(QString, expectedNote);
    QFETCH(QString, expectedLink);
    const QString text = updatecheck::updateText({"37.6", note, "2024-06-01", url});
    QVERIFY2(text.startsWith("发现最新的软件,需要更新!!!<br><br>最新版本号:V37.6<br><br>"), qPrintable(text));
    QVERIFY2(text.contains(expectedNote), qPrintable(text));
    QVERIFY2(text.contains(expectedLink), qPrintable(text));
    QVERIFY2(text.endsWith("提醒:下载后记得删除之前的软件,全部删除!!!然后使用最新的软件!!<br><br>"), qPrintable(text));
    // Nothing of the reply can add markup or a script link.
    for (const char *unsafe : {"<img", "<b>", "javascript:", "file:", "\"onmouseover"})
        QVERIFY2(!text.contains(QLatin1String(unsafe)), unsafe);
}

void TestUpdateCheck::onlyWebLinksOpen_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://example.com/a.zip" << true;
    QTest::newRow("http") << "http://example.com/a.zip" << true;
    // QUrl stores the scheme in lower case, so the spelling in the text makes no difference.
    QTest::newRow("upper-case scheme") << "HTTPS://example.com/" << true;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("file") << "file:///tmp/x.exe" << false;
    // The scheme is accepted but the host is empty, and that alone is enough to refuse the link.
    QTest::newRow("no host") << "https:///x" << false;
    QTest::newRow("relative") << "a.zip" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUpdateCheck::onlyWebLinksOpen()
{
    QFETCH(QString, link);
    // StrictMode makes QUrl reject a malformed text where the default mode would try to repair it.
    QTEST(updatecheck::isOpenableLink(QUrl(link, QUrl::StrictMode)), "opens");
}

void TestUpdateCheck::checkAgainstService_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown"); // the start of the dialog's text, empty for none

    const QByteArray same = R"({"NewestVersion":"37.5","Note":"n","updateTime":"t","url":"https://example.com/"})";
    const QByteArray newer = R"({"NewestVersion":"37.6","Note":"n","updateTime":"t","url":"https://example.com/"})";
    // At start-up the check stays silent unless there is a newer release; the manual rows expect
    // an answer even when there is none.
    QTest::newRow("start-up, same release") << false << same << 200 << "";
    QTest::newRow("start-up, newer release") << false << newer << 200 << "发现最新的软件";
    QTest::newRow("start-up, service fails") << false << QByteArray("{}") << 500 << "";
    QTest::newRow("manual, same release") << true << same << 200 << updatecheck::UP_TO_DATE_TEXT;
    QTest::newRow("manual, newer release") << true << newer << 200 << "发现最新的软件";
    // A body that is no JSON gives an empty version, which is not newer, so a manual check reports
    // the program as up to date.
    QTest::newRow("manual, body no JSON") << true << QByteArray("<html>") << 200 << updatecheck::UP_TO_DATE_TEXT;
}

void TestUpdateCheck::checkAgainstService()
{
    QFETCH(bool, manual);
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    QFETCH(QString, shown);
    // The route has to exist before start() sends the request, because init() has just removed the
    // earlier ones.
    service.route(updatecheck::PATH, {}, reply, status);

    QWidget window;
    // Must be alive before start(), so that its timer is already running when a dialog opens.
    DialogCloser closer;
    auto *checker = new UpdateChecker(&window, manual ? UpdateChecker::Mode::Manual : UpdateChecker::Mode::Startup,
                                      "37.5");
    // Connected before start(), so the signal cannot be missed however early it comes.
    QSignalSpy finished(checker, &UpdateChecker::finished);
    checker->start();
    QVERIFY(testsupport::received(finished, 10000));

    const QList<RecordedRequest> sent = service.requests();
    // Exactly one request is expected in the row with status 500 too, so a failed check must not
    // be repeated.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).method, QByteArray("GET"));
    QCOMPARE(sent.at(0).target, QByteArray("/update.json"));
    QCOMPARE(sent.at(0).header("content-type"), QByteArray("application/json"));
    QCOMPARE(sent.at(0).header("user-agent"), MOBILE_USER_AGENT);

    if (shown.isEmpty()) {
        QVERIFY(closer.seen.isEmpty());
    } else {
        QCOMPARE(closer.seen.size(), 1);
        QCOMPARE(closer.seen.at(0).first, updatecheck::TITLE);
        // Just the start is compared, since dialogText() already covers the rest of the text.
        QVERIFY2(closer.seen.at(0).second.startsWith(shown), qPrintable(closer.seen.at(0).second));
    }
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
