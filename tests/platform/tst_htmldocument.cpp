#include <QtTest>

#include <QAbstractEventDispatcher>
#include <QBuffer>
#include <QImage>
#include <QNetworkReply>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "common/inerttextbrowser.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "platform/fake/fakehtmldocument.h"
#include "platform/fake/fakeurlopener.h"
#include "platform/htmldocument.h"
#include "platform/linux/browserdocument.h"
#include "support/testsupport.h"

// The HTML document control of the review and theme pages: document semantics of its calls, a document that runs
// nothing and loads nothing of its own, pictures fetched by the view under its caps, links through the one opener.
class TestHtmlDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void callsHaveDocumentSemantics_data();
    void callsHaveDocumentSemantics();
    void onlyTheDocumentControlLoads();
    void scriptsFramesAndLocalFilesDoNothing();
    void linksOpenOnlyWebAddresses_data();
    void linksOpenOnlyWebAddresses();
    void picturesComeFromAllowedHostsOnly();
    void picturesAreCappedInCountAndSize();
    void aPictureOfACutStreamIsNotShown();
    void aPictureOfAnEarlierDocumentIsDropped();
    void aPictureIsKeptScaledToTheViewWidth();
    void aDocumentDecodesAtMostItsPixelCap();
    void picturesOfOnePassAreLaidOutOnce();
    void aWidthChangeLaysOutAgainOnlyForAPictureThatNoLongerFits_data();
    void aWidthChangeLaysOutAgainOnlyForAPictureThatNoLongerFits();
    void aPictureFollowsTheViewWidthBothWays_data();
    void aPictureFollowsTheViewWidthBothWays();
    void aLinkElementHidesNothing();
    void theFakeRecordsTheCalls();

private:
    static DocumentBrowser *browserOf(HtmlView &view)
    {
        return qobject_cast<DocumentBrowser *>(view.document()->view());
    }
    QString picture(const QString &path) const { return service.baseUrl() + path; }
    static QByteArray pngOf(const QSize &size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    FakeService service;
    QByteArray png;
};

void TestHtmlDocument::initTestCase()
{
    QVERIFY(service.start());
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Services::setValue(Keys::DOCUMENT_PICTURE_HOSTS, QStringLiteral("example.cn 127.0.0.1"));
}

void TestHtmlDocument::cleanup()
{
    service.clearRoutes();
    service.clearRequests();
    requestlimits::reset();
}

void TestHtmlDocument::callsHaveDocumentSemantics_data()
{
    QTest::addColumn<QStringList>("calls"); // "Function:argument"
    QTest::addColumn<QString>("source");
    QTest::newRow("open then writes append") << QStringList{"Open(QString):about:blank", "Write(QString):<p>a</p>",
                                                            "Write(QString):<p>b</p>"}
                                             << "<p>a</p><p>b</p>";
    QTest::newRow("open starts a new document")
        << QStringList{"Open(QString):about:blank", "Write(QString):<p>a</p>", "Open(QString):about:blank",
                       "Write(QString):<p>c</p>"}
        << "<p>c</p>";
    QTest::newRow("clear then open blanks") << QStringList{"Write(QString):<p>a</p>", "Clear()",
                                                           "Open(QString):about:blank"}
                                            << "";
    QTest::newRow("a write without open opens") << QStringList{"Write(QString):<p>a</p>"} << "<p>a</p>";
    QTest::newRow("a write after clear starts anew")
        << QStringList{"Write(QString):<p>a</p>", "Clear()", "Write(QString):<p>d</p>"} << "<p>d</p>";
    QTest::newRow("an address is never loaded") << QStringList{"Open(QString):http://127.0.0.1:1/page"} << "";
    QTest::newRow("unknown function does nothing")
        << QStringList{"Write(QString):<p>a</p>", "Close()", "Navigate(QString):http://127.0.0.1:1/"} << "<p>a</p>";
}

void TestHtmlDocument::callsHaveDocumentSemantics()
{
    QFETCH(QStringList, calls);
    QFETCH(QString, source);
    HtmlView view;
    QVERIFY(view.setControl(QStringLiteral("htmlfile")));
    for (const QString &call : calls) {
        const QString function = call.section(QLatin1Char(':'), 0, 0);
        const QString argument = call.section(QLatin1Char(':'), 1);
        view.dynamicCall(function.toLatin1().constData(), argument);
    }
    QCOMPARE(view.source(), source);
    QCOMPARE(browserOf(view)->toPlainText(), QTextDocumentFragment::fromHtml(source).toPlainText());
    QCOMPARE(service.requests().size(), 0);
}

