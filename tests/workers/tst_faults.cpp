/*
 * Runs the worker classes against a local service that answers badly, slowly or not at all, and
 * checks that a run ends in time, signals its result or failure and raises one user notice. A
 * table of closures, built by workerCases(), holds one entry per worker setup, and the data
 * functions refer to its entries by index or by name. A test sets the service's routes, clears the
 * notifier's throttle and the notice counter, runs the closure, then compares the counter, the
 * recorded requests, the elapsed time or the memory held. The request limits, the settings and the
 * counter are shared by the rows, so cleanup() puts limits and settings back after each row and
 * the tests zero the counter before a run.
 */
#include <QDir>
#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "support/testsupport.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "workers/dragontiger/allbk.h"
#include "workers/dragontiger/hxlh.h"
#include "workers/dragontiger/lhxw.h"
#include "workers/dragontiger/sslhb.h"
#include "workers/dragontiger/thslhb.h"
#include "workers/dragontiger/yzdx.h"
#include "workers/dragontiger/yzdx2.h"
#include "workers/dragontiger/yzdx2xx.h"
#include "workers/dragontiger/yzdxxd.h"
#include "workers/dragontiger/yzlh.h"
#include "workers/limitup/agztyy.h"
#include "workers/auction/jingjia.h"
#include "workers/auction/jjfd.h"
#include "workers/auction/jjjesx.h"
#include "workers/auction/jjqc.h"
#include "workers/auction/ztgjj.h"
#include "workers/limitup/clszt.h"
#include "workers/limitup/dtb.h"
#include "workers/limitup/fplztyy.h"
#include "workers/limitup/jcydjx.h"
#include "workers/limitup/lbtt.h"
#include "workers/limitup/ltjj.h"
#include "workers/limitup/thsztjj.h"
#include "workers/limitup/vrnzt.h"
#include "workers/limitup/xgbzt.h"
#include "workers/limitup/yzydjx.h"
#include "workers/limitup/zhaban.h"
#include "workers/limitup/zrzt.h"
#include "workers/limitup/ztb.h"
#include "workers/news/csm.h"
#include "workers/news/csmxd.h"
#include "workers/news/dpzb.h"
#include "workers/news/jcgsfp.h"
#include "workers/news/jycyk.h"
#include "workers/news/ticai.h"
#include "workers/news/tcgg.h"
#include "workers/news/tckload.h"
#include "workers/news/pzld.h"
#include "workers/news/ttxw.h"
#include "workers/news/tzrl.h"
#include "workers/news/ztfp.h"
#include "workers/screening/yzyd.h"
#include "workers/screening/zdjk.h"
#include "workers/screening/zxg.h"
#include "workers/sectors/ag.h"
#include "workers/sectors/bfyy.h"
#include "workers/sectors/gg.h"
#include "workers/sectors/loaddata.h"
#include "workers/sectors/longyitoday.h"
#include "workers/sectors/jx.h"
#include "workers/sectors/jxdateload.h"
#include "workers/sectors/qjtj.h"
#include "workers/sectors/qjtjgg.h"
#include "workers/sectors/zbk.h"
#include "workers/sectors/xgbrdjd.h"
#include "workers/sectors/ssdp.h"
#include "workers/sectors/ssdpgg.h"
#include "workers/sectors/bkdjbk.h"
#include "workers/sectors/bkdj.h"
#include "workers/screening/dcggss.h"
#include "workers/screening/dcznxg.h"
#include "workers/screening/thswcxg.h"
#include "workers/sentiment/brxg.h"
#include "workers/sentiment/brxgxz.h"
#include "workers/sectors/bkld.h"
#include "workers/sectors/bkldxx.h"
#include "workers/sectors/bkztld.h"
#include "workers/sectors/jybkld.h"
#include "workers/sectors/xgbbkld.h"
#include "workers/sentiment/fengkou.h"
#include "workers/sentiment/fxb.h"
#include "workers/sentiment/pmsl.h"
#include "workers/sentiment/qiangdu.h"
#include "workers/sentiment/rqb.h"
#include "workers/sentiment/scqx.h"
#include "workers/sentiment/zlzjts.h"
#include "workers/screening/ssdd.h"
#include "workers/screening/aggdrs.h"
#include "workers/screening/sousuo.h"
#include "workers/screening/tdxslb.h"

