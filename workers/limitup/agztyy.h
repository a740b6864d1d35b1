#pragma once

#include <QJsonObject>
#include <QObject>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace agztyy {
const QString PATH = QStringLiteral("/AGztyy/");
ApiRequest reasonsRequest();
}

// The limit-up reasons of all A-share stocks, compiled by our own service, handed on as the service sends them.
class AGZTYY final : public QObject
{
    Q_OBJECT
public:
    explicit AGZTYY(QObject *parent = nullptr);

public slots:
    void run(QJsonObject currentAgJson);

signals:
    void agztyyFinished(QJsonObject data);

private:
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
