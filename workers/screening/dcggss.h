#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

namespace dcggss {
// Pure: the three requests and what their replies give. Tests call these directly.
ApiRequest liveReasonsRequest(const QString &code);
ApiRequest historyReasonsRequest(const QString &code);
ApiRequest featuredSectionRequest(const QString &code);
QStringList liveParagraphs(const QJsonObject &reply);
QStringList historyParagraphs(const QJsonObject &reply);
// Plate, plate change, leading stock, its change.
QList<QStringList> plateRows(const QJsonObject &reply);
}

// A stock's featured plates and its limit-up history, for the panels beside the smart-screening results.
class DCGGSS final : public QObject
{
    Q_OBJECT
public:
    explicit DCGGSS(QObject *parent = nullptr);

public slots:
    void run(QString code);

signals:
    void dcggssFinished(QList<QStringList> ssbkData, QStringList allReasonData);

private:
    void requestLiveReasons(const QString &code);
    void requestHistoryReasons(const QString &code);
    void requestFeaturedSection(const QString &code);

    QList<QStringList> ssbkData;
    QStringList allReasonData;
    SerialRuns runs;
};