// Every worker against a hostile service: it ends within its request deadlines, shows its (empty) result and the
// user is told once.
namespace {
// The deadline that cleanup() sets for a worker's request. The time bounds allow three times this
// for each request, so one request may take 1200 ms before the load room is added.
constexpr int DEADLINE_MS = 400;
// Room a loaded machine may need beyond the deadlines (a run's thread, its parsing, the queued result). Still below
// the shipped deadline of one request, so a request that ignores the test's deadline fails the bound.
constexpr int LOAD_ROOM_MS = 10000;
// With the present values the left side is 400 * 3 + 10000 = 11200 ms. Raising either constant
// past the shipped deadline would let a request that ignores the test's setting pass the time
// checks, so the build stops instead.
static_assert(DEADLINE_MS * 3 + LOAD_ROOM_MS < WORKER_TIMEOUT_MS, "a request at the shipped deadline must fail the bound");
// For replies that arrive at once: long enough that only what arrives fails the run.
constexpr int ANSWERED_DEADLINE_MS = 10000;
// Two fixed, consecutive weekdays, so what the workers are asked for does not depend on the day
// the tests run.
const QString DAY = QStringLiteral("2024-03-15");
const QString YESTERDAY = QStringLiteral("2024-03-14");

const QString CODE = QStringLiteral("801001");
const QString COOKIE = QStringLiteral("SESSION=c2Vzc2lvbg==");
// Points at the notice counter of the test object, so the free function below can watch it. It is
// null until initTestCase() sets it, so no closure that uses endsWithNotice() may run before that.
int *notices = nullptr;

// Starts the worker on its thread and waits for its result (each of its sources' results, where it has several);
// false when none came.
template <typename W, typename Signal>
bool runs(Signal finished, std::function<void(W *)> start, int results = 1)
{
    testsupport::OnThread<W> worker;
    // The spy is connected before the start is queued, so a result that comes at once is still
    // counted.
    QSignalSpy spy(worker.get(), finished);
    W *w = worker.get();
    // The queued call makes start run from the event loop of the worker's own thread, not on the
    // test's thread. The closure carries its own copy of start, so it does not depend on this
    // function's parameter.
    QMetaObject::invokeMethod(w, [w, start] { start(w); }, Qt::QueuedConnection);
    QElapsedTimer timer;
    timer.start();
    // The wait ends early on a new signal and otherwise after 200 ms, when the count and the clock
    // are looked at again. A worker that never signals therefore costs about 60 seconds and a
    // false return, not a hanging test.
    while (spy.size() < results && timer.elapsed() < 60000)
        spy.wait(200);
    // More results than asked for also count as success. Whether the user was told too often is
    // checked separately, through the notice counter.
    return spy.size() >= results;
}

// For a worker that shows nothing of a source that failed: its run ends with the notice.
template <typename W>
bool endsWithNotice(std::function<void(W *)> start)
{
    // Has no signal to wait for, so it watches the notice counter instead. The counter must be 0
    // when this is called: a notice left from an earlier run would end the wait before the worker
    // has done anything.
    testsupport::OnThread<W> worker;
    W *w = worker.get();
    QMetaObject::invokeMethod(w, [w, start] { start(w); }, Qt::QueuedConnection);
    QElapsedTimer timer;
    timer.start();
    // Waiting with qWait keeps the test thread's event loop running between looks, so calls queued
    // to that thread are still delivered. The 60 second limit matches that of runs().
    while (*notices == 0 && timer.elapsed() < 60000)
        QTest::qWait(50);
    return *notices > 0;
}

// One worker with fixed arguments, ready to run. A default-made value has an empty run, which is
// how a failed lookup by name is recognised; calling it would throw, so tests that look a case up
// by name check it first.
struct WorkerCase
{
    // Used in the row titles and as the key for lookup by name, so it has to be unique in the
    // table. Two setups of one worker are told apart by a suffix, as in "VRNZT live" and "VRNZT
    // history".
    const char *name;
    // The paths that everyWorkerEndsAndTellsOnce() makes faulty; "*" covers whatever the worker
    // asks. The size cap test ignores this list and makes every path faulty.
    QStringList paths;
    // Starts a new worker on each call and returns whether it signalled a result, or for a few
    // workers a notice, within the time limit. Nothing is carried from one call to the next, which
    // the tests that repeat a run depend on.
    std::function<bool()> run;
};

// Builds a new list on each call, in a fixed order. The data functions store an index into it and
// the test functions build it again to fetch the entry, so the order must not depend on anything
// that changes between two calls. Building the list starts no worker.
QList<WorkerCase> workerCases()
{
    return {
        {"ZTB", {"/dataapi/limit_up/limit_up_pool"},
         [] { return runs<ZTB>(&ZTB::ztbFinished, [](ZTB *w) { w->run(DAY, false); }); }},
        {"THSZTJJ", {"/dataapi/limit_up/limit_up_pool"},
         [] {
             return runs<THSZTJJ>(&THSZTJJ::thsztFinished,
                                  [](THSZTJJ *w) { w->run(DAY, false, false, false, false); });
         }},
        {"DTB", {"/getTopicDTPool"},
         [] { return runs<DTB>(&DTB::dtbFinished, [](DTB *w) { w->run(DAY, false, false, false, false); }); }},
        {"ZRZT", {vrn::PATH},
         [] { return runs<ZRZT>(&ZRZT::ZrZtFinished, [](ZRZT *w) { w->run(false, false, false, false, DAY, false); }); }},
        {"XGBZT", {"/api/pool/detail"},
         [] {
             return runs<XGBZT>(&XGBZT::xgbFinished,
                                [](XGBZT *w) { w->run(DAY, YESTERDAY, false, false, false, false); });
         }},
        {"CLSZT", {"/v2/quote/a/plate/up_down_analysis"},
         [] {
             return runs<CLSZT>(&CLSZT::clsztFinished,
                                [](CLSZT *w) { w->run(DAY, YESTERDAY, false, false, false, false); });
         }},
        {"LTJJ", {vrn::PATH}, [] { return runs<LTJJ>(&LTJJ::ltjjFinished, [](LTJJ *w) { w->run(DAY, false); }); }},
        {"DPZB", {vrn::PATH}, [] { return runs<DPZB>(&DPZB::dpzbFinished, [](DPZB *w) { w->run(DAY, false); }); }},
        {"PZLD", {vrn::PATH}, [] { return runs<PZLD>(&PZLD::pzldFinished, [](PZLD *w) { w->run(); }); }},
        {"YZYD", {vrn::PATH}, [] { return runs<YZYD>(&YZYD::yzydFinished, [](YZYD *w) { w->run(); }); }},
        // The rest answer on any path they ask.
        {"VRNZT live", {"*"},
         [] {
             // This case and the next differ only in the second argument, so that both ways
             // through the worker meet the faults.
             return runs<VRNZT>(&VRNZT::vrnztFinished, [](VRNZT *w) { w->run(DAY, true, false, false, false, false); });
         }},
        {"VRNZT history", {"*"},
         [] {
             return runs<VRNZT>(&VRNZT::vrnztFinished,
                                [](VRNZT *w) { w->run(DAY, false, false, false, false, false); });
         }},
        {"JCYDJX", {"*"},
         [] { return runs<JCYDJX>(&JCYDJX::jcgsjxFinished, [](JCYDJX *w) { w->run(DAY, COOKIE); }); }},
        {"AGZTYY", {"*"},
         [] { return runs<AGZTYY>(&AGZTYY::agztyyFinished, [](AGZTYY *w) { w->run(QJsonObject()); }); }},
        {"FPLZTYY", {"*"},
         [] { return runs<FPLZTYY>(&FPLZTYY::fplztyyFinished, [](FPLZTYY *w) { w->run(DAY, false); }); }},
        {"YZYDJX", {"*"}, [] { return runs<YZYDJX>(&YZYDJX::yzydjxFinished, [](YZYDJX *w) { w->run(DAY); }); }},
        {"ZHABAN", {"*"},
         [] {
             return runs<ZHABAN>(&ZHABAN::zhabanFinished,
                                 [](ZHABAN *w) { w->run(false, DAY, false, false, false, false); });
         }},
        {"LBTT", {"*"},
         [] { return runs<LBTT>(&LBTT::lbTTFinished, [](LBTT *w) { w->run({DAY, YESTERDAY}, false); }); }},
        {"QiangDu", {"*"},
         [] { return runs<QiangDu>(&QiangDu::qdFinished, [](QiangDu *w) { w->run(DAY, false, YESTERDAY); }); }},
        // A failed source emits nothing: its table keeps what it shows.
        {"RQB", {"*"}, [] { return endsWithNotice<RQB>([](RQB *w) { w->run(); }); }},
        {"FengKou", {"*"},
         [] {
             return runs<FengKou>(&FengKou::FengKouFinished,
                                  [](FengKou *w) { w->run(false, false, false, false, false, DAY); });
         }},
        {"BRXG", {"*"}, [] { return runs<BRXG>(&BRXG::brxgFinished, [](BRXG *w) { w->run({DAY}, false); }); }},
        {"BRXGXZ", {"*"},
         [] { return runs<BRXGXZ>(&BRXGXZ::brxgxzFinished, [](BRXGXZ *w) { w->run({DAY}, CODE); }); }},
        {"TZRL", {"*"}, [] { return runs<TZRL>(&TZRL::tzrlFinished, [](TZRL *w) { w->run(DAY); }); }},
        {"JYCYK", {"*"}, [] { return runs<JYCYK>(&JYCYK::jycykFinished, [](JYCYK *w) { w->run(); }); }},
        {"TICAI", {vrn::PATH}, [] { return runs<TICAI>(&TICAI::tcFinished, [](TICAI *w) { w->run(); }); }},
        {"TCGG", {vrn::PATH},
         [] {
             using Short = void (TCGG::*)(QList<QStringList>, QString, QString, QList<QStringList>, QStringList);
             // The signal is overloaded, so the alias spells out the parameter list of the one to
             // watch. Without the cast the compiler could not deduce the Signal type of runs().
             return runs<TCGG>(Short(&TCGG::tcggFinished), [](TCGG *w) { w->run("301"); });
         }},
        {"TCKLOAD", {vrn::PATH},
         [] {
             // Two ids with two one-cell rows, so the run has more than one item to ask for.
             return runs<TCKLOAD>(&TCKLOAD::tckloadFinished,
                                  [](TCKLOAD *w) { w->run({"301", "302"}, {{"a"}, {"b"}}); });
         }},
        {"CSM", {vrn::PATH}, [] { return runs<CSM>(&CSM::csmFinished, [](CSM *w) { w->run(); }); }},
        {"CSMXD", {vrn::PATH}, [] { return runs<CSMXD>(&CSMXD::csmxdFinished, [](CSMXD *w) { w->run("701"); }); }},
        {"ZTFP", {vrn::PATH}, [] { return runs<ZTFP>(&ZTFP::ztfpFinished, [](ZTFP *w) { w->run("9001"); }); }},
        {"JCGSFP", {jcgsfp::PATH},
         [] { return runs<JCGSFP>(&JCGSFP::jcgsfpFinished, [](JCGSFP *w) { w->run(DAY, COOKIE); }); }},
        {"TTXW", {"*"}, [] { return endsWithNotice<TTXW>([](TTXW *w) { w->run(); }); }},
        {"LHXW", {"*"},
         [] { return runs<LHXW>(&LHXW::lhxwFinished, [](LHXW *w) { w->run(DAY, false, false, false, false); }); }},
        {"YZLH", {"*"},
         [] {
             return runs<YZLH>(&YZLH::yzLhFinished, [](YZLH *w) { w->run(DAY, false, false, false, false, false); });
         }},
        {"THSLHB", {"*"}, [] { return runs<THSLHB>(&THSLHB::thslhbFinished, [](THSLHB *w) { w->run(DAY); }); }},
        {"HXLH", {"*"}, [] { return runs<HXLH>(&HXLH::hxlhFinished, [](HXLH *w) { w->run(DAY, false); }); }},
        {"SSLHB", {"*"},
         [] {
             return runs<SSLHB>(&SSLHB::sslhFinished,
                                [](SSLHB *w) { w->run("0930", "1500", DAY, true, false, false, false, false); });
         }},
        {"JX", {"*"},
         [] {
             return runs<JX>(&JX::scrapyFinished,
                             [](JX *w) { w->run(false, false, false, false, DAY, false, QString(), QString()); });
         }},
        {"BFYY", {"*"}, [] { return runs<BFYY>(&BFYY::bfyyFinished, [](BFYY *w) { w->run(CODE, DAY, false); }); }},
        {"ZBK", {"*"},
         [] {
             // The signal has several overloads; this picks the one with a single bool parameter.
             return runs<ZBK>(QOverload<bool>::of(&ZBK::zbkFinished),
                              [](ZBK *w) { w->run(CODE, false, DAY, false, QString(), QString()); });
         }},
        {"GG", {"*"},
         [] {
             return runs<GG>(&GG::GGFinished, [](GG *w) {
                 w->run(CODE, false, false, false, false, false, false, DAY, false, QString(), QString());
             });
         }},
        {"LoadData", {"*"},
         [] {
             // Waits for the signal that reports a failed load, unlike the other cases, which wait
             // for the finished signal or for the notice.
             return runs<LoadData>(&LoadData::loadFailed, [](LoadData *w) {
                 w->run({CODE}, {"A"}, 10, 5, Qt::DescendingOrder, "tdx", false, false, false, QDir::tempPath(),
                        "plates", DAY, false);
             });
         }},
        {"JXDATELOAD", {"*"},
         [] {
             return runs<JXDATELOAD>(&JXDATELOAD::jxdateloadFinished, [](JXDATELOAD *w) {
                 w->run(false, false, false, false, {YESTERDAY, DAY}, {YESTERDAY}, YESTERDAY, DAY, 1, 5,
                        Qt::DescendingOrder, Qt::DescendingOrder, 2, 2);
             });
         }},
        {"QJTJ", {"*"}, [] { return runs<QJTJ>(&QJTJ::qjtjFinished, [](QJTJ *w) { w->run(YESTERDAY, DAY, false); }); }},
        {"QJTJGG", {"*"},
         [] {
             return runs<QJTJGG>(&QJTJGG::qjtjggFinished,
                                 [](QJTJGG *w) { w->run(CODE, YESTERDAY, DAY, true, QStringLiteral("gg")); });
         }},
        {"FXB", {"*"},
         [] { return runs<FXB>(&FXB::fxbFinished, [](FXB *w) { w->run(DAY, false, false, false, false, false); }); }},
        {"SCQX", {"*"}, [] { return runs<SCQX>(&SCQX::scqxFinished, [](SCQX *w) { w->run(DAY, false); }); }},
        {"PMSL", {"*"}, [] { return runs<PMSL>(&PMSL::pmslFinished, [](PMSL *w) { w->run(DAY, false); }); }},
        {"ZLZJTS", {"/api/qt/clist/get"},
         [] {
             return runs<ZLZJTS>(QOverload<QList<QStringList>>::of(&ZLZJTS::zlzjtsFinished),
                                 [](ZLZJTS *w) { w->run(QStringLiteral("1")); });
         }},
        {"SSDD", {vrn::PATH},
         [] { return runs<SSDD>(&SSDD::ssddFinished, [](SSDD *w) { w->run(2, QStringLiteral("600519")); }); }},
        {"ZXG", {"*"},
         [] { return runs<ZXG>(&ZXG::zxgFinished, [](ZXG *w) { w->run({"600519", "300750", "600519"}); }); }},
        {"ZDJK", {"*"},
         [] { return runs<ZDJK>(&ZDJK::zdjkFinished, [](ZDJK *w) { w->run(false, false, false, false); }); }},
        {"JINGJIA", {vrn::PATH},
         [] {
             return runs<JINGJIA>(&JINGJIA::jingjiaFinished,
                                  [](JINGJIA *w) { w->run(DAY, false, false, false, false, false); });
         }},
        {"JJFD", {"/vendor/stockdata/jjlive.json", "/api/getFengdanLast"},
         [] { return runs<JJFD>(&JJFD::jjfdFinished, [](JJFD *w) { w->run({DAY, YESTERDAY}); }); }},
        {"BKLD", {"*"}, [] { return runs<BKLD>(&BKLD::bkldFinished, [](BKLD *w) { w->run({DAY}, false); }); }},
        {"BKLDXX", {"*"},
         [] { return runs<BKLDXX>(&BKLDXX::bkldxxFinished, [](BKLDXX *w) { w->run({CODE}, {DAY}, {"0"}); }); }},
        {"BKZTLD", {"*"},
         [] { return runs<BKZTLD>(&BKZTLD::bkztldFinished, [](BKZTLD *w) { w->run({DAY}, false); }); }},
        {"JYBKLD", {"*"}, [] { return runs<JYBKLD>(&JYBKLD::jybkldFinished, [](JYBKLD *w) { w->run({DAY}); }); }},
        {"XGBBKLD", {"*"}, [] { return runs<XGBBKLD>(&XGBBKLD::xgbbkldFinished, [](XGBBKLD *w) { w->run({DAY}); }); }},
        {"ALLBK", {"*"},
         [] { return runs<ALLBK>(&ALLBK::sybkFinished, [](ALLBK *w) { w->run({"600519", "300750"}); }); }},
        {"YZDX", {"*"}, [] { return runs<YZDX>(&YZDX::yzdxFinished, [](YZDX *w) { w->run(DAY); }); }},
        {"YZDXXD", {"*"}, [] { return runs<YZDXXD>(&YZDXXD::yzdxxdFinished, [](YZDXXD *w) { w->run("301"); }); }},
        {"YZDX2", {"*"}, [] { return runs<YZDX2>(&YZDX2::yzdx2Finished, [](YZDX2 *w) { w->run(DAY); }); }},
        {"YZDX2XX", {"*"},
         [] {
             return runs<YZDX2XX>(&YZDX2XX::yzdx2DetailFinished,
                                  [](YZDX2XX *w) { w->run(QStringLiteral("中信证券上海溧阳路"), QJsonObject()); });
         }},
        {"LONGYIToday live", {"*"},
         [] {
             return runs<LONGYIToday>(&LONGYIToday::LongyiFinish, [](LONGYIToday *w) {
                 w->run({}, DAY, true, false, false, false, false);
             });
         }},
        {"LONGYIToday history", {"*"},
         [] {
             return runs<LONGYIToday>(&LONGYIToday::LongyiFinish, [](LONGYIToday *w) {
                 w->run({}, DAY, false, false, false, false, false);
             });
         }},
        // Seven stocks: the five in flight, then two more as the first ones end.
        {"AG", {"*"},
         [] {
             QJsonObject stocks;
             // The names are the keys of the object and must differ, or a later insert would
             // replace an earlier one and leave fewer than seven stocks. The codes run from 600001
             // to 600007.
             for (int i = 1; i <= 7; ++i)
                 stocks.insert(QStringLiteral("股票%1").arg(i), QStringLiteral("60000%1").arg(i));
             return runs<AG>(&AG::agFinished, [stocks](AG *w) { w->run(stocks); });
         }},
        {"XGBRDJD", {"/api/surge_stock/plates", "/api/surge_stock/stocks"},
         [] {
             return runs<XGBRDJD>(&XGBRDJD::xgbrdjdFinished,
                                  [](XGBRDJD *w) { w->run(DAY, false, false, false, false); });
         }},
        {"JJQC", {vrn::PATH}, [] { return runs<JJQC>(&JJQC::jjqcFinished, [](JJQC *w) { w->run(DAY, false); }); }},
        {"JJJESX", {vrn::PATH},
         [] { return runs<JJJESX>(&JJJESX::jjjesxFinished, [](JJJESX *w) { w->run(1, DAY, false, CODE); }); }},
        {"ZTGJJ", {"/dataapi/limit_up/limit_up_pool"},
         [] { return runs<ZTGJJ>(&ZTGJJ::ztgjjFinished, [](ZTGJJ *w) { w->run(DAY, true); }); }},
        {"ZTGJJ history", {vrn::PATH},
         [] { return runs<ZTGJJ>(&ZTGJJ::ztgjjFinished, [](ZTGJJ *w) { w->run(DAY, false); }); }},
        // A ranking that fails shows nothing: the run ends with the notice.
        {"SSDP", {"*"}, [] { return endsWithNotice<SSDP>([](SSDP *w) { w->run(); }); }},
        {"SSDPGG", {"*"},
         [] {
             return runs<SSDPGG>(&SSDPGG::ssdpggFinished,
                                 [](SSDPGG *w) { w->run(DAY, CODE, false, false, false, false); });
         }},
        {"BKDJBK", {"*"}, [] { return runs<BKDJBK>(&BKDJBK::bkdjbkFinished, [](BKDJBK *w) { w->run(DAY, false); }); }},
        {"BKDJ", {"*"},
         [] { return runs<BKDJ>(&BKDJ::bkdjFinished, [](BKDJ *w) { w->run(CODE, false, false, false, false); }); }},
        {"DCZNXG", {"*"}, [] { return runs<DCZNXG>(&DCZNXG::dcznxgFinished, [](DCZNXG *w) { w->run("x"); }); }},
        {"DCGGSS", {"*"}, [] { return runs<DCGGSS>(&DCGGSS::dcggssFinished, [](DCGGSS *w) { w->run("600519"); }); }},
        {"THSWCXG", {"*"}, [] { return runs<THSWCXG>(&THSWCXG::thswcxgFinished, [](THSWCXG *w) { w->run("x"); }); }},
        {"SOUSUO", {"*"}, [] { return runs<SOUSUO>(&SOUSUO::sousuoFinished, [](SOUSUO *w) { w->run("600519"); }); }},
        // Twelve stocks: ten in flight, then two more as the first ones end.
        {"TDXSLB", {"*"},
         [] {
             QJsonObject stocks;
             // Counting from 10 to 21 gives twelve stocks and keeps the inserted number at two
             // digits, so each code has six: 10 gives 600010 and 21 gives 600021.
             for (int i = 10; i < 22; ++i)
                 stocks.insert(QStringLiteral("股票%1").arg(i), QStringLiteral("6000%1").arg(i));
             return runs<TDXSLB>(&TDXSLB::tdxslbFinished, [stocks](TDXSLB *w) { w->run(stocks); });
         }},
        {"AGGDRS", {vrn::PATH},
         [] {
             const QJsonObject stocks{{"a", "600001"}, {"b", "600002"}, {"c", "600003"}};
             return runs<AGGDRS>(&AGGDRS::aggdrsFinished, [stocks](AGGDRS *w) { w->run(stocks); });
         }},
    };
}
}

