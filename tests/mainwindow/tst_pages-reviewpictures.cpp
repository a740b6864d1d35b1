/*
 * Runs the real window against a local fake service and checks what reaches its views, its topic
 * table and the service. Most tests route canned answers, pick a page and a day with choose(),
 * then wait, as the answer arrives later through the event loop. Others call the window's result
 * slots directly, first setting the requested and answered ids, since a result shows only when the
 * two agree. One window serves the whole run: init() resets its dates, cookies, routes and
 * recorded requests, while the contents of the views carry over from test to test.
 */
#include <QBuffer>
#include <QHeaderView>
#include <QRadioButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "mainwindow/news/newstables.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/htmldocument.h"
#include "platform/linux/browserdocument.h"
#include "support/pagetest.h"
#include "workers/news/jcgsfp.h"

namespace {
// The article and the topics share this path; the c and a query values tell their requests apart.
const QString VRN_PATH = QStringLiteral("/w1/api/index.php");
// Compared whole with the cookie header of the diagram request, so its separators and padding have
// to arrive unchanged.
const QString COOKIE = QStringLiteral("SESSION=c2Vzc2lvbg==; Hm_lvt_aa=1710000000");
// Each of the two views reports an empty answer with this text, so a day with both answers empty
// shows it twice.
const QString NOT_YET = QStringLiteral("还未到复盘时间,稍等片刻!");
// Pages are compared as whole strings, so even the double spaces in this opening count.
const QString HEAD = QStringLiteral(
    "<html><head><style>body, html {  margin: 0;  padding: 0;  width: 100%;}img {  width: 100%;}</style></head><body>");
// Begins with a space because it goes in directly behind "<img": "<img src='a'>" becomes "<img
// style=... src='a'>".
const QString STYLE = QStringLiteral(
    " style=\"display:block; max-width:100%; height:auto; margin:0 auto; border:1px solid #eee;\"");

// Reads the rendered text, not the HTML source. A view with no document yet and a document whose
// view is no QTextBrowser both give an empty string, so checks that some text is absent are paired
// with others where the difference matters.
QString shownText(HtmlView *view)
{
    auto *browser = view->document() ? qobject_cast<QTextBrowser *>(view->document()->view()) : nullptr;
    return browser ? browser->toPlainText() : QString();
}
}

// Page 12, the day's review article and the community's review picture in two HTML views, and page 21, the topics
// of tomorrow with the text of the one clicked.
class TestPagesReviewPictures : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // QtTest calls this before each test function, and before each row of a data-driven one.
    void init();

    void pageTemplates_data();
    void pageTemplates();
    void aDayWithItsArticleFillsBothViews();
    void anEmptyAnswerKeepsTheView();
    void anEmptyAnswerForANewDayBlanksTheViews();
    void aDayWithoutArticleOrTrading_data();
    void aDayWithoutArticleOrTrading();
    void anArticleWithAScriptShowsItsTextOnly();
    void anAnswerToAnEarlierDayIsNotShown();
    void picturesFollowTheWindowNarrowedAndWidened();
    void topicsFillAndAClickShowsTheText();
    void topicClicksThatAskNothing();
};

// The clock is set to a Monday evening, the newest day in recentDates and one without an article.
// QVERIFY returns on failure, so no window is built on a fixture that did not start.
void TestPagesReviewPictures::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 12, 16), QTime(20, 0))));
    newWindow();
}

void TestPagesReviewPictures::cleanupTestCase()
{
    leaveFixture();
}

void TestPagesReviewPictures::init()
{
    // Newest first and without 2024-12-16, while recentDates runs oldest first and includes it.
    // The Saturday 2024-12-14 is in neither list; the tests of days without an article rest on
    // these gaps.
    window->historyDates = QStringList{"2024-12-13", "2024-12-12"};
    window->recentDates = QStringList{"2024-12-12", "2024-12-13", "2024-12-16"};
    // A day listed twice: the first pair holds.
    window->historyZtfpDate = {{"2024-12-13", "9001"}, {"2024-12-12", "9000"}, {"2024-12-13", "9009"}};
    window->jcydCookies = COOKIE;
    // Routes and recorded requests go together: the tests compare exact request lists, and a
    // leftover of the previous test would be counted.
    service.clearRoutes();
    service.clearRequests();
    // Several tests expect an empty list of messages, so boxes still open from the test before are
    // closed here.
    testsupport::closeTimedMessages();
}

