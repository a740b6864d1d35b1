#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include "mainwindow/views/keptrows.h"
#include "mainwindow/views/partialpages.h"
#include "mainwindow/widget.h"

// The templates of the start and result connections (views/keptrows.h), for the files that connect workers.

template <typename W, typename R, typename... S, typename... A>
QMetaObject::Connection Widget::connectStart(void (Widget::*signal)(S...), W *worker, void (R::*run)(A...))
{
    return connect(this, signal, worker, [worker, run](S... args) {
        const SerialRuns::Request request(keptrows::requestKey(args...));
        (worker->*run)(args...);
    });
}

template <typename W, typename R, typename... S, typename F>
void Widget::connectResultTo(W *worker, void (R::*signal)(S...), const QByteArray &record, F deliver)
{
    // A worker made per request may answer after the window has gone: the result is posted to the application, which
    // outlives every window, and dropped there on the GUI thread when the window no longer exists.
    connect(
        worker, signal, worker,
        [window = QPointer<Widget>(this), record, deliver](S... args) {
            const SerialRuns::Emission emission = SerialRuns::emitting();
            auto call = [window, record, deliver, emission, args...] {
                if (!window || !keptrows::delivers(window->shownRuns[record + '/' + emission.source.toUtf8()], emission))
                    return;
                deliver(args...);
                if (window && emission.failed)
                    partialpages::delivered(*window, record, emission.run);
            };
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                call();
            else
                QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

template <typename W, typename R, typename... S, typename... A>
void Widget::connectResult(W *worker, void (R::*signal)(S...), void (Widget::*slot)(A...))
{
    connectResultTo(worker, signal, keptrows::recordOf(signal), [this, slot](S... args) { (this->*slot)(args...); });
}
