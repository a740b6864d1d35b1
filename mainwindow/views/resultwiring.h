#pragma once

#include <QThread>

#include "mainwindow/views/keptrows.h"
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
    connect(
        worker, signal, worker,
        [this, record, deliver](S... args) {
            const SerialRuns::Emission emission = SerialRuns::emitting();
            auto call = [this, record, deliver, emission, args...] {
                if (keptrows::delivers(shownRuns[record + '/' + emission.source.toUtf8()], emission))
                    deliver(args...);
            };
            if (QThread::currentThread() == thread())
                call();
            else
                QMetaObject::invokeMethod(this, call, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

template <typename W, typename R, typename... S, typename... A>
void Widget::connectResult(W *worker, void (R::*signal)(S...), void (Widget::*slot)(A...))
{
    connectResultTo(worker, signal, keptrows::recordOf(signal), [this, slot](S... args) { (this->*slot)(args...); });
}
