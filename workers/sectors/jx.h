#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include "common/serialruns.h"

class QNetworkAccessManager;
class QNetworkReply;

// The VRN app's ranking of selected plates for a day or an intraday window, page by page, with the limit-up count
// of every kept plate counted from one request per plate.
class JX final : public QObject
{
    Q_OBJECT
public:
    explicit JX(QObject *parent = nullptr);

public slots:
    void run(bool sx, bool ST, bool BJ, bool jxNew, QString dates, bool jxBegin, QString rsatrt, QString rend);
    // Sends one plate's count request for the current run and returns at once.
    void ScrapyJxZtNum(QString bkCode, bool jxNew, QString dates, bool jxBegin, QString rsatrt, QString rend);

signals:
    void scrapyFinished(QList<QStringList> data, QStringList codeDataList, QJsonObject valueObj);
    void ScrapyJxNumTJfFinished(QMap<QString, int> jxZtNumObj);
    // A page failed, came back malformed or repeated, or the cap was reached: the result that follows is partial.
    void jxFailed();

private:
    bool requestRanking(bool sx, bool ST, bool BJ, bool jxNew, const QString &dates, bool jxBegin,
                        const QString &rsatrt, const QString &rend);
    void parseRanking(const QJsonArray &list, bool sx, bool ST, bool BJ, bool jxNew, const QString &dates,
                      bool jxBegin, const QString &rsatrt, const QString &rend);
    void parseJxZtNum(QNetworkReply *reply, const QString &bkCode, int run);
    void emitCountsWhenReady();

    bool lastPage = false;
    QList<QStringList> data;
    QStringList codeDataList;
    QJsonObject valueObj;
    QNetworkAccessManager *manager = nullptr;
    QMap<QString, int> jxZtNumObj;
    QNetworkAccessManager *manager2 = nullptr;
    // Count requests sent in this run, and how many have answered (also failed or empty ones).
    int plateCount = 0;
    int answered = 0;
    // Counts go out only after their ranking, so they never land on the rows of an earlier run.
    bool rankingShown = false;
    int runNumber = 0;
    SerialRuns runs;
};
