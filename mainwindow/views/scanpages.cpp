#include "scanpages.h"

#include <QProgressDialog>
#include <QThread>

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
}

const QVector<ScanPage> &scanPages()
{
    static const QVector<ScanPage> rows {
        {26, &Widget::agRows, &Widget::agProgress, "数据进度", 5604,
         [](Widget &w) {
             emit w.startag(w.stockDataJson);
             w.agThread->start();
         },
         [](Widget &w, QProgressDialog *dialog) {
             QObject::connect(dialog, &QProgressDialog::canceled, w.agWorker, &AG::stopWork);
         }},
        {33, &Widget::tdxslbRows, &Widget::tdxslbProgress, "A股扫雷进度", 6000,
         [](Widget &w) {
             emit w.starttdxslb(w.stockDataJson);
             w.tdxslbThread->start();
         },
         [](Widget &w, QProgressDialog *dialog) {
             QObject::connect(dialog, &QProgressDialog::canceled, w.tdxslbWorker, &TDXSLB::stopWork);
         }},
        {35, &Widget::aggdrsRows, &Widget::aggdrsProgress, "A股股东数据进度", 5604,
         [](Widget &w) {
             emit w.startaggdrs(w.stockDataJson);
             w.aggdrsThread->start();
         },
         [](Widget &w, QProgressDialog *dialog) {
             QObject::connect(dialog, &QProgressDialog::canceled, w.aggdrsWorker, &AGGDRS::stopWork);
         }},
        // The reasons of the whole market come in one reply: no dialog.
        {36, &Widget::agztyyRows, nullptr, "", 0,
         [](Widget &w) {
             emit w.startagztyy(w.stockDataJson);
             w.agztyyThread->start();
         },
         nullptr},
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
    if (!row || (w.*row->rows).size() >= COMPLETE_ROWS)
        return;
    QProgressDialog *dialog = nullptr;
    if (row->dialog) {
        // The dialog of an earlier scan has closed; it is not kept hidden for the rest of the run.
        if (QProgressDialog *old = w.*row->dialog)
            old->deleteLater();
        dialog = new QProgressDialog(QString::fromUtf8(row->label), CANCEL, 0, row->maximum, &w);
        w.*row->dialog = dialog;
        dialog->setFixedSize(DIALOG_WIDTH, DIALOG_HEIGHT);
        dialog->setValue(0);
    }
    row->start(w);
    if (!dialog)
        return;
    if (row->connectStop)
        row->connectStop(w, dialog);
    dialog->exec();
}

}
