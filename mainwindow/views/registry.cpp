#include "mainwindow/widget.h"

#include <QThread>

#include "workers/limitup/vrnzt.h"

// The worker registry: one row per worker in each of the three phases, so all workers are seen at a glance.
// A worker is created with no parent and, unless it stays on the GUI thread, moved to its own thread, which the
// first slot that needs it starts.

template <typename W>
void Widget::addWorker(W *&worker, QThread *&thread, Home home)
{
    thread = new QThread;
    worker = new W;
    if (home == Home::OwnThread)
        worker->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    workerThreads.append(thread);
}

void Widget::createWorkers()
{
    addWorker(vrnztWorker, vrnztThread);
}

void Widget::connectStarts()
{
    connect(this, &Widget::startvrnzt, vrnztWorker, &VRNZT::run);
}

void Widget::connectResults()
{
}

void Widget::stopWorkerThreads()
{
    for (QThread *thread : qAsConst(workerThreads))
        thread->quit();
    for (QThread *thread : qAsConst(workerThreads)) {
        // A thread that never ran has nothing to finish: its worker goes with it.
        if (!thread->isRunning() || !thread->wait(2000))
            continue;
    }
}