// Qt Test calls the private slots by name: a slot ending in _data fills the rows for the slot
// without that ending, and cleanup() follows each row. A new test therefore starts with the limits
// and settings that cleanup() left and must set its own routes.
class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void everyWorkerEndsAndTellsOnce_data();
    void everyWorkerEndsAndTellsOnce();
    void oversizedBodiesCostAtMostTheirCap_data();
    void oversizedBodiesCostAtMostTheirCap();
    void repeatedKeysLeakNothing();
    void listsOfAnotherKindTellOnce_data();
    void listsOfAnotherKindTellOnce();
    void silentServiceEndsARunWithinADeadlinePerHost_data();
    void silentServiceEndsARunWithinADeadlinePerHost();
    void refusedSettingSkipsItsRequestsAsAFailure_data();
    void refusedSettingSkipsItsRequestsAsAFailure();

private:
    // A loaded service notices a client's close late: what the run before left open may still be counted, or still
    // send, when the next one starts. Waits until every connection has closed; whether they have.
    bool connectionsClosed()
    {
        // Gives up after 20 seconds and returns false. The fault tests go on regardless, while the
        // memory test insists on true, because buffers of open connections would spoil its
        // figures.
        return testsupport::waitUntil([this] { return service.connectionsOpen() == 0; }, 20000);
    }

    FakeService service;
    // Raised by one for each notice the presenter receives, and read through notices as well. Each
    // run has to start with it at 0, for the expected value afterwards is exactly 1.
    int shown = 0;
};

