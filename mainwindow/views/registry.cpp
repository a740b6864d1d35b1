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

// The worker registry: one row per worker in each of the three phases, in the order the workers are created,
// so all workers are seen at a glance.
// A worker is created with no parent and, unless it stays on the GUI thread, moved to its own thread, which the
// first slot that needs it starts.

template <typename W>
void Widget::addWorker(W *&worker, QThread *&thread, Home home)
{
    thread = new QThread;
    worker = new W;
    if (home == Home::OwnThread)
        worker->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    workerEntries.append({worker, thread, home == Home::OwnThread});
}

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
    addWorker(ssddWorker, ssddThread);
    addWorker(jingjiaWorker, jingjiaThread);
    addWorker(jjfdWorker, jjfdThread);
    addWorker(ztgjjWorker, ztgjjThread);
    addWorker(jjqcWorker, jjqcThread);
    addWorker(jjjesxWorker, jjjesxThread);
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

void Widget::connectStarts()
{
    // The export-count boxes of the bottom bar are wired with the starts.
    connect(ui->spinBox1, QOverload<int>::of(&QSpinBox::valueChanged), this, &Widget::saveBkNumSettings);
    connect(ui->spinBox2, QOverload<int>::of(&QSpinBox::valueChanged), this, &Widget::saveGGNumSettings);
    connect(this, &Widget::startZrZt, zrztWorker, &ZRZT::run);
    connect(this, &Widget::startQd, qiangDuWorker, &QiangDu::run);
    connect(this, &Widget::startLBTT, lbttWorker, &LBTT::run);
    connect(this, &Widget::startZhaBan, zhabanWorker, &ZHABAN::run);
    connect(this, &Widget::startDtb, dtbWorker, &DTB::run);
    connect(this, &Widget::startJcydjx, jcydjxWorker, &JCYDJX::run);
    connect(this, &Widget::startyzydjx, yzydjxWorker, &YZYDJX::run);
    connect(this, &Widget::startvrnzt, vrnztWorker, &VRNZT::run);
    connect(this, &Widget::startxgbzt, xgbztWorker, &XGBZT::run);
    connect(this, &Widget::startthsztjj, thsztjjWorker, &THSZTJJ::run);
    connect(this, &Widget::startagztyy, agztyyWorker, &AGZTYY::run);
    connect(this, &Widget::startZtb, ztbWorker, &ZTB::run);
    connect(this, &Widget::startfplztyy, fplztyyWorker, &FPLZTYY::run);
    connect(this, &Widget::startltjj, ltjjWorker, &LTJJ::run);
    connect(this, &Widget::startclszt, clsztWorker, &CLSZT::run);
    connect(this, &Widget::startRqb, rqbWorker, &RQB::run);
    connect(this, &Widget::startFengKou, fengKouWorker, &FengKou::run);
    connect(this, &Widget::startbrxg, brxgWorker, &BRXG::run);
    connect(this, &Widget::startbrxgxz, brxgxzWorker, &BRXGXZ::run);
    connect(this, &Widget::startpzld, pzldWorker, &PZLD::run);
    connect(this, &Widget::startyzyd, yzydWorker, &YZYD::run);
    connect(this, &Widget::starttzrl, tzrlWorker, &TZRL::run);
    connect(this, &Widget::startjycyk, jycykWorker, &JYCYK::run);
    connect(this, &Widget::startttxw, ttxwWorker, &TTXW::run);
    connect(this, &Widget::startdpzb, dpzbWorker, &DPZB::run);
    connect(this, &Widget::startTck, ticaiWorker, &TICAI::run);
    connect(this, &Widget::startTcgg, tcggWorker, &TCGG::run);
    connect(this, &Widget::starttckload, tckloadWorker, &TCKLOAD::run);
    connect(this, &Widget::startZtfp, ztfpWorker, &ZTFP::run);
    connect(this, &Widget::startJcgsfp, jcgsfpWorker, &JCGSFP::run);
    connect(this, &Widget::startcsm, csmWorker, &CSM::run);
    connect(this, &Widget::startcsmxd, csmxdWorker, &CSMXD::run);
    connect(this, &Widget::startlhxw, lhxwWorker, &LHXW::run);
    connect(this, &Widget::startYzlh, yzlhWorker, &YZLH::run);
    connect(this, &Widget::startthslhb, thslhbWorker, &THSLHB::run);
    connect(this, &Widget::starthxlh, hxlhWorker, &HXLH::run);
    connect(this, &Widget::startSslhb, sslhbWorker, &SSLHB::run);
    connect(this, &Widget::startallbk, allbkWorker, &ALLBK::run);
    connect(this, &Widget::startyzdx, yzdxWorker, &YZDX::run);
    connect(this, &Widget::startyzdxxd, yzdxxdWorker, &YZDXXD::run);
    connect(this, &Widget::startyzdx2, yzdx2Worker, &YZDX2::run);
    connect(this, &Widget::startyzdx2xx, yzdx2xxWorker, &YZDX2XX::run);
    connect(this, &Widget::startJx, jxWorker, &JX::run);
    connect(this, &Widget::startbfyy, bfyyWorker, &BFYY::run);
    connect(this, &Widget::startZbk, zbkWorker, &ZBK::run);
    connect(this, &Widget::startfxb, fxbWorker, &FXB::run);
    connect(this, &Widget::startscqx, scqxWorker, &SCQX::run);
    connect(this, &Widget::startpmsl, pmslWorker, &PMSL::run);
    connect(this, &Widget::startzlzjts, zlzjtsWorker, &ZLZJTS::run);
    connect(this, &Widget::startssdd, ssddWorker, &SSDD::run);
    connect(this, &Widget::startJingjia, jingjiaWorker, &JINGJIA::run);
    connect(this, &Widget::startjjfd, jjfdWorker, &JJFD::run);
    connect(this, &Widget::startztgjj, ztgjjWorker, &ZTGJJ::run);
    connect(this, &Widget::startjjqc, jjqcWorker, &JJQC::run);
    connect(this, &Widget::startjjjesx, jjjesxWorker, &JJJESX::run);
    // The plate-member loaders are started one by one (startLoad); the timers of timed export each have one
    // callback, whose request a new arming replaces.
    connect(excelExportTimer, &QTimer::timeout, this, &Widget::timedCsvExport);
    connect(zxgExportTimer, &QTimer::timeout, this, &Widget::timedBlockExport);
    connect(zxgWindowTimer, &QTimer::timeout, this, &Widget::checkExportWindow);
    connect(this, &Widget::startjxdateload, jxdateloadWorker, &JXDATELOAD::run);
    connect(this, &Widget::startlongyiToday, longyiTodayWorker, &LONGYIToday::run);
    connect(this, &Widget::startag, agWorker, &AG::run);
    connect(this, &Widget::startQjtj, qjtjWorker, &QJTJ::run);
    connect(this, &Widget::startBKLD, bkldWorker, &BKLD::run);
    connect(this, &Widget::startbkldxx, bkldxxWorker, &BKLDXX::run);
    connect(this, &Widget::startbkztld, bkztldWorker, &BKZTLD::run);
    connect(this, &Widget::startxgbbkld, xgbbkldWorker, &XGBBKLD::run);
    connect(this, &Widget::startjybkld, jybkldWorker, &JYBKLD::run);
    connect(this, &Widget::startxgbrdjd, xgbrdjdWorker, &XGBRDJD::run);
    connect(this, &Widget::startssdp, ssdpWorker, &SSDP::run);
    connect(this, &Widget::startssdpgg, ssdpggWorker, &SSDPGG::run);
    connect(this, &Widget::startbkdjbk, bkdjbkWorker, &BKDJBK::run);
    connect(this, &Widget::startbkdj, bkdjWorker, &BKDJ::run);
    connect(this, &Widget::startdcznxg, dcznxgWorker, &DCZNXG::run);
    connect(this, &Widget::startdcssgg, dcggssWorker, &DCGGSS::run);
    connect(this, &Widget::startthswcxg, thswcxgWorker, &THSWCXG::run);
    connect(this, &Widget::startzdjk, zdjkWorker, &ZDJK::run);
    connect(this, &Widget::startzxg, zxgWorker, &ZXG::run);
    connect(this, &Widget::starttdxslb, tdxslbWorker, &TDXSLB::run);
    connect(this, &Widget::startaggdrs, aggdrsWorker, &AGGDRS::run);
    connect(this, &Widget::startsousuo, sousuoWorker, &SOUSUO::run);
}

