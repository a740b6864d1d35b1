/*
 * Starts the market scans by page number and keeps how far each one got. A constant table ties a
 * page to its rows, its progress dialog, the way its maximum is counted and the calls that start
 * and stop its worker. runScan looks the page up, starts the worker and, where the page has a
 * dialog, waits in it until endScan or the user closes it. noteReach stores the scanned and asked
 * counts in the window's scanReach, from which stoppedEarly answers later.
 */
#include "scanpages.h"

#include <QProgressDialog>
#include <QThread>

#include "common/timedmessage.h"
#include "mainwindow/views/partialpages.h"
#include "mainwindow/views/stocklistgate.h"
#include "mainwindow/widget.h"
#include "workers/limitup/agztyy.h"
#include "workers/sectors/ag.h"
#include "workers/screening/aggdrs.h"
#include "workers/screening/tdxslb.h"

namespace scanpages {

namespace {
const QString CANCEL = QStringLiteral("取消");
constexpr int DIALOG_WIDTH = 600;
constexpr int DIALOG_HEIGHT = 100;
constexpr int MESSAGE_MS = 3000;

// The concept scan counts places in the stock file, skipped entries too.
int placesOf(const QJsonObject &stocks)
{
    return stocks.size();
}
}

const QVector<ScanPage> &scanPages()
{
    // Built once and never changed, so the row pointers that scanPageOf hands out stay valid until
    // the program ends.
    static const QVector<ScanPage> rows {
        {26, &Widget::agRows, &Widget::agProgress, "数据进度", placesOf,
         [](Widget &w) {
             emit w.startag(w.stockDataJson);
             w.agThread->start();
         },
         [](Widget &w, QProgressDialog *dialog) {
             QObject::connect(dialog, &QProgressDialog::canceled, w.agWorker, &AG::stopWork);
         }},
        {33, &Widget::tdxslbRows, &Widget::tdxslbProgress, "A股扫雷进度", stockqueue::stocksAsked,
         [](Widget &w) {
             emit w.starttdxslb(w.stockDataJson);
             w.tdxslbThread->start();
         },
         [](Widget &w, QProgressDialog *dialog) {
             QObject::connect(dialog, &QProgressDialog::canceled, w.tdxslbWorker, &TDXSLB::stopWork);
         }},
        {35, &Widget::aggdrsRows, &Widget::aggdrsProgress, "A股股东数据进度", stockqueue::stocksAsked,
         [](Widget &w) {
             emit w.startaggdrs(w.stockDataJson);
             w.aggdrsThread->start();
         },
         [](Widget &w, QProgressDialog *dialog) {
             QObject::connect(dialog, &QProgressDialog::canceled, w.aggdrsWorker, &AGGDRS::stopWork);
         }},
        // The reasons of the whole market come in one reply, codes and all: no dialog, and no list needed.
        {36, &Widget::agztyyRows, nullptr, "", nullptr,
         [](Widget &w) {
             emit w.startagztyy(w.stockDataJson);
             w.agztyyThread->start();
         },
         nullptr, false},
    };
    return rows;
}

const QVector<int> &scanPagesToCome()
{
    static const QVector<int> pages {};
    return pages;
}

const ScanPage *scanPageOf(int page)
{
    for (const ScanPage &row : scanPages())
        if (row.page == page)
            return &row;
    return nullptr;
}

void runScan(Widget &w, int page)
{
    const ScanPage *row = scanPageOf(page);
    // An unknown page does nothing, and a table that already has COMPLETE_ROWS rows is not scanned
    // again.
    if (!row || (w.*row->rows).size() >= COMPLETE_ROWS)
        return;
    if (row->walksList && !stocklistgate::ready(w))
        return;
    QProgressDialog *dialog = nullptr;
    if (row->dialog) {
        // The dialog of an earlier scan has closed; it is not kept hidden for the rest of the run.
        if (QProgressDialog *old = w.*row->dialog)
            old->deleteLater();
        // The maximum comes from the page's own counting function, as one scan counts skipped
        // entries and the others do not.
        dialog = new QProgressDialog(QString::fromUtf8(row->label), CANCEL, 0, row->maximum(w.stockDataJson), &w);
        w.*row->dialog = dialog;
        dialog->setFixedSize(DIALOG_WIDTH, DIALOG_HEIGHT);
        // Only the scan's end closes it: at its maximum the rows are still on their way.
        dialog->setAutoReset(false);
        dialog->setAutoClose(false);
        dialog->setValue(0);
    }
    row->start(w);
    if (!dialog)
        return;
    if (row->connectStop)
        row->connectStop(w, dialog);
    // Blocks here in a nested event loop, so queued progress and results still reach the window
    // while the dialog is open. The worker must therefore be started and the stop connected before
    // this call.
    dialog->exec();
}

void endScan(Widget &w, int page)
{
    const ScanPage *row = scanPageOf(page);
    if (!row || !row->dialog)
        return;
    // cancel() hides the dialog even with auto close off, which ends exec() in runScan. It does
    // not emit canceled, so stopWork is not called by this path.
    if (QProgressDialog *dialog = w.*row->dialog)
        dialog->cancel();
}

void noteReach(Widget &w, int page, int scanned, int asked)
{
    w.scanReach[page] = qMakePair(scanned, asked);
    partialpages::updateMark(w, page);
    if (scanned < asked)
        showTimedMessage(QStringLiteral("扫描未完成，") + reachText(scanned, asked), MESSAGE_MS);
}

bool stoppedEarly(const Widget &w, int page)
{
    const auto reach = w.scanReach.constFind(page);
    // A page with no record counts as not stopped. With 300 of 5000 recorded the answer is true,
    // with 5000 of 5000 false.
    return reach != w.scanReach.constEnd() && reach->first < reach->second;
}

QString reachText(int scanned, int asked)
{
    return QStringLiteral("已扫描 %1/%2").arg(scanned).arg(asked);
}

}
