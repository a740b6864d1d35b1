/*
 * Runs a table of list-reading workers against the demo's replies, as sent and with values of
 * wrong types, and checks the rows they emit. Each WorkerCase starts one worker and reduces its
 * signal's arguments to plain row lists, so that the same checks fit them all. The first test
 * looks for rows without a code and for spoiled cells, the second for codes shown in the expected
 * form. The third calls the scans' reply checks directly on the demo and kept files. Workers run
 * on threads of their own, and the tests share one fake service, one notice counter and a fixed
 * clock.
 */
#include <functional>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include "common/clock.h"
#include "common/jsonreply.h"
#include "common/failurenotifier.h"
#include "common/replyrows.h"
#include "common/serialruns.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"
#include "fakeservice.h"
#include "support/spoiledreplies.h"
#include "support/testsupport.h"
#include "workers/auction/jingjia.h"
#include "workers/dragontiger/allbk.h"
#include "workers/auction/jjfd.h"
#include "workers/auction/jjjesx.h"
#include "workers/auction/jjqc.h"
#include "workers/auction/ztgjj.h"
#include "workers/dragontiger/hxlh.h"
#include "workers/dragontiger/yzdx2.h"
#include "workers/dragontiger/yzdxxd.h"
#include "workers/limitup/lbtt.h"
#include "workers/limitup/ltjj.h"
#include "workers/news/csm.h"
#include "workers/news/dpzb.h"
#include "workers/news/jycyk.h"
#include "workers/news/tcgg.h"
#include "workers/news/ticai.h"
#include "workers/news/ttxw.h"
#include "workers/news/tzrl.h"
#include "workers/screening/aggdrs.h"
#include "workers/screening/sousuo.h"
#include "workers/screening/ssdd.h"
#include "workers/screening/tdxslb.h"
#include "workers/sectors/ag.h"
#include "workers/screening/zxg.h"
#include "workers/sectors/bfyy.h"
#include "workers/sectors/bkdjbk.h"
#include "workers/sectors/bkld.h"
#include "workers/sectors/bkztld.h"
#include "workers/sectors/jx.h"
#include "workers/sectors/jybkld.h"
#include "workers/sectors/qjtj.h"
#include "workers/sectors/ssdp.h"
#include "workers/sectors/xgbbkld.h"
#include "workers/sectors/zbk.h"
#include "workers/sentiment/brxg.h"
#include "workers/sentiment/qiangdu.h"
#include "workers/sentiment/brxgxz.h"
#include "workers/sentiment/rqb.h"
#include "workers/sentiment/scqx.h"
#include "workers/dragontiger/lhxw.h"
#include "workers/dragontiger/sslhb.h"
#include "workers/dragontiger/thslhb.h"
#include "workers/dragontiger/yzdx.h"
#include "workers/dragontiger/yzdx2xx.h"
#include "workers/dragontiger/yzdxxd.h"
#include "workers/dragontiger/yzlh.h"
#include "workers/limitup/agztyy.h"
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
#include "workers/news/dpzb.h"
#include "workers/news/pzld.h"
#include "workers/news/tcgg.h"
#include "workers/news/tckload.h"
#include "workers/screening/dcznxg.h"
#include "workers/screening/thswcxg.h"
#include "workers/screening/yzyd.h"
#include "workers/screening/zdjk.h"
#include "workers/sectors/bkdj.h"
#include "workers/sectors/bkldxx.h"
#include "workers/sectors/bkztld.h"
#include "workers/sectors/gg.h"
#include "workers/sectors/jxdateload.h"
#include "workers/sectors/jybkld.h"
#include "workers/sectors/loaddata.h"
#include "workers/sectors/longyitoday.h"
#include "workers/sectors/qjtjgg.h"
#include "workers/sectors/ssdp.h"
#include "workers/sectors/ssdpgg.h"
#include "workers/sectors/xgbbkld.h"
#include "workers/sectors/xgbrdjd.h"
#include "workers/sentiment/brxgxz.h"
#include "workers/sentiment/fengkou.h"
#include "workers/sentiment/fxb.h"
#include "workers/sentiment/pmsl.h"
#include "workers/sentiment/rqb.h"
#include "workers/sentiment/zlzjts.h"

using spoiled::Spoil;
Q_DECLARE_METATYPE(Spoil)

