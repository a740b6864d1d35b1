#include "stockqueue.h"

#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/failurestreak.h"
#include "common/validate.h"

namespace stockqueue {

QJsonArray queueOf(const QJsonObject &stocks)
{
    QJsonArray queue;
    for (auto it = stocks.begin(); it != stocks.end(); ++it)
        queue.append(QJsonObject{{QStringLiteral("f12"), it.value().toString()}, {QStringLiteral("f14"), it.key()}});
    return queue;
}

int stocksAsked(const QJsonObject &stocks)
{
    int count = 0;
    for (auto it = stocks.begin(); it != stocks.end(); ++it)
        count += validate::isStockCode(it.value().toString()) ? 1 : 0;
    return count;
}

}

StockQueue::StockQueue(int size, StockRequest request, StockShape shape, StockRow row, QObject *parent)
    : QObject(parent), requestManager(new QNetworkAccessManager(this)), batchSize(size), requestOf(request),
      holds(shape), rowOf(row)
{
    // A loop over many stocks keeps its own count of failures.
    runs.keepAskingDownHosts();
}

StockQueue::~StockQueue() = default;

void StockQueue::run(const QJsonObject &currentAgJson)
{
    startQueue(currentAgJson);
}

void StockQueue::startQueue(const QJsonObject &stocks)
{
    // A start during a run waits for its end (a stop ends it at once).
    if (!runs.begin(this, [=] { startQueue(stocks); }))
        return;
    ++runNumber;
    data.clear();
    stopped = false;
    nextIndex = 0;
    counted = 0;
    streak.reset();
    queue = stockqueue::queueOf(stocks);
    asked = stockqueue::stocksAsked(stocks);
    pending = 0;
    if (!mayAsk())
        nextIndex = queue.size();
    requestNextBatch();
    // Nothing to ask (an empty stock file, or no code of six digits): the end at once, so the dialog closes.
    if (pending == 0)
        finish();
}

void StockQueue::requestNextBatch()
{
    for (int i = 0; i < batchSize && !stopped && nextIndex < queue.size(); ++i)
        requestStock(nextIndex);
}

void StockQueue::requestStock(int index)
{
    // Only a six-digit code goes into a request; an entry of another form is passed over for the next one.
    for (nextIndex = index; nextIndex < queue.size(); ++nextIndex) {
        const QJsonObject entry = queue.at(nextIndex).toObject();
        const QString code = entry.value(QStringLiteral("f12")).toString();
        if (!validate::isStockCode(code))
            continue;
        const QString name = entry.value(QStringLiteral("f14")).toString();
        const int place = nextIndex++;
        QNetworkReply *reply = sendRequest(requestManager, requestOf(code));
        ++pending;
        inFlight.insert(reply);
        const quint64 run = runNumber;
        connect(reply, &QNetworkReply::finished, this, [=] {
            reply->deleteLater();
            if (run != runNumber || !inFlight.remove(reply))
                return;
            readStock(reply, code, name, place);
        });
        return;
    }
}

int StockQueue::progressAfter(int counted, int) const
{
    return counted;
}

void StockQueue::readStock(QNetworkReply *reply, const QString &code, const QString &name, int place)
{
    --pending;
    QJsonObject object;
    StockAnswer answer = readStockReply(reply, &object);
    answer = judgedShape(answer, holds(object), "stock queue: a stock's reply of the wrong shape");
    if (answer == StockAnswer::Data) {
        const QStringList stock = rowOf(code, name, object);
        if (!stock.isEmpty()) {
            QMutexLocker lock(&mutex);
            data.append(stock);
        }
    }
    ++counted;
    emitProgress(progressAfter(counted, place));
    // A service that no longer answers as it should ends the run with the rows so far.
    if (streak.note(answer)) {
        failCurrentRun("stock queue: the service is down");
        stopWork();
        return;
    }
    if (!stopped && nextIndex < queue.size())
        requestStock(nextIndex);
    if (pending == 0)
        finish();
}

void StockQueue::stopWork()
{
    if (!runs.running() || stopped)
        return;
    stopped = true;
    // The replies still out are dropped unread; the rows so far are the result.
    const QSet<QNetworkReply *> outstanding = inFlight;
    inFlight.clear();
    ++runNumber;
    for (QNetworkReply *reply : outstanding)
        reply->abort();
    pending = 0;
    finish();
}

void StockQueue::finish()
{
    if (!stopped && streak.onlyNotFound())
        failCurrentRun("stock queue: every stock answered 404");
    QList<QStringList> rows;
    {
        QMutexLocker lock(&mutex);
        rows = data;
    }
    emitResult(rows);
    emit scanEnded(streak.scanned(), asked);
    runs.end();
}
