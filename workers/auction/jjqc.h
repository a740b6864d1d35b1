#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/replyrows.h"
#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace jjqc {
// The plate and grab lists present account 1, the stock anomalies account 7.
constexpr int PLATE_ACCOUNT = 1;
constexpr int STOCK_ACCOUNT = 7;

// Pure: requests and rows. Tests call these directly.
ApiRequest plateRequest(const QString &dates, bool jxNew);
ApiRequest grabRequest(const QString &dates, bool jxNew);
ApiRequest anomalyRequest(const QString &dates, bool jxNew);

// The plate anomalies of a reply: "List1", "List2", "List3" in that order, each row titled by its list.
// *shaped false when the reply holds none of the three lists, or one that is no array.
QList<QStringList> plateRows(const QJsonObject &reply, bool *shaped = nullptr);
QStringList plateRow(const QJsonArray &element, const QString &type);
QStringList grabRow(const QJsonArray &element);
QStringList stockRow(const QJsonObject &element);
}

// The auction anomalies of one trading day: plates (three groups), the closing grab list and stocks.
class JJQC final : public QObject
{
    Q_OBJECT
public:
    explicit JJQC(QObject *parent = nullptr);
    ~JJQC() override;

public slots:
    void run(QString dates, bool jxNew);

signals:
    void jjqcFinished(QList<QStringList> bkjjData, QList<QStringList> ggjjData, QList<QStringList> wpqcData);

private:
    void requestPlateAuction(const QString &dates, bool jxNew);
    void requestGrab(const QString &dates, bool jxNew);
    void requestBidAnomaly(const QString &dates, bool jxNew);
    // The "List" array of one reply; a 200 reply without it counts as failed.
    QJsonArray fetchList(QNetworkAccessManager *through, const ApiRequest &request, const replyrows::CodeAt &code);

    QList<QStringList> bkjjData;
    QList<QStringList> ggjjData;
    QList<QStringList> wpqcData;
    QNetworkAccessManager *manager = nullptr;
    QNetworkAccessManager *manager2 = nullptr;
    QNetworkAccessManager *manager3 = nullptr;
    SerialRuns runs;
};