void TestHtmlDocument::onlyTheDocumentControlLoads()
{
    HtmlView view;
    QVERIFY(!view.dynamicCall("Write(QString)", QStringLiteral("<p>a</p>")).isValid());
    QVERIFY(!view.document());
    QVERIFY(!view.setControl(QStringLiteral("Shell.Explorer")));
    QVERIFY(view.control().isEmpty());
    QVERIFY(view.setControl(QStringLiteral("htmlfile")));
    view.dynamicCall("Write(QString)", QStringLiteral("<p>a</p>"));
    // Choosing the control again keeps its document, as the pages do before each write.
    QVERIFY(view.setControl(QStringLiteral("htmlfile")));
    QCOMPARE(view.source(), QStringLiteral("<p>a</p>"));
    QVERIFY(!view.setControl(QStringLiteral("other")));
    QVERIFY(view.source().isEmpty());
}

void TestHtmlDocument::scriptsFramesAndLocalFilesDoNothing()
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("local.png"));
    QImage(64, 64, QImage::Format_RGB32).save(local);
    FakeUrlOpener opener;
    setUrlOpener(&opener);
    service.route(QStringLiteral("*"), {}, png, 200, "image/png");
    const QString page = QStringLiteral(
        "<html><head><link rel='stylesheet' href='%1'><script src='%2'></script></head><body>"
        "<p>复盘正文</p><script>document.write('注入');window.location='%3';</script>"
        "<iframe src='%3'></iframe><img src='file://%4'><img src='local.png'>"
        "<img src='javascript:alert(1)'><a href='javascript:alert(1)'>链接</a></body></html>")
                             .arg(picture("/style.css"), picture("/script.js"), picture("/frame"), local);
    for (QTextBrowser *shown : {static_cast<QTextBrowser *>(new InertTextBrowser), static_cast<QTextBrowser *>(nullptr)}) {
        HtmlView view;
        QTextBrowser *browser = shown;
        if (!browser) {
            view.setControl(QStringLiteral("htmlfile"));
            view.dynamicCall("Open(QString)", QStringLiteral("about:blank"));
            view.dynamicCall("Write(QString)", page);
            browser = browserOf(view);
        } else {
            browser->setHtml(page);
        }
        QVERIFY(browser->toPlainText().contains(QStringLiteral("复盘正文")));
        QVERIFY(!browser->toPlainText().contains(QStringLiteral("注入")));
        // The local picture is not read: what stands in its place is an empty dot.
        const QImage shownLocal = browser->document()
                                      ->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(local))
                                      .value<QImage>();
        QVERIFY(shownLocal.width() <= 1);
        // Laid out whole, the page has asked for every resource it would; the browser of pictures asked for none, and
        // the other loads none from the network.
        (void)browser->document()->size();
        if (auto *pictures = qobject_cast<DocumentBrowser *>(browser))
            QCOMPARE(pictures->picturesAsked(), 0);
        QCOMPARE(service.requests().size(), 0);
        if (shown)
            delete shown;
    }
    QVERIFY(opener.opened.isEmpty());
    setUrlOpener(nullptr);
}

void TestHtmlDocument::linksOpenOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.cn/a" << true;
    QTest::newRow("http") << "http://example.cn/a" << true;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("relative") << "page.html" << false;
    QTest::newRow("mail") << "mailto:a@example.cn" << false;
}

void TestHtmlDocument::linksOpenOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    FakeUrlOpener opener;
    setUrlOpener(&opener);
    HtmlView view;
    view.setControl(QStringLiteral("htmlfile"));
    view.dynamicCall("Write(QString)", QStringLiteral("<a href='%1'>x</a>").arg(address));
    emit browserOf(view)->anchorClicked(QUrl(address));
    setUrlOpener(nullptr);
    QCOMPARE(opener.opened, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
    QVERIFY(view.source().contains(address)); // the view itself went nowhere
}

