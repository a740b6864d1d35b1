/*
 * Checks the DTB worker, which reads a day's stock pool page by page, filters it by board and
 * emits one list of rows. A pass starts at page 0 and ends at an empty page, a failed page, a
 * repeated page or the page cap; except for the empty page, these endings also raise dtbFailed and
 * keep the rows read so far. dtb::row, dtb::pool and parseJsonReply are tested directly, the
 * paging through runWorker() and a fake HTTP service. init() installs an empty page as the general
 * answer, so a case adds routes just for the pages that hold stocks.
 */
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "workers/limitup/dtb.h"

using Rows = QList<QStringList>;

namespace {
const QString PATH = QStringLiteral("/getTopicDTPool");
// Stored as a setting in initTestCase() and expected back in the address of the requests.
const QString UT = QStringLiteral("0123456789abcdef0123456789abcdef");

QByteArray target(int page, const QString &compactDate)
{
    // The whole address is compared, so parameter order and the encoded colon in the sort value
    // matter. The date has no dashes: 2024-03-15 is sent as 20240315.
    return "/getTopicDTPool?cb=callbackdata5474025&ut=" + UT.toUtf8() + "&dpt=wz.ztzt&Pageindex="
        + QByteArray::number(page) + "&pagesize=100&sort=zdp%3Adesc&date=" + compactDate.toUtf8();
}

// A JSONP page of `count` stocks whose codes count up from `first`.
QByteArray page(int first, int count)
{
    // Codes are padded to six digits, so page(100, 20) holds 000100 to 000119. A count of 0 gives
    // a valid reply with an empty pool, the normal end of a pass.
    QJsonArray pool;
    for (int i = 0; i < count; ++i)
        pool.append(QJsonObject{{"c", QStringLiteral("%1").arg(first + i, 6, 10, QLatin1Char('0'))},
                                {"n", QStringLiteral("股%1").arg(first + i)},
                                {"p", 1000}});
    return "callbackdata5474025(" + QJsonDocument(QJsonObject{{"data", QJsonObject{{"pool", pool}}}}).toJson(QJsonDocument::Compact)
        + ");";
}

QStringList codes(const Rows &rows)
{
    QStringList out;
    for (const QStringList &row : rows)
        out << row.value(0);
    return out;
}
}

class TestDtb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void rowColumns();
    void rowFieldForms_data();
    void rowFieldForms();
    void jsonpForms_data();
    void jsonpForms();
    void pagesUntilAnEmptyPage();
    void emptyDaySendsOneRequest();
    void boardFilters_data();
    void boardFilters();
    void failedPageEndsThePassAndSaysSo_data();
    void failedPageEndsThePassAndSaysSo();
    void realRepliesGiveRows();
    void dateThatIsNoDateIsNotSent();
    void sameDayTwiceGivesSameRows();
    void pagingStopsAtTheCap();
    void repeatedPageEndsThePass();

private:
    // `failed`, when given, is set to whether dtbFailed was emitted. It is left untouched on a
    // timeout, so callers preset it to the opposite of what they expect where that matters.
    Rows runWorker(const QString &date, BoardFlags flags = BoardFlags(), bool *failed = nullptr);
    FakeService service;
};

void TestDtb::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    Services::setValue(Keys::EASTMONEY_UT, UT);
    // Notices are swallowed here; failures are observed through the dtbFailed signal instead.
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestDtb::init()
{
    service.clearRoutes();
    service.clearRequests();
    // Answers any page that has no route of its own, so a pass finds its end after the pages a
    // case has set up.
    service.route(PATH, {}, page(0, 0), 200, "application/javascript");
}

Rows TestDtb::runWorker(const QString &date, BoardFlags flags, bool *failed)
{
    testsupport::OnThread<DTB> worker;
    QSignalSpy spy(worker.get(), &DTB::dtbFinished);
    // Both spies are connected before the run is queued, so an early signal is not lost.
    QSignalSpy failures(worker.get(), &DTB::dtbFailed);
    QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, date), Q_ARG(bool, flags.st),
                              Q_ARG(bool, flags.kc), Q_ARG(bool, flags.cy), Q_ARG(bool, flags.zhuban));
    if (!testsupport::received(spy, 60000))
        return {};
    // Read as soon as dtbFinished has arrived, so this relies on dtbFailed being emitted before
    // it.
    if (failed)
        *failed = !failures.isEmpty();
    return spy.at(0).at(0).value<Rows>();
}

