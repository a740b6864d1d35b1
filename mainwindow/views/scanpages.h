#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QProgressDialog;
class Widget;

// The whole-market scan pages: their workers go through every stock of the stock file, once per program run.
// A page's slot starts its scan only while the page keeps fewer rows than a complete scan gives; a page with a
// progress dialog waits in it, modal, until the scan ends or the user cancels, which stops the worker.
namespace scanpages {

// A complete scan keeps at least this many rows; the pages do not scan again after one.
constexpr int COMPLETE_ROWS = 5000;

struct ScanPage
{
    int page;
    QList<QStringList> Widget::*rows;
    QProgressDialog *Widget::*dialog; // null: the page shows no dialog and cannot be cancelled
    const char *label = "";
    // The dialog's maximum for the stock object: the most its worker's progress counts to.
    int (*maximum)(const QJsonObject &stocks) = nullptr;
    // Emits the page's start signal with the stock object and starts the worker's thread.
    void (*start)(Widget &window) = nullptr;
    // Connects the dialog's cancel to the worker's stop slot.
    void (*connectStop)(Widget &window, QProgressDialog *dialog) = nullptr;
    // The worker walks the stock list: without one the scan is not started.
    bool walksList = true;
};

// In page order.
const QVector<ScanPage> &scanPages();
const ScanPage *scanPageOf(int page);
// Scan pages whose workers are not built yet.
const QVector<int> &scanPagesToCome();

// The scan step of the page's slot: starts the scan unless the page holds a complete one, and returns once the
// page's dialog has closed.
void runScan(Widget &window, int page);

// The end of a page's scan closes its dialog; the progress values are counts only, of any size.
void endScan(Widget &window, int page);
// The end of a scan whose rows the page shows: how far it got, told to the user when it stopped early.
void noteReach(Widget &window, int page, int scanned, int asked);
// The rows the page shows come from a scan that stopped before its last stock: its exports are partial.
bool stoppedEarly(const Widget &window, int page);
QString reachText(int scanned, int asked);

}
