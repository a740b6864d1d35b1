#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace dpzb {
QString liveQuery();
QString historyQuery(const QString &date);

// Pure: one reply in, the parallel lists out. Tests call this directly.
struct Comments
{
    QList<QList<QStringList>> data; // per comment, its stock rows [code, name, change]
    QStringList commentList;
    QStringList timeList;           // "HH:mm" at market time
};
Comments parseComments(const QJsonObject &reply);
QStringList stockRow(const QJsonArray &stock);
}

// The VRN app's running market commentary of one day: short comments with their time and the stocks they name.
class DPZB final : public QObject
{
    Q_OBJECT
public:
    explicit DPZB(QObject *parent = nullptr);

public slots:
    void run(QString dates, bool jxNew);

signals:
    void dpzbFinished(QList<QList<QStringList>> data, QStringList commentList, QStringList timeList);

private:
    QNetworkAccessManager *manager = nullptr;
    QList<QList<QStringList>> data;
    QStringList commentList;
    QStringList timeList;
    SerialRuns runs;
};