void Widget::connectResults()
{
    connect(zrztWorker, &ZRZT::ZrZtFinished, this, &Widget::getZrztFinished);
    connect(qiangDuWorker, &QiangDu::qdFinished, this, &Widget::getQdFinished);
    connect(lbttWorker, &LBTT::lbTTFinished, this, &Widget::getLbttFinished);
    connect(lbttWorker, &LBTT::lbttFailed, this, &Widget::getLbttFailed);
    connect(zhabanWorker, &ZHABAN::zhabanFinished, this, &Widget::getzhabanFinished);
    connect(dtbWorker, &DTB::dtbFinished, this, &Widget::getdtbFinished);
    connect(jcydjxWorker, &JCYDJX::jcydjxFailed, this, &Widget::getjcydjxFailed);
    connect(jcydjxWorker, &JCYDJX::jcgsjxFinished, this, &Widget::getjcydjxFinished);
    connect(yzydjxWorker, &YZYDJX::yzydjxFailed, this, &Widget::getyzydjxFailed);
    connect(yzydjxWorker, &YZYDJX::yzydjxFinished, this, &Widget::getyzydjxFinished);
    connect(vrnztWorker, &VRNZT::vrnztFinished, this, &Widget::getvrnztFinished);
    connect(xgbztWorker, &XGBZT::xgbFinished, this, &Widget::getxgbztFinished);
    connect(thsztjjWorker, &THSZTJJ::thsztFinished, this, &Widget::getthsztjjFinished);
    connect(agztyyWorker, &AGZTYY::agztyyFinished, this, &Widget::getagztyyFinished);
    connect(ztbWorker, &ZTB::ztbFinished, this, &Widget::getZtbFinished);
    connect(fplztyyWorker, &FPLZTYY::fplztyyFinished, this, &Widget::getfplztyyFinished);
    connect(ltjjWorker, &LTJJ::ltjjFinished, this, &Widget::getltjjFinished);
    connect(ltjjWorker, &LTJJ::ltjjFailed, this, &Widget::getltjjFailed);
    connect(clsztWorker, &CLSZT::clsztFinished, this, &Widget::getclsztFinished);
    connect(rqbWorker, &RQB::RqbFinished, this, &Widget::getRqbFinished);
    connect(fengKouWorker, &FengKou::FengKouFinished, this, &Widget::getFengKouFinished);
    connect(brxgWorker, &BRXG::brxgFinished, this, &Widget::getbrxgFinished);
    connect(brxgxzWorker, &BRXGXZ::brxgxzAnswered, this, &Widget::getbrxgxzAnswered);
    connect(brxgxzWorker, &BRXGXZ::brxgxzFinished, this, &Widget::getbrxgxzFinished);
    connect(pzldWorker, &PZLD::pzldFinished, this, &Widget::getpzldFinished);
    connect(yzydWorker, &YZYD::yzydFinished, this, &Widget::getyzydFinished);
    connect(tzrlWorker, &TZRL::tzrlFinished, this, &Widget::gettzrlFinished);
    connect(jycykWorker, &JYCYK::jycykFinished, this, &Widget::getjycykFinished);
    connect(ttxwWorker, &TTXW::ttxwFinished, this, &Widget::getttxwFinished);
    connect(dpzbWorker, &DPZB::dpzbFinished, this, &Widget::getdpzbFinished);
    connect(ticaiWorker, &TICAI::tcFinished, this, &Widget::gettcFinished);
    // The theme detail comes in two forms, by signature.
    connect(tcggWorker, QOverload<QList<QStringList>, int, QString, QString, QList<QStringList>, QStringList>::of(
                            &TCGG::tcggFinished),
            this, QOverload<QList<QStringList>, int, QString, QString, QList<QStringList>, QStringList>::of(
                      &Widget::gettcggFinished));
    connect(tcggWorker,
            QOverload<QList<QStringList>, QString, QString, QList<QStringList>, QStringList>::of(&TCGG::tcggFinished),
            this,
            QOverload<QList<QStringList>, QString, QString, QList<QStringList>, QStringList>::of(
                &Widget::gettcggFinished));
    connect(tcggWorker, &TCGG::tcggZFFinished, this, &Widget::gettcggZFFinished);
    connect(tckloadWorker, &TCKLOAD::tckloadAnswered, this, &Widget::gettckloadAnswered);
    connect(tckloadWorker, &TCKLOAD::tckloadFinished, this, &Widget::gettckloadFinished);
    connect(ztfpWorker, &ZTFP::ztfpAnswered, this, &Widget::getztfpAnswered);
    connect(ztfpWorker, &ZTFP::ztfpFinished, this, &Widget::getztfpFinished);
    connect(jcgsfpWorker, &JCGSFP::jcgsfpAnswered, this, &Widget::getjcgsfpAnswered);
    connect(jcgsfpWorker, &JCGSFP::jcgsfpFinished, this, &Widget::getjcgsfpFinished);
    connect(csmWorker, &CSM::csmFinished, this, &Widget::getcsmFinished);
    connect(csmxdWorker, &CSMXD::csmxdAnswered, this, &Widget::getcsmxdAnswered);
    connect(csmxdWorker, &CSMXD::csmxdFinished, this, &Widget::getcsmxdFinished);
    connect(lhxwWorker, &LHXW::lhxwFailed, this, &Widget::getlhxwFailed);
    connect(lhxwWorker, &LHXW::lhxwFinished, this, &Widget::getlhxwFinished);
    connect(yzlhWorker, &YZLH::yzLhFinished, this, &Widget::getYzlhFinished);
    connect(thslhbWorker, &THSLHB::thslhbFinished, this, &Widget::getthslhbFinished);
    connect(hxlhWorker, &HXLH::hxlhFinished, this, &Widget::gethxlhFinished);
    connect(sslhbWorker, &SSLHB::sslhFinished, this, &Widget::getsslhbFinished);
    connect(allbkWorker, &ALLBK::sybkFinished, this, &Widget::getallbkFinished);
    connect(yzdxWorker, &YZDX::yzdxFinished, this, &Widget::getyzdxFinished);
    connect(yzdxxdWorker, &YZDXXD::yzdxxdFinished, this, &Widget::getyzdxxdFinished);
    connect(yzdx2Worker, &YZDX2::yzdx2Finished, this, &Widget::getyzdx2Finished);
    connect(yzdx2xxWorker, &YZDX2XX::yzdx2DetailFinished, this, &Widget::getyzdx2xxFinished);
    connect(jxWorker, &JX::jxFailed, this, &Widget::getjxFailed);
    connect(jxWorker, &JX::scrapyFinished, this, &Widget::getJXdata);
    connect(jxWorker, SIGNAL(ScrapyJxNumTJfFinished(QMap<QString,int>)), this,
            SLOT(getjxNumTJFinished(QMap<QString,int>)));
    connect(bfyyWorker, &BFYY::bfyyFinished, this, &Widget::getbfyyFinished);
    connect(zbkWorker, SIGNAL(zbkFinished(QList<QStringList>,QStringList)), this,
            SLOT(getZBKdata(QList<QStringList>,QStringList)));
    connect(zbkWorker, SIGNAL(zbkFinished(bool)), this, SLOT(getZBKdata(bool)));
    connect(fxbWorker, &FXB::fxbFinished, this, &Widget::getfxbFinished);
    connect(scqxWorker, &SCQX::scqxFinished, this, &Widget::getscqxFinished);
    connect(pmslWorker, &PMSL::pmslFinished, this, &Widget::getpmslFinished);
    // The two results share one name: the ranking rows and the code-to-name snapshot.
    connect(zlzjtsWorker, SIGNAL(zlzjtsFinished(QList<QStringList>)), this,
            SLOT(getzlzjtsFinished(QList<QStringList>)));
    connect(zlzjtsWorker, SIGNAL(zlzjtsFinished(QJsonObject)), this, SLOT(getzlzjtsFinished(QJsonObject)));
    connect(ssddWorker, &SSDD::ssddFinished, this, &Widget::getssddFinished);
    connect(jingjiaWorker, &JINGJIA::jingjiaFinished, this, &Widget::getjingjiaFinished);
    connect(jjfdWorker, &JJFD::jjfdFinished, this, &Widget::getjjfdFinished);
    connect(ztgjjWorker, &ZTGJJ::ztgjjFinished, this, &Widget::getztgjjFinished);
    connect(jjqcWorker, &JJQC::jjqcFinished, this, &Widget::getjjqcFinished);
    connect(jjjesxWorker, &JJJESX::jjjesxFinished, this, &Widget::getjjjesxFinished);
    for (LoadData *loader : {loadDataWorker, excelTimedLoadWorker, nameTimedLoadWorker, zxgTimedLoadWorker,
                             thsTimedLoadWorker, dzhTimedLoadWorker, bkNameTimedLoadWorker}) {
        connect(loader, &LoadData::loadFinished, this, &Widget::getloadFinished);
        connect(loader, &LoadData::loadFailed, this, &Widget::getloadFailed);
    }
    connect(jxdateloadWorker, &JXDATELOAD::jxdateloadAnswered, this, &Widget::getjxdateloadAnswered);
    connect(jxdateloadWorker, &JXDATELOAD::jxdateloadFinished, this, &Widget::getjxdateloadFinished);
    connect(longyiTodayWorker, &LONGYIToday::LongyiFinish, this, &Widget::getTodayLongyi);
    connect(agWorker, &AG::agFinished, this, &Widget::getagFinished);
    connect(xgbrdjdWorker, &XGBRDJD::xgbrdjdFinished, this, &Widget::getxgbrdjdFinished);
    connect(ssdpWorker, &SSDP::ssdpFinished, this, &Widget::getssdpFinished);
    connect(ssdpggWorker, &SSDPGG::ssdpggAnswered, this, &Widget::getssdpggAnswered);
    connect(ssdpggWorker, &SSDPGG::ssdpggFinished, this, &Widget::getssdpggFinished);
    connect(bkdjbkWorker, &BKDJBK::bkdjbkFinished, this, &Widget::getbkdjbkFinished);
    connect(bkdjWorker, &BKDJ::bkdjFinished, this, &Widget::getbkdjFinished);
    connect(zdjkWorker, &ZDJK::zdjkFinished, this, &Widget::getzdjkFinished);
    connect(zxgWorker, &ZXG::zxgFinished, this, &Widget::getzxgFinished);
    connect(agWorker, &AG::jdFinished, this, &Widget::getjdFinished);
    connect(qjtjWorker, &QJTJ::qjtjFinished, this, &Widget::getqjtjFinished);
    connect(bkldWorker, &BKLD::bkldFinished, this, &Widget::getbkldFinished);
    connect(bkldxxWorker, &BKLDXX::bkldxxAnswered, this, &Widget::getbkldxxAnswered);
    connect(bkldxxWorker, &BKLDXX::bkldxxFinished, this, &Widget::getbkldxxFinished);
    connect(bkztldWorker, &BKZTLD::bkztldFinished, this, &Widget::getbkztldFinished);
    connect(xgbbkldWorker, &XGBBKLD::xgbbkldFinished, this, &Widget::getxgbbkldFinished);
    connect(jybkldWorker, &JYBKLD::jybkldFinished, this, &Widget::getjybkldFinished);
    connect(dcznxgWorker, &DCZNXG::dcznxgFinished, this, &Widget::getdcznxgFinished);
    connect(dcggssWorker, &DCGGSS::dcggssFinished, this, &Widget::getdcssggFinished);
    connect(thswcxgWorker, &THSWCXG::thswcxgFinished, this, &Widget::getthswcxgFinished);
    connect(tdxslbWorker, &TDXSLB::tdxslbFinished, this, &Widget::gettdxslbFinished);
    connect(tdxslbWorker, &TDXSLB::jdslbFinished, this, &Widget::getjdslbFinished);
    connect(aggdrsWorker, &AGGDRS::aggdrsFinished, this, &Widget::getaggdrsFinished);
    connect(aggdrsWorker, &AGGDRS::jdFinished, this, &Widget::getjdaggdrsFinished);
    connect(sousuoWorker, &SOUSUO::sousuoFinished, this, &Widget::getsousuoFinished);
}

void Widget::stopWorkerThreads()
{
    // Quitting a thread also ends a run's wait on a reply: the reply is aborted and every later wait of that run
    // returns at once, so a run ends within its request deadline at the latest.
    for (const WorkerEntry &entry : qAsConst(workerEntries))
        entry.thread->quit();
    for (const WorkerEntry &entry : qAsConst(workerEntries)) {
        if (entry.thread->isRunning() && !entry.thread->wait(requestlimits::workerDeadlineMs() + 2000)) {
            // Deleting a thread that still runs would end the process; it goes with the process instead.
            qWarning("a worker thread did not end in time");
            continue;
        }
        // A thread that ran deleted its worker as it finished; a worker that never ran there goes now.
        if (!entry.ownThread || !entry.thread->isFinished())
            delete entry.worker;
        delete entry.thread;
    }
    workerEntries.clear();
}
