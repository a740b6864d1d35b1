#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace yzdx {
// The hot-money groups of one day and the account they present (dragon-tiger host).
constexpr int ACCOUNT = 2;
ApiRequest trendRequest(const QString &date);
// One row per stock of every group, seven texts each, and the group's id beside every row.
void parseTrend(const QJsonObject &reply, QList<QStringList> *rows, QStringList *ids);
// A yuan amount in 万 with two decimals, rounded to whole yuan first (halves upward, 64 bits).
QString wan(qint64 yuan);
qint64 wholeYuan(const QJsonValue &value);
}

// Which stocks the hot-money trader groups traded on a day.
class YZDX final : public QObject
{
    Q_OBJECT
public:
    explicit YZDX(QObject *parent = nullptr);
    ~YZDX() override;

public slots:
    void run(QString dates);

signals:
    void yzdxFinished(QList<QStringList> data, QStringList IDList);

private:
    QList<QStringList> data;
    QStringList IDList;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
