#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace bkdjbk {
// Pure: the request and rows. Tests call these directly.
// The first 60 plates of the ranking: today's from the quote host with device 2, a past day's from the history host.
ApiRequest plateListRequest(const QString &date, bool jxNew);
// Code and name of every plate whose code is digits, in the reply's order.
QList<QStringList> plateRows(const QJsonObject &reply);
}

// The plates of the intersection page's chooser.
class BKDJBK final : public QObject
{
    Q_OBJECT
public:
    explicit BKDJBK(QObject *parent = nullptr);
    ~BKDJBK() override;

public slots:
    void run(QString dates, bool jxNew);

signals:
    void bkdjbkFinished(QList<QStringList> allData);

private:
    QList<QStringList> allData;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
