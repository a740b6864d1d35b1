/*
 * Creates the window's workers, wires their requests and answers, and ends their threads.
 * createWorkers has to run first, since connectStarts and connectResults connect through the
 * pointers it fills. Work then goes from a start member of the window to a worker's run and comes
 * back through the worker's result signals. At the end stopWorkerThreads asks the listed threads
 * to quit, waits for them, and deletes threads and workers, using the entries that addWorker and
 * addRequestThread recorded.
 */
#include "mainwindow/widget.h"

#include <QSpinBox>
#include <QThread>
#include <QTimer>

#include "workers/limitup/vrnzt.h"
#include "workers/limitup/agztyy.h"
#include "workers/limitup/fplztyy.h"
#include "workers/limitup/jcydjx.h"
#include "workers/limitup/dtb.h"
#include "workers/limitup/yzydjx.h"
#include "workers/limitup/zrzt.h"
#include "workers/limitup/clszt.h"
#include "workers/limitup/thsztjj.h"
#include "workers/limitup/xgbzt.h"
#include "workers/limitup/zhaban.h"
#include "workers/limitup/ztb.h"
#include "workers/limitup/lbtt.h"
#include "workers/limitup/ltjj.h"
#include "workers/sentiment/qiangdu.h"
#include "workers/news/pzld.h"
#include "workers/screening/yzyd.h"
#include "workers/news/tzrl.h"
#include "workers/news/jycyk.h"
#include "workers/news/csm.h"
#include "workers/news/csmxd.h"
#include "workers/news/ztfp.h"
#include "workers/news/jcgsfp.h"
#include "workers/news/ttxw.h"
#include "workers/news/dpzb.h"
#include "workers/news/ticai.h"
#include "workers/news/tcgg.h"
#include "workers/news/tckload.h"
#include "workers/sentiment/rqb.h"
#include "workers/sentiment/fengkou.h"
#include "workers/sentiment/brxg.h"
#include "workers/sentiment/brxgxz.h"
#include "workers/dragontiger/lhxw.h"
#include "workers/dragontiger/yzlh.h"
#include "workers/dragontiger/thslhb.h"
#include "workers/dragontiger/hxlh.h"
#include "workers/dragontiger/sslhb.h"
#include "workers/dragontiger/allbk.h"
#include "workers/dragontiger/yzdx.h"
#include "workers/dragontiger/yzdxxd.h"
#include "workers/dragontiger/yzdx2.h"
#include "workers/dragontiger/yzdx2xx.h"
#include "workers/sectors/bfyy.h"
#include "workers/sectors/jx.h"
#include "workers/sectors/zbk.h"
#include "workers/sectors/loaddata.h"
#include "common/request.h"
#include "workers/sentiment/fxb.h"
#include "workers/sentiment/scqx.h"
#include "workers/sentiment/pmsl.h"
#include "workers/sentiment/zlzjts.h"
#include "workers/sentiment/stocklist.h"
#include "workers/screening/ssdd.h"
#include "workers/auction/jingjia.h"
#include "workers/auction/jjfd.h"
#include "workers/auction/jjjesx.h"
#include "workers/auction/jjqc.h"
#include "workers/auction/ztgjj.h"
#include "workers/sectors/jxdateload.h"
#include "workers/sectors/longyitoday.h"
#include "workers/sectors/ag.h"
#include "workers/screening/aggdrs.h"
#include "workers/screening/tdxslb.h"
#include "workers/screening/sousuo.h"
#include "workers/sectors/qjtj.h"
#include "workers/sectors/bkld.h"
#include "workers/sectors/bkldxx.h"
#include "workers/sectors/bkztld.h"
#include "workers/sectors/xgbbkld.h"
#include "workers/sectors/jybkld.h"
#include "workers/sectors/xgbrdjd.h"
#include "workers/sectors/ssdp.h"
#include "workers/sectors/ssdpgg.h"
#include "workers/sectors/bkdjbk.h"
#include "workers/sectors/bkdj.h"
#include "workers/screening/dcznxg.h"
#include "workers/screening/dcggss.h"
#include "workers/screening/thswcxg.h"
#include "workers/screening/zdjk.h"
#include "workers/screening/zxg.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/resultwiring.h"
#include "mainwindow/views/scanpages.h"

// The worker registry: one row per worker in each of the three phases, in the order the workers are created,
// so all workers are seen at a glance.
// A worker is created with no parent and, unless it stays on the GUI thread, moved to its own thread, which the
// first slot that needs it starts.

template <typename W>
void Widget::addWorker(W *&worker, QThread *&thread, Home home)
{
    // Both parameters are references to pointer members of the window, so the call decides where
    // the new objects are stored. The thread is created but not started, and a worker that is
    // never asked for anything keeps an idle thread object until shutdown.
    thread = new QThread;
    // Constructed in the calling thread. What the constructor creates moves along below only if it
    // is a child of the worker; a timer without a parent, for instance, would stay behind in this
    // thread.
    worker = new W;
    // moveToThread refuses an object that has a parent, which is why the worker has none and its
    // deletion must be arranged explicitly.
    if (home == Home::OwnThread)
        worker->moveToThread(thread);
    // Qt carries out deletions posted on finished before the thread ends, so a worker living there
    // is deleted in its own thread. A thread that never starts sends no finished, and its worker
    // is left to stopWorkerThreads.
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    // The third field records where the worker lives, which stopWorkerThreads needs to decide who
    // deletes it. The entries keep the creation order, and the waits at shutdown follow it.
    workerEntries.append({worker, thread, home == Home::OwnThread});
}

