/*
 * Failures and start-up notices from any thread become queued calls on the application object, so
 * boxes open from its thread's event loop. While a window is held, a failure leaves only a flag
 * and a notice joins a list; windowShown then releases both, notices first. windowClosed silences
 * everything until the next holdUntilWindowShown, while windowGone drops what waits but leaves
 * later calls working. One mutex guards all the shared state.
 */
#include "failurenotifier.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QList>
#include <QPair>

#include "common/clock.h"
#include "common/timedmessage.h"

namespace {
QMutex mutex;
QDateTime lastShown;
std::function<void(const QString &, int)> presenterFn;
bool held = false;
bool waiting = false;
bool closed = false;
QList<QPair<QString, int>> notices;

void showQueued(const QString &text, int ms)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [text, ms] { showTimedMessage(text, ms); }, Qt::QueuedConnection);
}

void present()
{
    std::function<void(const QString &, int)> fn;
    {
        QMutexLocker lock(&mutex);
        if (closed)
            return;
        if (held) {
            // A flag, not a count: however many failures arrive while held, one box follows.
            // lastShown stays untouched, so the waiting does not throttle that box.
            waiting = true;
            return;
        }
        const QDateTime now = Clock::now();
        // An invalid time has msecsTo 0 and would pass for just shown, so it is ruled out first.
        // With a box at 12:00:00, a failure at 12:00:09 is dropped; one at 12:00:10 is shown, and
        // so is one at 11:59:00 after the clock was set back.
        if (lastShown.isValid() && lastShown.msecsTo(now) < FailureNotifier::MIN_INTERVAL_MS
            && lastShown.msecsTo(now) >= 0)
            return;
        lastShown = now;
        // Copied to be called after the lock is released: the mutex is not recursive, so a
        // presenter calling back into this class would otherwise deadlock.
        fn = presenterFn;
    }
    const QString text = QStringLiteral("网络请求失败");
    if (fn)
        fn(text, FailureNotifier::SHOW_MS);
    else
        showTimedMessage(text, FailureNotifier::SHOW_MS);
}
}

void FailureNotifier::notify()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, &present, Qt::QueuedConnection);
}

void FailureNotifier::setPresenter(std::function<void(const QString &, int)> presenter)
{
    QMutexLocker lock(&mutex);
    presenterFn = std::move(presenter);
}

void FailureNotifier::holdUntilWindowShown()
{
    QMutexLocker lock(&mutex);
    held = true;
    closed = false;
}

void FailureNotifier::tellOnceShown(const QString &text, int ms)
{
    {
        QMutexLocker lock(&mutex);
        if (closed)
            return;
        if (held) {
            notices.append({text, ms});
            return;
        }
    }
    showQueued(text, ms);
}

void FailureNotifier::windowShown()
{
    QList<QPair<QString, int>> told;
    {
        QMutexLocker lock(&mutex);
        if (!held)
            return;
        held = false;
        told.swap(notices);
    }
    for (const auto &notice : told)
        showQueued(notice.first, notice.second);
    {
        QMutexLocker lock(&mutex);
        if (!waiting)
            return;
        waiting = false;
    }
    // Queued: the window is on screen before the box.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &present, Qt::QueuedConnection);
}

void FailureNotifier::windowClosed()
{
    QMutexLocker lock(&mutex);
    closed = true;
    held = false;
    waiting = false;
    notices.clear();
}

void FailureNotifier::windowGone()
{
    QMutexLocker lock(&mutex);
    held = false;
    waiting = false;
    notices.clear();
}

void FailureNotifier::resetThrottle()
{
    QMutexLocker lock(&mutex);
    lastShown = QDateTime();
}
