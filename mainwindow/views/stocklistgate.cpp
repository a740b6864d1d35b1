/*
 * Holds back work that needs the stock list until the window has one, and runs the making of that
 * list. makeStockList raises stockListMaking and starts the worker's thread; getStockListFinished
 * lowers the flag, takes over the result and emits stockListDone, which closes the box ready()
 * waits in.
 */
#include "stocklistgate.h"

#include <QDebug>
#include <QProgressDialog>
#include <QThread>

#include "common/clock.h"
#include "common/stockdata.h"
#include "common/timedmessage.h"
#include "mainwindow/widget.h"

namespace stocklistgate {

const QString EMPTY_LIST =
    QStringLiteral("股票列表为空:未能获取A股列表,请检查网络后在设置菜单中选择\"更新股票列表\"");
const QString WAITING = QStringLiteral("正在获取股票列表,完成后开始扫描...");

namespace {
const QString CANCEL = QStringLiteral("取消");
constexpr int MESSAGE_MS = 3000;
constexpr int DIALOG_WIDTH = 600;
constexpr int DIALOG_HEIGHT = 100;
}

bool ready(Widget &w)
{
    if (w.stockListMaking) {
        QProgressDialog box(WAITING, CANCEL, 0, 0, &w);
        box.setObjectName(QStringLiteral("stockListWaitDialog"));
        box.setFixedSize(DIALOG_WIDTH, DIALOG_HEIGHT);
        box.setAutoReset(false);
        box.setAutoClose(false);
        QObject::connect(&w, &Widget::stockListDone, &box, &QDialog::accept);
        box.exec();
        // Still set here means the user cancelled: a finished making clears the flag before it
        // emits the signal that closes the box.
        if (w.stockListMaking)
            return false;
    }
    // Also reached after a wait whose making failed while no earlier list was held.
    if (w.stockDataJson.isEmpty()) {
        showTimedMessage(EMPTY_LIST, MESSAGE_MS);
        return false;
    }
    return true;
}

}

void Widget::makeStockListIfOld()
{
    if (stockdata::needsMaking(stockDataJson, stockdata::FILE_NAME, Clock::today(), historyDates))
        makeStockList();
}

void Widget::makeStockList()
{
    // One making at a time: a second ask waits for the one under way.
    if (stockListMaking)
        return;
    stockListMaking = true;
    emit startStockList();
    stockListThread->start();
}

void Widget::getStockListFinished(QJsonObject stocks, bool written)
{
    stockListMaking = false;
    // Taken and cleared whatever the outcome, so a failed request by hand does not make a later
    // automatic making announce itself.
    const bool asked = stockListAsked;
    stockListAsked = false;
    // A failed making keeps the list held before, old or none; its notice came with the run.
    if (!stocks.isEmpty()) {
        // Read as at start; a list that could not be written still serves this run.
        if (written)
            readStockDataJson();
        // The second condition covers a file that was written but left the window without a list
        // when read back.
        if (!written || stockDataJson.isEmpty())
            stockDataJson = stocks;
        if (!written)
            qWarning().noquote() << QStringLiteral("无法写入文件:") + stockdata::FILE_NAME;
        if (asked)
            showTimedMessage(written ? QStringLiteral("股票列表已更新:共%1只股票,%2")
                                           .arg(stockDataJson.size())
                                           .arg(Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                                     : QStringLiteral("股票列表已读取%1只股票,但无法写入文件:%2")
                                           .arg(stocks.size())
                                           .arg(stockdata::FILE_NAME),
                             stocklistgate::MESSAGE_MS);
    }
    emit stockListDone();
}

void Widget::handleOptionGPLB()
{
    // Set even while a making is under way: that run then reports its result as if asked for by
    // hand.
    stockListAsked = true;
    makeStockList();
}
