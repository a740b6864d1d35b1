#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;

namespace fengkou {
// Pure: one reply in, rows out. Tests call these directly.
QString liveQuery();
QString historyQuery(const QString &dates);
QStringList row(const QJsonArray &stock);
// The first ten plates of a "、"-separated text.
QString firstPlates(const QString &plates);
}

// The stocks of the strongest market trends of a day as the VRN app ranks them, filtered by the board flags.
class FengKou final : public QObject
{
    Q_OBJECT
public:
    explicit FengKou(QObject *parent = nullptr);
    ~FengKou() override;

public slots:
    void run(bool ST, bool KC, bool CY, bool ZHUBAN, bool jxNew, QString dates);

signals:
    // Once per start, empty when the day has no list or the request failed.
    void FengKouFinished(QList<QStringList> data);

private:
    QList<QStringList> data;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