void TestFaults::initTestCase()
{
    // The program's reading of replies, whose bounds are measured here.
    startRequestLayer();
    // The service has to be up before the workers' hosts are pointed at it in the next step.
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    // Replaces the way notices are shown with a counter, so no window opens and a repeated notice
    // becomes visible as a number above 1.
    FailureNotifier::setPresenter([this](const QString &, int) { ++shown; });
    notices = &shown;
    // Qt Test runs cleanup() after a row and not before the first one, so it is called here to
    // give the first row the same limits and settings as the later ones.
    cleanup();
    // Four times shorter than the 400 ms deadline. A dripping reply thus keeps showing progress,
    // and a time limit that starts again with each piece would never end it; only a limit on the
    // whole request does.
    service.setDripIntervalMs(100);
}

// Puts back what a row may have changed: the deadline and the size figures raised by some tests,
// and the settings that the refused setting test overwrites. A test that changes another limit or
// setting has to have it restored here too, or later rows run with it.
void TestFaults::cleanup()
{
    requestlimits::setWorkerDeadlineMs(DEADLINE_MS);
    // The cap is 1 MB and an oversized body 64 MB, so such a body is far over the cap and still
    // cheap to refuse. The memory test replaces the cap with the shipped one.
    requestlimits::setMaxReplyBytes(1024 * 1024);
    service.setOversizedBytes(64LL * 1024 * 1024);
    testsupport::useFakeHosts(service);
    Services::setValue(Keys::COMMUNITY_COOKIE, COOKIE);
    Services::setValue(Keys::COMMUNITY_TIMELINE_COOKIE, COOKIE);
    Services::setValue(Keys::COMMUNITY_ACCESS_TOKEN, QStringLiteral("0123456789abcdef"));
}