void TestDtb::rowColumns()
{
    const QJsonObject reply = parseJsonReply(FakeService::fixture("dtb/pool_filters.jsonp"));
    const QJsonArray pool = dtb::pool(reply);
    QCOMPARE(pool.size(), 5);
    // The thirteen cells have fixed places that rowFieldForms() relies on: price is cell 2, the
    // change 3, the time 6.
    QCOMPARE(dtb::row(pool.at(0).toObject()),
             (QStringList{"000001", "平安银行", "10.5", "-10.00", "1.23", "1.23亿", "09:30:00", "9.88亿", "200.00亿",
                          "210.00亿", "2", "1", "银行"}));
    QCOMPARE(dtb::row(pool.at(1).toObject()),
             (QStringList{"600001", "*ST甲", "5.12", "-5.00", "0.50", "5.68万", "14:56:59", "100.0万", "3.00亿",
                          "4.00亿", "0", "3", "钢铁"}));
    // Nothing but missing fields: empty texts and zeros.
    QCOMPARE(dtb::row(QJsonObject()),
             (QStringList{"", "", "0", "0.00", "0.00", "0", "--", "0", "0", "0", "0", "0", ""}));
}

// Each case builds a stock from a single field and looks at one cell, so the other fields are
// missing and must not disturb it.
void TestDtb::rowFieldForms_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // The price comes in thousandths: 5120 is 5.12, and 10000 is shown as 10 without trailing
    // zeros.
    QTest::newRow("p 5120") << "p" << 5120.0 << 2 << "5.12";
    QTest::newRow("p 10000") << "p" << 10000.0 << 2 << "10";
    QTest::newRow("p 12340") << "p" << 12340.0 << 2 << "12.34";
    // The time is a number of the form HHmmss whose leading zero is lost, so 93000 has to be
    // filled up to 093000 before it is split.
    QTest::newRow("lbt 93000") << "lbt" << 93000.0 << 6 << "09:30:00";
    QTest::newRow("lbt 145659") << "lbt" << 145659.0 << 6 << "14:56:59";
    QTest::newRow("lbt 0 is no time") << "lbt" << 0.0 << 6 << "--";
    // Too large for a 32-bit integer as well as for a clock, so it must be refused and not cut
    // down to something that looks like a time.
    QTest::newRow("lbt past the day is no time") << "lbt" << 1e14 << 6 << "--";
    QTest::newRow("fund 123456789") << "fund" << 123456789.0 << 5 << "1.23亿";
    QTest::newRow("fund 56780") << "fund" << 56780.0 << 5 << "5.68万";
    // Rounding comes before the choice of unit: 9999.6 becomes 10000, which is shown as 1.00万 and
    // not as 10000.
    QTest::newRow("fund rounds 9999.6") << "fund" << 9999.6 << 5 << "1.00万";
    QTest::newRow("zdp -9.987") << "zdp" << -9.987 << 3 << "-9.99";
    QTest::newRow("hs 3") << "hs" << 3.0 << 4 << "3.00";
    QTest::newRow("oc 4") << "oc" << 4.0 << 10 << "4";
    QTest::newRow("days 2") << "days" << 2.0 << 11 << "2";
}

void TestDtb::rowFieldForms()
{
    QFETCH(QString, field);
    QFETCH(double, value);
    QFETCH(int, column);
    QFETCH(QString, text);
    QCOMPARE(dtb::row(QJsonObject{{field, value}}).at(column), text);
}

void TestDtb::jsonpForms_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("poolSize");
    QTest::newRow("wrapped") << QByteArray("callbackdata5474025({\"data\":{\"pool\":[{\"c\":\"1\"},{\"c\":\"2\"}]}});") << 2;
    QTest::newRow("other callback number") << QByteArray("callbackdata1({\"data\":{\"pool\":[{}]}});") << 1;
    // What the real service sends: no final ";", and plain JSON when asked without a callback.
    QTest::newRow("no final semicolon") << QByteArray("callbackdata5474025({\"data\":{\"pool\":[{},{}]}})") << 2;
    QTest::newRow("bare json") << QByteArray("{\"data\":{\"pool\":[{}]}}") << 1;
    QTest::newRow("no json inside") << QByteArray("callbackdata5474025(<html>);") << 0;
    QTest::newRow("no pool") << QByteArray("callbackdata5474025({\"data\":null});") << 0;
    // The text ends at the NUL byte. Here the JSON before it is complete and gives one stock; in
    // the next case it is cut inside the object and gives none.
    QTest::newRow("cut at nul") << QByteArray("callbackdata5474025({\"data\":{\"pool\":[{}]}});") + '\0' + "x);" << 1;
    QTest::newRow("nul inside") << QByteArray("callbackdata5474025({\"data\":{\"pool\"") + '\0' + ":[{}]}});" << 0;
    QTest::newRow("line break inside") << QByteArray("callbackdata5474025({\"data\":\n{\"pool\":[{}]}});") << 1;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestDtb::jsonpForms()
{
    QFETCH(QByteArray, body);
    QFETCH(int, poolSize);
    // Unreadable JSON and a reply without a pool both end as an empty array here; this helper
    // alone does not tell them apart.
    QCOMPARE(dtb::pool(parseJsonReply(body)).size(), poolSize);
}

