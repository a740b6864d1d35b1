/*
 * Runs the SSLHB worker against a local fake service and checks the requests it sends, the rows it
 * emits and the notices it raises. Before each test the fake answers with an empty list; the test
 * then adds replies keyed by query values, starts the worker through runWorker, and compares
 * emissions and recorded requests. Request targets are compared as whole texts, so the order of
 * query parameters counts. Two further groups check how sslhb::row turns one raw entry into column
 * texts and how the board flags drop rows.
 */
#include "common/amount.h"
#include "common/request.h"
#include "common/vrn.h"
#include "dragontigertest.h"
#include "workers/dragontiger/sslhb.h"

using dragontigertest::Rows;
// Needed to carry a BoardFlags value in a test data column and QFETCH it; the macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(BoardFlags)

namespace {
const QString TAIL = QStringLiteral("&Type=1&FilterMotherboard=0&Filter=0&Ratio=6&FilterTIB=0&FilterGem=0&");

// The window 0930 to 1000 is fixed in the text, so a test comparing with this must run the worker
// with those times. Date stays empty for a live run even though a day is passed to the worker.
QString liveTarget(int index)
{
    return QStringLiteral("/w1/api/index.php?Order=1&a=RealRankingInfo_W8&st=60&c=NewStockRanking&PhoneOSNew=1"
                          "&RStart=0930&Isst=0&index=%1&Date=&REnd=1000")
               .arg(index)
           + TAIL;
}

// One ranking entry of 60 elements with a code and a name; the rest as given.
QJsonArray entry(const QString &code, const QString &name, const QMap<int, QJsonValue> &values = {})
{
    QJsonArray e;
    // Places that values leaves out become null. The code and name are written after the loop, so
    // they win over a value given for 0 or 1.
    for (int i = 0; i < 60; ++i)
        e.append(values.value(i, QJsonValue()));
    e[0] = code;
    e[1] = name;
    return e;
}

// The prefix takes two digits and the counter four, which makes six-digit codes: page(60, "60")
// gives 600000 to 600059, page(3, "00") gives 000000 to 000002.
QByteArray page(int count, const QString &prefix)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(entry(prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("股")));
    return QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact);
}
}

class TestSslhb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void livePagesUntilAnEmptyOne();
    void historyDayIsOneRequest();
    void pagingStopsAtItsCap();
    void rowTexts();
    void boardFilters_data();
    void boardFilters();
    void windowTimes_data();
    void windowTimes();

private:
    QList<Rows> runWorker(const QString &start, const QString &end, const QString &date, bool jxNew,
                          BoardFlags flags = BoardFlags());
    dragontigertest::Service fake;
    // Refers into fake, so fake has to be declared first and live as long.
    FakeService &service = fake.fake;
};

void TestSslhb::initTestCase()
{
    QVERIFY(fake.start());
}

// Runs before each test function and each data row. The empty list is the answer for any index
// without a route of its own, and so it ends the paging. The tests count requests and notices from
// zero and rely on this reset.
void TestSslhb::init()
{
    fake.reset(vrn::PATH, "{\"list\":[]}");
}

QList<Rows> TestSslhb::runWorker(const QString &start, const QString &end, const QString &date, bool jxNew,
                                 BoardFlags flags)
{
    // The lambda copies its captures, and the flags are handed over by position: st, kc, cy,
    // zhuban.
    return dragontigertest::run<SSLHB>(&SSLHB::sslhFinished, [=](SSLHB &w) {
        w.run(start, end, date, jxNew, flags.st, flags.kc, flags.cy, flags.zhuban);
    });
}

void TestSslhb::livePagesUntilAnEmptyOne()
{
    // A short page does not end the ranking: only the empty one after it does.
    service.route(vrn::PATH, {{"index", "0"}}, page(60, "60"));
    service.route(vrn::PATH, {{"index", "60"}}, page(3, "00"));
    const QList<Rows> emitted = runWorker("09:30", "10:00", "2024-05-17", true);
    QStringList targets;
    for (const RecordedRequest &r : service.requests()) {
        targets << QString::fromUtf8(r.target);
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
        QVERIFY(r.body.isEmpty());
    }
    // The index advances by 60 whatever a page held: after the page of 3 at index 60 the next
    // request is 120, not 63.
    QCOMPARE(targets, (QStringList{liveTarget(0), liveTarget(60), liveTarget(120)}));
    QCOMPARE(emitted.size(), 1);
    QCOMPARE(emitted.first().size(), 63);
    // Row 60 is the first of the second page, so rows keep the order of the pages.
    QCOMPARE(emitted.first().at(60).at(0), QStringLiteral("000000"));
    QCOMPARE(fake.notices, 0);
}

