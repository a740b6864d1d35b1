/*
 * Refreshes the shown page on a timer. PAGE_TIMERS ties a page index to a timer and to the slot
 * its ticks call by name; onPageChanged() stops the running timers and starts what the new page
 * needs, provided sxFlag is set and the market is live or the row runs at all hours. The check box
 * handler sets that flag and the interval before it arms the current page, and clears the flag
 * before it stops the timers. Timers are made on first need and kept in pageTimers under their
 * names, which therefore must be unique.
 */
#include "mainwindow/widget.h"

#include <QComboBox>
#include <QDateEdit>
#include <QStackedLayout>
#include <QTimer>

#include "common/clock.h"
#include "mainwindow/ui_widget.h"

namespace {
// When a page's timer runs once the scheduler has stopped all of them.
enum class Arm {
    Live,            // only while the market is open and the chosen date is today
    Always,          // the headlines refresh at all hours
    LiveWithMonitor, // as Live, and only once the big-order monitor has rows
};

struct PageTimer
{
    // Index in the page stack. A page may have several rows, as 44 has, so the arming loop does
    // not stop at its first match.
    int page;
    const char *timer;    // member name, also the timer's object name
    const char *tick;     // normalised signature of the slot a tick calls; a bool parameter gets true
    Arm arm;
    bool recreate;        // deleted on every arming and made anew
};

const PageTimer PAGE_TIMERS[] = {
    {0, "jxRefreshTimer", "onPageRefreshTimer()", Arm::Live, true},
    {1, "lbttRefreshTimer", "on_radioButton_lbtt_toggled(bool)", Arm::Live, false},
    {2, "zrztRefreshTimer", "on_radioButton_zrzt_toggled(bool)", Arm::Live, false},
    {3, "rqbRefreshTimer", "on_radioButton_rq_toggled(bool)", Arm::Live, false},
    {4, "fengKouRefreshTimer", "on_radioButton_fk_toggled(bool)", Arm::Live, false},
    {6, "bkldRefreshTimer", "on_radioButton_bkld_toggled(bool)", Arm::Live, false},
    {7, "todayLongyiRefreshTimer", "on_radioButton_todayLy_toggled(bool)", Arm::Live, false},
    {8, "ztbRefreshTimer", "on_radioButton_ztb_toggled(bool)", Arm::Live, false},
    {9, "zhabanRefreshTimer", "on_radioButton_zb_toggled(bool)", Arm::Live, false},
    {10, "dtbRefreshTimer", "on_radioButton_dtb_toggled(bool)", Arm::Live, false},
    {11, "tckRefreshTimer", "on_radioButton_tck_toggled(bool)", Arm::Live, false},
    {14, "jjxgRefreshTimer", "on_radioButton_jjxg_toggled(bool)", Arm::Live, false},
    {15, "thsztjjRefreshTimer", "on_radioButton_thszt_toggled(bool)", Arm::Live, false},
    {17, "qjtjRefreshTimer", "on_radioButton_qjtj_toggled(bool)", Arm::Live, false},
    {22, "pzldRefreshTimer", "on_radioButton_pzld_toggled(bool)", Arm::Live, false},
    {24, "vrnztRefreshTimer", "on_radioButton_vrnzt_toggled(bool)", Arm::Live, true},
    {25, "ztgjjRefreshTimer", "on_radioButton_ztgjj_toggled(bool)", Arm::Live, false},
    {29, "xgbztRefreshTimer", "on_radioButton_xgbzt_toggled(bool)", Arm::Live, false},
    {31, "xgbrdjdRefreshTimer", "on_radioButton_xgbrdjd_toggled(bool)", Arm::Live, false},
    {32, "jjqcRefreshTimer", "on_radioButton_jjqc_toggled(bool)", Arm::Live, false},
    {37, "ssdpRefreshTimer", "on_radioButton_ssdp_toggled(bool)", Arm::Live, false},
    {38, "bkdjRefreshTimer", "bkdjData()", Arm::Live, false},
    {41, "fxbRefreshTimer", "on_radioButton_fxb_toggled(bool)", Arm::Live, false},
    {44, "ssddRefreshTimer", "on_radioButton_ssdd_toggled(bool)", Arm::Live, false},
    {44, "ssddDataRefreshTimer", "ssddData()", Arm::LiveWithMonitor, false},
    {46, "dcznxgRefreshTimer", "dcznxgData()", Arm::Live, false},
    {47, "ltjjRefreshTimer", "on_radioButton_ltjj_toggled(bool)", Arm::Live, false},
    {52, "ttxwRefreshTimer", "on_radioButton_ttxw_toggled(bool)", Arm::Always, false},
    {53, "zxgRefreshTimer", "on_radioButton_zxg_toggled(bool)", Arm::Live, false},
    {54, "clsztRefreshTimer", "on_radioButton_clszt_toggled(bool)", Arm::Live, false},
    {55, "jjfdRefreshTimer", "on_radioButton_jjfd_toggled(bool)", Arm::Live, false},
    {56, "thswcxgRefreshTimer", "thswcxgData()", Arm::Live, false},
    {57, "dpzbRefreshTimer", "on_radioButton_dpzb_toggled(bool)", Arm::Live, false},
};

// The shortest interval the combo box offers; a text that is no number never makes a timer spin.
constexpr int MIN_INTERVAL_S = 3;

void runTick(Widget *window, const PageTimer &row)
{
    window->callByName(row.tick);
}

bool inWindow(const QTime &time)
{
    // Both ends count: 11:30:00 is inside, a second later is not, and the lunch break lies
    // outside.
    return (time >= QTime(9, 0) && time <= QTime(11, 30)) || (time >= QTime(13, 0) && time <= QTime(15, 0));
}
}