void TestHtmlDocument::picturesComeFromAllowedHostsOnly()
{
    service.route(QStringLiteral("/pic/a.png"), {}, png, 200, "image/png");
    service.route(QStringLiteral("/pic/b.png"), {}, png, 200, "image/png");
    HtmlView view;
    view.resize(600, 400);
    view.setControl(QStringLiteral("htmlfile"));
    view.dynamicCall("Open(QString)", QStringLiteral("about:blank"));
    // localhost is the same service under a name the setting does not list.
    const QString other = picture("/pic/b.png").replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
    view.dynamicCall("Write(QString)", QStringLiteral("<p>图</p><img src='%1'><img src='%1'><img src='%2'>")
                                           .arg(picture("/pic/a.png"), other));
    DocumentBrowser *browser = browserOf(view);
    QSignalSpy shown(browser, &DocumentBrowser::pictureShown);
    QVERIFY(testsupport::received(shown, 20000));
    // Every picture asked for has been answered: a request of the browser is one the service has heard.
    QTRY_COMPARE(browser->picturesAnswered(), browser->picturesAsked());
    const QList<RecordedRequest> asked = service.requests();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).method, QByteArray("GET"));
    QCOMPARE(asked.at(0).target, QByteArray("/pic/a.png"));
    QCOMPARE(browser->picturesShown(), 1);
    const QImage image =
        browser->document()->resource(QTextDocument::ImageResource, QUrl(picture("/pic/a.png"))).value<QImage>();
    QCOMPARE(image.size(), QSize(40, 20));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("图")));

    for (const QString &address : {QStringLiteral("ftp://127.0.0.1/a.png"), QStringLiteral("https://evil.cn/a.png"),
                                   QStringLiteral("https://example.cn.evil.cn/a.png"),
                                   QStringLiteral("https://notexample.cn/a.png"), QStringLiteral("data:image/png;base64,AA")})
        QVERIFY2(!DocumentBrowser::isAllowedPicture(QUrl(address)), qPrintable(address));
    QVERIFY(DocumentBrowser::isAllowedPicture(QUrl(QStringLiteral("https://img.example.cn/a.png"))));
}

void TestHtmlDocument::picturesAreCappedInCountAndSize()
{
    service.route(QStringLiteral("/pic/many.png"), {}, png, 200, "image/png");
    service.fault(QStringLiteral("/pic/huge.png"), {}, Fault::Oversized);
    service.setOversizedBytes(256LL * 1024 * 1024);
    requestlimits::setMaxReplyBytes(64 * 1024);
    HtmlView view;
    view.setControl(QStringLiteral("htmlfile"));
    QString page = QStringLiteral("<img src='%1'>").arg(picture("/pic/huge.png"));
    for (int n = 0; n < DocumentBrowser::MAX_PICTURES + 5; ++n)
        page += QStringLiteral("<img src='%1?n=%2'>").arg(picture("/pic/many.png")).arg(n);
    view.dynamicCall("Write(QString)", page);
    DocumentBrowser *browser = browserOf(view);
    QVERIFY(service.waitForRequests(DocumentBrowser::MAX_PICTURES));
    QTRY_COMPARE(browser->picturesShown(), DocumentBrowser::MAX_PICTURES - 1);
    // Every picture asked for has been answered (the huge one cut at the cap): nothing more is asked.
    QTRY_COMPARE(browser->picturesAnswered(), browser->picturesAsked());
    QCOMPARE(service.requests().size(), DocumentBrowser::MAX_PICTURES);
    QCOMPARE(service.requestsTo(QStringLiteral("/pic/huge.png")).size(), 1);
    // Dropped at the cap, not read to its end (socket buffers take a few megabytes more).
    QVERIFY(service.faultBytesSent() < 128LL * 1024 * 1024);
    QCOMPARE(browser->picturesShown(), DocumentBrowser::MAX_PICTURES - 1);
}

