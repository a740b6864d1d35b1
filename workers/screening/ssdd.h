#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace ssdd {
// The VRN app account the monitor presents.
constexpr int ACCOUNT = 3;
// Pure: the request for a threshold index (0 to 4: 30万 to 1000万) and a six-digit code, and one entry's row.
ApiRequest monitorRequest(int types, const QString &code);
// time, amount, volume with "手", average price, kind text
// A trade: an entry with its time.
bool isTrade(const QJsonArray &entry);
QStringList orderRow(const QJsonArray &entry);
QString kindText(const QString &kindCode);
}

// The big orders of one stock today, from the VRN app's live monitor.
class SSDD final : public QObject
{
    Q_OBJECT
public:
    explicit SSDD(QObject *parent = nullptr);

public slots:
    void run(int types, QString code);

signals:
    // Once per start; empty when the request failed or the code is no six-digit code.
    void ssddFinished(QList<QStringList> allData);

private:
    QList<QStringList> allData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
