#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include "common/paging.h"
#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace ztgjj {
// Every request presents account 1; the live lookups and lists device 1.
constexpr int ACCOUNT = 1;
constexpr int DEVICE = 1;
constexpr int LIVE_PAGE = 200;
constexpr int HISTORY_PAGE = 60;
// No day holds this many pages of limit-up stocks; a service that never ends its list stops here.
constexpr int MAX_POOL_PAGES = 25;
// The plate lists a run may ask for: some 40 plates for each of a busy day's 300 limit-up stocks.
constexpr int MAX_PLATE_LISTS = 12000;
// A stock line is read only when it holds more than this many elements.
constexpr int SHORT_LINE = 50;

// Pure: requests and rows. Tests call these directly.
ApiRequest poolRequest(int page, const QString &dates);
ApiRequest historyRequest(int page, const QString &dates);
ApiRequest platesOfStockRequest(const QString &code);
ApiRequest plateStocksRequest(bool jxNew, const QString &plate, const QString &dates);
// Whether a stock-plate lookup is of the service's shape: "List" a list, empty for a stock in no plate, whose first
// entry holds "ZSCode", a list of plate ids, empty or with one of digits among them.
bool listsPlates(const QJsonObject &reply);
// The plate ids of a stock-plate lookup.
QStringList platesOfStock(const QJsonObject &reply);
// The 17 cells of a limit-up stock's line; an empty list when the lines hold none of more than 50 elements
// for that code.
QStringList rowFor(const QJsonArray &lines, const QString &code);
QStringList row(const QJsonArray &line);
}

// The auction figures of a day's limit-up stocks, read from their plates' stock lists. Replies drive the chain:
// limit-up pages, the plates of each stock (today only), each plate's stock list; the result is sent once, when
// every reply of the run is in (an empty first page ends the run at once).
class ZTGJJ final : public QObject
{
    Q_OBJECT
public:
    explicit ZTGJJ(QObject *parent = nullptr);
    ~ZTGJJ() override;

    // Whether a run is under way (its last reply not yet handled); read on the worker's thread.
    bool running() const { return runs.running(); }

public slots:
    void run(QString dates, bool jxNew);

signals:
    void ztgjjFinished(QList<QStringList> allData);

private:
    void requestPoolPage(QNetworkAccessManager *through, const QString &dates, bool jxNew, int page);
    void parsePoolPage(QNetworkReply *reply, int runNumber, const QString &dates, int page);
    void parseHistoryPage(QNetworkReply *reply, int runNumber, const QString &dates, int page);
    void parsePlatesOfStock(QNetworkReply *reply, int runNumber, const QString &code, const QString &dates);
    void parsePlateStocks(QNetworkReply *reply, int runNumber, const QString &code);
    // Counts a request of this run in flight; its handler calls replied().
    QNetworkReply *send(QNetworkAccessManager *through, const ApiRequest &request);
    void sendPlateStocks(bool jxNew, const QString &plate, const QString &code, const QString &dates);
    // A reply of this run handled: the run ends with its last one.
    void replied();
    // The fan-in, at the run's end: the one delivery.
    void checkAllDone();
    void emitRows();

    QNetworkAccessManager *manager = nullptr;
    QNetworkAccessManager *manager2 = nullptr;
    QNetworkAccessManager *poolManager = nullptr;
    QList<QStringList> allData;
    int expected = 0;
    int completed = 0;
    QSet<QString> seenStocks;

    // Each request carries the number of its run: a reply of an earlier run is neither counted nor matched.
    int runNumber = 0;
    int inFlight = 0;
    bool capReached = false;
    PageGuard pages{ztgjj::MAX_POOL_PAGES};
    SerialRuns runs;
};