void TestFaults::cleanupTestCase()
{
    requestlimits::reset();
    // The presenter holds a pointer to this test object and has to be removed before the object
    // goes.
    FailureNotifier::setPresenter({});
}

void TestFaults::everyWorkerEndsAndTellsOnce_data()
{
    QTest::addColumn<int>("worker");
    // The fault travels as an int and is cast back in the test, so the enum needs no registration
    // as a Qt meta type.
    QTest::addColumn<int>("fault");
    const QList<WorkerCase> cases = workerCases();
    const QList<QPair<const char *, Fault>> faults{
        {"drip", Fault::Drip},   {"oversized", Fault::Oversized},      {"oversized, length unknown", Fault::Unannounced},
        {"html", Fault::Html}, {"never answers", Fault::Hang}, {"oversized in one write", Fault::Burst},
        {"wrong shape", Fault::WrongShape}, {"no entry of its kind", Fault::WrongEntries}};
    // Counts every pair of worker and fault, also those this part leaves out, so all parts number
    // the pairs alike and each can pick its share. With eight faults a worker, the second worker's
    // "html" row has number 1 * 8 + 3 = 11.
    int row = 0;
    for (int w = 0; w < cases.size(); ++w)
        for (const auto &fault : faults)
            if (testsupport::inThisPart(row++))
                QTest::addRow("%s %s", cases.at(w).name, fault.first) << w << int(fault.second);
}

void TestFaults::everyWorkerEndsAndTellsOnce()
{
    QFETCH(int, worker);
    QFETCH(int, fault);
    // Copied out of the list, which is a temporary and gone at the end of this statement.
    const WorkerCase c = workerCases().at(worker);
    // A run stopped early (three failures in a row) may leave requests on their way; they belong to the row before.
    connectionsClosed();
    // Done after the wait for closed connections, so a late request of the row before is not
    // recorded as one of this run.
    service.clearRoutes();
    service.clearRequests();
    for (const QString &path : c.paths)
        service.fault(path, {}, Fault(fault));
    // The notifier holds back notices that follow one another closely. Without the reset, the
    // notice of the row before could suppress this one and leave the counter at 0.
    FailureNotifier::resetThrottle();
    shown = 0;

    // A fault answered at once fails the run by what arrives; a short deadline could end it first on a busy machine,
    // for another reason. Only the faults that never end are left to the deadline.
    const bool endsAtDeadline = Fault(fault) == Fault::Hang || Fault(fault) == Fault::Drip;
    if (!endsAtDeadline)
        requestlimits::setWorkerDeadlineMs(ANSWERED_DEADLINE_MS);

    QElapsedTimer timer;
    timer.start();
    QVERIFY2(c.run(), "no result");
    // Taken before the checks, so that the count and the time bound below speak of the same number
    // of requests.
    const int sent = service.requests().size();
    // A failed page ends a paging loop. A request cut at its deadline may not have reached the service yet.
    QVERIFY2(sent >= (endsAtDeadline ? 0 : 1) && sent <= 12, qPrintable(QString::number(sent)));
    // Each request ends at its deadline at the latest.
    if (endsAtDeadline)
        QVERIFY2(timer.elapsed() < qMax(sent, 1) * DEADLINE_MS * 3 + LOAD_ROOM_MS,
                 qPrintable(QString::number(timer.elapsed())));
    // Exactly one: 0 would mean a failed run that looks like an empty day, and more would mean a
    // notice for each failed request.
    QCOMPARE(shown, 1);
}

