#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <atomic>

#include "common/inerttextbrowser.h"
#include "common/serialruns.h"
#include "common/textcap.h"
#include "fakeservice.h"
#include "mainwindow/news/newstables.h"
#include "mainwindow/widget.h"
#include "support/pagetest.h"
#include "workers/news/ttxw.h"

namespace {
const QString THS_PATH = QStringLiteral("/pclient/news/push/stock/1.json");
const QString VRN_PATH = QStringLiteral("/w1/api/index.php");
const QString DC_PATH = QStringLiteral("/comm/web/getFastNewsList");
const QChar CUT_MARK(0x2026);
constexpr int LISTED = 6;

// The flashes of one answer, newest first: the window of flashes moves on by two each answer (two new, two dropped,
// the others repeated), one in three holds markup, and every answer brings a new flash whose texts pass every cap
// (its page passes the document's).
struct Flash
{
    QString title;
    QString body;
    QString time;
    qint64 epoch;
};

QList<Flash> flashesOf(int answer)
{
    QList<Flash> flashes;
    flashes.append({QStringLiteral("长讯%1").arg(answer) + QString(3 * textcap::CELL, QChar(0x6807)),
                    QString(textcap::DOCUMENT + 10000, QChar(0x957f)),
                    QStringLiteral("2024-12-16 10:%1:00").arg(answer) + QString(textcap::CELL, QChar(0x65f6)),
                    1734314400 + answer});
    for (int id = answer * 2 + LISTED - 1; id >= answer * 2; --id) {
        const QString markup = id % 3 == 0 ? QStringLiteral("<b>涨停</b> & <a href=\"http://x.invalid\">%1</a>")
                                           : QString();
        flashes.append({QStringLiteral("标题%1").arg(id) + markup, QStringLiteral("内容%1").arg(id) + markup,
                        QStringLiteral("2024-12-16 09:%1:00").arg(id % 60, 2, 10, QLatin1Char('0')),
                        1734310800 + id * 60});
    }
    return flashes;
}

QByteArray thsAnswer(int answer)
{
    QJsonArray list;
    for (const Flash &f : flashesOf(answer))
        list.append(QJsonObject{{"title", f.title}, {"digest", f.body}, {"ctime", f.epoch}});
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"list", list}}}}).toJson(QJsonDocument::Compact);
}

QByteArray vrnAnswer(int answer)
{
    QJsonArray list;
    for (const Flash &f : flashesOf(answer))
        list.append(QJsonObject{{"Content", f.title + f.body}, {"Source", "来源"}, {"Time", f.epoch},
                                {"Stocks", QJsonArray{QJsonArray{"", "600519", f.title}}}});
    return QJsonDocument(QJsonObject{{"List", list}}).toJson(QJsonDocument::Compact);
}

QByteArray dcAnswer(int answer)
{
    QJsonArray list;
    for (const Flash &f : flashesOf(answer))
        list.append(QJsonObject{{"title", f.title}, {"summary", f.body}, {"showTime", f.time}});
    return QJsonDocument(QJsonObject{{"data", QJsonObject{{"fastNewsList", list}}}}).toJson(QJsonDocument::Compact);
}

QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// What a view of its own shows, given the whole page of these flashes.
QString freshHtml(const QTextBrowser *view, const Rows &kept)
{
    InertTextBrowser fresh;
    fresh.document()->setDefaultFont(view->document()->defaultFont());
    fresh.setHtml(textcap::cappedHtml(newstables::newsPage(kept), textcap::DOCUMENT));
    return fresh.toHtml();
}

struct Source
{
    const char *tag;
    QTextBrowser *view;
    const Rows *kept;
    Rows answered; // the rows of the latest answer, as the worker reads them
};
}

class TestPagesHeadlines : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void changingAnswersWriteEachViewOnceAndBounded();
    void anAnswerSpreadOverPassesIsWrittenOnce();
};

void TestPagesHeadlines::initTestCase()
{
    qputenv("TZ", "America/New_York");
    QVERIFY(enterFixture(QDateTime(QDate(2024, 12, 16), QTime(2, 0), Qt::UTC)));
    newWindow();
}

void TestPagesHeadlines::cleanupTestCase()
{
    leaveFixture();
}

