#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace yzdx2xx {
// The stocks one trader moved: the name goes into the body as a JSON string value.
ApiRequest detailRequest(const QString &name);
// Code, name (from dcAllData), concept, side, buy, sell, net (whole yuan) and seat.
QStringList detailRow(const QJsonArray &entry, const QJsonObject &dcAllData);
}

// One hot-money trader's stock moves from the Tongdaxin web-call service.
class YZDX2XX final : public QObject
{
    Q_OBJECT
public:
    explicit YZDX2XX(QObject *parent = nullptr);
    ~YZDX2XX() override;

public slots:
    void run(QString name, QJsonObject dcAllData);

signals:
    void yzdx2DetailFinished(QList<QStringList> data);

private:
    QList<QStringList> data;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