void TestDtb::pagesUntilAnEmptyPage()
{
    // 230 stocks: 100, 100 and 30, then an empty page; a short page does not end the pass.
    service.route(PATH, {{"Pageindex", "0"}}, page(0, 100), 200, "application/javascript");
    service.route(PATH, {{"Pageindex", "1"}}, page(100, 100), 200, "application/javascript");
    service.route(PATH, {{"Pageindex", "2"}}, page(200, 30), 200, "application/javascript");
    // Starts as true, so the check for false at the end also proves that the run finished and
    // wrote it.
    bool failed = true;
    const Rows rows = runWorker("2024-03-15", BoardFlags(), &failed);
    const QList<RecordedRequest> sent = service.requests();
    // Three pages with stocks and the empty one that ends the pass. The page of 30 must not end
    // it, although it is shorter than the page size.
    QCOMPARE(sent.size(), 4);
    for (int n = 0; n < 4; ++n) {
        QCOMPARE(sent.at(n).method, QByteArray("GET"));
        QCOMPARE(sent.at(n).target, target(n, "20240315"));
        QCOMPARE(sent.at(n).header("user-agent"), MOBILE_USER_AGENT);
        QVERIFY(!sent.at(n).hasHeader("content-type"));
    }
    QCOMPARE(rows.size(), 230);
    QStringList expected;
    for (int i = 0; i < 230; ++i)
        expected << QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
    // Comparing the full list in order catches a lost, doubled or swapped page, which the count
    // alone would not.
    QCOMPARE(codes(rows), expected);
    QVERIFY(!failed);
}

void TestDtb::emptyDaySendsOneRequest()
{
    bool failed = true;
    QVERIFY(runWorker("2024-03-15", BoardFlags(), &failed).isEmpty());
    // The first page is already empty, so no second one is asked for, and a day without stocks is
    // no failure.
    QCOMPARE(service.requests().size(), 1);
    QVERIFY(!failed);
}

// A flag that is set removes its group, and several flags add up. The fixture has two stocks,
// 600001 and 002001, that the st flag removes.
void TestDtb::boardFilters_data()
{
    QTest::addColumn<bool>("st");
    QTest::addColumn<bool>("kc");
    QTest::addColumn<bool>("cy");
    QTest::addColumn<bool>("zhuban");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("none") << false << false << false << false
                          << QStringList{"000001", "600001", "300001", "688001", "002001"};
    QTest::newRow("st, both cases") << true << false << false << false << QStringList{"000001", "300001", "688001"};
    QTest::newRow("star") << false << true << false << false << QStringList{"000001", "600001", "300001", "002001"};
    QTest::newRow("chinext") << false << false << true << false << QStringList{"000001", "600001", "688001", "002001"};
    // Removes codes starting with 000, 002 and 600, and leaves the 300 and 688 boards, which have
    // flags of their own.
    QTest::newRow("main board alone") << false << false << false << true << QStringList{"300001", "688001"};
    QTest::newRow("st and chinext") << true << false << true << false << QStringList{"000001", "688001"};
    QTest::newRow("all") << true << true << true << true << QStringList{};
}

void TestDtb::boardFilters()
{
    QFETCH(bool, st);
    QFETCH(bool, kc);
    QFETCH(bool, cy);
    QFETCH(bool, zhuban);
    QFETCH(QStringList, codes);
    service.routeFile(PATH, {{"Pageindex", "0"}}, "dtb/pool_filters.jsonp");
    BoardFlags flags;
    flags.st = st;
    flags.kc = kc;
    flags.cy = cy;
    flags.zhuban = zhuban;
    // The leading :: reaches the helper function, since QFETCH has declared a local variable with
    // the same name.
    QCOMPARE(::codes(runWorker("2024-03-15", flags)), codes);
    // Page 0 and the empty page. Filtering must not affect paging: with all flags set, page 0
    // leaves no rows, yet the next page is still requested.
    QCOMPARE(service.requests().size(), 2);
}

void TestDtb::failedPageEndsThePassAndSaysSo_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("error status") << 503;
    // A good status is not enough: a page that cannot be parsed must count as failed, not as the
    // empty page that ends a pass normally.
    QTest::newRow("200 with a page that is no JSON") << 200;
}

void TestDtb::failedPageEndsThePassAndSaysSo()
{
    QFETCH(int, status);
    service.route(PATH, {{"Pageindex", "0"}}, page(0, 100), 200, "application/javascript");
    service.route(PATH, {{"Pageindex", "1"}}, "<html>busy</html>", status, "text/html");
    bool failed = false;
    const Rows rows = runWorker("2024-03-15", BoardFlags(), &failed);
    // Page 2 is not requested after page 1 failed, and the 100 rows of page 0 are still delivered.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(rows.size(), 100);
    QVERIFY(failed);
}