// Each answer's flashes come one signal each (Tonghuashun, East Money) or all at once (the VRN app); each view is
// written once for its answer, shows what a fresh write of its kept flashes shows, and no flash puts more into it than
// its three texts cut at a cell's cap.
void TestPagesHeadlines::changingAnswersWriteEachViewOnceAndBounded()
{
    QList<Source> sources{{"ths", window->thsNewsBrowser, &window->thsNews, {}},
                          {"vrn", window->vrnNewsBrowser, &window->vrnNews, {}},
                          {"dc", window->dcNewsBrowser, &window->dfcfNews, {}}};
    QVector<int> writes(sources.size(), 0);
    // Goes with the case: the counts are its own.
    QObject counting;
    for (int s = 0; s < sources.size(); ++s)
        QVERIFY(connect(sources.at(s).view, &QTextBrowser::textChanged, &counting, [&writes, s] { ++writes[s]; }));
    for (int answer = 0; answer < 4; ++answer) {
        service.clearRoutes();
        service.clearRequests();
        service.route(THS_PATH, {}, thsAnswer(answer));
        service.route(VRN_PATH, {}, vrnAnswer(answer));
        service.route(DC_PATH, {}, dcAnswer(answer));
        sources[0].answered = ttxw::parseThsNews(json(thsAnswer(answer)));
        sources[1].answered = ttxw::parseAppNews(json(vrnAnswer(answer)));
        sources[2].answered = ttxw::parseDcNews(json(dcAnswer(answer)));
        writes.fill(0);
        const quint64 begun = SerialRuns::begunSoFar();
        if (answer == 0)
            window->runPage(52, true);
        else
            emit window->startttxw();
        QTRY_VERIFY_WITH_TIMEOUT(SerialRuns::begunSoFar() > begun, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(service.requests().size() >= 3 && SerialRuns::underWay() == 0, 30000);
        for (int s = 0; s < sources.size(); ++s) {
            const Source &source = sources.at(s);
            const QByteArray what = QByteArray(source.tag) + " answer " + QByteArray::number(answer);
            // Every row of the answer has reached the page once its last has, and the view is written after them.
            QTRY_VERIFY2_WITH_TIMEOUT(!source.kept->isEmpty() && source.kept->last() == source.answered.last(),
                                      what.constData(), 30000);
            QTRY_COMPARE_WITH_TIMEOUT(source.view->toHtml(), freshHtml(source.view, *source.kept), 30000);
            QVERIFY2(writes.at(s) == 1, (what + ": written " + QByteArray::number(writes.at(s)) + " times").constData());
            int longest = 0;
            int cut = 0;
            const QTextDocument *doc = source.view->document();
            for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
                longest = qMax(longest, block.text().size());
                cut += block.text().endsWith(CUT_MARK) ? 1 : 0;
            }
            QVERIFY2(longest <= textcap::CELL, (what + ": a block of " + QByteArray::number(longest)).constData());
            // Every long flash kept, each of its long texts cut at the cap.
            int longTexts = 0;
            for (const QStringList &row : *source.kept)
                for (const QString &text : row)
                    longTexts += text.size() > textcap::CELL ? 1 : 0;
            QVERIFY2(longTexts > 0 && cut >= longTexts, what.constData());
            QVERIFY2(doc->characterCount() <= source.kept->size() * 3 * (textcap::CELL + 2), what.constData());
        }
    }
    checkConnections();
}

// The worker's thread may be put aside between two of its flashes, so that the window runs passes while an answer is
// still being handed over: the worker is held after East Money's first flash until the window has had a pass. The
// view's first write shows the whole answer already, and it is the answer's only write.
void TestPagesHeadlines::anAnswerSpreadOverPassesIsWrittenOnce()
{
    QByteArray list = "[";
    for (int id = 649; id >= 600; --id)
        list += QStringLiteral(R"(%1{"title":"标题%2","summary":"内容%2","showTime":"2024-12-16 10:%3:00"})")
                    .arg(id == 649 ? "" : ",")
                    .arg(id)
                    .arg(id % 60, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    const QByteArray dc = R"({"data":{"fastNewsList":)" + list + "]}}";
    service.clearRoutes();
    service.clearRequests();
    service.route(THS_PATH, {}, thsAnswer(40));
    service.route(VRN_PATH, {}, vrnAnswer(40));
    service.route(DC_PATH, {}, dc);
    Rows expected = window->dfcfNews;
    newstables::keepNews(expected, ttxw::parseDcNews(json(dc)), window->dfcfNewsMaxItems);
    QCOMPARE(expected.size(), 50);

    QSemaphore passed;
    std::atomic<bool> held{false};
    const QMetaObject::Connection hold = connect(
        window->ttxwWorker, &TTXW::ttxwFinished, window->ttxwWorker,
        [&](const Rows &, const QString &tag) {
            if (tag != ttxw::DC_TAG || held)
                return;
            held = true;
            QMetaObject::invokeMethod(qApp, [&passed] { passed.release(); }, Qt::QueuedConnection);
            passed.tryAcquire(1, 20000);
        },
        Qt::DirectConnection);
    QVERIFY(hold);
    int writes = 0;
    Rows keptAtFirstWrite;
    const QMetaObject::Connection count = connect(window->dcNewsBrowser, &QTextBrowser::textChanged, this, [&] {
        if (writes++ == 0)
            keptAtFirstWrite = window->dfcfNews;
    });
    QVERIFY(count);

    const quint64 begun = SerialRuns::begunSoFar();
    window->runPage(52, true);
    QTRY_VERIFY_WITH_TIMEOUT(SerialRuns::begunSoFar() > begun, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(service.requests().size() >= 3 && SerialRuns::underWay() == 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window->dfcfNews == expected, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(window->dcNewsBrowser->toHtml(), freshHtml(window->dcNewsBrowser, expected), 30000);
    // Every write asked for has been made.
    QCoreApplication::sendPostedEvents();
    disconnect(hold);
    disconnect(count);
    QVERIFY(held);
    QVERIFY2(keptAtFirstWrite == expected,
             qPrintable(QStringLiteral("%1 flashes kept at the first write").arg(keptAtFirstWrite.size())));
    QCOMPARE(writes, 1);
    checkConnections();
}

QTEST_MAIN(TestPagesHeadlines)
#include "tst_pages-headlines.moc"
