/*
 * Runs the TCKLOAD worker against a fake service and checks the table it builds from a list of
 * themes. Ids and theme rows are passed side by side; the worker asks for each theme in turn, puts
 * the theme's own row in front of each of its stocks and emits everything once at the end. The
 * tests set routes first, then compare the emitted rows, the exact request targets and the number
 * of notices, and the last one also checks the flag that tells whether a theme failed.
 */
#include "common/request.h"
#include "common/vrn.h"
#include "dragontigertest.h"
#include "workers/news/tckload.h"

using dragontigertest::Rows;

namespace {
// Its brief and first reason hold the characters the library leaves out.
const QString THEME_301 = QStringLiteral("tckload/theme_301.json");
const QByteArray THEME_302 = R"({"BriefIntro":"机器人","StockList":[{"StockID":"600004","prod_name":"丁","HotNum":5,
  "Tag":[{"Name":"减速器","Reason":"谐波"}]}]})";

// The five cells a theme brings along. Each exported row is these followed by six more: tag, code,
// name, heat, reason and brief, eleven in all.
const QStringList ROW_301{u8"低空经济", "98", "6", u8"新题材", "1704384000"};
const QStringList ROW_302{u8"机器人", "77", "4", u8"2↑ ", "1704300000"};

// Targets are compared as whole text, so the order of the parameters and the doubled & before
// UserID count too.
QString themeTarget(const QString &id)
{
    return QStringLiteral("/w1/api/index.php?a=InfoGet&c=Theme&PhoneOSNew=1&&UserID=1000004&Token=")
           + testsupport::testToken(5) + QStringLiteral("&ID=") + id;
}
}

class TestTckload : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everyThemeInTurnOneRowPerStock();
    void emptyListAsksNothing();
    void failedOrMalformedThemesAreLeftOut();
    void theAnswerSaysWhetherAThemeFailed_data();
    void theAnswerSaysWhetherAThemeFailed();

private:
    QList<Rows> runOnce(const QStringList &ids, const Rows &themes);
    QStringList targets() const;
    dragontigertest::Service fake;
    FakeService &service = fake.fake;
};

void TestTckload::initTestCase()
{
    QVERIFY(fake.start());
}

void TestTckload::init()
{
    fake.reset(vrn::PATH, "{}");
}

// The two lists are matched by position: themes.at(i) supplies the leading cells for the stocks of
// ids.at(i), so they must be equally long. The result holds one entry per finished signal.
QList<Rows> TestTckload::runOnce(const QStringList &ids, const Rows &themes)
{
    QList<Rows> out;
    {
        out = dragontigertest::run<TCKLOAD>(&TCKLOAD::tckloadFinished,
                                            [ids, themes](TCKLOAD &w) { w.run(ids, themes); });
    }
    return out;
}

QStringList TestTckload::targets() const
{
    QStringList out;
    for (const RecordedRequest &r : service.requests())
        out << QString::fromUtf8(r.target);
    return out;
}

void TestTckload::everyThemeInTurnOneRowPerStock()
{
    service.routeFile(vrn::PATH, {{"a", "InfoGet"}, {"ID", "301"}}, THEME_301);
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "302"}}, THEME_302);
    // A theme both new and running is asked and exported twice.
    const QList<Rows> emitted = runOnce({"301", "302", "301"}, {ROW_301, ROW_302, ROW_301});
    QCOMPARE(emitted.size(), 1);
    // Compared unsorted, unlike the quotes of the other worker: themes are asked in list order,
    // and the rows below follow the same order.
    QCOMPARE(targets(), (QStringList{themeTarget("301"), themeTarget("302"), themeTarget("301")}));
    for (const RecordedRequest &r : service.requests()) {
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("user-agent"), MOBILE_USER_AGENT);
    }
    const QString brief = QString::fromUtf8(u8"低空经济新题材");
    // A stock without a tag keeps its row, with tag and reason empty and the heat "0". The brief
    // is repeated on each row, without the characters that are left out.
    const Rows theme301{ROW_301 + QStringList{u8"整机", "600001", u8"甲", "90", u8"无人机整机龙头", brief},
                        ROW_301 + QStringList{u8"空管", "000002", u8"乙", "70", u8"雷达", brief},
                        ROW_301 + QStringList{"", "300003", u8"丙", "0", "", brief}};
    const Rows theme302{ROW_302 + QStringList{u8"减速器", "600004", u8"丁", "5", u8"谐波", u8"机器人"}};
    QCOMPARE(emitted.first(), theme301 + theme302 + theme301);
    QCOMPARE(fake.notices, 0);
}

void TestTckload::emptyListAsksNothing()
{
    // An empty list must still emit one empty result, or a receiver would wait for an end that
    // never comes.
    const QList<Rows> emitted = runOnce({}, {});
    QCOMPARE(emitted.size(), 1);
    QVERIFY(emitted.first().isEmpty());
    QVERIFY(service.requests().isEmpty());
}

void TestTckload::failedOrMalformedThemesAreLeftOut()
{
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "301"}}, "down", 500);
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "303"}}, R"({"errcode":"1"})");
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "302"}}, THEME_302);
    // Three of the four ids give nothing: an error status, a reply without a stock list and a
    // refused id. 302 must still get the fourth row, ROW_302, so a skipped theme may not shift the
    // pairing.
    const QList<Rows> emitted = runOnce({"301", "303", "30&ID=1", "302"}, {ROW_301, ROW_301, ROW_301, ROW_302});
    QCOMPARE(emitted.size(), 1);
    // The id that would add a key is never sent.
    QCOMPARE(targets(), (QStringList{themeTarget("301"), themeTarget("303"), themeTarget("302")}));
    QCOMPARE(emitted.first(), (Rows{ROW_302 + QStringList{u8"减速器", "600004", u8"丁", "5", u8"谐波", u8"机器人"}}));
    // One notice stands for the whole run, not one per theme left out.
    QCOMPARE(fake.notices, 1);
}

void TestTckload::theAnswerSaysWhetherAThemeFailed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("partial");
    QTest::newRow("every theme answered") << 200 << false;
    QTest::newRow("a theme failed") << 500 << true;
}

void TestTckload::theAnswerSaysWhetherAThemeFailed()
{
    QFETCH(int, status);
    QFETCH(bool, partial);
    // Only the first theme takes the row's status; the second always answers. With 500 one of two
    // fails, which must be reported as partial although rows are still delivered.
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "301"}}, THEME_302, status);
    service.route(vrn::PATH, {{"a", "InfoGet"}, {"ID", "302"}}, THEME_302);
    testsupport::OnThread<TCKLOAD> worker;
    // Both spies are attached before the run is queued, or a quick signal could be missed.
    QSignalSpy answered(worker.get(), &TCKLOAD::tckloadAnswered);
    QSignalSpy finished(worker.get(), &TCKLOAD::tckloadFinished);
    TCKLOAD *w = worker.get();
    QMetaObject::invokeMethod(w, [w] { w->run({"301", "302"}, {ROW_301, ROW_302}); }, Qt::QueuedConnection);
    // Only the finished signal is waited for. The answered signal is counted right afterwards, so
    // the worker has to send it first.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QCOMPARE(answered.size(), 1);
    QCOMPARE(answered.at(0).at(0).toBool(), partial);
}

QTEST_MAIN(TestTckload)
#include "tst_tckload.moc"
