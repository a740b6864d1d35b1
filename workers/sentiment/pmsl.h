#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace pmsl {
// Pure: the requests of one day and the rows of one list entry. Tests call these directly.
ApiRequest highlightsRequest(bool jxNew, const QString &dates);
ApiRequest lossEffectRequest(bool jxNew, const QString &dates);
// code, name, event time (epoch seconds), tag, concept, status
QStringList highlightRow(const QJsonObject &entry);
// code, name, change in percent without "%", largest drawdown, plate
QStringList lossEffectRow(const QJsonArray &entry);
}

// The review of one trading day: the market highlights and the loss effect, from the VRN app's review controller.
class PMSL final : public QObject
{
    Q_OBJECT
public:
    explicit PMSL(QObject *parent = nullptr);

public slots:
    void run(QString dates, bool jxNew);

signals:
    // Once per start; a list whose request failed is empty.
    void pmslFinished(QList<QStringList> pmldData, QList<QStringList> kqxyData);

private:
    QList<QStringList> fetchList(const ApiRequest &request, bool highlights);

    QList<QStringList> pmldData;
    QList<QStringList> kqxyData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
