#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace scqx {
// Pure: the request (always the whole series) and the rows of a reply. Tests call these directly.
ApiRequest request();
// Ten texts: the day "yyyyMMdd", then 上涨比例, 连板家数, 压力高度, 最新高度, 大面情绪, 大肉情绪, 涨停家数,
// 打板次日成功率, 跌停家数.
// A day of the mood series: its trading day "yyyyMMdd" at 0, as a text or a number.
bool isTradingDay(const QJsonValue &entry);
QStringList row(const QJsonArray &day);
// False when the reply holds no "ResultSets"/"Content" series.
bool readRows(const QJsonObject &reply, QList<QStringList> *rows);
}

// The market mood of the recent trading days, one row a day, from the Tongdaxin call service.
class SCQX final : public QObject
{
    Q_OBJECT
public:
    explicit SCQX(QObject *parent = nullptr);

public slots:
    // The service always sends its whole series: neither argument reaches the request.
    void run(QString dates, bool jxNew);

signals:
    // Once per start, empty when the request failed or the series is empty.
    void scqxFinished(QList<QStringList> allData);

private:
    QList<QStringList> allData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
