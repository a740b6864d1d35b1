#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;
struct ApiRequest;

namespace hxlh {
// Pure: one reply in, rows out. Tests call these directly.
// One of the review actions of the day: the live host for the newest day, the history host with the date otherwise.
ApiRequest reviewRequest(const QString &action, const QString &dates, bool jxNew);
// The core plates: a header row per plate, then one row per ladder group with its first three stocks.
QList<QStringList> parsePlateCore(const QJsonObject &reply);
// The big deals: the buyer's name row, then the bought and the sold entries four to a row, each side with its total.
QList<QStringList> parseDragonTiger(const QJsonObject &reply);
// The market ladder: per level ("0" to "10") the [code, name] pairs of its stocks.
QJsonObject parseMarketLadder(const QJsonObject &reply);
// "2" gives "2板"; "0", "8" and "9" have names of their own.
QString groupLabel(const QString &tdType);

const QString PLATE_CORE = QStringLiteral("GetYTFP_BKHX");
const QString DRAGON_TIGER = QStringLiteral("GetYTFP_LHBDX");
const QString MARKET_LADDER = QStringLiteral("GetYTFP_SCTD");
}

// The review of one day: core plates with their ladders, the big dragon-tiger deals and the market ladder, three
// requests one after the other, handed back together.
class HXLH final : public QObject
{
    Q_OBJECT
public:
    explicit HXLH(QObject *parent = nullptr);
    ~HXLH() override;

public slots:
    void run(QString dates, bool jxNew);

signals:
    void hxlhFinished(QList<QStringList> DataBk, QList<QStringList> DataLHB, QJsonObject endObj);

private:
    QJsonObject request(const QString &action, const QString &dates, bool jxNew);

    QList<QStringList> DataBk;
    QList<QStringList> DataLHB;
    QJsonObject endObj;
    QNetworkAccessManager *manager = nullptr;
    SerialRuns runs;
};
