#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include "fakeservice.h"

class QProgressDialog;
class QRadioButton;
class QTemporaryDir;
class Widget;

namespace testsupport {

class LogCapture;

// Shows a page as its button does, and runs it again where its button is already on (a refresh tick); then waits
// until the page's run has begun (it is queued to its worker's thread) and every run has ended. False when the
// window has no such button or a run was still under way at the end.
bool visitPage(Widget *window, const FakeService &service, const char *radio, int settleMs = 60000);

// Walks every page in page order as a trader clicks through them, each on `day` (set without a run); the scans of
// the whole stock file are shown without their run, whose progress dialog would hold the click. `after(page)` runs
// once a page has settled; the walk stops where it returns false. Empty when the walk went through, else the radio
// button of the page whose run did not settle, or the page where `after` stopped it.
QString visitEveryPage(Widget *window, const FakeService &service, const QDate &day,
                       const std::function<bool(int)> &after);

// The data rows of a case run once a page ("radio", "page"): every page of the page table but the empty one and the
// scans of the whole stock file, whose progress dialog holds their click (they have tests of their own).
void addWalkedPageRows();

// Waits until every start posted so far to a worker of the window has reached it, and then until every run has ended
// and its result is delivered: the event after which a check that the window asked nothing stands. False when that
// took longer than timeoutMs.
bool startsAnswered(Widget *window, int timeoutMs = 20000);

// The header's figures as on a busy day, the widest they get.
void showBusyDayFigures(Widget *window);
// Ticks the terminal boxes: which terminals a clicked code goes to.
void linkTerminals(Widget *window, bool tdx, bool ths, bool znz, bool dfcf);

// What a modal progress dialog showed as it opened.
struct ProgressSeen
{
    bool opened = false;
    QString label;
    QString cancel;
    int minimum = -1;
    int maximum = -1;
    int value = -2;
    QSize size;
    bool modal = false;
    // Still open after 15 s: the watch cancelled it, so that the test goes on.
    bool stuck = false;
};

// What a test of the window's pages stands on: the fake service with every host pointed at it, a working folder of
// its own, the test clock, failure notices kept off screen and a log that catches failed connections. A page test
// class derives from it (after QObject) and keeps the names `service` and `window`.
class WindowFixture
{
public:
    WindowFixture();
    ~WindowFixture();

protected:
    // Starts the service, enters a fresh folder, points the hosts at the service, sets the clock and starts the log.
    // The window is opened apart, since some tests set routes or settings files first.
    bool enterFixture(const QDateTime &now);
    // The same on the demo: its hosts and routes, its files and its settings file.
    bool enterDemoFixture(const QDateTime &now);
    // Checks the log for failed connections, deletes the window, resets the clock and leaves the folder.
    void leaveFixture();
    void newWindow();
    void showWindow();
    // Fails the running test when a connection failed since the log started.
    void checkConnections() const;
    void clearBoardFlags();
    // Sets the day without running the page shown.
    void chooseDay(const QString &day);
    // Chooses a page for a day as a user does: the day is set without running the page shown, then the page's
    // radio button is checked (another page is checked first, in silence, so that the button toggles).
    void choose(QRadioButton *radio, const QString &date);
    // Chooses a page as `choose` does and records the first progress dialog shown meanwhile; `whileOpen` runs once
    // from the dialog's own loop while it is open.
    ProgressSeen chooseWatchingProgress(QRadioButton *radio, const QString &date,
                                        std::function<void(QProgressDialog *)> whileOpen = {});
    // The raw targets of the requests to a path, of one action ("a=") when given.
    QStringList targetsTo(const QString &path, const QString &action = QString()) const;

    FakeService service;
    std::unique_ptr<Widget> window;
    LogCapture *log = nullptr;

private:
    std::unique_ptr<QTemporaryDir> folder;
    QString previousFolder;
};

}