// The real service ends its wrapper without ";" and may answer plain JSON: the rows still come.
void TestDtb::realRepliesGiveRows()
{
    QByteArray first = page(0, 100);
    first.chop(1);
    const QByteArray wrapped = page(100, 20);
    // Takes what lies between the brackets. With "(" at index 19, the text starts at 20 and its
    // length is the size minus 22: the 20 characters before it and the closing ");".
    const QByteArray plain = wrapped.mid(wrapped.indexOf('(') + 1, wrapped.size() - wrapped.indexOf('(') - 3);
    service.route(PATH, {{"Pageindex", "0"}}, first, 200, "application/javascript");
    service.route(PATH, {{"Pageindex", "1"}}, plain, 200, "application/json");
    bool failed = true;
    const Rows rows = runWorker("2024-03-15", BoardFlags(), &failed);
    QCOMPARE(service.requests().size(), 3);
    QCOMPARE(rows.size(), 120);
    // The second page starts at 100 and holds 20 stocks, so the last row is 000119: rows from the
    // plain JSON page follow those of the wrapped one.
    QCOMPARE(rows.at(119).at(0), QStringLiteral("000119"));
    QVERIFY(!failed);
}

void TestDtb::dateThatIsNoDateIsNotSent()
{
    // An added parameter, an empty text and a thirteenth month: the date has to be a real one, not
    // just have the right length.
    for (const QString &date : {QStringLiteral("2024-03-15&ut=x"), QStringLiteral(""), QStringLiteral("2024-13-01")}) {
        // init() runs once for the whole loop, so the record is cleared for each date here.
        service.clearRequests();
        bool failed = false;
        QVERIFY2(runWorker(date, BoardFlags(), &failed).isEmpty(), qPrintable(date));
        QVERIFY2(service.requests().isEmpty(), qPrintable(date));
        // A refused date gives an empty result but is not reported as a failed fetch.
        QVERIFY2(!failed, qPrintable(date));
    }
}

void TestDtb::sameDayTwiceGivesSameRows()
{
    service.routeFile(PATH, {{"Pageindex", "0"}}, "dtb/pool_filters.jsonp");
    // One worker serves both runs, so rows or page state left over from the first would show up in
    // the second.
    testsupport::OnThread<DTB> worker;
    QSignalSpy spy(worker.get(), &DTB::dtbFinished);
    for (int n = 0; n < 2; ++n)
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection, Q_ARG(QString, "2024-03-15"),
                                  Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false), Q_ARG(bool, false));
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 2, 20000);
    QCOMPARE(spy.at(0).at(0).value<Rows>().size(), 5);
    QCOMPARE(spy.at(1).at(0).value<Rows>(), spy.at(0).at(0).value<Rows>());
    // Two requests per run, page 0 and the empty page: the second run fetches again and does not
    // reuse the first reply.
    QCOMPARE(service.requests().size(), 4);
}

void TestDtb::pagingStopsAtTheCap()
{
    // A service that never sends an empty page, each page different: the cap ends the pass, as a partial result.
    service.clearRoutes();
    // One page more than the cap has a route, so a request beyond the cap would be answered and
    // raise the count below. The codes differ from page to page, which keeps the check for
    // repeated pages out of play.
    for (int n = 0; n < dtb::MAX_PAGES + 1; ++n)
        service.route(PATH, {{"Pageindex", QString::number(n)}}, page(n, 1), 200, "application/javascript");
    bool failed = false;
    const Rows rows = runWorker("2024-03-15", BoardFlags(), &failed);
    const QList<RecordedRequest> sent = service.requests();
    QCOMPARE(sent.size(), dtb::MAX_PAGES);
    // Pages count from 0, so the last one allowed is MAX_PAGES - 1.
    QCOMPARE(sent.last().target, target(dtb::MAX_PAGES - 1, "20240315"));
    QCOMPARE(rows.size(), dtb::MAX_PAGES);
    QVERIFY(failed);
}

void TestDtb::repeatedPageEndsThePass()
{
    // A service that ignores the page number sends the first page again: its rows once, as a partial result.
    service.clearRoutes();
    // A route without a page number answers each request with the same three stocks.
    service.route(PATH, {}, page(1, 3), 200, "application/javascript");
    bool failed = false;
    const Rows rows = runWorker("2024-03-15", BoardFlags(), &failed);
    // The second request is needed to see the repetition. Its rows are dropped, which leaves 3 and
    // not 6.
    QCOMPARE(service.requests().size(), 2);
    QCOMPARE(rows.size(), 3);
    QVERIFY(failed);
}

QTEST_MAIN(TestDtb)
#include "tst_dtb.moc"