// Every worker that reads a list, against the demo's replies with values of the wrong type: a row that stands for a
// stock has its six-digit code, no entry stands whose name, code or date is not of its type, and a reply with no
// entry left is told once.
namespace {
// The day most workers are asked for, and the day the clock is fixed to in initTestCase. The two
// have to be changed together.
const QString DAY = QStringLiteral("2024-05-17");
const QString YESTERDAY = QStringLiteral("2024-05-16");
const QString PLATE = QStringLiteral("801902");

// The lists of one emission that hold stocks: the signal's argument, the column of its rows' code and how the rows
// show it.
struct StockList
{
    // Counts in the list that run returns, not always in the signal itself: the helpers that join
    // several emissions return a single argument 0.
    int argument;
    int codeColumn;
    // Handed to replyrows::stockCode with the cell. Bare is the default; a worker that shows the
    // market with its codes has to name its affix here.
    replyrows::Affix affix = replyrows::Affix::Bare;
};

// One worker with one way of calling it. A case whose rows are not all stocks leaves lists empty
// and, if it shows codes at all, finds them with shownCodes; a case with neither is checked for
// its entries and spoiled cells alone.
struct WorkerCase
{
    // Also the name of the test's data rows and the key that CodeForm::worker is compared with, so
    // a rename has to be made in both tables.
    const char *name;
    QList<StockList> lists;
    // Runs the worker and gives its emission's arguments; empty when none came.
    std::function<QVariantList()> run;
    // For stocks among other rows or inside cells: the cells of the emission that show a stock's code.
    std::function<QStringList(const QVariantList &)> shownCodes = nullptr;
    // The columns come with the answer and a text is shown as the service sent it, so no cell is of a wrong type.
    bool textsAsSent = false;
};

const replyrows::Affix PREFIX = replyrows::Affix::MarketPrefix;
const replyrows::Affix SUFFIX = replyrows::Affix::MarketSuffix;
const QString COOKIE = QStringLiteral("SESSION=c2Vzc2lvbg==");

// Anything written as a stock's code in one of the services' forms, alone in its cell or before a name.
// Column -1: any cell of the rows.
QStringList codeCells(const QList<QStringList> &rows, int column = -1)
{
    // Matches sh600038, SH.600038, 600038.SH and 600038 followed by a name. The closing lookahead
    // refuses a seventh digit, so 6000381 is no code. A plate's number such as 801902 matches too,
    // which is why callers with plates among their rows name a column.
    static const QRegularExpression codeLike(
        QStringLiteral("^(?:[A-Za-z]{2}\\.?)?[0-9]{6}(?:\\.[A-Za-z]{2})?(?![0-9])"));
    QStringList out;
    for (const QStringList &row : rows)
        for (int c = 0; c < row.size(); ++c)
            if ((column < 0 || c == column) && codeLike.match(row.at(c)).hasMatch())
                out << row.at(c);
    return out;
}

// Joins the groups of each argument that holds several row lists into one row list. Other
// arguments are passed on unchanged and in place, so the argument numbers in WorkerCase::lists
// stay valid.
template <typename Groups>
QVariantList flattened(const QVariantList &arguments)
{
    QVariantList out;
    for (const QVariant &argument : arguments) {
        if (!argument.canConvert<Groups>()) {
            out << argument;
            continue;
        }
        // Started anew for each argument: groups are merged within one argument, never across two.
        QList<QStringList> rows;
        for (const QList<QStringList> &group : argument.value<Groups>())
            rows += group;
        out << QVariant::fromValue(rows);
    }
    return out;
}

// A plate map of the rotation pages (plate and day to its stocks, each a list of cells) as rows.
QList<QStringList> plateMapRows(const QJsonObject &map)
{
    QList<QStringList> rows;
    // Goes through the object's values only. The plate and day in the keys are lost, as the checks
    // need just the stocks' cells.
    for (const QJsonValue &stocks : map)
        for (const QJsonValue &stock : stocks.toArray()) {
            QStringList row;
            // Going through QVariant turns a number into text as well, so a cell of the wrong type
            // reaches the checks instead of reading as empty.
            for (const QJsonValue &cell : stock.toArray())
                row << cell.toVariant().toString();
            rows << row;
        }
    return rows;
}

// Every list a worker of several sources emits before its run ends.
template <typename W, typename Signal>
QVariantList emittedAll(Signal finished, std::function<void(W *)> start, int argument)
{
    testsupport::OnThread<W> worker;
    QSignalSpy spy(worker.get(), finished);
    W *w = worker.get();
    // Runs of other workers may still be under way: this one has ended when it has begun and their count is back.
    // A source that fails emits nothing, so a run of failed sources ends without an emission.
    const int before = SerialRuns::underWay();
    // Read before the run is queued. Taken later, it could already include this run, and the wait
    // below would never see a new one begin.
    const quint64 begun = SerialRuns::begunSoFar();
    QMetaObject::invokeMethod(w, [w, start] { start(w); }, Qt::QueuedConnection);
    // Both conditions are needed. Just after queueing, the count of runs under way is still at its
    // old value, and only the begun counter tells that this run has started. With 2 other runs the
    // count goes from 2 to 3 and back to 2. A timeout returns no argument, which the tests report
    // as "no result".
    if (!testsupport::waitUntil(
            [=] { return SerialRuns::begunSoFar() > begun && SerialRuns::underWay() <= before; }, 60000))
        return {};
    worker.join();
    QList<QStringList> rows;
    for (const QVariantList &emission : qAsConst(spy))
        rows += emission.at(argument).value<QList<QStringList>>();
    // The joined rows come back as the only argument, whichever argument they were read from. SSDP
    // reads argument 2 yet is listed with argument 0. A run without emissions gives an empty row
    // list, which is still a result.
    return {QVariant::fromValue(rows)};
}

template <typename W, typename Signal>
QVariantList emitted(Signal finished, std::function<void(W *)> start)
{
    testsupport::OnThread<W> worker;
    // Attached before the run is queued, so an early emission is caught too.
    QSignalSpy spy(worker.get(), finished);
    W *w = worker.get();
    // The queued call runs start in the thread the worker lives in, as a normal caller's signal
    // would; this thread stays free to wait on the spy.
    QMetaObject::invokeMethod(w, [w, start] { start(w); }, Qt::QueuedConnection);
    if (!testsupport::received(spy, 60000))
        return {};
    // The run's notice comes after its result.
    worker.join();
    // Only the first emission is returned. Workers that emit once a page, once a source or once a
    // row need emittedAll or joined instead.
    return spy.first();
}

// For a worker that emits once a row (and nothing for none): its emissions' rows joined, once its run has ended.
template <typename W, typename Signal>
QVariantList joined(Signal finished, std::function<void(W *)> start)
{
    testsupport::OnThread<W> worker;
    QSignalSpy spy(worker.get(), finished);
    W *w = worker.get();
    const quint64 begun = SerialRuns::begunSoFar();
    QMetaObject::invokeMethod(w, [w, start] { start(w); }, Qt::QueuedConnection);
    QElapsedTimer timer;
    timer.start();
    // Waits until a run has begun and no run at all is under way, which is stricter than
    // emittedAll's comparison with an earlier count. Waiting through qWait keeps events moving.
    // After 60 seconds the loop ends and the rows received so far are returned.
    while ((SerialRuns::begunSoFar() == begun || SerialRuns::underWay() > 0) && timer.elapsed() < 60000)
        QTest::qWait(20);
    worker.join();
    QList<QStringList> rows;
    // value(0) gives an invalid QVariant for a signal without arguments, and that converts to no
    // rows.
    for (const QVariantList &emission : qAsConst(spy))
        rows += emission.value(0).value<QList<QStringList>>();
    return {QVariant::fromValue(rows)};
}

// Emissions of texts or objects as rows, for the readers that show one stock or one day's figures.
QVariantList rowsOf(const QList<QStringList> &rows)
{
    return {QVariant::fromValue(rows)};
}

// The header's figures as one row; none when the run told they are an earlier run's.
QVariantList strengthRows(bool live)
{
    testsupport::OnThread<QiangDu> worker;
    QSignalSpy spy(worker.get(), &QiangDu::qdFinished);
    // A second spy on the failure signal. It is read after the join, so a failure told after the
    // figures still counts.
    QSignalSpy failed(worker.get(), &QiangDu::qdFailed);
    QiangDu *w = worker.get();
    QMetaObject::invokeMethod(w, [w, live] { w->run(DAY, live, YESTERDAY); }, Qt::QueuedConnection);
    if (!testsupport::received(spy, 60000))
        return {};
    worker.join();
    QStringList figures;
    for (const QVariant &figure : spy.first())
        figures << figure.toString();
    // Two kinds of empty: an empty row list means the run ended with nothing of its own to show,
    // while the bare return above means no signal came at all.
    return rowsOf(failed.isEmpty() ? QList<QStringList>{figures} : QList<QStringList>());
}

QVariantList burstReasonRows(bool live)
{
    const QVariantList a = emitted<BFYY>(&BFYY::bfyyFinished, [live](BFYY *w) { w->run(PLATE, DAY, live); });
    if (a.isEmpty())
        return a;
    const QStringList reason{a.at(0).toString(), a.at(1).toString()};
    // The row is dropped only when both texts are empty. One of them alone still counts as an
    // entry.
    return rowsOf(reason.join(QString()).isEmpty() ? QList<QStringList>() : QList<QStringList>{reason});
}

QJsonObject scanStocks()
{
    // Name to code, the shape the per-stock scans take. ALLBK is given the same three codes as a
    // plain list.
    return QJsonObject{{u8"甲", "600038"}, {u8"乙", "002085"}, {u8"丙", "300900"}};
}

QList<WorkerCase> workerCases()
{
    // Built anew on each call and always in the same order. The data functions pass only an index
    // into this list, and the test functions fetch the case by it. Nothing runs while the table is
    // built: each worker starts when its run member is called.
    return {
        {"ZTB", {{0, 0}}, [] { return emitted<ZTB>(&ZTB::ztbFinished, [](ZTB *w) { w->run(DAY, false); }); }},
        {"THSZTJJ", {{0, 0}},
         [] {
             return emitted<THSZTJJ>(&THSZTJJ::thsztFinished,
                                     [](THSZTJJ *w) { w->run(DAY, false, false, false, false); });
         }},
        {"DTB", {{0, 0}},
         [] { return emitted<DTB>(&DTB::dtbFinished, [](DTB *w) { w->run(DAY, false, false, false, false); }); }},
        {"ZRZT", {{0, 0}},
         [] {
             return emitted<ZRZT>(&ZRZT::ZrZtFinished, [](ZRZT *w) { w->run(false, false, false, false, DAY, false); });
         }},
        {"XGBZT", {{0, 0}},
         [] {
             return emitted<XGBZT>(&XGBZT::xgbFinished,
                                   [](XGBZT *w) { w->run(DAY, YESTERDAY, false, false, false, false); });
         }},
        {"CLSZT", {{1, 0}},
         [] {
             // The stocks are in the signal's second argument here, so the list is given as
             // argument 1.
             return emitted<CLSZT>(&CLSZT::clsztFinished,
                                   [](CLSZT *w) { w->run(DAY, YESTERDAY, false, false, false, false); });
         }},
        {"VRNZT", {{0, 0}},
         [] {
             return emitted<VRNZT>(&VRNZT::vrnztFinished,
                                   [](VRNZT *w) { w->run(DAY, false, false, false, false, false); });
         }},
        {"VRNZT live", {{0, 0}},
         [] {
             return emitted<VRNZT>(&VRNZT::vrnztFinished,
                                   [](VRNZT *w) { w->run(DAY, true, false, false, false, false); });
         }},
        {"ZHABAN", {{0, 0}},
         [] {
             return emitted<ZHABAN>(&ZHABAN::zhabanFinished,
                                    [](ZHABAN *w) { w->run(false, DAY, false, false, false, false); });
         }},
        // Plate rows stand between the stocks.
        {"FPLZTYY", {},
         [] { return emitted<FPLZTYY>(&FPLZTYY::fplztyyFinished, [](FPLZTYY *w) { w->run(DAY, false); }); },
         [](const QVariantList &a) { return codeCells(a.at(0).value<QList<QStringList>>(), 0); }},
        {"YZYDJX", {{0, 0, PREFIX}}, [] { return emitted<YZYDJX>(&YZYDJX::yzydjxFinished, [](YZYDJX *w) { w->run(DAY); }); }},
        {"FXB", {{0, 0}},
         [] {
             return emitted<FXB>(&FXB::fxbFinished, [](FXB *w) { w->run(DAY, false, false, false, false, false); });
         }},
        {"PMSL", {{0, 0}, {1, 0}},
         [] { return emitted<PMSL>(&PMSL::pmslFinished, [](PMSL *w) { w->run(DAY, false); }); }},
        {"FengKou", {{0, 0}},
         [] {
             return emitted<FengKou>(&FengKou::FengKouFinished,
                                     [](FengKou *w) { w->run(false, false, false, false, false, DAY); });
         }},
        {"LHXW", {{0, 0}},
         [] { return emitted<LHXW>(&LHXW::lhxwFinished, [](LHXW *w) { w->run(DAY, false, false, false, false); }); }},
        {"YZLH", {{0, 0}},
         [] {
             return emitted<YZLH>(&YZLH::yzLhFinished, [](YZLH *w) { w->run(DAY, false, false, false, false, false); });
         }},
        {"THSLHB", {{0, 0}}, [] { return emitted<THSLHB>(&THSLHB::thslhbFinished, [](THSLHB *w) { w->run(DAY); }); }},
        {"SSLHB", {{0, 0}},
         [] {
             return emitted<SSLHB>(&SSLHB::sslhFinished, [](SSLHB *w) {
                 // The times stand without a colon here. The fifth value, false after the day, is
                 // jxNew, so this is a history run, which sends a single request.
                 w->run("0930", "1500", DAY, false, false, false, false, false);
             });
         }},
        {"JINGJIA", {{0, 0}},
         [] {
             return emitted<JINGJIA>(&JINGJIA::jingjiaFinished,
                                     [](JINGJIA *w) { w->run(DAY, false, false, false, false, false); });
         }},
        {"JJQC", {{1, 0}, {2, 0}},
         [] { return emitted<JJQC>(&JJQC::jjqcFinished, [](JJQC *w) { w->run(DAY, false); }); }},
        {"JJJESX", {{0, 0}},
         [] { return emitted<JJJESX>(&JJJESX::jjjesxFinished, [](JJJESX *w) { w->run(1, DAY, false, "801902"); }); }},
        {"ZTGJJ", {{0, 0}}, [] { return emitted<ZTGJJ>(&ZTGJJ::ztgjjFinished, [](ZTGJJ *w) { w->run(DAY, false); }); }},
        // The newest day: each stock's plates looked up first.
        {"ZTGJJ live", {{0, 0}}, [] { return emitted<ZTGJJ>(&ZTGJJ::ztgjjFinished, [](ZTGJJ *w) { w->run(DAY, true); }); }},
        // The hot-money group's name stands before its stocks.
        {"YZDX", {{0, 1}}, [] { return emitted<YZDX>(&YZDX::yzdxFinished, [](YZDX *w) { w->run(DAY); }); }},
        {"YZDX2XX", {{0, 0}},
         [] {
             return emitted<YZDX2XX>(&YZDX2XX::yzdx2DetailFinished,
                                     [](YZDX2XX *w) { w->run(QStringLiteral("章盟主"), QJsonObject()); });
         }},
        {"LONGYIToday", {{0, 0}},
         [] {
             return emitted<LONGYIToday>(&LONGYIToday::LongyiFinish, [](LONGYIToday *w) {
                 w->run({}, DAY, false, false, false, false, false);
             });
         }},
        {"QJTJGG", {{0, 0}},
         [] {
             return emitted<QJTJGG>(&QJTJGG::qjtjggFinished,
                                    [](QJTJGG *w) { w->run(PLATE, YESTERDAY, DAY, false, QStringLiteral("gg")); });
         }},
        // A day and its plate's ranking stand before each stock.
        {"JXDATELOAD", {{0, 1 + int(vrnapi::RangeJxCol::Count)}},
         [] {
             return emitted<JXDATELOAD>(&JXDATELOAD::jxdateloadFinished, [](JXDATELOAD *w) {
                 w->run(false, false, false, false, {YESTERDAY, DAY}, {YESTERDAY, DAY}, YESTERDAY, YESTERDAY, 1, 5,
                        Qt::DescendingOrder, Qt::DescendingOrder, 2, 2);
             });
         }},
        {"GG", {{0, 0}},
         [] {
             return emitted<GG>(&GG::GGFinished, [](GG *w) {
                 w->run(PLATE, false, false, false, false, false, false, DAY, false, QString(), QString());
             });
         }},
        {"BKDJ", {{0, 0}},
         [] { return emitted<BKDJ>(&BKDJ::bkdjFinished, [](BKDJ *w) { w->run(PLATE, false, false, false, false); }); }},
        {"SSDPGG", {{0, 0}},
         [] {
             return emitted<SSDPGG>(&SSDPGG::ssdpggFinished,
                                    [](SSDPGG *w) { w->run(DAY, PLATE, false, false, false, false); });
         }},
        {"XGBRDJD", {{0, 0}},
         [] {
             return emitted<XGBRDJD>(&XGBRDJD::xgbrdjdFinished,
                                     [](XGBRDJD *w) { w->run(DAY, false, false, false, false); });
         }},
        {"ZDJK", {{0, 0}, {1, 0}, {2, 0}},
         [] { return emitted<ZDJK>(&ZDJK::zdjkFinished, [](ZDJK *w) { w->run(false, false, false, false); }); }},
        {"YZYD", {{0, 0}, {1, 0}}, [] { return emitted<YZYD>(&YZYD::yzydFinished, [](YZYD *w) { w->run(); }); }},
        {"ZLZJTS", {{0, 0}},
         [] {
             // The signal has overloads, and QOverload picks the one that carries rows. Without it
             // the member's address would be ambiguous.
             return emitted<ZLZJTS>(QOverload<QList<QStringList>>::of(&ZLZJTS::zlzjtsFinished),
                                    [](ZLZJTS *w) { w->run(QStringLiteral("1")); });
         }},
        {"PZLD", {{0, 0}}, [] { return emitted<PZLD>(&PZLD::pzldFinished, [](PZLD *w) { w->run(); }); }},
        // Lists of plates, days, trades, news and traders: no stock among their entries.
        {"BRXG", {}, [] { return emitted<BRXG>(&BRXG::brxgFinished, [](BRXG *w) { w->run({DAY, YESTERDAY}, false); }); }},
        {"SSDD", {},
         [] { return emitted<SSDD>(&SSDD::ssddFinished, [](SSDD *w) { w->run(2, QStringLiteral("600519")); }); }},
        {"JX", {},
         [] {
             return emitted<JX>(&JX::scrapyFinished,
                                [](JX *w) { w->run(false, false, false, false, DAY, false, QString(), QString()); });
         }},
        {"ZBK", {},
         [] {
             return emitted<ZBK>(QOverload<QList<QStringList>, QStringList>::of(&ZBK::zbkFinished),
                                 [](ZBK *w) { w->run(PLATE, false, DAY, false, QString(), QString()); });
         }},
        {"QJTJ", {}, [] { return emitted<QJTJ>(&QJTJ::qjtjFinished, [](QJTJ *w) { w->run(YESTERDAY, DAY, false); }); }},
        {"BKDJBK", {},
         [] { return emitted<BKDJBK>(&BKDJBK::bkdjbkFinished, [](BKDJBK *w) { w->run(DAY, false); }); }},
        {"SCQX", {}, [] { return emitted<SCQX>(&SCQX::scqxFinished, [](SCQX *w) { w->run(DAY, false); }); }},
        {"TTXW", {}, [] { return joined<TTXW>(&TTXW::ttxwFinished, [](TTXW *w) { w->run(); }); }},
        {"YZDX2", {}, [] { return emitted<YZDX2>(&YZDX2::yzdx2Finished, [](YZDX2 *w) { w->run(DAY); }); }},
        {"CSM", {}, [] { return emitted<CSM>(&CSM::csmFinished, [](CSM *w) { w->run(); }); }},
        {"TICAI", {}, [] { return emitted<TICAI>(&TICAI::tcFinished, [](TICAI *w) { w->run(); }); }},
        {"JYCYK", {}, [] { return emitted<JYCYK>(&JYCYK::jycykFinished, [](JYCYK *w) { w->run(); }); }},
        {"BKLD", {}, [] { return emitted<BKLD>(&BKLD::bkldFinished, [](BKLD *w) { w->run({DAY}, false); }); }},
        {"JJFD", {}, [] { return emitted<JJFD>(&JJFD::jjfdFinished, [](JJFD *w) { w->run({DAY, YESTERDAY}); }); }},
        // The theme's own row stands before each of its stocks, then the stock's tag.
        {"TCKLOAD", {{0, 2}},
         [] {
             return emitted<TCKLOAD>(&TCKLOAD::tckloadFinished,
                                     [](TCKLOAD *w) { w->run({"1200", "1201"}, {{"甲"}, {"乙"}}); });
         }},
        // Theme headings and column titles stand before each theme's stocks.
        {"JCYDJX", {},
         [] { return emitted<JCYDJX>(&JCYDJX::jcgsjxFinished, [](JCYDJX *w) { w->run(DAY, COOKIE); }); },
         [](const QVariantList &a) { return codeCells(a.at(0).value<QList<QStringList>>(), 0); }},
        // The columns come with the answer.
        {"THSWCXG", {}, [] { return emitted<THSWCXG>(&THSWCXG::thswcxgFinished, [](THSWCXG *w) { w->run("x"); }); },
         [](const QVariantList &a) {
             // The code's column is looked up among the titles that came as the second argument.
             // When the title is absent, indexOf gives -1, and codeCells then looks at any cell.
             return codeCells(a.at(0).value<QList<QStringList>>(), a.at(1).toStringList().indexOf(thswcxg::CODE_TITLE));
         },
         true},
        {"DCZNXG", {{0, 0}}, [] { return emitted<DCZNXG>(&DCZNXG::dcznxgFinished, [](DCZNXG *w) { w->run("x"); }); }},
        {"LTJJ", {{0, 0}, {1, 0}},
         [] {
             // Each argument holds several row lists. After flattening, arguments 0 and 1 are
             // plain lists whose first column is the code.
             return flattened<QVector<QList<QStringList>>>(
                 emitted<LTJJ>(&LTJJ::ltjjFinished, [](LTJJ *w) { w->run(DAY, false); }));
         }},
        {"AGZTYY", {{0, 0}},
         [] {
             const QVariantList a =
                 emitted<AGZTYY>(&AGZTYY::agztyyFinished, [](AGZTYY *w) { w->run(QJsonObject()); });
             QList<QStringList> rows;
             // The emission is an object, so each stock's code is pulled out into a row of one
             // cell. A stock without a code gives an empty cell, which the code check reports.
             for (const QJsonValue &stock : a.value(0).toJsonObject().value(QStringLiteral("data")).toArray())
                 rows << QStringList{stock.toObject().value(QStringLiteral("code")).toVariant().toString()};
             // No emission has to stay an empty argument list; wrapping it would turn "no result"
             // into a result without rows.
             return a.isEmpty() ? a : QVariantList{QVariant::fromValue(rows)};
         }},
        // Rung headings and column titles stand between the stocks.
        {"LBTT", {},
         [] { return emitted<LBTT>(&LBTT::lbTTFinished, [](LBTT *w) { w->run({DAY, YESTERDAY}, false); }); },
         [](const QVariantList &a) {
             // Two arguments hold stocks, and both are read. Headings and titles do not match the
             // code pattern in column 0 and fall out.
             return codeCells(a.at(0).value<QList<QStringList>>(), 0) + codeCells(a.at(1).value<QList<QStringList>>(), 0);
         }},
        {"YZDXXD", {{1, 0}},
         [] { return emitted<YZDXXD>(&YZDXXD::yzdxxdFinished, [](YZDXXD *w) { w->run("101"); }); }},
        // A stock's cell holds its code and name.
        {"HXLH", {}, [] { return emitted<HXLH>(&HXLH::hxlhFinished, [](HXLH *w) { w->run(DAY, false); }); },
         [](const QVariantList &a) {
             // No column is given, so any cell that starts with a code counts.
             return codeCells(a.at(0).value<QList<QStringList>>()) + codeCells(a.at(1).value<QList<QStringList>>());
         }},
        // The rotation grids keep their plates' stocks in a map.
        {"XGBBKLD", {{1, 0}},
         [] {
             const QVariantList a = emitted<XGBBKLD>(&XGBBKLD::xgbbkldFinished, [](XGBBKLD *w) { w->run({DAY}); });
             // Argument 0 is kept in front so that the stocks' rows stay at argument 1, as lists
             // says. The map in argument 1 is turned into rows.
             return a.isEmpty() ? a : QVariantList{a.at(0), QVariant::fromValue(plateMapRows(a.at(1).toJsonObject()))};
         }},
        {"JYBKLD", {{1, 0}},
         [] {
             const QVariantList a = emitted<JYBKLD>(&JYBKLD::jybkldFinished, [](JYBKLD *w) { w->run({DAY}); });
             return a.isEmpty() ? a : QVariantList{a.at(0), QVariant::fromValue(plateMapRows(a.at(1).toJsonObject()))};
         }},
        {"BKZTLD", {{1, 0}},
         [] {
             const QVariantList a =
                 emitted<BKZTLD>(&BKZTLD::bkztldFinished, [](BKZTLD *w) { w->run({DAY}, false); });
             return a.isEmpty() ? a : QVariantList{a.at(0), QVariant::fromValue(plateMapRows(a.at(1).toJsonObject()))};
         }},
        {"BKLDXX", {{0, 0}},
         [] {
             return flattened<QVector<QList<QStringList>>>(emitted<BKLDXX>(
                 &BKLDXX::bkldxxFinished, [](BKLDXX *w) { w->run({PLATE}, {DAY}, {"0"}); }));
         }},
        // One emission per page of the ranking; the limit-up list comes with each.
        {"SSDP", {{0, 0}}, [] { return emittedAll<SSDP>(&SSDP::ssdpFinished, [](SSDP *w) { w->run(); }, 2); }},
        {"LoadData", {{0, 0}},
         [] {
             const QVariantList a = emitted<LoadData>(&LoadData::loadFinished, [](LoadData *w) {
                 // The folder argument is the system's temporary folder, which keeps the run away
                 // from the program's own files.
                 w->run({PLATE}, {"A"}, 10, 5, Qt::DescendingOrder, "tdx", false, false, false, QDir::tempPath(),
                        "plates", DAY, false);
             });
             QList<QStringList> rows;
             // Argument 1 is a plain list of codes; one cell a row gives it the shape the checks
             // read.
             for (const QString &code : a.value(1).toStringList())
                 rows << QStringList{code};
             return a.isEmpty() ? a : QVariantList{QVariant::fromValue(rows)};
         }},
        // The theme's stock list, its code second.
        {"TCGG", {{4, 1}},
         [] {
             using Long = void (TCGG::*)(QList<QStringList>, int, QString, QString, QList<QStringList>, QStringList);
             // The cast to Long selects the overload with six arguments. Its fifth, argument 4, is
             // the list of stocks, with the code in column 1.
             return emitted<TCGG>(Long(&TCGG::tcggFinished), [](TCGG *w) { w->run("1200"); });
         }},
        {"DPZB", {{0, 0}},
         [] {
             return flattened<QList<QList<QStringList>>>(
                 emitted<DPZB>(&DPZB::dpzbFinished, [](DPZB *w) { w->run(DAY, false); }));
         }},
        // One list per hot list; each shows its code second.
        {"RQB", {{0, 1}}, [] { return emittedAll<RQB>(&RQB::RqbFinished, [](RQB *w) { w->run(); }, 0); }},
        // One stock's quotes, one row a stock of the watch list.
        {"ZXG", {{0, 0}},
         [] {
             return emitted<ZXG>(&ZXG::zxgFinished, [](ZXG *w) { w->run({"600038", "000002", "601012"}); });
         }},
        // Each stock's plates as one text: a plate a row.
        {"ALLBK", {},
         [] {
             const QVariantList a =
                 emitted<ALLBK>(&ALLBK::sybkFinished, [](ALLBK *w) { w->run({"600038", "002085", "300900"}); });
             QList<QStringList> rows;
             // Argument 1 holds one text a stock with its plates separated by 、. Each plate
             // becomes an entry, so a spoiled plate name shows up as a cell. There is no code
             // among them, hence the empty lists.
             for (const QString &text : a.value(1).toStringList())
                 for (const QString &plate : text.split(QStringLiteral("、"), Qt::SkipEmptyParts))
                     rows << QStringList{plate};
             return a.isEmpty() ? a : rowsOf(rows);
         }},
        // The per-stock scans, over three stocks of the demo.
        {"AG", {{0, 0, SUFFIX}},
         [] { return emitted<AG>(&AG::agFinished, [](AG *w) { w->run(scanStocks()); }); }},
        {"TDXSLB", {{0, 0}},
         [] { return emitted<TDXSLB>(&TDXSLB::tdxslbFinished, [](TDXSLB *w) { w->run(scanStocks()); }); }},
        {"AGGDRS", {{0, 0}},
         [] { return emitted<AGGDRS>(&AGGDRS::aggdrsFinished, [](AGGDRS *w) { w->run(scanStocks()); }); }},
        // A plate's burst reason and its limit-up count.
        {"BFYY", {}, [] { return burstReasonRows(false); }},
        {"BFYY live", {}, [] { return burstReasonRows(true); }},
        {"QiangDu", {}, [] { return strengthRows(false); }},
        {"QiangDu live", {}, [] { return strengthRows(true); }},
        // The search dialog: the stock's figures when its order book named it, then its plates.
        {"SOUSUO", {},
         [] {
             const QVariantList a =
                 emitted<SOUSUO>(&SOUSUO::sousuoFinished, [](SOUSUO *w) { w->run(QStringLiteral("600038")); });
             if (a.isEmpty())
                 return a;
             const QJsonObject found = a.at(0).toJsonObject();
             QList<QStringList> rows;
             // Without a name the figures are left out. A row of empty or zero figures would
             // otherwise count as an entry even though no stock was found.
             if (!found.value(QStringLiteral("names")).toString().isEmpty()) {
                 QStringList figures;
                 for (const char *key : {"names", "ztwme", "zm", "zm1", "zlje", "sjhsl"})
                     figures << found.value(QLatin1String(key)).toString();
                 rows << figures;
             }
             for (const QString &plate :
                  found.value(QStringLiteral("ssbk")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                 rows << QStringList{plate};
             return rowsOf(rows);
         }},
        // The calendar: an event a row, after its day; a day of no event alone.
        {"TZRL", {},
         [] {
             // Set inside run, so the cookie is in place just before this worker starts.
             Services::setValue(Keys::COMMUNITY_TIMELINE_COOKIE, COOKIE);
             const QVariantList a = emitted<TZRL>(&TZRL::tzrlFinished, [](TZRL *w) { w->run(DAY); });
             QList<QStringList> rows;
             for (const QJsonValue &entry : a.value(0).toJsonArray()) {
                 const QString day = entry.toObject().value(QStringLiteral("date")).toVariant().toString();
                 const QJsonArray events = entry.toObject().value(QStringLiteral("list")).toArray();
                 // A day without events still gives a row with its date, so a day whose date is of
                 // the wrong type cannot pass unnoticed.
                 if (events.isEmpty())
                     rows << QStringList{day};
                 for (const QJsonValue &event : events)
                     rows << QStringList{day, event.toObject().value(QStringLiteral("title")).toVariant().toString(),
                                         event.toObject().value(QStringLiteral("content")).toVariant().toString()};
             }
             return a.isEmpty() ? a : rowsOf(rows);
         }},
        {"BRXGXZ", {{0, 0}, {1, 0}},
         [] {
             const QVariantList a =
                 emitted<BRXGXZ>(&BRXGXZ::brxgxzFinished, [](BRXGXZ *w) { w->run({DAY}, QStringLiteral("1")); });
             QVariantList out;
             // Each argument is flattened on its own and its single result taken with value(0), so
             // the output has as many arguments as the signal, in the same order. No emission
             // leaves out empty, which is reported as "no result".
             for (const QVariant &groups : a)
                 out << flattened<QList<QList<QStringList>>>(
                            QVariantList{QVariant::fromValue(groups.value<QList<QList<QStringList>>>())})
                            .value(0);
             return out;
         }},
    };
}

// The form each worker shows a stock's code in, as its service writes it (the demo's replies); a worker not named
// shows the six digits alone. A row may first turn the demo's codes into another form its service also writes.
struct CodeForm
{
    // The data row's name. Several forms may name the same worker, and this tells them apart.
    const char *row;
    // Compared with WorkerCase::name as text. A misspelt name would leave the form unused and the
    // worker checked for six bare digits.
    const char *worker;
    // A regular expression for the whole cell; the test anchors it at both ends.
    const char *shown;
    // The JSON key whose texts are rewritten before the demo is served. Null serves the demo as it
    // is, and written is then not used; with a key set, written must be set as well.
    const char *key = nullptr;
    QString (*written)(const QString &code) = nullptr;
};

const char *const SIX_DIGITS = "[0-9]{6}";

const QList<CodeForm> &codeForms()
{
    // A worker listed here gets only the rows listed here, not the plain six-digit row as well.
    // CLSZT is therefore tested in its dotted form: sh600038 is served as sh.600038, and the row
    // must still show 600038.
    static const QList<CodeForm> forms{
        {"JCYDJX", "JCYDJX", "(sh|sz|bj)[0-9]{6}"},
        {"YZYDJX", "YZYDJX", "(sh|sz|bj)[0-9]{6}"},
        {"THSWCXG", "THSWCXG", "[0-9]{6}\\.(SH|SZ|BJ)"},
        {"AG", "AG", "[0-9]{6}\\.(SH|SZ|BJ)"},
        {"HXLH", "HXLH", "[0-9]{6}[^0-9].*"},
        // Cailian writes market letters and/or a dot.
        {"CLSZT, dotted", "CLSZT", SIX_DIGITS, "secu_code",
         [](const QString &code) { return code.left(2) + QLatin1Char('.') + code.mid(2); }},
    };
    return forms;
}

// The row lists an argument holds: one, or one a day or a table.
QList<QList<QStringList>> rowListsOf(const QVariant &argument)
{
    // The exact type is compared, not whether a conversion exists, so a text or a list of titles
    // is not mistaken for rows. An argument of any other type gives no list.
    if (argument.userType() == qMetaTypeId<QList<QStringList>>())
        return {argument.value<QList<QStringList>>()};
    if (argument.userType() == qMetaTypeId<QList<QList<QStringList>>>())
        return argument.value<QList<QList<QStringList>>>();
    if (argument.userType() == qMetaTypeId<QVector<QList<QStringList>>>())
        return argument.value<QVector<QList<QStringList>>>().toList();
    return {};
}

// Cells no reply value may become: the text of a spoiled number, or a number out of range.
bool spoiledCell(const QString &cell)
{
    // The word boundaries keep ordinary words out: nan alone matches, finance does not. The e+300
    // part has no boundary, so it is found inside 1e+300. Case is ignored, which covers NaN and
    // INF.
    static const QRegularExpression shown(QStringLiteral("\\b(abc|inf|nan)\\b|e\\+300"),
                                          QRegularExpression::CaseInsensitiveOption);
    return shown.match(cell).hasMatch();
}

// A reader of a loop over many stocks: the demo routes of its stocks, a folder of kept replies, its shape check and
// empty form, and whether a reply gives a row (none given: its row also rests on the stock's name).
struct ScanReader
{
    const char *name;
    // Compared as a prefix of a demo route's path, so one reader can cover many files under a
    // folder.
    QString path;
    // Compared whole with the route's key a. A route has to fit both the path and the action.
    QString action;
    // A folder below the fixture directory, whose JSON files are read in addition to the demo's.
    // Without one the demo's replies are all there is.
    QString fixtures;
    bool (*holds)(const QJsonObject &);
    bool (*empty)(const QJsonObject &);
    // Null skips the comparison between a reply being empty and giving a row.
    bool (*showsRow)(const QJsonObject &);
};

const QList<ScanReader> &scanReaders()
{
    // The row parsers are called with a made-up code and name; what matters is only whether their
    // result is empty.
    static const QList<ScanReader> readers{
        {"TDXSLB", QStringLiteral("/site/pcwebcall_static/bxb/json/"), QString(), QStringLiteral("tdxslb"),
         tdxslb::holdsRisk, tdxslb::withoutItems, nullptr},
        {"AGGDRS", vrn::PATH, QStringLiteral("GetGuDong"), QString(), aggdrs::holdsShareholders, aggdrs::withoutFigures,
         [](const QJsonObject &r) { return !aggdrs::parseShareholders("600001", "a", r).isEmpty(); }},
        {"AG", QString(), QStringLiteral("GetStockIDPlate"), QString(), ag::holdsPlates, ag::withoutPlates,
         [](const QJsonObject &r) { return !ag::plateRow("600001", "a", r).isEmpty(); }},
        {"ALLBK", QString(), QStringLiteral("GetStockIDPlate"), QString(), allbk::holdsPlates, allbk::withoutPlates,
         [](const QJsonObject &r) { return !allbk::plateText(r).isEmpty(); }}};
    return readers;
}
}

class TestStockRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noEntryOfTheWrongType_data();
    void noEntryOfTheWrongType();
    void aCodeInItsServiceFormIsKept_data();
    void aCodeInItsServiceFormIsKept();
    void theScansReadEveryDemoAndKeptReply_data();
    void theScansReadEveryDemoAndKeptReply();

private:
    FakeService service;
    // Raised by the presenter, which is set once, and zeroed in the tests just before a worker
    // runs.
    int notices = 0;
};

void TestStockRows::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    Services::setValue(Keys::VRN_LIVE_HOST2, service.baseUrl() + QStringLiteral("/quote2"));
    // The throttle is reset inside the presenter, so a second notice in the same run is counted
    // instead of being held back. This is what makes the expected count of 1 mean "told once".
    FailureNotifier::setPresenter([this](const QString &, int) {
        ++notices;
        FailureNotifier::resetThrottle();
    });
    // The community workers get a cookie and a token here, so that their runs do not depend on
    // settings of the machine.
    Services::setValue(Keys::COMMUNITY_COOKIE, COOKIE);
    Services::setValue(Keys::COMMUNITY_ACCESS_TOKEN, QStringLiteral("0123456789abcdef"));
    // Fixed to DAY at 17:00, so the results do not change with the date on which the test is run.
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 0)));
}