void TestSslhb::historyDayIsOneRequest()
{
    service.route(vrn::PATH, {{"a", "HisRankingInfo_W8"}}, page(60, "60"));
    // The start is written with a full-width colon and must still be sent as 0925.
    const QList<Rows> emitted = runWorker("09：25", "14:57", "2024-05-16", false);
    QCOMPARE(service.requests().size(), 1);
    // A history run asks for st=6000 instead of 60, which is why a full page of 60 brings no
    // second request. The doubled & before Isst is part of the compared text.
    QCOMPARE(QString::fromUtf8(service.requests().first().target),
             QStringLiteral("/w1/api/index.php?Order=1&a=HisRankingInfo_W8&st=6000&c=HisStockRanking&PhoneOSNew=1"
                            "&RStart=0925&&Isst=0&index=0&Date=2024-05-16&REnd=1457")
                 + TAIL);
    QCOMPARE(emitted.value(0).size(), 60);
    // A run after a history run pages again.
    service.clearRequests();
    runWorker("09:30", "10:00", "2024-05-17", true);
    // The history route does not match this live request, so the empty default answers index 0 and
    // paging ends after one request.
    QCOMPARE(service.requests().size(), 1);
    QCOMPARE(QString::fromUtf8(service.requests().first().target), liveTarget(0));
}

void TestSslhb::pagingStopsAtItsCap()
{
    // One stock a page, each page another.
    for (int index = 0; index <= 9000; index += 60) {
        // The loop makes 151 pages with codes 600000 to 600150, one more than the worker asks for,
        // so it is the cap and not an empty page that stops it.
        const QJsonArray list{entry(QString::number(600000 + index / 60), QStringLiteral("股"))};
        service.route(vrn::PATH, {{"index", QString::number(index)}},
                      QJsonDocument(QJsonObject{{"list", list}}).toJson(QJsonDocument::Compact));
    }
    const QList<Rows> emitted = runWorker("09:30", "10:00", "2024-05-17", true);
    QCOMPARE(service.requests().size(), sslhb::MAX_PAGES);
    // Index 8940 is 149 * 60, the 150th request counted from index 0.
    QCOMPARE(QString::fromUtf8(service.requests().last().target), liveTarget(8940));
    QCOMPARE(emitted.value(0).size(), sslhb::MAX_PAGES);
    // Stopping at the cap is a partial list, reported once.
    QTRY_COMPARE(fake.notices, 1);
}

void TestSslhb::rowTexts()
{
    const QStringList row = sslhb::row(entry("600001", "甲股份",
                                             {{4, "算力"}, {5, 12.3456789}, {6, 10.01}, {7, 123456789.0},
                                              {9, 3.14159}, {10, "2500000000"}, {13, -52000}, {15, -2.35},
                                              {21, 1.5}, {23, "3连板"}, {37, 1e300}, {39, "订单大增"}, {58, 12.5},
                                              {59, "-7"}, {17, "5"}}));
    QCOMPARE(row.size(), sslhb::COLUMNS);
    QCOMPARE(row.at(0), QStringLiteral("600001"));
    QCOMPARE(row.at(2), QStringLiteral("3连板"));
    // The formats differ by column: 12.3456789 keeps six significant digits here, while 3.14159
    // below is cut to two decimals and 1.5 is padded to 1.50.
    QCOMPARE(row.at(3), QStringLiteral("12.3457"));
    QCOMPARE(row.at(4), QStringLiteral("10.01"));
    QCOMPARE(row.at(5), QStringLiteral("3.14"));
    QCOMPARE(row.at(6), QStringLiteral("0")); // a text is no number here
    QCOMPARE(row.at(12), QStringLiteral("1.50"));
    // An amount sent as text is read as a number here, unlike the text in column 6.
    QCOMPARE(row.at(13), formatAmountWide(2500000000));
    QCOMPARE(row.at(14), formatAmountWide(-52000));
    // This column shows the value negated: -2.35 becomes 2.35.
    QCOMPARE(row.at(16), QStringLiteral("2.35"));
    QCOMPARE(row.at(19), formatAmountWide(123456789));
    QCOMPARE(row.at(20), QStringLiteral("0"));
    QCOMPARE(row.at(22), QStringLiteral("0")); // a rank that is no whole number
    QCOMPARE(row.at(23), QStringLiteral("-7"));
    QCOMPARE(row.at(24), QStringLiteral("订单大增"));
    QCOMPARE(row.at(25), QStringLiteral("算力"));
    // A missing element gives 0, not "-0", in the negated column.
    QCOMPARE(sslhb::row(QJsonArray{"600001"}).at(16), QStringLiteral("0"));
}