void TestHtmlDocument::aPictureOfACutStreamIsNotShown()
{
    // The same picture sent gzip-compressed: whole it is shown; without the stream's trailer it is no picture, though
    // every byte of the image inflated.
    const QByteArray gzip = FakeService::compressed(png, "gzip");
    service.routeEncoded(QStringLiteral("/pic/whole.png"), {}, gzip, "gzip");
    service.routeEncoded(QStringLiteral("/pic/cut.png"), {}, gzip.chopped(8), "gzip");
    for (const bool whole : {true, false}) {
        HtmlView view;
        view.setControl(QStringLiteral("htmlfile"));
        view.dynamicCall("Open(QString)", QStringLiteral("about:blank"));
        const QString address = picture(whole ? "/pic/whole.png" : "/pic/cut.png");
        view.dynamicCall("Write(QString)", QStringLiteral("<img src='%1'>").arg(address));
        QSignalSpy shown(browserOf(view), &DocumentBrowser::pictureShown);
        if (whole) {
            QVERIFY(testsupport::received(shown, 20000));
            QCOMPARE(browserOf(view)->picturesShown(), 1);
        } else {
            QTRY_COMPARE(service.requestsTo(QStringLiteral("/pic/cut.png")).size(), 1);
            // The reply has been read whole and handled: a picture of it would have been shown there.
            QTRY_COMPARE_WITH_TIMEOUT(browserOf(view)->picturesAnswered(), 1, 20000);
            QVERIFY(shown.isEmpty());
            QCOMPARE(browserOf(view)->picturesShown(), 0);
        }
    }
}

void TestHtmlDocument::aPictureOfAnEarlierDocumentIsDropped()
{
    service.routeFileLate(QStringLiteral("/pic/late.png"), {}, QStringLiteral("documents/picture.png"), 300);
    HtmlView view;
    view.setControl(QStringLiteral("htmlfile"));
    view.dynamicCall("Open(QString)", QStringLiteral("about:blank"));
    view.dynamicCall("Write(QString)", QStringLiteral("<img src='%1'>").arg(picture("/pic/late.png")));
    QVERIFY(service.waitForRequests(1));
    view.dynamicCall("Open(QString)", QStringLiteral("about:blank"));
    view.dynamicCall("Write(QString)", QStringLiteral("<p>新的一页</p>"));
    QSignalSpy shown(browserOf(view), &DocumentBrowser::pictureShown);
    // The late reply has ended (answered or dropped with its document) and been handled: no reply is left open.
    const auto open = [&view] {
        int n = 0;
        for (const QNetworkReply *reply : browserOf(view)->findChildren<QNetworkReply *>())
            n += reply->isFinished() ? 0 : 1;
        return n;
    };
    QTRY_COMPARE_WITH_TIMEOUT(open(), 0, 20000);
    QVERIFY(shown.isEmpty());
    QCOMPARE(browserOf(view)->picturesShown(), 0);
    QCOMPARE(browserOf(view)->toPlainText(), QStringLiteral("新的一页"));
}

void TestHtmlDocument::aPictureIsKeptScaledToTheViewWidth()
{
    service.route(QStringLiteral("/pic/wide.png"), {}, pngOf(QSize(3000, 1500)), 200, "image/png");
    HtmlView view;
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setControl(QStringLiteral("htmlfile"));
    view.dynamicCall("Write(QString)", QStringLiteral("<p>图</p><img src='%1'>").arg(picture("/pic/wide.png")));
    DocumentBrowser *browser = browserOf(view);
    QTRY_COMPARE_WITH_TIMEOUT(browser->picturesShown(), 1, 10000);
    // Only the copy at the view's width is kept: a full-size copy holds 4.5 M pixels. (A scroll bar that comes
    // with the picture narrows the view once more.)
    const auto keptFits = [browser] {
        const qint64 room = browser->viewport()->width();
        return browser->keptPixels() <= room * room / 2;
    };
    QTRY_VERIFY2(keptFits(), qPrintable(QString::number(browser->keptPixels())));
    const int room = browser->viewport()->width();
    QVERIFY(room < 600);
    QCOMPARE(browser->decodedPixels(), qint64(3000) * 1500);
    const QImage shown =
        browser->document()->resource(QTextDocument::ImageResource, QUrl(picture("/pic/wide.png"))).value<QImage>();
    QVERIFY(shown.width() <= room && shown.width() > room / 2);
    QCOMPARE(shown.height(), (shown.width() + 1) / 2);
    // A narrower view narrows the kept copy; redraws draw that copy as it is.
    view.resize(300, 400);
    QTRY_VERIFY(browser->keptPixels() <= qint64(browser->viewport()->width()) * browser->viewport()->width() / 2);
}