void TestStockRows::cleanupTestCase()
{
    // The presenter holds this test object's pointer and must be gone before the object is.
    FailureNotifier::setPresenter({});
    Clock::reset();
}

// Each case gives three rows: the demo as sent, everything spoiled, and numbers spoiled. The first
// shows that the worker has something to display, without which the spoiled runs would pass on
// empty lists.
void TestStockRows::noEntryOfTheWrongType_data()
{
    QTest::addColumn<int>("worker");
    QTest::addColumn<int>("spoil");
    const QList<WorkerCase> cases = workerCases();
    // -1: the demo's replies as they are, which must give the worker stocks to show.
    const QList<QPair<const char *, int>> spoils{
        {"as sent", -1}, {"texts and numbers", int(Spoil::Everything)}, {"numbers", int(Spoil::NumbersOnly)}};
    // The case goes in as an index and the spoil as an int, where -1 stands for no spoiling.
    for (int w = 0; w < cases.size(); ++w)
        for (const auto &spoil : spoils)
            QTest::addRow("%s, %s", cases.at(w).name, spoil.first) << w << spoil.second;
}

void TestStockRows::noEntryOfTheWrongType()
{
    QFETCH(int, worker);
    QFETCH(int, spoil);
    // The table is built again in each row, so a case's captured values are fresh.
    const WorkerCase c = workerCases().at(worker);
    service.clearRoutes();
    const QString routes = FakeService::demoDir() + QStringLiteral("/demo-routes.json");
    if (spoil < 0) {
        QVERIFY(service.loadRoutes(routes));
    } else {
        // Spoiled once for every worker.
        static QMap<int, QList<spoiled::Route>> spoiledRoutes;
        // Spoiling rewrites all demo replies, so the result is kept in a static map, one entry for
        // each kind of spoil, and reused by later rows.
        if (!spoiledRoutes.contains(spoil))
            spoiledRoutes.insert(spoil, spoiled::routes(routes, Spoil(spoil)));
        QVERIFY(!spoiledRoutes.value(spoil).isEmpty());
        spoiled::serve(service, spoiledRoutes.value(spoil));
    }
    FailureNotifier::resetThrottle();
    // Zeroed after the routes are in place and before the run, so only this worker's notices are
    // counted.
    notices = 0;

    const QVariantList arguments = c.run();
    QVERIFY2(!arguments.isEmpty(), "no result");
    int stocks = 0;
    int entries = 0;
    QStringList faults;
    for (const StockList &list : c.lists) {
        // Checked first because value() on another type would quietly give no rows, and a wrong
        // argument number in the table would pass as an empty list.
        QVERIFY(arguments.at(list.argument).userType() == qMetaTypeId<QList<QStringList>>());
        const QList<QStringList> rows = arguments.at(list.argument).value<QList<QStringList>>();
        for (const QStringList &row : rows) {
            // Counts rows of the declared stock lists only, while entries below counts the rows of
            // all arguments. The two differ for lists of plates, days or news.
            ++stocks;
            // row.value gives an empty text when the row is too short, so a missing column is
            // reported as a missing code.
            if (replyrows::stockCode(row.value(list.codeColumn), list.affix).isEmpty())
                faults << QStringLiteral("no code: ") + row.join(QLatin1Char('|'));
        }
    }
    // Arguments that are a single text are checked apart, since rowListsOf gives nothing for them.
    // Replies as sent are left out, because their own texts could contain one of the words
    // searched for.
    for (const QVariant &argument : arguments)
        if (argument.userType() == QMetaType::QString && spoil >= 0 && !c.textsAsSent
            && spoiledCell(argument.toString()))
            faults << QStringLiteral("text \"%1\"").arg(argument.toString());
    for (const QVariant &argument : arguments)
        for (const QList<QStringList> &rows : rowListsOf(argument))
            for (const QStringList &row : rows) {
                // Counted in each kind of run, but needed only for the demo as sent, where a
                // worker without stocks must still show an entry.
                ++entries;
                for (const QString &cell : row)
                    if (spoil >= 0 && !c.textsAsSent && spoiledCell(cell))
                        faults << QStringLiteral("cell \"%1\" in ").arg(cell) + row.join(QLatin1Char('|'));
            }
    // The message gives the number of faults and the first five of them. For spoiled numbers this
    // is the last check: rows may stay or go, as long as no cell shows a spoiled value and each
    // listed stock has its code.
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 of %2 rows: ").arg(faults.size()).arg(stocks)
                                          + faults.mid(0, 5).join(QStringLiteral("; "))));
    if (spoil < 0) {
        // A case with empty lists is exempt here and has to pass the check on entries instead.
        QVERIFY2(c.lists.isEmpty() || stocks > 0, "the demo gives this worker no stock");
        QVERIFY2(entries > 0, "the demo gives this worker no entry");
        QCOMPARE(notices, 0);
    } else if (Spoil(spoil) == Spoil::Everything) {
        // No name, code or date is left of its type: no entry stands, and every list is of the wrong shape.
        QStringList shown;
        // Looks at all arguments, not only the declared lists, so headings or plate rows left
        // standing without their stocks fail as well.
        for (const QVariant &argument : arguments)
            for (const QList<QStringList> &rows : rowListsOf(argument))
                for (const QStringList &row : rows)
                    shown << row.join(QLatin1Char('|'));
        QVERIFY2(shown.isEmpty(), qPrintable(QStringLiteral("%1 rows: ").arg(shown.size())
                                             + shown.mid(0, 3).join(QStringLiteral("; "))));
        QCOMPARE(stocks, 0);
        // One notice for the whole run, even when the worker reads several replies that are all of
        // the wrong shape.
        QCOMPARE(notices, 1);
    }
}