// A new worker usually takes a row here, one in connectStarts and at least one in connectResults.
// Without the second it has no start connected there, and without the third its answer reaches no
// slot. The rows do not depend on each other.
void Widget::createWorkers()
{
    addWorker(vrnztWorker, vrnztThread);
    addWorker(jcydjxWorker, jcydjxThread);
    addWorker(agztyyWorker, agztyyThread);
    addWorker(fplztyyWorker, fplztyyThread);
    addWorker(zrztWorker, zrztThread);
    addWorker(dtbWorker, dtbThread);
    addWorker(yzydjxWorker, yzydjxThread);
    addWorker(clsztWorker, clsztThread);
    addWorker(zhabanWorker, zhabanThread);
    addWorker(xgbztWorker, xgbztThread);
    addWorker(thsztjjWorker, thsztjjThread);
    addWorker(ztbWorker, ztbThread);
    addWorker(lbttWorker, lbttThread);
    addWorker(ltjjWorker, ltjjThread);
    addWorker(qiangDuWorker, qiangDuThread);
    addWorker(rqbWorker, rqbThread);
    addWorker(fengKouWorker, fengKouThread);
    addWorker(brxgWorker, brxgThread);
    addWorker(brxgxzWorker, brxgxzThread);
    addWorker(pzldWorker, pzldThread);
    addWorker(yzydWorker, yzydThread);
    addWorker(tzrlWorker, tzrlThread);
    addWorker(jycykWorker, jycykThread);
    addWorker(ttxwWorker, ttxwThread);
    addWorker(dpzbWorker, dpzbThread);
    addWorker(ticaiWorker, ticaiThread);
    addWorker(tcggWorker, tcggThread);
    addWorker(tckloadWorker, tckloadThread);
    addWorker(ztfpWorker, ztfpThread);
    addWorker(jcgsfpWorker, jcgsfpThread);
    addWorker(csmWorker, csmThread);
    addWorker(csmxdWorker, csmxdThread);
    addWorker(lhxwWorker, lhxwThread);
    addWorker(yzlhWorker, yzlhThread);
    addWorker(thslhbWorker, thslhbThread);
    addWorker(hxlhWorker, hxlhThread);
    addWorker(sslhbWorker, sslhbThread);
    addWorker(allbkWorker, allbkThread);
    addWorker(yzdxWorker, yzdxThread);
    addWorker(yzdxxdWorker, yzdxxdThread);
    addWorker(yzdx2Worker, yzdx2Thread);
    addWorker(yzdx2xxWorker, yzdx2xxThread);
    addWorker(jxWorker, jxThread);
    addWorker(bfyyWorker, bfyyThread);
    addWorker(zbkWorker, zbkThread);
    addWorker(fxbWorker, fxbThread);
    addWorker(scqxWorker, scqxThread);
    addWorker(pmslWorker, pmslThread);
    addWorker(zlzjtsWorker, zlzjtsThread);
    addWorker(stockListWorker, stockListThread);
    addWorker(ssddWorker, ssddThread);
    addWorker(jingjiaWorker, jingjiaThread);
    addWorker(jjfdWorker, jjfdThread);
    addWorker(ztgjjWorker, ztgjjThread);
    addWorker(jjqcWorker, jjqcThread);
    addWorker(jjjesxWorker, jjjesxThread);
    // Seven workers of the one class LoadData, each with a pointer and a thread object of its own.
    // The loop in connectResults names the same seven, so a loader added here has to be added
    // there too.
    addWorker(loadDataWorker, loadDataThread);
    addWorker(excelTimedLoadWorker, excelTimedLoadThread);
    addWorker(nameTimedLoadWorker, nameTimedLoadThread);
    addWorker(zxgTimedLoadWorker, zxgTimedLoadThread);
    addWorker(thsTimedLoadWorker, thsTimedLoadThread);
    addWorker(dzhTimedLoadWorker, dzhTimedLoadThread);
    addWorker(bkNameTimedLoadWorker, bkNameTimedLoadThread);
    addWorker(jxdateloadWorker, jxdateloadThread);
    addWorker(longyiTodayWorker, longyiTodayThread);
    addWorker(agWorker, agThread);
    // The stocks of the interval page come from a QJTJGG made per request (getQjtjGG).
    addWorker(qjtjWorker, qjtjThread);
    addWorker(bkldWorker, bkldThread);
    addWorker(bkldxxWorker, bkldxxThread);
    addWorker(bkztldWorker, bkztldThread);
    addWorker(xgbbkldWorker, xgbbkldThread);
    addWorker(jybkldWorker, jybkldThread);
    addWorker(xgbrdjdWorker, xgbrdjdThread);
    addWorker(ssdpWorker, ssdpThread);
    addWorker(ssdpggWorker, ssdpggThread);
    addWorker(bkdjbkWorker, bkdjbkThread);
    addWorker(bkdjWorker, bkdjThread);
    addWorker(dcznxgWorker, dcznxgThread);
    addWorker(dcggssWorker, dcggssThread);
    addWorker(thswcxgWorker, thswcxgThread);
    addWorker(zdjkWorker, zdjkThread);
    addWorker(zxgWorker, zxgThread);
    addWorker(tdxslbWorker, tdxslbThread);
    addWorker(aggdrsWorker, aggdrsThread);
    addWorker(sousuoWorker, sousuoThread);
}