namespace {
// The most a receiving socket's system buffer grows to by itself: what waits there when the program stopped
// reading is the system's, not the program's, and a loaded machine lets the service fill it.
qint64 systemReceiveBuffer()
{
    // On Linux this file holds three numbers, the smallest, the default and the largest receive
    // buffer in bytes. Where it cannot be opened, 6 MB is assumed.
    QFile rmem(QStringLiteral("/proc/sys/net/ipv4/tcp_rmem"));
    if (!rmem.open(QIODevice::ReadOnly))
        return 6LL * 1024 * 1024;
    // Tabs between the numbers become single spaces first, so the split gives three fields and
    // index 2 is the largest size. "4096 131072 6291456" gives 6291456. A missing field reads as
    // 0, which makes the caller's bound tighter, not looser.
    return rmem.readAll().simplified().split(' ').value(2).toLongLong();
}
}

void TestFaults::oversizedBodiesCostAtMostTheirCap_data()
{
    QTest::addColumn<int>("worker");
    QTest::addColumn<int>("form");
    // Bodies in the forms that announce no length the cap could refuse at once.
    const QList<QPair<const char *, Fault>> forms{
        {"gzip", Fault::Gzipped}, {"raw deflate", Fault::RawDeflated}, {"chunked", Fault::Chunked},
        {"no length", Fault::Unannounced}};
    const QList<WorkerCase> cases = workerCases();
    // Numbers the pairs across all forms for the split into parts, here with the form as the outer
    // loop. The numbering is separate from that of the other test.
    int row = 0;
    for (const auto &form : forms)
        for (int w = 0; w < cases.size(); ++w)
            if (testsupport::inThisPart(row++))
                QTest::addRow("%s %s", form.first, cases.at(w).name) << w << int(form.second);
}

void TestFaults::oversizedBodiesCostAtMostTheirCap()
{
    QFETCH(int, worker);
    QFETCH(int, form);
    const WorkerCase c = workerCases().at(worker);
    // The real cap, against a service whose every answer is far over it: inflated, endless, or 64 MB unannounced.
    const qint64 cap = MAX_REPLY_BYTES;
    // cleanup() has left a 1 MB cap for the other tests; the memory bounds below are multiples of
    // the shipped one, so that one must be in force.
    requestlimits::setMaxReplyBytes(cap);
    requestlimits::setWorkerDeadlineMs(ANSWERED_DEADLINE_MS);
    // Raw deflate data of 256 MB is some 250 KB: it comes in pieces over 64 KB, which must not hide its inflating.
    service.setOversizedBytes((Fault(form) == Fault::RawDeflated ? 256LL : 64LL) * 1024 * 1024);
    service.clearRoutes();
    // Every path gets the same form, whatever the case lists, so no request of the run can receive
    // a small, valid reply.
    service.fault("*", {}, Fault(form));
    // The peak is a high-water mark that only rises. Without a reset it would still hold the peak
    // of an earlier row and say nothing about this one, so the row is skipped where the system
    // offers none.
    if (!testsupport::resetPeakMemory())
        QSKIP("the system does not reset the peak of resident memory");
    // The forms read as they come run on one processor, where the service, the network stack's thread and the
    // worker's take turns: the thread that checks the cap may wait while the one that reads the socket runs on. The
    // bounds hold whatever the turns. (A compressed body is refused by what it inflates to, on any turn.)
    std::unique_ptr<testsupport::OneProcessor> oneProcessor;
    // The object is held by a pointer declared outside this block, so it lives until the end of
    // the test and covers all ten runs. The compressed forms leave the pointer empty.
    if (Fault(form) != Fault::Gzipped && Fault(form) != Fault::RawDeflated) {
        oneProcessor = std::make_unique<testsupport::OneProcessor>();
        QVERIFY(oneProcessor->confined());
    }

    // Memory held after the first run, not before it, is the base for the leak check: what is set
    // up once and kept, such as threads and caches, is then not taken for growth.
    qint64 afterFirst = 0;
    for (int run = 1; run <= 10; ++run) {
        // The service's buffers for the run before's aborted connections would count in this run's peak.
        QVERIFY(connectionsClosed());
        service.clearRequests();
        FailureNotifier::resetThrottle();
        shown = 0;
        // Made anew for each run, so the log line looked for below must come from this run and not
        // from an earlier one.
        testsupport::LogCapture log;
        // The reset comes right before the current figure is read, so that the peak read later and
        // this starting figure cover the same span. Anything large allocated between the two would
        // falsify the difference.
        QVERIFY(testsupport::resetPeakMemory());
        const qint64 before = testsupport::memoryFigure("VmRSS:");
        QVERIFY2(c.run(), "no result");
        // VmHWM is the highest resident size since the reset and VmRSS was the size at the start,
        // so the difference is what the run needed at its worst moment, even if it was freed again
        // by now.
        const qint64 grown = testsupport::memoryFigure("VmHWM:") - before;
        QCOMPARE(shown, 1);
        // Shows that the run failed because of the cap. A timeout or a parse error would also give
        // one notice, and the memory figures would then prove nothing about the cap.
        QVERIFY2(log.contains(QStringLiteral("reply over the size cap")), qPrintable(log.lines().join('\n')));
        // What the service got out before the program stopped reading: the cap, and what the sockets between hold.
        const qint64 sent = service.mostBodyBytesOnAConnection();
        // The bound is the cap, 16 MB of slack and the largest receive buffer; with a 6 MB buffer
        // that is the cap plus 22 MB. A program that reads on after the cap lets the service send
        // much more.
        QVERIFY2(sent < cap + 16LL * 1024 * 1024 + systemReceiveBuffer(),
                 qPrintable(QString::number(sent >> 20) + " MB sent"));
        // At least 1, so that the bound stays meaningful if the service counted no open
        // connection.
        const int inFlight = qMax(1, service.mostOpenConnections());
        // Allows three caps for each request in flight and for one more. A single request may thus
        // cost 6 caps and five at once 18, so the bound follows how many requests a worker sends
        // together.
        QVERIFY2(grown < (inFlight + 1) * 3 * cap,
                 qPrintable(QStringLiteral("run %1: peak grew by %2 MB, %3 in flight")
                                .arg(run).arg(grown >> 20).arg(inFlight)));
        if (run == 1)
            afterFirst = testsupport::heldMemory();
    }
    const qint64 afterLast = testsupport::heldMemory();
    // Nine runs lie between the two figures, so a run that loses 2 MB adds up to 18 MB and fails,
    // while the ordinary wavering of an allocator fits in.
    QVERIFY2(afterLast - afterFirst < 16LL * 1024 * 1024,
             qPrintable(QStringLiteral("resident %1 MB after run 1, %2 MB after run 10")
                            .arg(afterFirst >> 20).arg(afterLast >> 20)));
}

namespace {
// Returns a copy of the first entry with this name. An unknown name gives an empty entry instead
// of an error, so a misspelt name shows only where the caller checks run.
WorkerCase caseNamed(const QString &name)
{
    for (const WorkerCase &each : workerCases())
        if (name == QLatin1String(each.name))
            return each;
    return {};
}

}

