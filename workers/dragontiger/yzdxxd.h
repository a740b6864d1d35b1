#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace yzdxxd {
// A group id from a reply goes into a query only in this form.
bool isGroupId(const QString &id);
ApiRequest groupInfoRequest(const QString &id);
ApiRequest groupLogRequest(const QString &id);
// "name(共12只营业部)", "简介:..." and the branch names, each after an empty line.
QString summary(const QJsonObject &reply);
// Six texts per trade: code, name, day, change, "买入"/"卖出", amount in 万.
QList<QStringList> logRows(const QJsonObject &reply);
}

// A trader group's summary, then its trade log (dragon-tiger host), one request after the other.
class YZDXXD final : public QObject
{
    Q_OBJECT
public:
    explicit YZDXXD(QObject *parent = nullptr);
    ~YZDXXD() override;

public slots:
    void run(QString id);

signals:
    void yzdxxdFinished(QString msg, QList<QStringList> data);

private:
    QString msg;
    QList<QStringList> data;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