// Each row gives the template to use, its input and the complete page expected from it.
void TestPagesReviewPictures::pageTemplates_data()
{
    QTest::addColumn<bool>("article");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("page");
    QTest::newRow("article without pictures") << true << "<p>复盘</p>" << HEAD + "<p>复盘</p></body></html>";
    // Both pictures are styled, so the replacement does not stop at the first match, and the
    // paragraph between them is left alone.
    QTest::newRow("every lower-case picture styled")
        << true << "<img src='a'><p>x</p><img src='b'>"
        << HEAD + "<img" + STYLE + " src='a'><p>x</p><img" + STYLE + " src='b'></body></html>";
    // The search for "<img" is case-sensitive; a capital tag passes through without the style.
    QTest::newRow("capital tags left as they are") << true << "<IMG src='a'>" << HEAD + "<IMG src='a'></body></html>";
    // The diagram's template builds its own img tag from a bare address and adds no style to it.
    QTest::newRow("diagram") << false << "https://img.example.cn/d.png"
                             << HEAD + "<img src='https://img.example.cn/d.png'></body></html>";
    // The attribute is delimited by single quotes, so a raw ' in the address would end it early.
    // The five characters ' " < > & are each written as entities.
    QTest::newRow("diagram address with a quote stays in its attribute")
        << false << "https://img.example.cn/a'b\"<c>&.png"
        << HEAD + "<img src='https://img.example.cn/a&#39;b&quot;&lt;c&gt;&amp;.png'></body></html>";
}

void TestPagesReviewPictures::pageTemplates()
{
    QFETCH(bool, article);
    QFETCH(QString, data);
    QFETCH(QString, page);
    // Calls the template functions directly, with no request and no view involved.
    QCOMPARE(article ? newstables::ztfpPage(data) : newstables::jcgsfpPage(data), page);
}

// Has to run before the tests that put results into the views: the first two checks hold only
// while neither view has had one. The waits on source() then cover the whole way from the click
// through the service and back.
void TestPagesReviewPictures::aDayWithItsArticleFillsBothViews()
{
    // Before any result the views hold no control.
    QVERIFY(window->ztfpAxWidget->control().isEmpty());
    QVERIFY(window->jcgsfpAxWidget->control().isEmpty());
    // The route names only c, yet it answers a request with further query values: a route matches
    // on the values it lists.
    service.routeFile(VRN_PATH, {{"c", "ForumsMsgJX"}}, "news/ztfp_article.json");
    service.routeFile(jcgsfp::PATH, {}, "news/jcgsfp_diagram.json");
    choose(window->ui->radioButton_vrn, "2024-12-13");
    QTRY_VERIFY(!window->ztfpAxWidget->source().isEmpty());
    QTRY_VERIFY(!window->jcgsfpAxWidget->source().isEmpty());
    QCOMPARE(window->pageStack->currentIndex(), 12);
    // The day became MsgID 9001: historyZtfpDate holds 2024-12-13 twice, with 9001 first and 9009
    // last, and the first is taken.
    QCOMPARE(targetsTo(VRN_PATH, "GetInfo"),
             QStringList{"/w1/api/index.php?&c=ForumsMsgJX&a=GetInfo&MsgID=9001&Tag=1&UserID=1000002&Token="
                         + testsupport::testToken(2)});
    const QList<RecordedRequest> diagram = service.requestsTo(jcgsfp::PATH);
    QCOMPARE(diagram.size(), 1);
    QCOMPARE(diagram.at(0).method, QByteArray("POST"));
    // The body is compared byte for byte, including the four-space indent and the closing newline
    // of indented JSON.
    QCOMPARE(diagram.at(0).body, QByteArray("{\n    \"date\": \"2024-12-13\"\n}\n"));
    QCOMPARE(diagram.at(0).header("cookie"), COOKIE.toUtf8());
    QCOMPARE(window->ztfpAxWidget->control(), QStringLiteral("htmlfile"));
    // In the canned article the lower-case img gains the style and the capital IMG does not, as in
    // the template rows above.
    QCOMPARE(window->ztfpAxWidget->source(),
             HEAD + "<p>今日涨停复盘</p><img" + STYLE + " src=\"https://img.vrnapp.cn/a.png\">"
                 "<IMG src=\"https://img.vrnapp.cn/b.png\"></body></html>");
    // The date in this address comes from the canned answer, not from the day asked; the view
    // shows whatever address the service names.
    QCOMPARE(window->jcgsfpAxWidget->source(),
             HEAD + "<img src='https://img.jiuyangongshe.com/diagram/2024-01-04.png'></body></html>");
    QVERIFY(shownText(window->ztfpAxWidget).contains("今日涨停复盘"));
    QCOMPARE(testsupport::timedMessages(), QStringList());
}

