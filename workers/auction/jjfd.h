#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/request.h"
#include "common/serialruns.h"

class QNetworkAccessManager;

namespace jjfd {
// The browser the site expects, and the page it is asked from.
extern const QByteArray USER_AGENT;
ApiRequest liveRequest();
ApiRequest sealOrderRequest();

// One board read from its table HTML and head HTML. Each table row ("<tr") gives a stock only when it holds all
// its fields, so an incomplete row can never shift values onto the next stock; the codes stay with their rows.
struct Board
{
    QList<QStringList> section; // head row, then one row per stock
    QStringList codes;          // the code of stock row j + 1 at j
};
Board readBoard(const QString &table, const QString &th, const QString &date, bool live);
// A day's board of the seal orders: its table and head HTML are texts (a missing one reads as empty).
bool isBoard(const QJsonObject &day);
QString headCell(const QString &date, const QString &count, const QString &figure);
}

// The seal-order boards of the short-line site: the live auction board of the newest day and the last seal orders
// of the days before it.
class JJFD final : public QObject
{
    Q_OBJECT
public:
    explicit JJFD(QObject *parent = nullptr);
    ~JJFD() override;

public slots:
    void run(QStringList dateList);

signals:
    void jjfdFinished(QList<QList<QStringList>> allData, QList<QStringList> codeData);

private:
    void requestAuctionLive(const QString &date);
    void requestSealOrders(const QStringList &dateList);

    QNetworkAccessManager *manager = nullptr;
    QNetworkAccessManager *manager2 = nullptr;
    QList<QStringList> liveRows;
    QList<QList<QStringList>> allData;
    QList<QStringList> codeData;
    SerialRuns runs;
};
