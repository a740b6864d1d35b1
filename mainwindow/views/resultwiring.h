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
    // The run that follows belongs to the page the start came from (views/partialpages.h).
    connect(this, signal, this, [this, worker] { noteStart(worker); }, Qt::DirectConnection);
    return connect(this, signal, worker, [worker, run](S... args) {
        const SerialRuns::Request request(keptrows::requestKey(args...));
        (worker->*run)(args...);
    });
}

template <typename W, typename R, typename... S, typename F>
void Widget::connectResultTo(W *worker, void (R::*signal)(S...), const QByteArray &record, F deliver, bool marks)
{
    // A worker made per request may answer after the window has gone: the result is posted to the application, which
    // outlives every window, and dropped there on the GUI thread when the window no longer exists.
    connect(
        worker, signal, worker,
        [window = QPointer<Widget>(this), worker, record, deliver, marks](S... args) {
            const SerialRuns::Emission emission = SerialRuns::emitting();
            const int rows = marks ? keptrows::rowsIn(args...) : -1;
            auto call = [window, worker, record, deliver, emission, rows, args...] {
                const QByteArray key = record + '/' + emission.source.toUtf8();
                if (!window || !keptrows::delivers(window->shownRuns[key], emission))
                    return;
                const int page = window->pageOfResult(worker);
                deliver(args...);
                if (window)
                    partialpages::delivered(*window, {key, emission.run, emission.failed, rows, page});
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