// The views are filled as if 2024-12-13 had been answered already, then the same day is asked
// again and comes back empty. As the content shown belongs to the day asked, it stays, and only
// the message tells of the empty answer.
void TestPagesReviewPictures::anEmptyAnswerKeepsTheView()
{
    // Requested and answered id are set alike first; with differing ids the call after it would be
    // dropped.
    window->ztfpRequested = window->ztfpAnsweredId = QStringLiteral("9001");
    window->getztfpFinished(QStringLiteral("<p>早先的复盘</p>"));
    window->jcgsfpRequested = window->jcgsfpAnsweredDate = QStringLiteral("2024-12-13");
    window->getjcgsfpFinished(QStringLiteral("https://img.example.cn/early.png"));
    // Taken before the new request, so the comparison at the end is against what the views held
    // when the day was chosen.
    const QString article = window->ztfpAxWidget->source();
    const QString diagram = window->jcgsfpAxWidget->source();
    service.route(VRN_PATH, {{"c", "ForumsMsgJX"}}, R"({"Msg":{"Content":""}})");
    // An errCode of 0 with empty data is a successful answer without content, not a failed
    // request.
    service.route(jcgsfp::PATH, {}, R"({"errCode":"0","data":""})");
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages shown;
    choose(window->ui->radioButton_vrn, "2024-12-13");
    // One message for each view; waiting for both also ensures that both empty answers have been
    // handled before the sources are compared.
    QTRY_COMPARE(shown.texts(), (QStringList{NOT_YET, NOT_YET}));
    QCOMPARE(window->ztfpAxWidget->source(), article);
    QCOMPARE(window->jcgsfpAxWidget->source(), diagram);
    QVERIFY(shownText(window->ztfpAxWidget).contains("早先的复盘"));
}

// The counterpart of the test above: here the views hold the day before, id 9000, when 9001 is
// asked. Keeping them would show one day's review under another day's date, so an empty answer
// must not leave them standing.
void TestPagesReviewPictures::anEmptyAnswerForANewDayBlanksTheViews()
{
    window->ztfpRequested = window->ztfpAnsweredId = QStringLiteral("9000");
    window->getztfpFinished(QStringLiteral("<p>前一天的复盘</p>"));
    window->jcgsfpRequested = window->jcgsfpAnsweredDate = QStringLiteral("2024-12-12");
    window->getjcgsfpFinished(QStringLiteral("https://img.example.cn/early.png"));
    // Proves that the old text was really on screen; without this the later check for its absence
    // could pass on a view that never rendered it.
    QVERIFY(shownText(window->ztfpAxWidget).contains("前一天的复盘"));
    service.route(VRN_PATH, {{"c", "ForumsMsgJX"}}, R"({"Msg":{"Content":""}})");
    service.route(jcgsfp::PATH, {}, R"({"errCode":"0","data":""})");
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages shown;
    choose(window->ui->radioButton_vrn, "2024-12-13");
    QTRY_COMPARE(shown.texts(), (QStringList{NOT_YET, NOT_YET}));
    QVERIFY(!shownText(window->ztfpAxWidget).contains("前一天的复盘"));
    // Asks only that the old picture is gone, so an empty source and a page without that address
    // would both do.
    QVERIFY(!window->jcgsfpAxWidget->source().contains("early.png"));
}