void TestHtmlDocument::aDocumentDecodesAtMostItsPixelCap()
{
    // Three pictures of 16 M pixels each: each is under the cap, all three are not.
    service.route(QStringLiteral("/pic/big.png"), {}, pngOf(QSize(4000, 4000)), 200, "image/png");
    HtmlView view;
    view.resize(600, 400);
    view.setControl(QStringLiteral("htmlfile"));
    QString page;
    for (int n = 0; n < 3; ++n)
        page += QStringLiteral("<img src='%1?n=%2'>").arg(picture("/pic/big.png")).arg(n);
    view.dynamicCall("Write(QString)", page);
    DocumentBrowser *browser = browserOf(view);
    QTRY_COMPARE_WITH_TIMEOUT(browser->picturesAnswered(), 3, 20000);
    // Laid out a pass after their arrival.
    QTRY_COMPARE(browser->picturesShown(), 2);
    QVERIFY(browser->decodedPixels() <= DocumentBrowser::MAX_PIXELS);
    // The next document has the whole cap again.
    view.dynamicCall("Open(QString)", QStringLiteral("about:blank"));
    QCOMPARE(browser->decodedPixels(), qint64(0));
}

void TestHtmlDocument::picturesOfOnePassAreLaidOutOnce()
{
    // Six pictures taller together than the view, so a scroll bar comes with them and narrows it: each fits either way.
    const int count = 6;
    QString page;
    for (int n = 0; n < count; ++n) {
        service.route(QStringLiteral("/pic/p%1.png").arg(n), {}, pngOf(QSize(200, 150)), 200, "image/png");
        page += QStringLiteral("<p><img src='%1'></p>").arg(picture(QStringLiteral("/pic/p%1.png").arg(n)));
    }
    HtmlView view;
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setControl(QStringLiteral("htmlfile"));
    view.dynamicCall("Write(QString)", page);
    DocumentBrowser *browser = browserOf(view);
    // Every whole write of the document is one change of its text.
    QSignalSpy writes(browser, &QTextEdit::textChanged);
    // The passes of the event loop in which pictures arrived.
    int arrivalPasses = 0;
    int answeredBefore = 0;
    const auto pass = [&] {
        if (browser->picturesAnswered() != answeredBefore)
            ++arrivalPasses;
        answeredBefore = browser->picturesAnswered();
    };
    QMetaObject::Connection awake = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, pass);
    QVERIFY(service.waitForRequests(count));
    // Busy a while, as the window is with other work: the replies come in meanwhile and are handed over together.
    QThread::msleep(500);
    QTRY_COMPARE_WITH_TIMEOUT(browser->picturesShown(), count, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(browser->verticalScrollBar()->isVisible(), true, 20000);
    // A width change that the last layout brought is decided in a pass of its own.
    QTRY_VERIFY_WITH_TIMEOUT(browser->isSettled(), 20000);
    pass();
    disconnect(awake);
    QVERIFY2(writes.count() <= arrivalPasses,
             qPrintable(QStringLiteral("%1 writes for pictures arriving in %2 passes").arg(writes.count()).arg(arrivalPasses)));
    for (int n = 0; n < count; ++n) {
        const QImage shown = browser->document()
                                 ->resource(QTextDocument::ImageResource, QUrl(picture(QStringLiteral("/pic/p%1.png").arg(n))))
                                 .value<QImage>();
        QCOMPARE(shown.size(), QSize(200, 150));
    }
}

void TestHtmlDocument::aWidthChangeLaysOutAgainOnlyForAPictureThatNoLongerFits_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("writes");
    QTest::newRow("wider") << 900 << 0;
    QTest::newRow("narrower, the picture still fits") << 420 << 0;
    QTest::newRow("narrower than the picture") << 250 << 1;
}

