#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

// One row table per board height, in PidType order.
using RowTableVector = QVector<QList<QStringList>>;

namespace ltjj {
// Pure: requests as text, replies in, rows out. Tests call these directly.
QString performanceQuery(int pidType, const QString &date, bool jxNew);
QString performance2Query(int pidType, const QString &date, bool jxNew);

QJsonArray stocks(const QJsonObject &reply);
// [code, name, limit-up seconds, real float, reason(count)]
QStringList performanceRow(const QJsonArray &stock);
// [code, name, price, change, real float, theme]
QStringList performance2Row(const QJsonArray &stock);
QList<QStringList> performanceRows(const QJsonObject &reply);
QList<QStringList> performance2Rows(const QJsonObject &reply);

constexpr int PID_TYPES = 5;
}

// The limit-up performance lists by board height, on a thread of its own like the other workers: its page fills when
// ltjjFinished arrives.
class LTJJ final : public QObject
{
    Q_OBJECT
public:
    explicit LTJJ(QObject *parent = nullptr);
    ~LTJJ() override;

    // Each of the ten requests ends after this long; 0 is the workers' deadline.
    void setTimeoutMs(int ms) { timeoutMs = ms; }

public slots:
    void run(QString dates, bool jxNew);

signals:
    void ltjjFinished(QVector<QList<QStringList>> data1, QVector<QList<QStringList>> data2);
    // After ltjjFinished, when a request of that run failed: some of its lists are missing, not empty.
    void ltjjFailed();

private:
    void requestLimitPerformance(const QString &date, bool jxNew, int pidType);
    void requestLimitPerformance2(const QString &date, bool jxNew, int pidType);
    QJsonObject fetch(const QString &query, bool jxNew);

    QNetworkAccessManager *manager = nullptr;
    RowTableVector data1;
    RowTableVector data2;
    int timeoutMs = 0;
    bool failed = false;
    SerialRuns runs;
};
