#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/failurestreak.h"
#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace stockqueue {
// The queue of a run: one {"f12": code, "f14": name} entry per member of the stock object, in key order. A value
// that is no text gives an empty code.
QJsonArray queueOf(const QJsonObject &stocks);
// The stocks a run of that stock object asks for: its entries whose code has six digits.
int stocksAsked(const QJsonObject &stocks);
}

// One small request per stock of the stock file, a fixed number in flight: each reply is read on arrival and
// replaced by the next stock's request. Progress counts the stocks asked whose request ended, answered or not; the
// rows go out once the last reply is in, followed by scanEnded (a stock file may hold any number of stocks, so no
// progress value marks the end). A 404, an empty object or the worker's own empty form is the stock's answer that
// the service has nothing for it: scanned, no row. Every other failure, a reply of the wrong shape included, is a
// failed stock, not scanned. The answers are judged in the order the stocks were asked, whatever order they come
// in: three failed stocks asked in a row (FailureStreak) end the run as a stop does, as a failure, keeping every
// answer already in, and a run that
// read to its end with any failed stock ends failed, short of its stocks asked. A run in which no stock had data
// fails too, none scanned. A stop drops the replies still out and ends the run at once, so the progress dialog
// always closes; replies of an ended run are never read in a later one.
class StockQueue : public QObject
{
    Q_OBJECT
public:
    using StockRequest = ApiRequest (*)(const QString &code);
    // Whether a stock's reply (a JSON object with members) is of the service's shape, one that is not being a failed
    // stock; and, for a reply of that shape, whether it is the worker's own empty form (nothing its row shows), the
    // stock's "no data" (null: the worker has none).
    using StockShape = bool (*)(const QJsonObject &reply);
    // At most one row from one stock's reply of that shape; an empty row adds nothing.
    using StockRow = QStringList (*)(const QString &code, const QString &name, const QJsonObject &reply);

    StockQueue(int batchSize, StockRequest request, StockShape shape, StockShape emptyForm, StockRow row,
               QObject *parent);
    ~StockQueue() override;

public slots:
    void run(const QJsonObject &currentAgJson);
    void stopWork();

signals:
    // Just after the rows: how many of the stocks asked for were scanned (read, with or without data); fewer when
    // the run stopped early or a stock failed, none when no stock had data.
    void scanEnded(int scanned, int asked);

protected:
    // Whether the run may ask at all; a worker that may not reports the failure itself, and the run ends empty.
    virtual bool mayAsk() { return true; }
    // The progress value after a stock's reply is read: the stocks read so far, or the stock's place in the queue
    // for a dialog that counts places.
    virtual int progressAfter(int counted, int place) const;
    virtual void emitProgress(int num) = 0;
    virtual void emitResult(const QList<QStringList> &rows) = 0;

private:
    void startQueue(const QJsonObject &stocks);
    void requestNextBatch();
    void requestStock(int index);
    void readStock(QNetworkReply *reply, const QString &code, const QString &name, int place, int turn);
    // One stock's answer and its row, kept until the stocks asked before it are judged.
    struct Answer
    {
        StockAnswer answer;
        QStringList row;
    };
    void take(const Answer &answer);
    // Judges the answers in, in the order asked, up to the first still out; true once the run must stop.
    bool judgeInOrder();
    // Three failed stocks asked in a row among the answers not judged yet: the run stops at them at the latest.
    bool streakAhead(int turn) const;
    void finish();

    QList<QStringList> data;
    bool stopped = false;
    QNetworkAccessManager *requestManager = nullptr;
    int nextIndex = 0;
    QJsonArray queue;
    const int batchSize;
    const StockRequest requestOf;
    const StockShape holds;
    const StockShape empty;
    const StockRow rowOf;
    int pending = 0;
    QMutex mutex;
    // Stocks whose request ended in this run, and those it asks for.
    int counted = 0;
    int asked = 0;
    QSet<QNetworkReply *> inFlight;
    // The turn of the next stock asked, of the next to judge, and the answers in but not judged, by turn.
    int turns = 0;
    int judged = 0;
    QMap<int, Answer> answers;
    // No more stocks are asked: the run stops at a streak already in.
    bool streakIn = false;
    quint64 runNumber = 0;
    FailureStreak streak;
    SerialRuns runs;
};