void TestFaults::repeatedKeysLeakNothing()
{
    // This test has no rows to divide, so without the check every part would repeat it.
    if (!testsupport::firstPart())
        QSKIP("the first part runs it");
    // Valid JSON whose object repeats a key with an object value, to 1 MB: the parser would lose each dropped value.
    QByteArray body = "{";
    // Each repetition is 12 bytes long, so the body holds about 87,000 members with the same key.
    // Each one replaces the value of the one before, which is what makes a lost value add up.
    while (body.size() < 1024 * 1024)
        body += R"("a":{"b":1},)";
    // The repeated text ends in a comma, so a last member has to follow for the object to be valid
    // JSON.
    body += R"("data":[]})";
    service.clearRoutes();
    service.route("*", {}, body);
    const WorkerCase c = caseNamed("ZHABAN");
    QVERIFY(c.run);
    // Captures by reference, as it resets and reads the shared counter. A check that fails in here
    // leaves just the lambda: the test is marked as failed, but the function around it goes on.
    auto runOnce = [&] {
        FailureNotifier::resetThrottle();
        shown = 0;
        QVERIFY(c.run());
        QCOMPARE(shown, 1);
    };
    // A first run outside the measurement, so that memory taken once and kept is already part of
    // the starting figure.
    runOnce();
    const qint64 before = testsupport::heldMemory();
    // A figure of 0 would mean that the memory could not be read, and the growth computed from it
    // would be worthless.
    QVERIFY(before > 0);
    for (int i = 0; i < 20; ++i)
        runOnce();
    const qint64 growth = testsupport::heldMemory() - before;
    // 10 MB over 20 runs is 512 KB a run, or about 6 bytes for each of the 87,000 repeated values.
    // An object lost for each of them takes more than that and fails the check.
    QVERIFY2(growth < 10LL * 1024 * 1024, qPrintable(QString::number(growth >> 20) + " MB"));
}

void TestFaults::listsOfAnotherKindTellOnce_data()
{
    // The service's members in place, the list the rows come from of another kind (or holding nothing, for a loop
    // over many stocks): read as "nothing there", each would end a run as a complete empty result.
    QTest::addColumn<QString>("worker");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("reply");
    // The same entry is wrapped in different ways by the rows that use it, so what differs between
    // them is the structure around it and not its content.
    const QByteArray item = R"({"trig":1,"lx":"late","fs":4})";
    QTest::newRow("TDXSLB, items in an object")
        << "TDXSLB" << "*" << QByteArray(R"({"num":1,"total":3,"data":{"rows":[)" + item + "]}}");
    QTest::newRow("TDXSLB, items in lists of lists")
        << "TDXSLB" << "*" << QByteArray(R"({"num":1,"total":3,"data":[[)" + item + "]]}");
    QTest::newRow("TDXSLB, nothing examined") << "TDXSLB" << "*" << QByteArray(R"({"num":0,"total":0,"data":[]})");
    // A risk counted and none to read, or beside an entry of another kind: each would show a perfect score.
    QTest::newRow("TDXSLB, a group without its rows") << "TDXSLB" << "*" << QByteArray(R"({"num":1,"total":3,"data":[{}]})");
    QTest::newRow("TDXSLB, items beside an empty object")
        << "TDXSLB" << "*" << QByteArray(R"({"num":1,"total":3,"data":[[)" + item + "],{}]}");
    QTest::newRow("TDXSLB, a group's items beside an empty object")
        << "TDXSLB" << "*" << QByteArray(R"({"num":1,"total":3,"data":[{"rows":[[)" + item + "],{}]}]}");
    QTest::newRow("AGGDRS, counts as lists")
        << "AGGDRS" << vrn::PATH << QByteArray(R"({"GuDong":{"JSQBH":"1%","GDRS":[[18555,15.59,"2024-05-10",2.6]]}})");
    QTest::newRow("AGGDRS, counts as a map") << "AGGDRS" << vrn::PATH << QByteArray(R"({"GuDong":{"GDRS":{"GDRS":18555}}})");
    QTest::newRow("AGGDRS, no count") << "AGGDRS" << vrn::PATH << QByteArray(R"({"GuDong":{"GDRS":[]}})");
    // Figures beside the count, and no count the row can show.
    QTest::newRow("AGGDRS, a count entry without a count")
        << "AGGDRS" << vrn::PATH << QByteArray(R"({"GuDong":{"JSQBH":"1.40%","GDRS":[{}]}})");
    QTest::newRow("AGGDRS, a count of 0") << "AGGDRS" << vrn::PATH << QByteArray(R"({"GuDong":{"GDRS":[{"GDRS":0}]}})");
    QTest::newRow("AG, nameless plates")
        << "AG" << "*" << QByteArray(R"({"ListJX":[["801001",null,1.5],["801002",null,2]]})");
    // One of the two lists is good and the other is not. The plates that can be read must not hide
    // the failure, so a notice is still expected.
    QTest::newRow("ALLBK, one list of numbers beside plates")
        << "ALLBK" << "*" << QByteArray(R"({"List":[["801901","低空经济",8.62]],"ListJX":[1,2]})");
    QTest::newRow("ALLBK, nameless plates")
        << "ALLBK" << "*" << QByteArray(R"({"List":[["801001",null,1.5]],"ListJX":[["801002","",2]]})");
    QTest::newRow("ALLBK, one list of another kind beside plates")
        << "ALLBK" << "*" << QByteArray(R"({"List":[["801901","低空经济",8.62]],"ListJX":{"0":["801902","机器人",1]}})");
    // The limit-up pool answers; each stock's plate lookup does not list plates as the service does.
    QTest::newRow("ZTGJJ, lookups without a list") << "ZTGJJ" << vrn::PATH << QByteArray(R"({"data":null})");
    // Here the list is an object instead of an array. The ids inside look right, which would tempt
    // a lenient reader to report no plates and no failure.
    QTest::newRow("ZTGJJ, lookups with an object") << "ZTGJJ" << vrn::PATH << QByteArray(R"({"List":{"ZSCode":["801901"]}})");
    QTest::newRow("ZTGJJ, lookups of lists") << "ZTGJJ" << vrn::PATH << QByteArray(R"({"List":[["801901"]]})");
    QTest::newRow("ZTGJJ, lookups of ids of letters") << "ZTGJJ" << vrn::PATH << QByteArray(R"({"List":[{"ZSCode":["abc"]}]})");
}

