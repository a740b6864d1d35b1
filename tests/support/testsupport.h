#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QCoreApplication>
#include <QThread>

class FakeService;
class QSignalSpy;
class QTableWidget;

namespace testsupport {

// Texts of one column of a table, "" for an empty cell.
QStringList column(const QTableWidget *table, int c);
// The header texts of a table's columns, "" for a column without a header item.
QStringList headerLabels(const QTableWidget *table);
// The widths of a table's columns.
QList<int> columnWidths(const QTableWidget *table);
// A row of n "0" cells with the given cells set.
QStringList row(int columns, std::initializer_list<std::pair<int, QString>> cells);
// Whether any cell of the table holds an item.
bool hasAnyItem(const QTableWidget *table);
// The first cell of every row.
QStringList codesOf(const QList<QStringList> &rows);
// A cell's text colour; invalid when the cell has none of its own.
QColor foreground(const QTableWidget *table, int r, int c);
// The texts of the transient message boxes now shown, and closing them.
QStringList timedMessages();
void closeTimedMessages();

// The texts of every transient message box shown while alive, also those that closed themselves since: on a busy
// machine a long step may outlast a box's own time.
class ShownMessages : public QObject
{
public:
    ShownMessages();
    QStringList texts() const { return shown; }
    // "title: text" of each.
    QStringList titled() const { return withTitles; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList shown;
    QStringList withTitles;
};

// Waits until the spy holds at least `count` emissions, for at most timeoutMs. Unlike QSignalSpy::wait, emissions
// made before the call count: a worker on its own thread may emit before the wait begins.
bool received(QSignalSpy &spy, int timeoutMs, int count = 1);
// Runs the event loop until the condition holds, for at most timeoutMs; whether it holds.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);
// Runs the event loop until a timer of ms (and a tenth more) armed now has shot: a timer armed before it for ms, also
// a coarse one (which may shoot 5 % late), has shot by then, since due timers shoot in the order they are due. The
// event after which a check that such a timer did nothing stands. False when it had not shot after timeoutMs.
bool pastTimerOf(int ms, int timeoutMs = 60000);
// Waits until no run of the process is under way (a start kept for later included) and delivers what the runs posted
// as they ended: the event that ends the work a check that nothing happened stands on. A start still on its way to a
// worker's thread is not seen: spy on it. False when a run was still under way after timeoutMs.
bool runsEnded(int timeoutMs = 20000);

// Points every host setting at the fake service and sets recognisable test accounts
// (UserID "100000<n>", Token "tok<n>...", DeviceID "dev<n>...").
void useFakeHosts(const FakeService &service);
// The same for a service at `base` ("http://127.0.0.1:<port>"), one of another process.
void useFakeHosts(const QString &base);
QString testToken(int account);
// The address of a port nothing listens on: every request to it is refused at once.
QString closedPortUrl();

// Waits until every run of the process has ended and its results are shown, and then the service has heard no new
// request for a moment (the few made outside a run). Waiting for the runs, not for a quiet spell, holds on a busy
// machine too. False when a run was still under way after timeoutMs.
bool settleRuns(const FakeService &service, int timeoutMs = 60000);

// A figure of the process's memory from /proc/self/status, in bytes ("VmRSS:" now, "VmHWM:" the peak); 0 where
// the system does not tell.
qint64 memoryFigure(const QByteArray &key);
// What is resident once the allocator has handed back the pages it keeps free for reuse: what the process still
// holds. How many it keeps depends on how the threads' turns fell, which a busy machine changes from run to run.
qint64 heldMemory();
// Starts the peak anew from what is resident now, so that it measures what follows; false where the system cannot.
bool resetPeakMemory();

// A long test program may run as several CTest tests side by side, each with its share of the cases:
// TEST_PART="k/n" holds the rows whose index leaves k - 1 when divided by n. Without it the program runs whole.
bool inThisPart(int row);
// Where the cases that are not shared out run: the first part, or the whole program.
inline bool firstPart() { return inThisPart(0); }

// While it lives, every thread of the process, and every thread they start, runs on one processor (the last of
// those the process may use; for part k of a program run in parts, the k-th from the last, so that the parts do not
// take turns on one): the threads take turns, as on a busy machine where a reading thread gets little time.
// The threads get back the processors they had when it ends. confined() is false where the system does not allow it.
class OneProcessor
{
public:
    OneProcessor();
    ~OneProcessor();
    OneProcessor(const OneProcessor &) = delete;
    OneProcessor &operator=(const OneProcessor &) = delete;
    bool confined() const { return isConfined; }

private:
    QByteArray before; // the process's affinity mask as it was
    bool isConfined = false;
};

// The hosts as the demo sets them: every one the fake service, the second live quote host under "/quote2" (it is
// asked some queries the first is asked too and answers them in another shape), the HTML views' pictures from it.
void useDemoHosts(const FakeService &service);
void useDemoHosts(const QString &base);
// Puts the demo's stock file and watch list into the working folder.
bool copyDemoFiles();
// Puts a small stock list, written now, into the working folder: a window opened there reads it and makes none.
bool writeStockList();

// Collects every debug, warning and critical line while alive; optionally fails on "QObject::connect" warnings.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    bool contains(const QString &text) const;
    QStringList connectWarnings() const;
};

// Runs a worker on a thread of its own, as the main window does; the thread is quit and joined on destruction.
template <typename T>
class OnThread
{
public:
    OnThread() : worker(new T)
    {
        worker->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
        thread.start();
    }
    // Also delivers what the run posted as it ended: a run notifies its failure after its result.
    ~OnThread() { join(); }
    void join()
    {
        thread.quit();
        thread.wait(20000);
        QCoreApplication::processEvents();
    }
    T *operator->() const { return worker; }
    T *get() const { return worker; }

private:
    QThread thread;
    T *worker;
};

// The pixels in which two pictures differ, and the box around them ("N pixels differ in WxH at X,Y"; "sizes differ");
// count gets their number (-1 for sizes that differ).
QString differingPixels(const QImage &a, const QImage &b, int *count);

// Letters that compress to about 60% of their size, so that a compressed body is of some size and a part of its
// stream is something; the same text for the same seed.
QByteArray variedText(int size, char seed);

}
