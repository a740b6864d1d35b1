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

StockQueue::StockQueue(int size, StockRequest request, StockShape shape, StockShape emptyForm, StockRow row,
                       QObject *parent)
    : QObject(parent), requestManager(new QNetworkAccessManager(this)), batchSize(size), requestOf(request),
      holds(shape), empty(emptyForm), rowOf(row)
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
    turns = 0;
    judged = 0;
    answers.clear();
    streakIn = false;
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
        const int turn = turns++;
        QNetworkReply *reply = sendRequest(requestManager, requestOf(code));
        ++pending;
        inFlight.insert(reply);
        const quint64 run = runNumber;
        connect(reply, &QNetworkReply::finished, this, [=] {
            reply->deleteLater();
            if (run != runNumber || !inFlight.remove(reply))
                return;
            readStock(reply, code, name, place, turn);
        });
        return;
    }
}

int StockQueue::progressAfter(int counted, int) const
{
    return counted;
}

void StockQueue::readStock(QNetworkReply *reply, const QString &code, const QString &name, int place, int turn)
{
    --pending;
    QJsonObject object;
    StockAnswer answer = readStockReply(reply, &object);
    const bool shapeHolds = holds(object);
    answer = judgedShape(answer, shapeHolds, shapeHolds && empty && empty(object),
                         "stock queue: a stock's reply of the wrong shape");
    answers.insert(turn, {answer, answer == StockAnswer::Data ? rowOf(code, name, object) : QStringList()});
    ++counted;
    emitProgress(progressAfter(counted, place));
    // A service that no longer answers as it should ends the run as a stop does: the answers already in, asked
    // after the streak too, are kept and scanned; the stocks still out are not.
    if (judgeInOrder()) {
        failCurrentRun("stock queue: the service is down");
        stopWork();
        return;
    }
    // A short error answer comes back before the good ones asked beside it: it is judged only after them, and a
    // streak already in stops the asking.
    streakIn = streakIn || (answer == StockAnswer::Failed && streakAhead(turn));
    if (!stopped && !streakIn && nextIndex < queue.size())
        requestStock(nextIndex);
    if (pending == 0)
        finish();
}

void StockQueue::take(const Answer &answer)
{
    if (answer.row.isEmpty())
        return;
    QMutexLocker lock(&mutex);
    data.append(answer.row);
}

bool StockQueue::judgeInOrder()
{
    while (answers.contains(judged)) {
        const Answer answer = answers.take(judged++);
        take(answer);
        if (streak.note(answer.answer))
            return true;
    }
    return false;
}

bool StockQueue::streakAhead(int turn) const
{
    const auto failed = [this](int t) {
        const auto it = answers.constFind(t);
        return it != answers.constEnd() && it->answer == StockAnswer::Failed;
    };
    for (int first = turn - FailureStreak::LIMIT + 1; first <= turn; ++first) {
        bool all = true;
        for (int t = first; t < first + FailureStreak::LIMIT && all; ++t)
            all = failed(t);
        if (all)
            return true;
    }
    return false;
}

void StockQueue::stopWork()
{
    if (!runs.running() || stopped)
        return;
    stopped = true;
    // The replies still out are dropped unread, not scanned; the answers in count in the order asked, and the rows
    // so far are the result.
    const QSet<QNetworkReply *> outstanding = inFlight;
    inFlight.clear();
    ++runNumber;
    for (QNetworkReply *reply : outstanding)
        reply->abort();
    pending = 0;
    for (const Answer &answer : qAsConst(answers)) {
        take(answer);
        streak.note(answer.answer);
    }
    answers.clear();
    finish();
}

void StockQueue::finish()
{
    if (!stopped && streak.noneHadData())
        failCurrentRun("stock queue: no stock had data");
    QList<QStringList> rows;
    {
        QMutexLocker lock(&mutex);
        rows = data;
    }
    emitResult(rows);
    emit scanEnded(streak.scanned(), asked);
    runs.end();
}