void TestSslhb::boardFilters_data()
{
    QTest::addColumn<BoardFlags>("flags");
    QTest::addColumn<QStringList>("codes");
    // The codes in the order boardFilters serves them; a flag set to true drops its group. With st
    // set, 830007 and 600008 go, because their names there start with *st and ST.
    const QStringList all {"600001", "000002", "300003", "301004", "688005", "689006", "830007", "600008"};
    QTest::newRow("none") << BoardFlags() << all;
    QTest::newRow("st, lower case too") << BoardFlags::of(true, false, false, false)
                                        << QStringList{"600001", "000002", "300003", "301004", "688005", "689006"};
    QTest::newRow("star: 689 kept") << BoardFlags::of(false, true, false, false)
                                    << QStringList{"600001", "000002", "300003", "301004", "689006", "830007",
                                                   "600008"};
    QTest::newRow("chinext: 301 dropped") << BoardFlags::of(false, false, true, false)
                                          << QStringList{"600001", "000002", "688005", "689006", "830007", "600008"};
    // Drops 600001, 000002 and 600008; 830007 belongs to none of the groups that kc, cy or zhuban
    // drop.
    QTest::newRow("main board") << BoardFlags::of(false, false, false, true)
                                << QStringList{"300003", "301004", "688005", "689006", "830007"};
}

void TestSslhb::boardFilters()
{
    QFETCH(BoardFlags, flags);
    QFETCH(QStringList, codes);
    QJsonArray list;
    // Paired with the codes by position. Only the last two names carry an ST mark, so the other
    // flags have to work from the code.
    const QStringList names {"甲", "乙", "丙", "丁", "戊", "己", "*st庚", "ST辛"};
    const QStringList all {"600001", "000002", "300003", "301004", "688005", "689006", "830007", "600008"};
    for (int i = 0; i < all.size(); ++i)
        list.append(entry(all.at(i), names.at(i)));
    service.route(vrn::PATH, {{"index", "0"}}, QJsonDocument(QJsonObject{{"list", list}}).toJson());
    QCOMPARE(testsupport::codesOf(runWorker("09:30", "10:00", "2024-05-17", true, flags).value(0)), codes);
}

void TestSslhb::windowTimes_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("jxNew");
    QTest::newRow("query text in a time") << "09&a=" << "2024-05-16" << true;
    QTest::newRow("no time") << "" << "2024-05-16" << true;
    QTest::newRow("no valid time") << "25:61" << "2024-05-16" << false;
    QTest::newRow("query text in a day") << "09:30" << "2024-05-16&st=1" << false;
}

// Each row has one bad value, either the start or the day; the end time is valid throughout.
void TestSslhb::windowTimes()
{
    QFETCH(QString, start);
    QFETCH(QString, date);
    QFETCH(bool, jxNew);
    // No query is given, so this route would answer any request on the path with three stocks, and
    // a request sent by mistake would show in the rows as well.
    service.route(vrn::PATH, {}, page(3, "60"));
    // Nothing is sent; the empty result still comes, so the page's button is given back.
    QCOMPARE(runWorker(start, "10:00", date, jxNew), QList<Rows>{Rows()});
    QVERIFY(service.requests().isEmpty());
}

QTEST_MAIN(TestSslhb)
#include "tst_sslhb.moc"