void TestStockRows::aCodeInItsServiceFormIsKept_data()
{
    QTest::addColumn<int>("worker");
    QTest::addColumn<int>("form");
    const QList<WorkerCase> cases = workerCases();
    for (int w = 0; w < cases.size(); ++w) {
        // A list of no stocks has no code to keep.
        if (cases.at(w).lists.isEmpty() && !cases.at(w).shownCodes)
            continue;
        // Tells whether codeForms had a row for this worker. If not, a row with form -1 is added
        // and the six-digit form is expected.
        bool named = false;
        for (int f = 0; f < codeForms().size(); ++f) {
            if (qstrcmp(codeForms().at(f).worker, cases.at(w).name) != 0)
                continue;
            named = true;
            // Named after the form, not the worker, since a worker may have several forms.
            QTest::newRow(codeForms().at(f).row) << w << f;
        }
        if (!named)
            QTest::newRow(cases.at(w).name) << w << -1;
    }
}

void TestStockRows::aCodeInItsServiceFormIsKept()
{
    QFETCH(int, worker);
    QFETCH(int, form);
    const WorkerCase c = workerCases().at(worker);
    // Form -1 builds the default on the spot: bare six digits, with no key, so the demo is served
    // unchanged.
    const CodeForm shown = form < 0 ? CodeForm{c.name, c.name, SIX_DIGITS} : codeForms().at(form);
    service.clearRoutes();
    const QString routes = FakeService::demoDir() + QStringLiteral("/demo-routes.json");
    if (!shown.key) {
        QVERIFY(service.loadRoutes(routes));
    } else {
        const QString key = QString::fromLatin1(shown.key);
        const auto written = shown.written;
        // The function is called with each key and value of the replies. Only texts under the
        // wanted key are rewritten; anything else is returned as it was, so the code's form is the
        // single difference from the demo.
        const QList<spoiled::Route> turned =
            spoiled::routes(routes, [key, written](const QString &at, const QJsonValue &value) {
                return at == key && value.isString() ? QJsonValue(written(value.toString())) : value;
            });
        QVERIFY(!turned.isEmpty());
        spoiled::serve(service, turned);
    }
    FailureNotifier::resetThrottle();
    notices = 0;

    const QVariantList arguments = c.run();
    QVERIFY2(!arguments.isEmpty(), "no result");
    QStringList codes;
    if (c.shownCodes)
        codes = c.shownCodes(arguments);
    // value() on the argument list gives an invalid QVariant when the number is too high, so a
    // case that is wrong there yields no codes and fails below with "no stock shown".
    for (const StockList &list : c.lists)
        for (const QStringList &row : arguments.value(list.argument).value<QList<QStringList>>())
            codes << row.value(list.codeColumn);
    // Anchored, so the whole cell has to fit: 600038.SH does not pass for six digits, and 600038
    // does not pass where a market suffix is expected.
    const QRegularExpression written(QRegularExpression::anchoredPattern(QString::fromLatin1(shown.shown)));
    QStringList other;
    for (const QString &code : qAsConst(codes))
        if (!written.match(code).hasMatch())
            other << code;
    // Without this an empty list would pass, because there would be no code of another form in it.
    QVERIFY2(!codes.isEmpty(), "no stock shown");
    QVERIFY2(other.isEmpty(), qPrintable(QStringLiteral("%1 of %2 codes: ").arg(other.size()).arg(codes.size())
                                         + other.mid(0, 5).join(QStringLiteral(", "))));
    QCOMPARE(notices, 0);
}

