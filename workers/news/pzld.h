#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace pzld {
const QString QUERY = QStringLiteral("st=30&a=Radar&Index=0&c=HomeDingPan&VerSion=5.13.0.2&");
// Pure: one reply in, the radar rows out. Tests call this directly.
QList<QStringList> parseRadar(const QJsonObject &reply);
QStringList row(const QJsonObject &event);
}

// The VRN app's intraday radar: the day's stock events with their time, status and board count.
class PZLD final : public QObject
{
    Q_OBJECT
public:
    explicit PZLD(QObject *parent = nullptr);

public slots:
    void run();

signals:
    void pzldFinished(QList<QStringList> allData, QString nowDates);

private:
    QList<QStringList> allData;
    QString nowDates;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
