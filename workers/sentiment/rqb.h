#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;
class QNetworkReply;
struct ApiRequest;

namespace rqb {
// Pure: one reply in, rows out. Tests call these directly.
QByteArray tdxBody();
QByteArray dcRankBody(const QString &globalId);
QString appQuery();
QString dcQuoteQuery(const QString &secids);

QList<QStringList> tgbRows(const QJsonObject &reply);
// Rank, code, name, change, board-run text: by the column names the list carries where it has them (code, name,
// change and rank), else by their places; a value sent as a number reads as its text.
QList<QStringList> tdxRows(const QJsonArray &reply);
QList<QStringList> appRows(const QJsonObject &reply);
QList<QStringList> thsRows(const QJsonObject &reply);
// "5↑ " for a rise in rank, "3↓ " for a fall; an unchanged rank counts as a fall.
QString rankChangeText(qint64 change);

// The ranked stocks' market-and-code texts ("SH600519"), in rank order; entries of another form are left out.
QStringList dcRankCodes(const QJsonObject &rankReply);
// "1.600519,0.000001,BJ830799,": Shanghai and Shenzhen as the quote service numbers them, the last comma kept.
QString dcSecids(const QStringList &rankCodes);
// One row per ranked stock the quote reply knows, ranked by its place in the rank list.
QList<QStringList> dcRows(const QJsonObject &quoteReply, const QStringList &rankCodes);

// The rank list asks for 100 stocks; no more go into the quote request.
constexpr int DC_PAGE_SIZE = 100;
}

// The popularity rankings of five services: the trader community, Tongdaxin, the VRN app, Tonghuashun and East
// Money. All five are asked at once and each source's rows are emitted with its tag as soon as they are parsed.
class RQB final : public QObject
{
    Q_OBJECT
public:
    explicit RQB(QObject *parent = nullptr);
    ~RQB() override;

    static const QString VRN;
    static const QString DC;
    static const QString THS;
    static const QString TGB;
    static const QString TDX;

public slots:
    void run();

signals:
    // One source's complete list with its tag ("VRN", "DC", "THS", "TGB", "TDX"), emitted as the answer of that
    // source alone (SerialRuns::Source). An empty source sends an empty list; a failed one (no answer, or one of the
    // wrong shape) sends an empty list as a failed answer.
    void RqbFinished(QList<QStringList> rqbData, QString signal);

private:
    void requestTgbHot();
    void requestTdxHot();
    void requestAppHot();
    void requestThsHot();
    void requestDcRank();
    void parseTgbHot(QNetworkReply *reply);
    void parseTdxHot(QNetworkReply *reply);
    void parseAppHot(QNetworkReply *reply);
    void parseThsHot(QNetworkReply *reply);
    void onDcRankReply(QNetworkReply *reply);
    void parseDcQuotes(QNetworkReply *reply, const QStringList &rankCodes);
    void send(QNetworkAccessManager *manager, const ApiRequest &request, void (RQB::*handler)(QNetworkReply *));
    // Emits one source's list and ends the run once every source has answered.
    void deliver(QList<QStringList> &rows, const QString &tag, bool failed);

    QList<QStringList> vrnData;
    QList<QStringList> thsData;
    QList<QStringList> dcData;
    QList<QStringList> tgbData;
    QList<QStringList> tdxData;
    QNetworkAccessManager *vrnManager = nullptr;
    QNetworkAccessManager *thsManager = nullptr;
    QNetworkAccessManager *dcRankManager = nullptr;
    QNetworkAccessManager *dcQuoteManager = nullptr;
    QNetworkAccessManager *tgbManager = nullptr;
    QNetworkAccessManager *tdxManager = nullptr;
    int outstanding = 0;
    SerialRuns runs;
};
