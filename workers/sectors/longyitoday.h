#pragma once

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "common/boardflags.h"
#include "common/paging.h"
#include "common/serialruns.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace longyitoday {
// The ranking is read at most this many pages deep, and at most a page's worth of plates from each page.
constexpr int MAX_PAGES = 100;
constexpr int PLATES_PER_PAGE = 60;
const QString LEADER_MARK = QStringLiteral("龙一");

// Pure: the leader row of one plate's stock list, or an empty row when its first stock is not marked "龙一".
QStringList leaderOf(const QJsonArray &list);
// The rows of a run from the leaders in plate order: one per code, the first plate's; a code the filters drop
// stays out also when a later plate reports it.
QList<QStringList> collect(const QVector<QStringList> &leaders, const BoardFlags &flags);
}

// The stock that leads each plate of the day. Pages through the plate ranking and asks every plate for its first
// stock without waiting; the rows go out once, when every plate has answered.
class LONGYIToday final : public QObject
{
    Q_OBJECT
public:
    explicit LONGYIToday(QObject *parent = nullptr);
    ~LONGYIToday() override;

public slots:
    // codeList (the plate codes of the selection page) is not used: the ranking is fetched afresh.
    void run(QStringList codeList, QString dateNow, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN);

signals:
    void LongyiFinish(QList<QStringList> LongYidataAll);

private:
    void requestPlateRanking(int page);
    void onPlateRankingReply(QNetworkReply *reply, int page);
    void parseLeaders(QNetworkReply *reply, int slot);
    void finishWhenDone();

    QList<QStringList> LongYidataAll;
    bool lastPage = false;
    QNetworkAccessManager *manager = nullptr;

    QString date;
    bool live = false;
    BoardFlags flags;
    // Plates in ranking order, with the leader each one answered.
    QStringList plates;
    QVector<QStringList> leaders;
    int outstanding = 0;
    PageGuard pages{longyitoday::MAX_PAGES};
    SerialRuns runs;
};
