#include "pageprotocol.h"

#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QTableWidget>
#include <QHeaderView>
#include <QThread>

#include "common/clock.h"
#include "common/timedmessage.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/scanpages.h"
#include "mainwindow/widget.h"
#include "workers/screening/zxg.h"

namespace pageprotocol {

namespace {
// The two messages most pages show on a day that is no trading day.
const QString WEEKEND = QStringLiteral("周末和节假日为非开盘时间!");
const QString NOT_OPEN = QStringLiteral("时间不在开盘日期内!");
}

// One row per page that fetches, grouped by the pages built together. A row's start function emits the page's start signal with the
// arguments the page sends and starts the worker's thread.
const QVector<PageProtocol> &protocols()
{
    static const QVector<PageProtocol> rows {
        // ---- page 0 ----
        // The window controls show with the page; the ranking always starts for the whole day, the window button
        // alone asks for a window.
        {0, Prelude::P6, Unchecked::Header, true, JxNew::Set,
         {QStringLiteral("tableWidget1"), QStringLiteral("tableWidget2"), QStringLiteral("tableWidget3")}, NOT_OPEN, {},
         [](Widget &w, const PageCall &c) {
             emit w.startJx(w.sxFlag, w.stFlag, w.bjFlag, c.jxNew, c.date, w.jxBegin, w.jxStartTimeEdit->text(),
                            w.jxEndTimeEdit->text());
             w.jxThread->start();
         },
         [](Widget &w) {
             w.jxBegin = false;
             w.zxgCodes = w.loadWatchList();
         },
         [](Widget &w) {
             if (w.ui && w.ui->frame)
                 w.ui->frame->show();
         }},
        // ---- pages 24 and 54 ----
        {24, Prelude::P1, Unchecked::Return, true, JxNew::Set, {}, QStringLiteral("时间不在开盘期内!"), {},
         [](Widget &w, const PageCall &c) {
             w.setVrnztTitles(c.date);
             emit w.startvrnzt(c.date, c.jxNew, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.vrnztThread->start();
         }},
        // Any day starts the fetch; a day the service does not know gives an empty analysis.
        {54, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &c) {
             emit w.startclszt(c.date, c.previous, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.clsztThread->start();
         }},
        // ---- pages 1 and 47 ----
        {1, Prelude::P4, Unchecked::Return, true, JxNew::Set,
         {QStringLiteral("lbtt1Table"), QStringLiteral("lbtt2Table")}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startLBTT(w.lbttDays(c.date, c.newest), c.jxNew);
             w.lbttThread->start();
         }},
        // The worker stays on the GUI thread: the emit returns once the page is filled.
        {47, Prelude::P1, Unchecked::Return, true, JxNew::Set, {}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startltjj(c.date, c.jxNew);
             w.ltjjThread->start();
         }},
        // ---- pages 8, 9, 15 and 29 ----
        {8, Prelude::P1, Unchecked::Return, true, JxNew::Set, {QStringLiteral("ztbTable")}, NOT_OPEN, {},
         [](Widget &w, const PageCall &c) {
             emit w.startZtb(c.date, c.jxNew);
             w.ztbThread->start();
         }},
        {9, Prelude::P1, Unchecked::Return, true, JxNew::Set, {QStringLiteral("zhabanTable")}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startZhaBan(c.jxNew, c.date, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.zhabanThread->start();
         }},
        {15, Prelude::P1, Unchecked::Return, true, JxNew::None, {}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startthsztjj(c.date, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.thsztjjThread->start();
         }},
        {29, Prelude::P1, Unchecked::Return, true, JxNew::None, {}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             w.titleXgbztBoxes(c.date);
             emit w.startxgbzt(c.date, c.previous, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.xgbztThread->start();
         }},
        // ---- pages 16, 36 and 39 ----
        {16, Prelude::P1, Unchecked::Return, true, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &c) {
             emit w.startJcydjx(c.date, w.jcydCookies);
             w.jcydjxThread->start();
         }},
        // The reasons of the whole market come at once and do not depend on the day: fetched until a complete
        // list has arrived.
        {36, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) { scanpages::runScan(w, 36); }},
        {39, Prelude::P1, Unchecked::Header, false, JxNew::Set, {}, {}, QStringLiteral("还未收盘!"),
         [](Widget &w, const PageCall &c) {
             // A day in the future is no live day either.
             w.jxNew = c.newest && Clock::today() >= QDate::fromString(c.date, QStringLiteral("yyyy-MM-dd"));
             emit w.startfplztyy(c.date, w.jxNew);
             w.fplztyyThread->start();
         }},
        // ---- pages 7 and 26 ----
        // A day that is no trading day shows its message and leaves the header as it was.
        {7, Prelude::P5, Unchecked::Return, true, JxNew::Set, {}, QStringLiteral("时间不再开盘时间内"), {},
         [](Widget &w, const PageCall &c) {
             emit w.startlongyiToday(w.jxCodes, c.date, c.jxNew, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.longyiTodayThread->start();
         },
         nullptr, nullptr, nullptr, true},
        // The whole market does not depend on the day; the header refreshes once the scan's dialog has closed.
        {26, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) { scanpages::runScan(w, 26); }},
        // ---- pages 33 and 35 ----
        // The whole market, whatever the day: scanned until a complete result has arrived.
        {33, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) { scanpages::runScan(w, 33); }},
        {35, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) { scanpages::runScan(w, 35); }},
        // ---- page 17 ----
        // The range of the page's own two edits, not the header's day; live when it ends on the newest day.
        {17, Prelude::P1, Unchecked::Return, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) {
             const QString start = w.qjtjStartDateEdit->text();
             const QString end = w.qjtjEndDateEdit->text();
             w.jxNew = w.isNewestDay(end);
             emit w.startQjtj(start, end, w.jxNew);
             w.qjtjThread->start();
         },
         nullptr, nullptr,
         [](Widget &w, const PageCall &) {
             // Under auto refresh the stocks wait for a click; without a plate picked the whole market shows.
             if (!w.sxFlag && w.qjtjShowAll)
                 w.getQjtjGG(QStringLiteral("all"));
         }},
        // ---- pages 6, 28, 30 and 49 ----
        // The newest day sends the recent days oldest first, an earlier day the days back from it newest first.
        {6, Prelude::P2, Unchecked::Return, true, JxNew::Set, {}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startBKLD(c.newest ? w.recentDates : w.daysBackFrom(c.date, -1), c.jxNew);
             w.bkldThread->start();
         }},
        {28, Prelude::P1, Unchecked::Return, true, JxNew::Set, {}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startbkztld(c.newest ? w.recentDates : w.daysBackFrom(c.date, -1), c.jxNew);
             w.bkztldThread->start();
         }},
        {30, Prelude::P1, Unchecked::Return, true, JxNew::None, {}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startxgbbkld(c.newest ? w.newestDays(20) : w.daysBackFrom(c.date, 20));
             w.xgbbkldThread->start();
         }},
        {49, Prelude::P1, Unchecked::Return, true, JxNew::None, {}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startjybkld(c.newest ? w.newestDays(20) : w.daysBackFrom(c.date, 20));
             w.jybkldThread->start();
         }},
        // ---- pages 31, 37 and 38 ----
        // Any day is asked for: the service answers an empty list for a day without surges.
        {31, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &c) {
             w.titleXgbrdjdBoxes(c.date);
             emit w.startxgbrdjd(c.date, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.xgbrdjdThread->start();
         }},
        // Live data only: the plates and the auction forecast carry no date.
        {37, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) {
             emit w.startssdp();
             w.ssdpThread->start();
         }},
        // The chooser's plates of the day; the page's button asks for their common stocks.
        {38, Prelude::P1, Unchecked::Header, true, JxNew::Set, {}, {}, {},
         [](Widget &w, const PageCall &c) {
             emit w.startbkdjbk(c.date, c.jxNew);
             w.bkdjbkThread->start();
         }},
        // ---- pages 2, 10 and 23 ----
        {2, Prelude::P3, Unchecked::Return, true, JxNew::Set, {QStringLiteral("zrztTable")}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startZrZt(w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag, c.date, c.jxNew);
             w.zrztThread->start();
         }},
        {10, Prelude::P1, Unchecked::Return, true, JxNew::None, {QStringLiteral("dtbTable")}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startDtb(c.date, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.dtbThread->start();
         }},
        {23, Prelude::P1, Unchecked::Return, true, JxNew::None, {QStringLiteral("yzydjxTable")},
         QStringLiteral("所选日期不在开盘时间内!"), {},
         [](Widget &w, const PageCall &c) {
             emit w.startyzydjx(c.date);
             w.yzydjxThread->start();
         }},
        // ---- pages 3, 4 and 34 ----
        // The rankings are always the current ones: no date, no test.
        {3, Prelude::P3, Unchecked::Return, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) {
             emit w.startRqb();
             w.rqbThread->start();
         }},
        {4, Prelude::P3, Unchecked::Return, true, JxNew::Set, {QStringLiteral("zqfktTable")}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startFengKou(w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag, c.jxNew, c.date);
             w.fengKouThread->start();
         }},
        {34, Prelude::P1, Unchecked::Header, true, JxNew::Set, {}, {}, {},
         [](Widget &w, const PageCall &c) { w.startBrxgDays(c.date, c.newest); }},
        // ---- page 11 ----
        // The theme list is always the current one: no date, no test.
        {11, Prelude::P1, Unchecked::Return, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) {
             emit w.startTck();
             w.ticaiThread->start();
         }},
        // ---- pages 22, 50, 51, 52 and 57 ----
        // The radars are always the live ones: no date, no test.
        {22, Prelude::P1, Unchecked::Return, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) {
             emit w.startyzyd();
             w.yzydThread->start();
             emit w.startpzld();
             w.pzldThread->start();
         }},
        // The calendar page keeps the export options shown.
        {50, Prelude::P1, Unchecked::Header, true, JxNew::Set, {}, NOT_OPEN, {},
         [](Widget &w, const PageCall &c) {
             emit w.starttzrl(c.date);
             w.tzrlThread->start();
         },
         nullptr, [](Widget &w) { w.ui->frame->setHidden(false); }},
        {51, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) {
             emit w.startjycyk();
             w.jycykThread->start();
         }},
        {52, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) {
             emit w.startttxw();
             w.ttxwThread->start();
         }},
        // A day that is no trading day leaves the commentary as it was.
        {57, Prelude::P1, Unchecked::Return, true, JxNew::Set, {}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startdpzb(c.date, c.jxNew);
             w.dpzbThread->start();
         }},
        // ---- pages 12 and 21 ----
        // Each source tests the day itself: the article by the review-date index, the picture by the trading days.
        {12, Prelude::P1, Unchecked::Return, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &c) { w.startReviewPictures(c.date); }},
        // The topics are always the current ones: no date, no test.
        {21, Prelude::P1, Unchecked::Return, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) {
             emit w.startcsm();
             w.csmThread->start();
         }},
        // ---- pages 5, 18, 19 and 43 ----
        // A day without a list also drops the kept rows, so an export cannot write an earlier day's.
        {5, Prelude::P3, Unchecked::Return, true, JxNew::Set, {QStringLiteral("yzlhTable")}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startYzlh(c.date, c.jxNew, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.yzlhThread->start();
         },
         nullptr, nullptr,
         [](Widget &w, const PageCall &c) {
             if (!w.isTradingDay(c.date))
                 w.yzlhRows.clear();
         }},
        // Today can be a trading day only as the newest one, so the closing rule holds for the newest day alone.
        {18, Prelude::P1, Unchecked::Return, true, JxNew::Set,
         {QStringLiteral("hxlhbkTable"), QStringLiteral("hxlhscdxTable"), QStringLiteral("hxlhTable")}, NOT_OPEN,
         QStringLiteral("未到收盘时间16:00左右！"),
         [](Widget &w, const PageCall &c) {
             emit w.starthxlh(c.date, c.jxNew);
             w.hxlhThread->start();
         }},
        {19, Prelude::P1, Unchecked::Return, true, JxNew::None, {QStringLiteral("lhxwtTable")}, NOT_OPEN,
         QStringLiteral("未到收盘时间16:30左右！"),
         [](Widget &w, const PageCall &c) {
             emit w.startlhxw(c.date, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.lhxwThread->start();
         },
         nullptr, nullptr,
         [](Widget &w, const PageCall &c) {
             if (!w.isTradingDay(c.date))
                 w.lhxwRows.clear();
         }},
        // Any day is sent: the service answers an empty list for a day without one.
        {43, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &c) {
             emit w.startthslhb(c.date);
             w.thslhbThread->start();
         }},
        // ---- pages 13, 20 and 27 ----
        // The page's own button fetches the ranking of its window; the page only says so.
        {13, Prelude::P1, Unchecked::Return, true, JxNew::None, {}, WEEKEND, {}, nullptr, nullptr, nullptr,
         [](Widget &w, const PageCall &c) {
             if (w.isTradingDay(c.date))
                 showTimedMessage(QStringLiteral("选择09:25到15:00的时间段进行采集"), 2000);
         }},
        {20, Prelude::P1, Unchecked::Return, true, JxNew::None, {QStringLiteral("yzdxtTable")}, NOT_OPEN,
         QStringLiteral("龙虎榜数据再当天16:30后出！"),
         [](Widget &w, const PageCall &c) {
             emit w.startyzdx(c.date);
             w.yzdxThread->start();
         },
         nullptr, nullptr,
         [](Widget &w, const PageCall &c) {
             if (!w.isTradingDay(c.date))
                 w.yzdxRows.clear();
         }},
        {27, Prelude::P1, Unchecked::Return, true, JxNew::None, {QStringLiteral("yzdx2Table")}, NOT_OPEN,
         QStringLiteral("龙虎榜数据再当天16:30后出！"),
         [](Widget &w, const PageCall &c) {
             emit w.startyzdx2(c.date);
             w.yzdx2Thread->start();
         },
         [](Widget &w) {
             w.yzdx2SortColumn = 3;
             if (w.yzdx2Table)
                 w.yzdx2Table->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
         },
         nullptr,
         [](Widget &w, const PageCall &c) {
             if (!w.isTradingDay(c.date))
                 w.yzdx2Rows.clear();
             // The trader lists name their stocks from the fund-flow snapshot, asked for until one has come.
             if (w.zlzjtsJson.isEmpty()) {
                 emit w.startzlzjts(QStringLiteral("0"));
                 w.zlzjtsThread->start();
             }
         }},
        // ---- pages 41, 42 and 45 ----
        {41, Prelude::P1, Unchecked::Header, true, JxNew::Set, {}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startfxb(c.date, c.jxNew, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.fxbThread->start();
         }},
        // The chart is built once: afterwards the page only shows it.
        {42, Prelude::P1, Unchecked::Header, false, JxNew::Keep, {}, {}, {},
         [](Widget &w, const PageCall &c) {
             if (w.scqxChartBuilt)
                 return;
             w.loadScqxSwitches();
             emit w.startscqx(c.date, c.jxNew);
             w.scqxThread->start();
         }},
        // Live means today here, not the newest trading day.
        {45, Prelude::P1, Unchecked::Header, false, JxNew::Set, {}, {}, QStringLiteral("还未收盘!"),
         [](Widget &w, const PageCall &c) {
             w.jxNew = c.date == Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
             emit w.startpmsl(c.date, w.jxNew);
             w.pmslThread->start();
         }},
        // ---- page 44 ----
        // Only the newest day has a live fund flow; the big-order monitor starts from its own button.
        {44, Prelude::P1, Unchecked::Header, false, JxNew::Keep, {}, {}, {},
         [](Widget &w, const PageCall &c) {
             if (!c.jxNew)
                 return;
             emit w.startzlzjts(QStringLiteral("1"));
             w.zlzjtsThread->start();
         }},
        // ---- pages 46 and 56 ----
        // The page's query button starts the screening; the radio only shows the page.
        {46, Prelude::P1, Unchecked::Return, false, JxNew::None, {}, {}, {}, nullptr},
        {56, Prelude::P1, Unchecked::Return, false, JxNew::None, {}, {}, {}, nullptr},
        // ---- pages 40 and 53 ----
        // The monitoring lists and the watch list's quotes are always the current ones: no date, no test.
        {40, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) {
             emit w.startzdjk(w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.zdjkThread->start();
         }},
        // The list is read afresh on every run, so an edit of the file shows at once.
        {53, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) {
             w.zxgCodes = w.loadWatchList();
             // The quotes stop at the cap; the user is told that the list goes on, not that something failed.
             if (ZXG::dedupeCodes(w.zxgCodes).size() > zxg::MAX_CODES)
                 showTimedMessage(zxg::WATCH_LIST_CUT, 3000);
             emit w.startzxg(w.zxgCodes);
             w.zxgThread->start();
         }},
        // ---- pages 14 and 55 ----
        // The previous day's limit-up list is asked for first, also on a closed day (where there is none to ask).
        {14, Prelude::P1, Unchecked::Return, true, JxNew::Set, {QStringLiteral("jjxgTable")}, WEEKEND, {},
         [](Widget &w, const PageCall &c) {
             emit w.startJingjia(c.date, c.jxNew, w.stFlag, w.kcFlag, w.cyFlag, w.zhubanFlag);
             w.jingjiaThread->start();
         },
         nullptr, [](Widget &w) { w.fetchHistoryLimitUpList(w.ui->dateEdit->text()); }},
        // The seal orders are always those of the five newest days, whatever the calendar shows.
        {55, Prelude::P1, Unchecked::Header, false, JxNew::None, {}, {}, {},
         [](Widget &w, const PageCall &) { w.startJjfdDays(); }},
        // ---- pages 25 and 32 ----
        {25, Prelude::P1, Unchecked::Return, true, JxNew::Arg, {QStringLiteral("ztgjjTable")},
         QStringLiteral("当前日期非开盘日期!"), {},
         [](Widget &w, const PageCall &c) {
             emit w.startztgjj(c.date, c.jxNew);
             w.ztgjjThread->start();
         }},
        // A closed day starts nothing, clears nothing and says nothing.
        {32, Prelude::P1, Unchecked::Return, true, JxNew::Set, {}, {}, {},
         [](Widget &w, const PageCall &c) {
             emit w.startjjqc(c.date, c.jxNew);
             w.jjqcThread->start();
         }},
    };
    return rows;
}

const PageProtocol *protocolOf(int page)
{
    for (const PageProtocol &row : protocols())
        if (row.page == page)
            return &row;
    return nullptr;
}

}