void TestPagesReviewPictures::aDayWithoutArticleOrTrading_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("diagramAsked");
    // 2024-12-16 is in recentDates but has no pair in historyZtfpDate: the article has no id to
    // ask with, while the diagram is asked by date and can still come.
    QTest::newRow("newest day before its article") << "2024-12-16" << QStringList{"VRN涨停复盘数据还未公布!"} << true;
    // 2024-12-14 is in neither date list, so neither view has anything to ask for, and each gives
    // its own message.
    QTest::newRow("weekend")
        << "2024-12-14" << QStringList{"当天未公布或者为非开盘时间!", "周末和节假日为非开盘时间!"} << false;
}

// Both views are filled first, so that an empty source afterwards shows a blanking and not a view
// that was never used.
void TestPagesReviewPictures::aDayWithoutArticleOrTrading()
{
    QFETCH(QString, day);
    QFETCH(QStringList, messages);
    QFETCH(bool, diagramAsked);
    window->ztfpRequested = window->ztfpAnsweredId = QStringLiteral("9001");
    window->getztfpFinished(QStringLiteral("<p>早先的复盘</p>"));
    window->jcgsfpRequested = window->jcgsfpAnsweredDate = QStringLiteral("2024-12-13");
    window->getjcgsfpFinished(QStringLiteral("https://img.example.cn/early.png"));
    // Routed for the weekend row too; the request count at the end tells whether the diagram was
    // asked.
    service.routeFile(jcgsfp::PATH, {}, "news/jcgsfp_diagram.json");
    // Read where shown: the box closes itself, maybe before a busy machine gets back to the check.
    const testsupport::ShownMessages told;
    choose(window->ui->radioButton_vrn, day);
    // With a request the picture arrives later and has to be waited for. Without one nothing is
    // pending, so the view must be empty as soon as choose() returns.
    if (diagramAsked)
        QTRY_COMPARE(window->jcgsfpAxWidget->source(),
                     HEAD + "<img src='https://img.jiuyangongshe.com/diagram/2024-01-04.png'></body></html>");
    else
        QCOMPARE(window->jcgsfpAxWidget->source(), QString());
    // The article's view is blanked at once; the header may add its own message.
    QCOMPARE(window->ztfpAxWidget->source(), QString());
    QVERIFY(shownText(window->ztfpAxWidget).isEmpty());
    const QStringList shown = told.texts();
    // Looks for each expected message among those shown instead of comparing the lists, and prints
    // all of them when one is absent.
    for (const QString &message : messages)
        QVERIFY2(shown.contains(message), qPrintable(shown.join(", ")));
    QCOMPARE(targetsTo(VRN_PATH, "GetInfo"), QStringList());
    // The bool becomes the expected count: one request when the diagram is asked, none on the
    // weekend.
    QCOMPARE(service.requestsTo(jcgsfp::PATH).size(), int(diagramAsked));
}

// The article carries a script by address, an inline script and a frame. The view must show the
// paragraph, run neither script and fetch none of the addresses.
void TestPagesReviewPictures::anArticleWithAScriptShowsItsTextOnly()
{
    // With the local host listed, the count of zero fetches below cannot be put down to the host
    // being absent from the setting.
    Services::setValue(Keys::DOCUMENT_PICTURE_HOSTS, QStringLiteral("127.0.0.1"));
    const QString script = service.baseUrl() + "/evil.js";
    // The answer is built through QJsonDocument, which escapes the quotes of the markup inside the
    // JSON string.
    service.route(VRN_PATH, {{"c", "ForumsMsgJX"}},
                  QJsonDocument(QJsonObject{{"Msg", QJsonObject{{"Content",
                                 "<p>复盘正文</p><script src='" + script + "'></script>"
                                 "<script>document.write('注入');location.href='" + script + "';</script>"
                                 "<iframe src='" + script + "'></iframe>"}}}})
                      .toJson());
    service.routeFile(jcgsfp::PATH, {}, "news/jcgsfp_diagram.json");
    choose(window->ui->radioButton_vrn, "2024-12-13");
    // The source is set before the view has rendered it, hence one wait for the source and another
    // for the visible text.
    QTRY_VERIFY(window->ztfpAxWidget->source().contains("复盘正文"));
    // Shown once the view has rendered what was written; a fetch of the render is sent as it renders, a short
    // margin lets one reach the service (no event tells of a fetch never made).
    QTRY_VERIFY(shownText(window->ztfpAxWidget).contains("复盘正文"));
    QTest::qWait(100);
    QVERIFY(!shownText(window->ztfpAxWidget).contains("注入"));
    QCOMPARE(service.requestsTo("/evil.js").size(), 0);
    // init() does not touch this setting, so it is emptied here for the tests that follow.
    Services::setValue(Keys::DOCUMENT_PICTURE_HOSTS, QString());
}