void TestHtmlDocument::aWidthChangeLaysOutAgainOnlyForAPictureThatNoLongerFits()
{
    QFETCH(int, width);
    QFETCH(int, writes);
    service.route(QStringLiteral("/pic/fit.png"), {}, pngOf(QSize(300, 100)), 200, "image/png");
    HtmlView view;
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setControl(QStringLiteral("htmlfile"));
    view.dynamicCall("Write(QString)", QStringLiteral("<p>图</p><img src='%1'>").arg(picture("/pic/fit.png")));
    DocumentBrowser *browser = browserOf(view);
    QTRY_COMPARE_WITH_TIMEOUT(browser->picturesShown(), 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(browser->isSettled(), 20000);
    QSignalSpy written(browser, &QTextEdit::textChanged);
    view.resize(width, 300);
    // The resize is delivered at once; what it schedules is decided at the next pass.
    QTRY_VERIFY(written.count() >= writes);
    QTRY_VERIFY_WITH_TIMEOUT(browser->isSettled(), 20000);
    QCOMPARE(written.count(), writes);
    const QImage shown =
        browser->document()->resource(QTextDocument::ImageResource, QUrl(picture("/pic/fit.png"))).value<QImage>();
    QVERIFY2(shown.width() <= qMin(300, browser->viewport()->width()), qPrintable(QString::number(shown.width())));
}

void TestHtmlDocument::aPictureFollowsTheViewWidthBothWays_data()
{
    QTest::addColumn<QList<int>>("widths"); // of the view: the first when the picture arrives, then the changes
    QTest::newRow("narrowed, widened") << QList<int>{700, 300, 700};
    QTest::newRow("arrived narrow, widened") << QList<int>{300, 700};
    QTest::newRow("widened past its own width, narrowed") << QList<int>{300, 900, 250};
}

void TestHtmlDocument::aPictureFollowsTheViewWidthBothWays()
{
    QFETCH(QList<int>, widths);
    // Stripes a pixel wide: a copy made from a narrower copy would have blurred them.
    QImage stripes(500, 200, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    stripes.save(&buffer, "PNG");
    service.route(QStringLiteral("/pic/stripes.png"), {}, bytes, 200, "image/png");
    HtmlView view;
    view.resize(widths.first(), 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setControl(QStringLiteral("htmlfile"));
    const QUrl address(picture("/pic/stripes.png"));
    view.dynamicCall("Write(QString)", QStringLiteral("<p>图</p><img src='%1'>").arg(address.toString()));
    DocumentBrowser *browser = browserOf(view);
    const auto shown = [browser, &address] {
        return browser->document()->resource(QTextDocument::ImageResource, address).value<QImage>();
    };
    // The largest width up to its own that fits: its own in a view with room to spare, else within a scroll bar
    // and the margins of the view's.
    const auto fits = [browser](const QImage &image) {
        const int viewport = browser->viewport()->width();
        return viewport > 560 ? image.width() == 500 : image.width() <= viewport && image.width() > viewport - 40;
    };
    QTRY_VERIFY_WITH_TIMEOUT(browser->picturesShown() == 1 && browser->isSettled(), 20000);
    QVERIFY2(fits(shown()), qPrintable(QString::number(shown().width())));
    for (const int width : widths.mid(1)) {
        QSignalSpy written(browser, &QTextEdit::textChanged);
        view.resize(width, 300);
        QTRY_VERIFY2_WITH_TIMEOUT(browser->isSettled() && fits(shown()),
                                  qPrintable(QStringLiteral("%1 px shown in a view of %2")
                                                 .arg(shown().width())
                                                 .arg(browser->viewport()->width())),
                                  20000);
        // One layout for the new copy.
        QCOMPARE(written.count(), 1);
    }
    // Each copy is made from the picture as received.
    if (shown().width() == 500)
        QCOMPARE(shown().convertToFormat(QImage::Format_RGB32), stripes);
}

void TestHtmlDocument::aLinkElementHidesNothing()
{
    HtmlView view;
    view.setControl(QStringLiteral("htmlfile"));
    const QString page = QStringLiteral("<p>开头</p><link rel='stylesheet' href='%1'><p>正文在后</p>"
                                        "<LINK href='%1'/><p>结尾</p>")
                             .arg(picture("/style.css"));
    view.dynamicCall("Write(QString)", page);
    const QString text = browserOf(view)->toPlainText();
    for (const char *part : {"开头", "正文在后", "结尾"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
    // What was written stays as written.
    QCOMPARE(view.source(), page);
}

void TestHtmlDocument::theFakeRecordsTheCalls()
{
    FakeHtmlDocuments fake;
    Platform::setHtmlDocuments(&fake);
    HtmlView view;
    view.setObjectName(QStringLiteral("left"));
    view.setControl(QStringLiteral("htmlfile"));
    view.dynamicCall("Clear()");
    view.dynamicCall("Open(QString)", QStringLiteral("about:blank"));
    view.dynamicCall("Write(QString)", QStringLiteral("<b>x</b>"));
    Platform::setHtmlDocuments(nullptr);
    QCOMPARE(fake.calls, (QStringList{"left: create", "left: Clear()", "left: Open(about:blank)",
                                      "left: Write(<b>x</b>)"}));
    QCOMPARE(view.source(), QStringLiteral("<b>x</b>"));
}

QTEST_MAIN(TestHtmlDocument)
#include "tst_htmldocument.moc"
