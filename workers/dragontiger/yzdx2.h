#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace yzdx2 {
// The web-call service's hot-money trend: one POST, no day.
ApiRequest trendRequest();
// The rows of the first result set's Content; false when the reply has no such array.
bool readContent(const QJsonObject &reply, QJsonArray *content);
// Trader, buy, sell, net (whole yuan), counts bought, sold and traded.
QStringList trendRow(const QJsonArray &entry);
// A number rounded to whole yuan, halves upward, in 64 bits.
qint64 wholeYuan(const QJsonValue &value);
}

// The hot-money traders of the Tongdaxin web-call service.
class YZDX2 final : public QObject
{
    Q_OBJECT
public:
    explicit YZDX2(QObject *parent = nullptr);
    ~YZDX2() override;

public slots:
    void run(QString dates);

signals:
    void yzdx2Finished(QList<QStringList> data);

private:
    QList<QStringList> data;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
