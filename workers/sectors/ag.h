#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace ag {
// The progress value that marks the end of a run; the stock file holds fewer stocks.
constexpr int END_MARKER = 6000;
constexpr int IN_FLIGHT = 5;
const QString PLATE_SEPARATOR = QStringLiteral("，");

// ".SH" for a code starting with "6", ".SZ" for "0" or "30", ".BJ" for any other (the empty code too).
QString suffixedCode(const QString &code);
// The queue of a run: one {"f12": code, "f14": name} entry per member of the stock object, in key order.
QJsonArray queueOf(const QJsonObject &stocks);
// Pure: the row of one stock, or an empty row when the reply lists no plate.
QStringList plateRow(const QString &code, const QString &name, const QJsonObject &reply);
}

// The concept plates of every stock of the stock file: one request per stock, five in flight, progress after each
// stock, the rows at the end followed by the end marker. A stop ends the run at once with the rows gathered so far.
class AG final : public QObject
{
    Q_OBJECT
public:
    explicit AG(QObject *parent = nullptr);
    ~AG() override;

public slots:
    void run(const QJsonObject &currentAgJson);
    void stopWork();

signals:
    void agFinished(QList<QStringList> data);
    void jdFinished(int num);

private:
    void startQueue(const QJsonObject &stocks);
    void requestNextBatch();
    void requestStock(int index);
    void parsePlates(QNetworkReply *reply, const QString &code, const QString &name, int index);
    void finish();

    QList<QStringList> data;
    bool stopped = false;
    QNetworkAccessManager *requestManager = nullptr;
    int batchSize = ag::IN_FLIGHT;
    int pending = 0;
    QMutex mutex;
    int nextIndex = 0;
    QJsonArray queue;
    // The replies in flight, aborted by a stop; a reply of an ended run is not read.
    QSet<QNetworkReply *> inFlight;
    quint64 runNumber = 0;
    SerialRuns runs;
};
