#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace ttxw {
// Pure: one reply in, rows out. Tests call these directly.
// Seconds or milliseconds since the epoch as "yyyy-MM-dd HH:mm:ss" at market time.
QString flashTime(const QJsonValue &value);
QList<QStringList> parseThsNews(const QJsonObject &reply);
QList<QStringList> parseAppNews(const QJsonObject &reply);
QList<QStringList> parseDcNews(const QJsonObject &reply);
QString stocksText(const QJsonArray &stocks);
QByteArray appNewsBody();
QString dcNewsQuery(qint64 nowMs);

const QString THS_TAG = QStringLiteral("ths");
const QString VRN_TAG = QStringLiteral("vrn");
const QString DC_TAG = QStringLiteral("dc");
}

// The latest news flashes of three services, requested together: Tonghuashun's push list, the VRN app's flash list
// and East Money's fast news. Each reply is parsed when it arrives.
class TTXW final : public QObject
{
    Q_OBJECT
public:
    explicit TTXW(QObject *parent = nullptr);

public slots:
    void run();

signals:
    // One row per Tonghuashun and East Money item, all rows at once for the VRN app; status is the source tag.
    void ttxwFinished(QList<QStringList> data1, QString status);
    // A source's answer whole, after its rows went out by ttxwFinished: the same rows in the same order, in one
    // result, so that a view shows the answer in one write however the thread's emissions are spread over the
    // receiver's passes. Only for an answer with rows.
    void ttxwAnswered(QList<QStringList> data1, QString status);

private:
    void requestThsNews();
    void requestAppNews();
    void requestDcNews();
    void parseThsNews(QNetworkReply *reply);
    void parseAppNews(QNetworkReply *reply);
    void parseDcNews(QNetworkReply *reply);
    // Ends the run once the last of its replies was read.
    void replyDone();

    QNetworkAccessManager *manager = nullptr;
    QNetworkAccessManager *manager2 = nullptr;
    QNetworkAccessManager *manager3 = nullptr;
    QList<QStringList> thsData;
    QList<QStringList> dcData;
    int pending = 0;
    SerialRuns runs;
};
