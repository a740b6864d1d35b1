#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/paging.h"
#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace ssdp {
// Pure: requests and rows. Tests call these directly.
ApiRequest limitUpRequest();
ApiRequest rankingRequest(int page);
ApiRequest plateInfoRequest(const QString &plate);

// The dragon-tiger app's limit-up list: data.stock_list.list, each entry an array of cells {"text": ...}.
bool limitUpReadable(const QJsonObject &reply);
QStringList limitUpRow(const QJsonArray &cells);
QList<QStringList> limitUpRows(const QJsonObject &reply);
// A plate of the ranking with its limit-up count (element 5 of the plate information's "List").
QStringList plateRow(const QJsonArray &item, const QString &limitUps);
QString limitUpCount(const QJsonObject &plateInfo);

// Ranking pages of 60 plates; no ranking holds 100 pages.
constexpr int RANKING_PAGE = 60;
constexpr int MAX_RANKING_PAGES = 100;
}

// The live plate watch: the outside limit-up list first (waited for), then the live ranking of theme plates page
// by page, with one plate-information request per plate, all in flight at once. Once the ranking has ended, every
// plate-information reply emits everything gathered so far.
class SSDP final : public QObject
{
    Q_OBJECT
public:
    explicit SSDP(QObject *parent = nullptr);
    ~SSDP() override;

public slots:
    void run();

signals:
    void ssdpFinished(QList<QStringList> ssdpbkData, QList<QStringList> ssdpggData,
                      QList<QStringList> ssdpjjypData);

private:
    void requestLimitUpList();
    void requestPlateRanking(QNetworkAccessManager *through, int page);
    void parsePlateRanking(QNetworkReply *reply, int page);
    void parsePlateInfo(QNetworkReply *reply, const QJsonArray &item);
    void emitRows();
    void endIfDone();

    QList<QStringList> ssdpjjypData;
    QList<QStringList> ssdpbkData;
    QNetworkAccessManager *manager = nullptr;
    QNetworkAccessManager *manager2 = nullptr;
    QNetworkAccessManager *manager3 = nullptr;
    bool lastPage = false;
    // Replies of this run still to come; the run ends with the last one.
    int outstanding = 0;
    bool emittedSinceLastPage = false;
    // The first ranking page came, and held no plate.
    bool emptyRanking = false;
    PageGuard pages{ssdp::MAX_RANKING_PAGES};
    SerialRuns runs;
};