// One row for each reader; the files it covers are gathered in the test itself.
void TestStockRows::theScansReadEveryDemoAndKeptReply_data()
{
    QTest::addColumn<int>("reader");
    for (int i = 0; i < scanReaders().size(); ++i)
        QTest::newRow(scanReaders().at(i).name) << i;
}

void TestStockRows::theScansReadEveryDemoAndKeptReply()
{
    // No reply the demo writes or the project keeps is of the wrong shape; one gives a row exactly when it is not
    // the stock's "no data".
    QFETCH(int, reader);
    const ScanReader &r = scanReaders().at(reader);
    QStringList files;
    QFile routesFile(FakeService::demoDir() + QStringLiteral("/demo-routes.json"));
    QVERIFY(routesFile.open(QIODevice::ReadOnly));
    // The routes file is an array of objects with a path, the query keys they answer to and the
    // name of the reply's file, which is relative to the demo folder.
    for (const QJsonValue &value : QJsonDocument::fromJson(routesFile.readAll()).array()) {
        const QJsonObject route = value.toObject();
        if (route.value(QStringLiteral("path")).toString().startsWith(r.path)
            && route.value(QStringLiteral("keys")).toObject().value(QStringLiteral("a")).toString() == r.action)
            files << FakeService::demoDir() + QLatin1Char('/') + route.value(QStringLiteral("file")).toString();
    }
    // Taken before the kept files are added, so it counts demo replies alone. It must not be zero,
    // or a changed path or action would leave the reader untested.
    const int demo = files.size();
    if (!r.fixtures.isEmpty()) {
        const QDir kept(FakeService::fixtureDir() + QLatin1Char('/') + r.fixtures);
        // Only names ending in .json, and only from the folder itself, not from folders below it.
        for (const QString &name : kept.entryList({QStringLiteral("*.json")}, QDir::Files))
            files << kept.filePath(name);
    }
    QVERIFY(demo > 0);
    int withData = 0;
    for (const QString &name : qAsConst(files)) {
        QFile file(name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        bool ok = false;
        const QJsonObject reply = parseJsonReply(file.readAll(), &ok);
        // Both have to hold: the bytes parse as a JSON object and the reader accepts its shape. An
        // empty reply must pass too, since "no data" is a valid answer.
        QVERIFY2(ok && r.holds(reply), qPrintable(name));
        withData += r.empty(reply) ? 0 : 1;
        // Checked in both directions: an empty reply must give no row, and a reply with data must
        // give one.
        if (r.showsRow)
            QVERIFY2(r.showsRow(reply) == !r.empty(reply), qPrintable(name));
    }
    // If all replies were empty, the comparison above would hold without a single row ever having
    // been parsed.
    QVERIFY(withData > 0);
    qInfo("%s: %d demo replies, %d kept ones, %d with data", r.name, demo, int(files.size() - demo), withData);
}

QTEST_MAIN(TestStockRows)
#include "tst_stockrows.moc"
