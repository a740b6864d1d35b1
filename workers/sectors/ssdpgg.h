#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/boardflags.h"
#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace ssdpgg {
// Pure: the request and rows. Tests call these directly.
// The live list of a plate's stocks from 09:25 to the window end, with account 4 (its Token goes twice).
ApiRequest stocksRequest(const QString &plate, const QString &rEnd);
QStringList stockRow(const QJsonArray &item);
QList<QStringList> stockRows(const QJsonObject &reply, const BoardFlags &flags);
}

// The live stocks of one plate of the live plate watch.
class SSDPGG final : public QObject
{
    Q_OBJECT
public:
    explicit SSDPGG(QObject *parent = nullptr);
    ~SSDPGG() override;

public slots:
    void run(QString dates, QString bkCode, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    // Emitted just before the rows: the plate they answer.
    void ssdpggAnswered(QString bkCode);
    void ssdpggFinished(QList<QStringList> data);

private:
    QList<QStringList> data;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
