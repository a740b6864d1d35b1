#include "mainwindow/widget.h"

#include <QThread>

#include "workers/limitup/vrnzt.h"
#include "workers/limitup/dtb.h"
#include "workers/limitup/yzydjx.h"
#include "workers/limitup/zrzt.h"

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
    addWorker(zrztWorker, zrztThread);
    addWorker(dtbWorker, dtbThread);
    addWorker(yzydjxWorker, yzydjxThread);
}

void Widget::connectStarts()
{
    connect(this, &Widget::startvrnzt, vrnztWorker, &VRNZT::run);
    connect(this, &Widget::startZrZt, zrztWorker, &ZRZT::run);
    connect(this, &Widget::startDtb, dtbWorker, &DTB::run);
    connect(this, &Widget::startyzydjx, yzydjxWorker, &YZYDJX::run);
}

void Widget::connectResults()
{
    connect(zrztWorker, &ZRZT::ZrZtFinished, this, &Widget::getZrztFinished);
    connect(dtbWorker, &DTB::dtbFinished, this, &Widget::getdtbFinished);
    connect(yzydjxWorker, &YZYDJX::yzydjxFailed, this, &Widget::getyzydjxFailed);
    connect(yzydjxWorker, &YZYDJX::yzydjxFinished, this, &Widget::getyzydjxFinished);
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