// Plays a late answer by calling the slots in the worker's order: first the id the answer belongs
// to, then its content. The content is dropped when that id is not the one last requested, here
// 9000 against 9001.
void TestPagesReviewPictures::anAnswerToAnEarlierDayIsNotShown()
{
    window->ztfpRequested = window->ztfpAnsweredId = QStringLiteral("9001");
    window->getztfpFinished(QStringLiteral("<p>当日</p>"));
    window->jcgsfpRequested = window->jcgsfpAnsweredDate = QStringLiteral("2024-12-13");
    window->getjcgsfpFinished(QStringLiteral("https://img.example.cn/today.png"));
    const QString article = window->ztfpAxWidget->source();
    const QString diagram = window->jcgsfpAxWidget->source();
    window->getztfpAnswered(QStringLiteral("9000"));
    window->getztfpFinished(QStringLiteral("<p>前一日</p>"));
    window->getjcgsfpAnswered(QStringLiteral("2024-12-12"));
    window->getjcgsfpFinished(QStringLiteral("https://img.example.cn/before.png"));
    QCOMPARE(window->ztfpAxWidget->source(), article);
    QCOMPARE(window->jcgsfpAxWidget->source(), diagram);
    // A day that blanked its view takes no answer at all.
    window->ztfpRequested.clear();
    // Both ids are now empty and therefore equal, so a plain comparison would let this answer
    // through; an empty request must refuse it by itself.
    window->getztfpAnswered(QString());
    window->getztfpFinished(QStringLiteral("<p>迟到</p>"));
    QCOMPARE(window->ztfpAxWidget->source(), article);
    QCOMPARE(testsupport::timedMessages(), QStringList());
}