// Each connectStart row pairs a start member of the window with the run of one worker. The worker
// pointer is read now, so a worker created later in its place would not be reached. Names do not
// always match, so search by worker: startTck runs ticaiWorker, not tckloadWorker, and startdcssgg
// runs dcggssWorker.
void Widget::connectStarts()
{
    // The export-count boxes of the bottom bar are wired with the starts.
    connect(ui->spinBox1, QOverload<int>::of(&QSpinBox::valueChanged), this, &Widget::saveBkNumSettings);
    // In Qt 5 valueChanged also has a QString form, so the int form must be named. A value put
    // into the boxes before this call does not reach the save slots, while a change made after it
    // does.
    connect(ui->spinBox2, QOverload<int>::of(&QSpinBox::valueChanged), this, &Widget::saveGGNumSettings);
    connectStart(&Widget::startZrZt, zrztWorker, &ZRZT::run);
    connectStart(&Widget::startQd, qiangDuWorker, &QiangDu::run);
    connectStart(&Widget::startLBTT, lbttWorker, &LBTT::run);
    connectStart(&Widget::startZhaBan, zhabanWorker, &ZHABAN::run);
    connectStart(&Widget::startDtb, dtbWorker, &DTB::run);
    connectStart(&Widget::startJcydjx, jcydjxWorker, &JCYDJX::run);
    connectStart(&Widget::startyzydjx, yzydjxWorker, &YZYDJX::run);
    connectStart(&Widget::startvrnzt, vrnztWorker, &VRNZT::run);
    connectStart(&Widget::startxgbzt, xgbztWorker, &XGBZT::run);
    connectStart(&Widget::startthsztjj, thsztjjWorker, &THSZTJJ::run);
    connectStart(&Widget::startagztyy, agztyyWorker, &AGZTYY::run);
    connectStart(&Widget::startZtb, ztbWorker, &ZTB::run);
    connectStart(&Widget::startfplztyy, fplztyyWorker, &FPLZTYY::run);
    connectStart(&Widget::startltjj, ltjjWorker, &LTJJ::run);
    connectStart(&Widget::startclszt, clsztWorker, &CLSZT::run);
    connectStart(&Widget::startRqb, rqbWorker, &RQB::run);
    connectStart(&Widget::startFengKou, fengKouWorker, &FengKou::run);
    connectStart(&Widget::startbrxg, brxgWorker, &BRXG::run);
    connectStart(&Widget::startbrxgxz, brxgxzWorker, &BRXGXZ::run);
    connectStart(&Widget::startpzld, pzldWorker, &PZLD::run);
    connectStart(&Widget::startyzyd, yzydWorker, &YZYD::run);
    connectStart(&Widget::starttzrl, tzrlWorker, &TZRL::run);
    connectStart(&Widget::startjycyk, jycykWorker, &JYCYK::run);
    connectStart(&Widget::startttxw, ttxwWorker, &TTXW::run);
    connectStart(&Widget::startdpzb, dpzbWorker, &DPZB::run);
    connectStart(&Widget::startTck, ticaiWorker, &TICAI::run);
    connectStart(&Widget::startTcgg, tcggWorker, &TCGG::run);
    connectStart(&Widget::starttckload, tckloadWorker, &TCKLOAD::run);
    connectStart(&Widget::startZtfp, ztfpWorker, &ZTFP::run);
    connectStart(&Widget::startJcgsfp, jcgsfpWorker, &JCGSFP::run);
    connectStart(&Widget::startcsm, csmWorker, &CSM::run);
    connectStart(&Widget::startcsmxd, csmxdWorker, &CSMXD::run);
    connectStart(&Widget::startlhxw, lhxwWorker, &LHXW::run);
    connectStart(&Widget::startYzlh, yzlhWorker, &YZLH::run);
    connectStart(&Widget::startthslhb, thslhbWorker, &THSLHB::run);
    connectStart(&Widget::starthxlh, hxlhWorker, &HXLH::run);
    connectStart(&Widget::startSslhb, sslhbWorker, &SSLHB::run);
    connectStart(&Widget::startallbk, allbkWorker, &ALLBK::run);
    connectStart(&Widget::startyzdx, yzdxWorker, &YZDX::run);
    connectStart(&Widget::startyzdxxd, yzdxxdWorker, &YZDXXD::run);
    connectStart(&Widget::startyzdx2, yzdx2Worker, &YZDX2::run);
    connectStart(&Widget::startyzdx2xx, yzdx2xxWorker, &YZDX2XX::run);
    connectStart(&Widget::startJx, jxWorker, &JX::run);
    connectStart(&Widget::startbfyy, bfyyWorker, &BFYY::run);
    connectStart(&Widget::startZbk, zbkWorker, &ZBK::run);
    connectStart(&Widget::startfxb, fxbWorker, &FXB::run);
    connectStart(&Widget::startscqx, scqxWorker, &SCQX::run);
    connectStart(&Widget::startpmsl, pmslWorker, &PMSL::run);
    connectStart(&Widget::startzlzjts, zlzjtsWorker, &ZLZJTS::run);
    connectStart(&Widget::startStockList, stockListWorker, &StockList::run);
    connectStart(&Widget::startssdd, ssddWorker, &SSDD::run);
    connectStart(&Widget::startJingjia, jingjiaWorker, &JINGJIA::run);
    connectStart(&Widget::startjjfd, jjfdWorker, &JJFD::run);
    connectStart(&Widget::startztgjj, ztgjjWorker, &ZTGJJ::run);
    connectStart(&Widget::startjjqc, jjqcWorker, &JJQC::run);
    connectStart(&Widget::startjjjesx, jjjesxWorker, &JJJESX::run);
    // The plate-member loaders are started one by one (startLoad); the timers of timed export each have one
    // callback, whose request a new arming replaces.
    connect(excelExportTimer, &QTimer::timeout, this, &Widget::timedCsvExport);
    // The timers are connected once, here. Connecting at each arming would add a further
    // connection every time, and after three armings one timeout would run the export three times.
    connect(zxgExportTimer, &QTimer::timeout, this, &Widget::timedBlockExport);
    connect(zxgWindowTimer, &QTimer::timeout, this, &Widget::checkExportWindow);
    connectStart(&Widget::startjxdateload, jxdateloadWorker, &JXDATELOAD::run);
    connectStart(&Widget::startlongyiToday, longyiTodayWorker, &LONGYIToday::run);
    connectStart(&Widget::startag, agWorker, &AG::run);
    connectStart(&Widget::startQjtj, qjtjWorker, &QJTJ::run);
    connectStart(&Widget::startBKLD, bkldWorker, &BKLD::run);
    connectStart(&Widget::startbkldxx, bkldxxWorker, &BKLDXX::run);
    connectStart(&Widget::startbkztld, bkztldWorker, &BKZTLD::run);
    connectStart(&Widget::startxgbbkld, xgbbkldWorker, &XGBBKLD::run);
    connectStart(&Widget::startjybkld, jybkldWorker, &JYBKLD::run);
    connectStart(&Widget::startxgbrdjd, xgbrdjdWorker, &XGBRDJD::run);
    connectStart(&Widget::startssdp, ssdpWorker, &SSDP::run);
    connectStart(&Widget::startssdpgg, ssdpggWorker, &SSDPGG::run);
    connectStart(&Widget::startbkdjbk, bkdjbkWorker, &BKDJBK::run);
    connectStart(&Widget::startbkdj, bkdjWorker, &BKDJ::run);
    connectStart(&Widget::startdcznxg, dcznxgWorker, &DCZNXG::run);
    connectStart(&Widget::startdcssgg, dcggssWorker, &DCGGSS::run);
    connectStart(&Widget::startthswcxg, thswcxgWorker, &THSWCXG::run);
    connectStart(&Widget::startzdjk, zdjkWorker, &ZDJK::run);
    connectStart(&Widget::startzxg, zxgWorker, &ZXG::run);
    connectStart(&Widget::starttdxslb, tdxslbWorker, &TDXSLB::run);
    connectStart(&Widget::startaggdrs, aggdrsWorker, &AGGDRS::run);
    connectStart(&Widget::startsousuo, sousuoWorker, &SOUSUO::run);
}