bool Widget::refreshLive() const
{
    // One reading of the clock serves both tests, so the time and the date cannot fall on two
    // sides of midnight.
    const QDateTime now = Clock::now();
    return inWindow(now.time()) && ui->dateEdit->text() == now.date().toString(QStringLiteral("yyyy-MM-dd"));
}

void Widget::stopPageTimers(bool recreate)
{
    for (const PageTimer &row : PAGE_TIMERS) {
        QTimer *timer = pageTimers.value(QLatin1String(row.timer));
        if (!timer)
            continue;
        timer->stop();
        if (recreate && row.recreate) {
            // The object lives on until control is back in the event loop, so this may run from
            // the timer's own tick. Its entry goes at once, so that the arming that follows makes
            // a new timer.
            timer->deleteLater();
            pageTimers.remove(QLatin1String(row.timer));
        }
    }
}

void Widget::onPageChanged(int index)
{
    if (!sxFlag)
        return;
    const bool live = refreshLive();
    stopPageTimers(true);
    for (const PageTimer &row : PAGE_TIMERS) {
        if (row.page != index)
            continue;
        const bool needed = live || row.arm == Arm::Always;
        if (!needed)
            continue;
        // The reference reaches into the map: a missing name is entered as null, and the timer
        // made below is stored through it.
        QTimer *&timer = pageTimers[QLatin1String(row.timer)];
        if (!timer) {
            timer = new QTimer(this);
            timer->setObjectName(QLatin1String(row.timer));
            // The row lives in a static table, so the lambda may keep its address.
            const PageTimer *entry = &row;
            // Connected only on creation: connecting a kept timer again would call the slot twice
            // a tick.
            connect(timer, &QTimer::timeout, this, [this, entry] { runTick(this, *entry); });
        }
        // The timer exists by now but stays stopped until a later arming finds rows in the
        // monitor.
        if (row.arm == Arm::LiveWithMonitor && !ssddHasData)
            continue;
        // The text "10" gives 10000 ms; an empty text was read as 0 and gives 3000.
        timer->start(qMax(refreshInterval, MIN_INTERVAL_S) * 1000);
    }
}

void Widget::onCheckBox_SX_StateChanged(int state)
{
    if (state == Qt::Checked) {
        sxFlag = true;
        refreshInterval = ui->comboBox_time->currentText().toInt();
        // Before the stack exists, page 0 is armed.
        onPageChanged(pageStack ? pageStack->currentIndex() : 0);
        return;
    }
    sxFlag = false;
    stopPageTimers(false);
}

void Widget::onRefreshIntervalChanged(const QString &text)
{
    // Only stored: a running timer keeps its old interval until onPageChanged() starts it again.
    refreshInterval = text.toInt();
}

void Widget::bkdjxg()
{
    // The timer stays in the map, so the next arming of page 38 starts it again.
    if (QTimer *timer = pageTimers.value(QStringLiteral("bkdjRefreshTimer")))
        timer->stop();
}