// Follows one picture through three window widths: shown at its own 900 pixels, shrunk to fit, and
// back at 900. It also checks that narrowing leaves no remains of the earlier painting on screen.
void TestPagesReviewPictures::picturesFollowTheWindowNarrowedAndWidened()
{
    Services::setValue(Keys::DOCUMENT_PICTURE_HOSTS, QStringLiteral("127.0.0.1"));
    // The article's ladder picture with text enough for a scroll bar beside the community's diagram, of the demo's
    // sizes.
    const auto png = [](const QSize &size, const QColor &colour) {
        // Plain colours are enough, since only the size of the picture and the painted result
        // matter.
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    service.route(QStringLiteral("/pictures/ladder.png"), {}, png(QSize(900, 568), QColor(200, 16, 46)), 200,
                  "image/png");
    service.route(QStringLiteral("/pictures/diagram.png"), {}, png(QSize(960, 530), QColor(16, 46, 200)), 200,
                  "image/png");
    const QString address = service.baseUrl() + "/pictures/ladder.png";
    QString content = "<p>今日涨停复盘</p><img src='" + address + "'>";
    // Forty paragraphs make the article taller than its view.
    for (int n = 0; n < 40; ++n)
        content += QStringLiteral("<p>第%1段复盘正文</p>").arg(n);
    service.route(VRN_PATH, {{"c", "ForumsMsgJX"}},
                  QJsonDocument(QJsonObject{{"Msg", QJsonObject{{"Content", content}}}}).toJson());
    service.route(jcgsfp::PATH, {},
                  QJsonDocument(QJsonObject{{"errCode", "0"}, {"data", service.baseUrl() + "/pictures/diagram.png"}})
                      .toJson());
    showWindow();
    // In the window's style sheet: its scroll bars' outlines are what a partial repaint leaves behind.
    QTRY_VERIFY(!window->styleSheet().isEmpty());
    // On a screen that holds the window (the offscreen one is smaller: the window would be kept within it).
    window->fitToScreen(QRect(0, 0, 2560, 1440), QMargins(1, 25, 1, 1));
    // Wide enough that the page, beside the page buttons' columns, has its two views over 900 wide.
    window->resize(2500, 1000);
    choose(window->ui->radioButton_vrn, "2024-12-13");
    // document() is null until a view has one, so this wait has to precede the two dereferences
    // below.
    QTRY_VERIFY(window->ztfpAxWidget->document() && window->jcgsfpAxWidget->document());
    auto *diagram = qobject_cast<DocumentBrowser *>(window->jcgsfpAxWidget->document()->view());
    // Both conditions are needed: the picture has arrived, and the view has finished the layout it
    // causes.
    QTRY_VERIFY_WITH_TIMEOUT(diagram->picturesShown() == 1 && diagram->isSettled(), 20000);
    auto *browser = qobject_cast<DocumentBrowser *>(window->ztfpAxWidget->document()->view());
    QVERIFY(browser);
    // Reads the image the text document holds under the picture's address, which is the copy drawn
    // and not the original file. If there is none, the null image gives a width of 0.
    const auto shownWidth = [browser, &address] {
        return browser->document()->resource(QTextDocument::ImageResource, QUrl(address)).value<QImage>().width();
    };
    QTRY_VERIFY_WITH_TIMEOUT(browser->picturesShown() == 1 && browser->isSettled(), 20000);
    // Without more than 900 pixels of room the next check would say nothing: it shows that the
    // picture keeps its own width and is not stretched to the view.
    QVERIFY2(browser->viewport()->width() > 900, qPrintable(QString::number(browser->viewport()->width())));
    QCOMPARE(shownWidth(), 900);

    // Narrow enough that each view falls below 900 pixels, so the picture has to shrink to stay
    // inside.
    window->resize(1126, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(browser->isSettled() && diagram->isSettled() && browser->viewport()->width() < 900
                                 && shownWidth() < browser->viewport()->width(),
                             20000);
    // What the view shows after the narrowing is what a whole repaint of it shows.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The view's rectangle in window coordinates, used to cut its part out of a grab of the whole
    // window.
    const QRect box(browser->mapTo(window.get(), QPoint(0, 0)), browser->size());
    // Both grabs are converted to one pixel format, so a difference between them is one of colour
    // and not of storage.
    const auto screen = [this, &box] {
        return window->windowHandle()->screen()->grabWindow(window->winId()).toImage().copy(box).convertToFormat(
            QImage::Format_RGB32);
    };
    // The grab has to come before repaint(), which paints at once and would cover any leftovers
    // being looked for.
    const QImage shown = screen();
    browser->repaint();
    const QImage repainted = screen();
    // All differing pixels are counted, so a failure reports how much of the view was stale.
    int stale = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            stale += shown.pixel(x, y) != repainted.pixel(x, y) ? 1 : 0;
    QVERIFY2(stale == 0, qPrintable(QStringLiteral("%1 stale pixels").arg(stale)));

    window->resize(2500, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(browser->isSettled() && diagram->isSettled() && browser->viewport()->width() > 900,
                             20000);
    // The stored picture is waited for separately, as its width may change after the view reports
    // itself settled.
    QTRY_COMPARE_WITH_TIMEOUT(shownWidth(), 900, 5000);
    Services::setValue(Keys::DOCUMENT_PICTURE_HOSTS, QString());
}

void TestPagesReviewPictures::topicsFillAndAClickShowsTheText()
{
    service.routeFile(VRN_PATH, {{"a", "InfoList"}}, "news/csm_topics.json");
    // Routed for id 701 alone, the topic in the first row, so the text shown below answers that
    // row's click.
    service.routeFile(VRN_PATH, {{"a", "InfoGet"}, {"ID", "701"}}, "news/csmxd_content.json");
    // A Saturday on purpose: unlike the review page, the topics are listed for a day without
    // trading.
    choose(window->ui->radioButton_csm, "2024-12-14");
    QTRY_COMPARE(window->csmTable->rowCount(), 6);
    QCOMPARE(window->pageStack->currentIndex(), 21);
    QTableWidget *t = window->csmTable;
    QCOMPARE(testsupport::column(t, 0).first(), QStringLiteral("机器人产业链再迎催化"));
    QCOMPARE(testsupport::column(t, 2), (QStringList{"12345", "880", "0", "0", "5", "6"}));
    // The topic's id is kept under UserRole on the title cell, which is where a click on another
    // column of the row can find it.
    QCOMPARE(t->item(3, 0)->data(Qt::UserRole).toString(), QStringLiteral("704"));
    QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("标题"));
    QCOMPARE(t->horizontalHeaderItem(2)->text(), QStringLiteral("热度"));
    QCOMPARE(t->columnWidth(0), 472);
    QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(t->selectionMode(), QAbstractItemView::SingleSelection);
    // No colours on this table.
    QCOMPARE(testsupport::foreground(t, 0, 2), QColor());
    // A click on the heat opens the same topic as one on the title.
    emit t->cellClicked(0, 2);
    QTRY_VERIFY(!window->csmDetailTextEdit->toPlainText().isEmpty());
    // The whole target is compared, so the order of the query values matters as well.
    QCOMPARE(targetsTo(VRN_PATH, "InfoGet"),
             QStringList{"/w1/api/index.php?a=InfoGet&c=Topic&PhoneOSNew=1&UserID=1000002&Token="
                         + testsupport::testToken(2) + "&ID=701"});
    // The topic's rich text is rendered, in 黑体 at 15 points.
    QCOMPARE(window->csmDetailTextEdit->toPlainText(), QStringLiteral("机器人产业链再迎催化"));
    QCOMPARE(window->csmDetailTextEdit->font().family(), QStringLiteral("黑体"));
    QCOMPARE(window->csmDetailTextEdit->font().pointSize(), 15);
}

void TestPagesReviewPictures::topicClicksThatAskNothing()
{
    // The second list gives the ids row by row: none for row 0 and "70&6=x" for row 1. Put into a
    // query as it stands, the latter would read as ID=70 and a further value 6=x.
    window->getcsmFinished({{"无编号", "2024-12-18", "5"}, {"坏编号", "2024-12-18", "6"}}, {"", "70&6=x"});
    // Puts text into the box, so that its being emptied by the click can be seen.
    window->csmxdRequested = window->csmxdAnsweredId = QStringLiteral("701");
    window->getcsmxdFinished(QStringLiteral("旧的正文"));
    // A topic without a usable id empties the box and asks nothing.
    emit window->csmTable->cellClicked(1, 0);
    QTRY_VERIFY(window->csmDetailTextEdit->toPlainText().isEmpty());
    emit window->csmTable->cellClicked(0, 1);
    // The worker, given no usable id, asks nothing: what the clicks started has reached it and ended.
    QVERIFY(testsupport::startsAnswered(window.get()));
    QCOMPARE(targetsTo(VRN_PATH, "InfoGet"), QStringList());
    // An empty list empties the table; a click on it does nothing.
    window->getcsmFinished({}, {});
    QCOMPARE(window->csmTable->rowCount(), 0);
    // The table has no rows now, but the signal is emitted for row 0 all the same, so the slot
    // must check the row before it looks up an id.
    const QString asked = window->csmxdRequested;
    emit window->csmTable->cellClicked(0, 0);
    QCOMPARE(window->csmxdRequested, asked);
}

// The class with Q_OBJECT is defined in this .cpp, so moc's output is included below it, where the
// class is already known.
QTEST_MAIN(TestPagesReviewPictures)
#include "tst_pages-reviewpictures.moc"
