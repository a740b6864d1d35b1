#pragma once

#include <QMetaObject>
#include <QNetworkReply>
#include <QObject>

namespace testsupport {
// The requests a worker keeps out: its replies not finished yet, counted on the worker's own thread.
inline int unfinishedReplies(QObject *worker)
{
    int count = 0;
    QMetaObject::invokeMethod(
        worker,
        [&] {
            for (const QNetworkReply *reply : worker->findChildren<QNetworkReply *>())
                count += reply->isFinished() ? 0 : 1;
        },
        Qt::BlockingQueuedConnection);
    return count;
}
}