// Three forms are used. connectResult ties a result signal to its slot. connectResultTo takes a
// callable and an explicit record name, so a second signal of a worker can share the record of the
// signal that brings the rows. Plain connect is for answers that go to their slot without a
// record. Decide for a new signal whether it concerns rows that are kept: if so, give it the
// record of those rows.
void Widget::connectResults()
{
    // A scan's end notes how far it got with its rows (kept with them on a failed run), then closes the dialog.
    const auto connectScanEnd = [](Widget *w, StockQueue *worker, const QByteArray &record, int page) {
        // scanEnded belongs to StockQueue, so only workers derived from that class can be passed.
        // The window comes in as an argument because the lambda captures nothing, and the plain
        // connect below is the static one of QObject.
        w->connectResultTo(worker, &StockQueue::scanEnded, record,
                           [w, page](int scanned, int asked) { scanpages::noteReach(*w, page, scanned, asked); });
        // A second connection to the same signal, made after the first because Qt serves
        // connections in the order they were made. It has no record, so the scan is ended even
        // when the reach is not taken over.
        connect(worker, &StockQueue::scanEnded, w, [w, page] { scanpages::endScan(*w, page); });
    };
    connectResult(zrztWorker, &ZRZT::ZrZtFinished, &Widget::getZrztFinished);
    connectResult(qiangDuWorker, &QiangDu::qdFinished, &Widget::getQdFinished);
    connectResult(lbttWorker, &LBTT::lbTTFinished, &Widget::getLbttFinished);
    // A failure has a signal of its own but is filed under lbTTFinished, so that it is weighed
    // against the rows that signal brought. Under a separate name there would be no such rows to
    // compare it with. The generic lambda passes on whatever arguments the signal carries, and the
    // call is checked against getlbttFailed's parameters when compiled.
    connectResultTo(lbttWorker, &LBTT::lbttFailed, keptrows::recordOf(&LBTT::lbTTFinished),
                    [this](auto... a) { getLbttFailed(a...); });
    connectResult(zhabanWorker, &ZHABAN::zhabanFinished, &Widget::getzhabanFinished);
    connectResult(dtbWorker, &DTB::dtbFinished, &Widget::getdtbFinished);
    // The record must name the signal that delivers the rows, here jcgsjxFinished, even though it
    // differs from the worker's name. It makes no difference that the failure is connected first:
    // two different signals arrive in the order the worker emits them.
    connectResultTo(jcydjxWorker, &JCYDJX::jcydjxFailed, keptrows::recordOf(&JCYDJX::jcgsjxFinished),
                    [this](auto... a) { getjcydjxFailed(a...); });
    connectResult(jcydjxWorker, &JCYDJX::jcgsjxFinished, &Widget::getjcydjxFinished);
    connectResultTo(yzydjxWorker, &YZYDJX::yzydjxFailed, keptrows::recordOf(&YZYDJX::yzydjxFinished),
                    [this](auto... a) { getyzydjxFailed(a...); });
    connectResult(yzydjxWorker, &YZYDJX::yzydjxFinished, &Widget::getyzydjxFinished);
    connectResult(vrnztWorker, &VRNZT::vrnztFinished, &Widget::getvrnztFinished);
    connectResult(xgbztWorker, &XGBZT::xgbFinished, &Widget::getxgbztFinished);
    connectResult(thsztjjWorker, &THSZTJJ::thsztFinished, &Widget::getthsztjjFinished);
    connectResult(agztyyWorker, &AGZTYY::agztyyFinished, &Widget::getagztyyFinished);
    connectResult(ztbWorker, &ZTB::ztbFinished, &Widget::getZtbFinished);
    connectResult(fplztyyWorker, &FPLZTYY::fplztyyFinished, &Widget::getfplztyyFinished);
    connectResult(ltjjWorker, &LTJJ::ltjjFinished, &Widget::getltjjFinished);
    connectResultTo(ltjjWorker, &LTJJ::ltjjFailed, keptrows::recordOf(&LTJJ::ltjjFinished),
                    [this](auto... a) { getltjjFailed(a...); });
    connectResult(clsztWorker, &CLSZT::clsztFinished, &Widget::getclsztFinished);
    connectResult(rqbWorker, &RQB::RqbFinished, &Widget::getRqbFinished);
    connectResult(fengKouWorker, &FengKou::FengKouFinished, &Widget::getFengKouFinished);
    connectResult(brxgWorker, &BRXG::brxgFinished, &Widget::getbrxgFinished);
    // The Answered signal has a slot of its own beside the Finished one, and both share one
    // record. The rows for ztfp, jcgsfp, csmxd, ssdpgg and bkldxx follow the same pattern, so a
    // change to the record name in one line of a pair needs the same change in the other.
    connectResultTo(brxgxzWorker, &BRXGXZ::brxgxzAnswered, keptrows::recordOf(&BRXGXZ::brxgxzFinished),
                    [this](auto... a) { getbrxgxzAnswered(a...); });
    connectResult(brxgxzWorker, &BRXGXZ::brxgxzFinished, &Widget::getbrxgxzFinished);
    connectResult(pzldWorker, &PZLD::pzldFinished, &Widget::getpzldFinished);
    connectResult(yzydWorker, &YZYD::yzydFinished, &Widget::getyzydFinished);
    connectResult(tzrlWorker, &TZRL::tzrlFinished, &Widget::gettzrlFinished);
    connectResult(jycykWorker, &JYCYK::jycykFinished, &Widget::getjycykFinished);
    // The headline page takes each source's answer whole (one write of its flashes); its rows are those of
    // ttxwFinished, kept under that result's name.
    connectResultTo(ttxwWorker, &TTXW::ttxwAnswered, keptrows::recordOf(&TTXW::ttxwFinished),
                    [this](auto... a) { getttxwFinished(a...); });
    connectResult(dpzbWorker, &DPZB::dpzbFinished, &Widget::getdpzbFinished);
    connectResult(ticaiWorker, &TICAI::tcFinished, &Widget::gettcFinished);
    // The theme detail comes in two forms, by signature.
    connectResult(tcggWorker,
                  QOverload<QList<QStringList>, int, QString, QString, QList<QStringList>, QStringList>::of(
                      &TCGG::tcggFinished),
                  QOverload<QList<QStringList>, int, QString, QString, QList<QStringList>, QStringList>::of(
                      &Widget::gettcggFinished));
    // The form without the int. Signal and slot are both overloaded, so both need QOverload; a
    // plain &TCGG::tcggFinished would be ambiguous and would not compile.
    connectResult(
        tcggWorker,
        QOverload<QList<QStringList>, QString, QString, QList<QStringList>, QStringList>::of(&TCGG::tcggFinished),
        QOverload<QList<QStringList>, QString, QString, QList<QStringList>, QStringList>::of(&Widget::gettcggFinished));
    connectResult(tcggWorker, &TCGG::tcggZFFinished, &Widget::gettcggZFFinished);
    connectResultTo(tckloadWorker, &TCKLOAD::tckloadAnswered, keptrows::recordOf(&TCKLOAD::tckloadFinished),
                    [this](auto... a) { gettckloadAnswered(a...); });
    // The theme library goes to a file, which says itself whether it is whole; page 11's table is not its rows.
    connectResultTo(tckloadWorker, &TCKLOAD::tckloadFinished, keptrows::recordOf(&TCKLOAD::tckloadFinished),
                    [this](QList<QStringList> data) { gettckloadFinished(data); }, false);
    connectResultTo(ztfpWorker, &ZTFP::ztfpAnswered, keptrows::recordOf(&ZTFP::ztfpFinished),
                    [this](auto... a) { getztfpAnswered(a...); });
    connectResult(ztfpWorker, &ZTFP::ztfpFinished, &Widget::getztfpFinished);
    connectResultTo(jcgsfpWorker, &JCGSFP::jcgsfpAnswered, keptrows::recordOf(&JCGSFP::jcgsfpFinished),
                    [this](auto... a) { getjcgsfpAnswered(a...); });
    connectResult(jcgsfpWorker, &JCGSFP::jcgsfpFinished, &Widget::getjcgsfpFinished);
    connectResult(csmWorker, &CSM::csmFinished, &Widget::getcsmFinished);
    connectResultTo(csmxdWorker, &CSMXD::csmxdAnswered, keptrows::recordOf(&CSMXD::csmxdFinished),
                    [this](auto... a) { getcsmxdAnswered(a...); });
    connectResult(csmxdWorker, &CSMXD::csmxdFinished, &Widget::getcsmxdFinished);
    connectResultTo(lhxwWorker, &LHXW::lhxwFailed, keptrows::recordOf(&LHXW::lhxwFinished),
                    [this](auto... a) { getlhxwFailed(a...); });
    connectResult(lhxwWorker, &LHXW::lhxwFinished, &Widget::getlhxwFinished);
    connectResult(yzlhWorker, &YZLH::yzLhFinished, &Widget::getYzlhFinished);
    connectResult(thslhbWorker, &THSLHB::thslhbFinished, &Widget::getthslhbFinished);
    connectResult(hxlhWorker, &HXLH::hxlhFinished, &Widget::gethxlhFinished);
    connectResult(sslhbWorker, &SSLHB::sslhFinished, &Widget::getsslhbFinished);
    // Every lookup's answer is written: a failed stock leaves its cell as it was, and the plate action waits for
    // the answer, also after a failed lookup of the codes an earlier one answered.
    connect(allbkWorker, &ALLBK::sybkFinished, this, &Widget::getallbkFinished);
    connectResult(yzdxWorker, &YZDX::yzdxFinished, &Widget::getyzdxFinished);
    connectResult(yzdxxdWorker, &YZDXXD::yzdxxdFinished, &Widget::getyzdxxdFinished);
    connectResult(yzdx2Worker, &YZDX2::yzdx2Finished, &Widget::getyzdx2Finished);
    // The signal here is yzdx2DetailFinished; the yzdx2Finished of the row above belongs to
    // another worker.
    connectResult(yzdx2xxWorker, &YZDX2XX::yzdx2DetailFinished, &Widget::getyzdx2xxFinished);
    // jxFailed shares the record of scrapyFinished only. ScrapyJxNumTJfFinished, the third signal
    // of this worker, is connected separately, so a failure reported by jxFailed is not filed with
    // that result.
    connectResultTo(jxWorker, &JX::jxFailed, keptrows::recordOf(&JX::scrapyFinished),
                    [this](auto... a) { getjxFailed(a...); });
    connectResult(jxWorker, &JX::scrapyFinished, &Widget::getJXdata);
    connectResult(jxWorker, &JX::ScrapyJxNumTJfFinished, &Widget::getjxNumTJFinished);
    connectResult(bfyyWorker, &BFYY::bfyyFinished, &Widget::getbfyyFinished);
    // No sub-plates and the sub-plates answer one request: a failed run's empty answer keeps the good rows too.
    connectResult(zbkWorker, QOverload<QList<QStringList>, QStringList>::of(&ZBK::zbkFinished),
                  QOverload<QList<QStringList>, QStringList>::of(&Widget::getZBKdata));
    connectResultTo(zbkWorker, QOverload<bool>::of(&ZBK::zbkFinished),
                    keptrows::recordOf(QOverload<QList<QStringList>, QStringList>::of(&ZBK::zbkFinished)),
                    [this](bool flag) { getZBKdata(flag); });
    connectResult(fxbWorker, &FXB::fxbFinished, &Widget::getfxbFinished);
    connectResult(scqxWorker, &SCQX::scqxFinished, &Widget::getscqxFinished);
    connectResult(pmslWorker, &PMSL::pmslFinished, &Widget::getpmslFinished);
    // The two results share one name: the ranking rows and the code-to-name snapshot.
    connectResult(zlzjtsWorker, QOverload<QList<QStringList>>::of(&ZLZJTS::zlzjtsFinished),
                  QOverload<QList<QStringList>>::of(&Widget::getzlzjtsFinished));
    connectResult(zlzjtsWorker, QOverload<QJsonObject>::of(&ZLZJTS::zlzjtsFinished),
                  QOverload<QJsonObject>::of(&Widget::getzlzjtsFinished));
    // A plain connection without a record, so each answer of this worker is passed to the slot.
    // The window is the receiver, so the slot runs in the window's thread even when the worker
    // emits from its own.
    connect(stockListWorker, &StockList::stockListFinished, this, &Widget::getStockListFinished);
    connectResult(ssddWorker, &SSDD::ssddFinished, &Widget::getssddFinished);
    connectResult(jingjiaWorker, &JINGJIA::jingjiaFinished, &Widget::getjingjiaFinished);
    connectResult(jjfdWorker, &JJFD::jjfdFinished, &Widget::getjjfdFinished);
    connectResult(ztgjjWorker, &ZTGJJ::ztgjjFinished, &Widget::getztgjjFinished);
    connectResult(jjqcWorker, &JJQC::jjqcFinished, &Widget::getjjqcFinished);
    connectResult(jjjesxWorker, &JJJESX::jjjesxFinished, &Widget::getjjjesxFinished);
    // The loaders share three slots, one for each outcome. The connection does not tell a slot
    // which loader answered, so that has to come from the arguments or the sender. No record is
    // involved. A loader left out of this list would finish without the window hearing of it.
    for (LoadData *loader : {loadDataWorker, excelTimedLoadWorker, nameTimedLoadWorker, zxgTimedLoadWorker,
                             thsTimedLoadWorker, dzhTimedLoadWorker, bkNameTimedLoadWorker}) {
        connect(loader, &LoadData::loadFinished, this, &Widget::getloadFinished);
        connect(loader, &LoadData::loadFailed, this, &Widget::getloadFailed);
        connect(loader, &LoadData::loadEmpty, this, &Widget::getloadEmpty);
    }
    // Both signals go straight to their slots. Unlike the Answered and Finished pairs above, no
    // record ties them together.
    connect(jxdateloadWorker, &JXDATELOAD::jxdateloadAnswered, this, &Widget::getjxdateloadAnswered);
    connect(jxdateloadWorker, &JXDATELOAD::jxdateloadFinished, this, &Widget::getjxdateloadFinished);
    connectResult(longyiTodayWorker, &LONGYIToday::LongyiFinish, &Widget::getTodayLongyi);
    connectResult(agWorker, &AG::agFinished, &Widget::getagFinished);
    connectResult(xgbrdjdWorker, &XGBRDJD::xgbrdjdFinished, &Widget::getxgbrdjdFinished);
    connectResult(ssdpWorker, &SSDP::ssdpFinished, &Widget::getssdpFinished);
    connectResultTo(ssdpggWorker, &SSDPGG::ssdpggAnswered, keptrows::recordOf(&SSDPGG::ssdpggFinished),
                    [this](auto... a) { getssdpggAnswered(a...); });
    connectResult(ssdpggWorker, &SSDPGG::ssdpggFinished, &Widget::getssdpggFinished);
    connectResult(bkdjbkWorker, &BKDJBK::bkdjbkFinished, &Widget::getbkdjbkFinished);
    connectResult(bkdjWorker, &BKDJ::bkdjFinished, &Widget::getbkdjFinished);
    connectResult(zdjkWorker, &ZDJK::zdjkFinished, &Widget::getzdjkFinished);
    connectResult(zxgWorker, &ZXG::zxgFinished, &Widget::getzxgFinished);
    // Connected plainly and outside the record of agFinished, so each emission reaches its slot
    // whatever becomes of the rows. The jd signals of the other two scans are wired the same way.
    connect(agWorker, &AG::jdFinished, this, &Widget::getjdFinished);
    // The number must be the stack index of the page that shows this worker's rows: page 26 is the
    // one built by buildAgPage. Both noteReach and endScan receive it, so a wrong number would
    // note the reach and end the scan for another page.
    connectScanEnd(this, agWorker, keptrows::recordOf(&AG::agFinished), 26);
    connectResult(qjtjWorker, &QJTJ::qjtjFinished, &Widget::getqjtjFinished);
    connectResult(bkldWorker, &BKLD::bkldFinished, &Widget::getbkldFinished);
    connectResultTo(bkldxxWorker, &BKLDXX::bkldxxAnswered, keptrows::recordOf(&BKLDXX::bkldxxFinished),
                    [this](auto... a) { getbkldxxAnswered(a...); });
    connectResult(bkldxxWorker, &BKLDXX::bkldxxFinished, &Widget::getbkldxxFinished);
    connectResult(bkztldWorker, &BKZTLD::bkztldFinished, &Widget::getbkztldFinished);
    connectResult(xgbbkldWorker, &XGBBKLD::xgbbkldFinished, &Widget::getxgbbkldFinished);
    connectResult(jybkldWorker, &JYBKLD::jybkldFinished, &Widget::getjybkldFinished);
    connectResult(dcznxgWorker, &DCZNXG::dcznxgFinished, &Widget::getdcznxgFinished);
    connectResult(dcggssWorker, &DCGGSS::dcggssFinished, &Widget::getdcssggFinished);
    connectResult(thswcxgWorker, &THSWCXG::thswcxgFinished, &Widget::getthswcxgFinished);
    connectResult(tdxslbWorker, &TDXSLB::tdxslbFinished, &Widget::gettdxslbFinished);
    connect(tdxslbWorker, &TDXSLB::jdslbFinished, this, &Widget::getjdslbFinished);
    // Page 33 is built by buildTdxslbPage, although its button is named radioButton_thsztjj. Take
    // the number from the builder table, not from the button's name.
    connectScanEnd(this, tdxslbWorker, keptrows::recordOf(&TDXSLB::tdxslbFinished), 33);
    connectResult(aggdrsWorker, &AGGDRS::aggdrsFinished, &Widget::getaggdrsFinished);
    connect(aggdrsWorker, &AGGDRS::jdFinished, this, &Widget::getjdaggdrsFinished);
    connectScanEnd(this, aggdrsWorker, keptrows::recordOf(&AGGDRS::aggdrsFinished), 35);
    connectResult(sousuoWorker, &SOUSUO::sousuoFinished, &Widget::getsousuoFinished);
}

