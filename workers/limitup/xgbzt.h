#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace xgbzt {
// Pure: replies in, rows out. Tests call these directly.
// The live pool (no date key) when the date is today's.
QString poolQuery(const QString &date, const QString &today);
QString yesterdayQuery(const QString &yesDate);

// A reply that holds a pool at all (an empty one is an empty day).
bool readable(const QJsonObject &reply);
QStringList stockRow(const QJsonObject &stock);
// Stocks without a first related plate are left out; the flags drop what they select.
QList<QStringList> stockRows(const QJsonObject &reply, const BoardFlags &flags);
// Stocks per first related plate, every stock of the pool counted, whatever the flags.
QMap<QString, int> plateCounts(const QJsonObject &reply);
// Plate, count and change against the previous day ("+2", "0", "-2"), larger counts first. Without the previous
// day's counts the change is an empty text.
QList<QStringList> plateRows(const QMap<QString, int> &today, const QMap<QString, int> &yesterday,
                             bool yesterdayKnown);
}

// The day's limit-up pool of the Xuangubao flash API, with the stocks per plate compared to the previous day's.
class XGBZT final : public QObject
{
    Q_OBJECT
public:
    explicit XGBZT(QObject *parent = nullptr);
    ~XGBZT() override;

public slots:
    void run(QString dates, QString yesDates, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void xgbFinished(QList<QStringList> allData, QList<QStringList> bkztData);
    // Emitted just before xgbFinished when a pool could not be read: the rows or the plate changes are incomplete.
    void xgbFailed();

private:
    QMap<QString, int> requestYesterdayPool(const QString &yesDates, bool *known);

    QList<QStringList> allData;
    QList<QStringList> bkztData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
