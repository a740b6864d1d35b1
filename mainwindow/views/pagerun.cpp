/*
 * Turns a radio button's toggle into a page run: the button name gives a page number, the number a
 * protocol row, and runRow carries the row out. The window controls and the page come first, then
 * the date tests, the start function, the header and the scheduler. The date helpers share two
 * lists of days: recentDates runs oldest first, historyDates newest first.
 */
#include "mainwindow/widget.h"

#include <QDateEdit>
#include <QFrame>
#include <QStackedLayout>
#include <QTableWidget>

#include "common/clock.h"
#include "common/timedmessage.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pageprotocol.h"
#include "mainwindow/views/pageswitch.h"
#include "mainwindow/views/pagetable.h"

using namespace pageprotocol;

namespace {
// Object names for findChild; a renamed control is skipped silently instead of failing to compile.
const char *const TIME_CONTROLS[] = {"jxStartTimeEdit", "jxEndTimeEdit", "jxTimeRangeButton", "jxRestoreButton"};
}

bool Widget::isTradingDay(const QString &date) const
{
    return historyDates.contains(date) || recentDates.contains(date);
}

bool Widget::isNewestDay(const QString &date) const
{
    return !recentDates.isEmpty() && date == recentDates.last();
}

// With recentDates ending in Thursday, Friday, the newest day Friday gives Thursday. An older day
// gives the next entry of historyDates, since that list runs backwards. An unknown day gives the
// first entry, and value() yields an empty string past the end.
QString Widget::previousTradingDay(const QString &date) const
{
    if (isNewestDay(date))
        return recentDates.size() >= 2 ? recentDates.at(recentDates.size() - 2) : historyDates.value(0);
    const int at = historyDates.indexOf(date);
    if (at < 0)
        return historyDates.value(0);
    return historyDates.value(at + 1);
}

// True from midnight to 16:29:59 on the current day; at 16:30:00 and for any other date it is
// false.
bool Widget::beforeClose(const QString &date) const
{
    const QDateTime now = Clock::now();
    return date == now.date().toString(QStringLiteral("yyyy-MM-dd")) && now.time() < QTime(16, 30);
}

void Widget::runPageOf(const QString &radioName, bool checked)
{
    if (const PageRow *row = pageRowOf(radioName))
        runPage(row->page, checked);
}

namespace {
void setPage(Widget &w, int page)
{
    if (w.pageStack)
        showStackedPage(w.pageStack, page);
}

void hideControls(Widget &w)
{
    for (const char *name : TIME_CONTROLS)
        if (QWidget *control = w.findChild<QWidget *>(QLatin1String(name)))
            control->hide();
}

void showControls(Widget &w)
{
    for (const char *name : TIME_CONTROLS)
        if (QWidget *control = w.findChild<QWidget *>(QLatin1String(name)))
            control->show();
}

void hideFrame(Widget &w)
{
    if (w.ui && w.ui->frame)
        w.ui->frame->hide();
}
}

void Widget::runPage(int page, bool checked)
{
    if (checked)
        showCurrentPageButton();
    if (const PageProtocol *row = protocolOf(page)) {
        runRow(*this, *row, checked);
        return;
    }
    // A page that fetches nothing of its own still follows the header and the scheduler, so no other page's timer
    // keeps running behind it.
    setPage(*this, page);
    if (checked) {
        updateHeaderDatas();
        if (sxFlag)
            onPageChanged(page);
    }
}

namespace pageprotocol {

void runRow(Widget &w, const PageProtocol &row, bool checked)
{
    const int page = row.page;
    switch (row.prelude) {
    case Prelude::P1: hideFrame(w); hideControls(w); setPage(w, page); break;
    case Prelude::P2: setPage(w, page); hideFrame(w); hideControls(w); break;
    case Prelude::P3: hideControls(w); setPage(w, page); break;
    case Prelude::P4: hideControls(w); break;
    case Prelude::P5: hideFrame(w); hideControls(w); break;
    case Prelude::P6: showControls(w); setPage(w, page); break;
    }
    if (row.shown)
        row.shown(w);
    if (!checked) {
        if (row.unchecked == Unchecked::Header) {
            w.updateHeaderDatas();
            if (w.sxFlag)
                w.onPageChanged(page);
        }
        return;
    }
    // P3 leaves the frame alone when unchecked, so this step has to stay behind the return above.
    if (row.prelude == Prelude::P3)
        hideFrame(w);
    if (row.prelude == Prelude::P4 || row.prelude == Prelude::P5)
        setPage(w, page);
    if (row.checkedFirst)
        row.checkedFirst(w);

    PageCall call;
    call.date = w.ui && w.ui->dateEdit ? w.ui->dateEdit->text() : QString();
    call.newest = w.isNewestDay(call.date);
    call.jxNew = row.jx == JxNew::Keep ? w.jxNew : call.newest;
    call.previous = w.previousTradingDay(call.date);
    bool go = true;
    if (row.tradingDayTest && !w.isTradingDay(call.date)) {
        for (const QString &name : row.clears)
            if (auto *table = w.findChild<QTableWidget *>(name))
                table->clearContents();
        if (!row.message.isEmpty())
            showTimedMessage(row.message, 2000);
        if (row.returnOnClosedDay)
            return;
        // Only the start is skipped: the header, the scheduler and the row's last step still run.
        go = false;
    }
    if (go && !row.closingMessage.isEmpty() && w.beforeClose(call.date)) {
        showTimedMessage(row.closingMessage, 2000);
        go = false;
    }
    if (go && row.start) {
        // The member is written only when a start really happens, and before it, so start
        // functions that set jxNew themselves have the last word.
        if (row.jx == JxNew::Set)
            w.jxNew = call.newest;
        row.start(w, call);
    }
    w.updateHeaderDatas();
    if (w.sxFlag)
        w.onPageChanged(page);
    // This step gets the call as built above, even if the start function has changed the member
    // jxNew since.
    if (row.after)
        row.after(w, call);
}

}