// Keeps a thread made for one request within reach of the shutdown. A thread that has been deleted
// leaves a null QPointer, and these are removed first so the list does not grow with each request:
// with three threads gone, adding a fourth leaves one entry. The list does not own a thread while
// it runs.
void Widget::addRequestThread(QThread *thread)
{
    requestThreads.removeAll(QPointer<QThread>());
    requestThreads.append(thread);
}

// Only asks, and returns while threads may still be busy. Asking all of them before anyone waits
// lets their runs end side by side. quit() has no effect on a thread that was never started, so
// the workers need no check, while a request thread may already be deleted and does.
void Widget::askWorkerThreadsToQuit()
{
    // Quitting a thread also ends a run's wait on a reply: the reply is aborted and every later wait of that run
    // returns at once, so a run ends within its request deadline at the latest.
    for (const WorkerEntry &entry : qAsConst(workerEntries))
        entry.thread->quit();
    for (const QPointer<QThread> &thread : qAsConst(requestThreads))
        if (thread)
            thread->quit();
}

// Meant for the end of the window, when no new start can come. Each wait has its own limit of the
// request deadline plus 2000 ms, so a deadline of 10000 ms would give 12000 ms per thread. Since
// all threads were asked to quit beforehand, they go on ending while an earlier one is waited for.
void Widget::stopWorkerThreads()
{
    askWorkerThreadsToQuit();
    // A thread made per request deletes itself once the event loop runs again, which it no longer does here.
    for (const QPointer<QThread> &thread : qAsConst(requestThreads)) {
        if (!thread)
            continue;
        // A thread that is not running needs no wait. wait() returns false when the time is over,
        // and the thread must then be left alone, because deleting a running QThread aborts the
        // process.
        if (thread->isRunning() && !thread->wait(requestlimits::workerDeadlineMs() + 2000)) {
            qWarning("a worker thread did not end in time");
            continue;
        }
        // Its worker went with it as it finished.
        delete thread.data();
    }
    // Threads deleted above have already turned their pointers null. One that ran out of time is
    // just dropped from the list and goes on running.
    requestThreads.clear();
    for (const WorkerEntry &entry : qAsConst(workerEntries)) {
        // isRunning() is false both for a thread that has ended and for one that was never
        // started; isFinished() tells the two apart below.
        if (entry.thread->isRunning() && !entry.thread->wait(requestlimits::workerDeadlineMs() + 2000)) {
            // Deleting a thread that still runs would end the process; it goes with the process instead.
            qWarning("a worker thread did not end in time");
            // The worker is skipped together with its thread, because its run may still be using
            // it.
            continue;
        }
        // A thread that ran deleted its worker as it finished; a worker that never ran there goes now.
        if (!entry.ownThread || !entry.thread->isFinished())
            delete entry.worker;
        // The worker goes before the thread object it belongs to. If its own thread ran,
        // isFinished() is true and the worker must not be deleted a second time. If that thread
        // never started, isFinished() is false and the worker was deleted just above. A worker
        // outside its thread was deleted there in either case.
        delete entry.thread;
    }
    // The window's pointer members still hold the old addresses, so nothing may use a worker or
    // thread through them after this. With both lists empty a second call does nothing.
    workerEntries.clear();
}
