#pragma once

#include <QObject>
#include <QString>

#include "common/serialruns.h"

class QJsonObject;
class QNetworkAccessManager;

namespace bfyy {
// A burst reason of its type: a text, a number within the figures' range, or none.
bool isReason(const QJsonValue &value);
// A day of the history: its date "yyyy-MM-dd" as text and a reason of its type.
bool isDay(const QJsonValue &value);
// Pure: one reply in, the reason and the count text out (a count that spells no number reads as "0").
void liveReason(const QJsonObject &reply, QString *reason, QString *ztNum);
// The first day of List that equals date, of the days of their type; both empty when there is none.
void historyReason(const QJsonObject &reply, const QString &date, QString *reason, QString *ztNum);
}

// Why a plate burst on the chosen day, with its limit-up count text, from the VRN app.
class BFYY final : public QObject
{
    Q_OBJECT
public:
    explicit BFYY(QObject *parent = nullptr);

public slots:
    void run(QString bkcode, QString dates, bool jxNew);

signals:
    void bfyyFinished(QString bfReason, QString ztNum);

private:
    QString bfReason;
    QString ztNum;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