void TestFaults::listsOfAnotherKindTellOnce()
{
    if (!testsupport::firstPart())
        QSKIP("the first part runs it");
    QFETCH(QString, worker);
    QFETCH(QString, path);
    QFETCH(QByteArray, reply);
    const WorkerCase c = caseNamed(worker);
    QVERIFY(c.run);
    connectionsClosed();
    service.clearRoutes();
    service.clearRequests();
    // The first page lists two stocks and any other page none, so a paging loop comes to an end
    // and the ZTGJJ rows have stocks whose plates they must look up. The failure then lies in the
    // lookups and not in the pool.
    const QString pool = QStringLiteral("/dataapi/limit_up/limit_up_pool");
    service.route(pool, {{"page", "1"}}, R"({"data":{"info":[{"code":"600001"},{"code":"300002"}]}})");
    service.route(pool, {}, R"({"data":{"info":[]}})");
    service.route(path, {}, reply);
    // The replies come at once, so the long deadline makes sure that the content fails the run and
    // not a slow machine.
    requestlimits::setWorkerDeadlineMs(ANSWERED_DEADLINE_MS);
    FailureNotifier::resetThrottle();
    shown = 0;
    QVERIFY2(c.run(), "no result");
    // Keeps the event loop running and looks again for a few seconds, so a notice that arrives
    // just after the result still counts.
    QTRY_COMPARE(shown, 1);
}

void TestFaults::silentServiceEndsARunWithinADeadlinePerHost_data()
{
    QTest::addColumn<QString>("worker");
    // The largest number of requests the run may send, as each silent host may be asked once. It
    // also scales the time bound.
    QTest::addColumn<int>("hosts");
    // The hosts (setting keys) the run asks before it has an answer; the measured runs took 45-150 s.
    const QList<QPair<const char *, int>> rows{{"LBTT", 1},   {"LTJJ", 1},   {"VRNZT live", 2}, {"QiangDu", 2},
                                               {"ZDJK", 2},   {"SOUSUO", 2}, {"DCGGSS", 3},     {"HXLH", 1},
                                               {"JJQC", 1},   {"ZHABAN", 1}};
    for (const auto &row : rows)
        QTest::newRow(row.first) << row.first << row.second;
}

void TestFaults::silentServiceEndsARunWithinADeadlinePerHost()
{
    if (!testsupport::firstPart())
        QSKIP("the first part runs it");
    QFETCH(QString, worker);
    QFETCH(int, hosts);
    const WorkerCase c = caseNamed(worker);
    QVERIFY(c.run);
    service.clearRoutes();
    service.clearRequests();
    // Every path stays silent, so each request can end only at the 400 ms deadline that cleanup()
    // has set.
    service.hang("*");
    FailureNotifier::resetThrottle();
    shown = 0;
    QElapsedTimer timer;
    timer.start();
    QVERIFY2(c.run(), "no result");
    // One request a host; the rest of the run is not sent.
    QVERIFY2(service.requests().size() <= hosts, qPrintable(service.targets().join(QLatin1Char(' '))));
    // Grows with the hosts and not with the requests sent: one host gives 11200 ms and three give
    // 3 * 400 * 3 + 10000 = 13600 ms. A run that waited out a deadline for every stock or page
    // would exceed it.
    QVERIFY2(timer.elapsed() < hosts * DEADLINE_MS * 3 + LOAD_ROOM_MS, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(shown, 1);
}

void TestFaults::refusedSettingSkipsItsRequestsAsAFailure_data()
{
    QTest::addColumn<QString>("worker");
    // The setting that gets the unusable value; the others stay valid, so a skipped request can be
    // traced to this one.
    QTest::addColumn<QString>("key");
    // A text of the request that needs the key (query or body); empty: the worker sends nothing else.
    QTest::addColumn<QByteArray>("marker");
    QTest::newRow("plate stocks, account token") << "GG" << Keys::accountTokenKey(1) << QByteArray();
    QTest::newRow("timeline, cookie") << "TZRL" << Keys::COMMUNITY_TIMELINE_COOKIE << QByteArray();
    QTest::newRow("industry library, cookie") << "JYCYK" << Keys::COMMUNITY_COOKIE << QByteArray();
    QTest::newRow("expectations, access token") << "JCYDJX" << Keys::COMMUNITY_ACCESS_TOKEN << QByteArray();
    QTest::newRow("topics, account token") << "CSM" << Keys::accountTokenKey(3) << QByteArray();
    QTest::newRow("review diagram, access token") << "JCGSFP" << Keys::COMMUNITY_ACCESS_TOKEN << QByteArray();
    // Workers with a marker may still send their other requests, so for them just the requests
    // that carry this text are forbidden.
    QTest::newRow("app news, device") << "TTXW" << Keys::deviceIdKey(4) << QByteArray("PCNewsFlash");
    QTest::newRow("app news, user id") << "TTXW" << Keys::accountUserIdKey(9) << QByteArray("PCNewsFlash");
    QTest::newRow("app hot list, token") << "RQB" << Keys::accountTokenKey(2) << QByteArray("GetHotPHB");
    QTest::newRow("deviation index, token") << "YZYD" << Keys::accountTokenKey(9) << QByteArray("GetPianLiZhi_Index");
    QTest::newRow("key monitoring, token") << "ZDJK" << Keys::accountTokenKey(5) << QByteArray();
    QTest::newRow("plate leaders, token") << "LONGYIToday history" << Keys::accountTokenKey(1)
                                          << QByteArray("ZhiShuStockList_W8");
    QTest::newRow("concept plates, user id") << "AG" << Keys::accountUserIdKey(1) << QByteArray("GetStockIDPlate");
}

void TestFaults::refusedSettingSkipsItsRequestsAsAFailure()
{
    if (!testsupport::firstPart())
        QSKIP("the first part runs it");
    QFETCH(QString, worker);
    QFETCH(QString, key);
    QFETCH(QByteArray, marker);
    WorkerCase c;
    for (const WorkerCase &each : workerCases())
        if (worker == QLatin1String(each.name))
            c = each;
    QVERIFY(c.run);
    service.clearRoutes();
    service.clearRequests();
    // Requests that do go out get an empty object at once, so no row has to wait for a deadline.
    service.route("*", {}, "{}");
    FailureNotifier::resetThrottle();
    shown = 0;
    // A line break cannot be part of an HTTP header value, so this setting cannot be sent as it
    // stands. Requests that need it have to be left out and count as failed, not be sent with an
    // altered or empty value.
    Services::setValue(key, QStringLiteral("bad\r\nvalue"));

    QVERIFY2(c.run(), "no result");
    // With an empty marker the first condition is false for any recorded request, so a single one
    // fails the row. With a marker a request fails when the text is in its target or its body. A
    // run that sent nothing passes, since leaving the request out is what is wanted.
    for (const RecordedRequest &r : service.requests())
        QVERIFY2(!marker.isEmpty() && !r.target.contains(marker) && !r.body.contains(marker), r.target.constData());
    // However many requests were left out, the user is told once; 0 would mean that the skipped
    // part passed for an empty result.
    QCOMPARE(shown, 1);
}

// The class uses Q_OBJECT inside a source file, so the code that moc generates for it has to be
// included below; without it the program does not link.
QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
