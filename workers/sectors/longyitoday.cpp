#include "longyitoday.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/request.h"
#include "common/services.h"
#include "common/timewindow.h"
#include "common/replyrows.h"
#include "common/validate.h"
#include "common/vrnapi.h"

namespace longyitoday {

QStringList leaderOf(const QJsonArray &list)
{
    const QJsonArray stocks = replyrows::stocks(list, replyrows::codeAt(0), "plate leaders: no entry is a stock's");
    if (stocks.isEmpty())
        return {};
    const QStringList row = vrnapi::leaderRow(stocks.at(0).toArray());
    if (!row.at(int(vrnapi::LyCol::Leader)).contains(LEADER_MARK))
        return {};
    return row;
}

QList<QStringList> collect(const QVector<QStringList> &leaders, const BoardFlags &flags)
{
    QList<QStringList> rows;
    QStringList seen;
    for (const QStringList &row : leaders) {
        if (row.isEmpty())
            continue;
        const QString code = row.at(int(vrnapi::LyCol::Code));
        if (seen.contains(code))
            continue;
        seen.append(code);
        if (!flags.drops(code, row.at(int(vrnapi::LyCol::Name))))
            rows.append(row);
    }
    return rows;
}

}

LONGYIToday::LONGYIToday(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

LONGYIToday::~LONGYIToday() = default;

void LONGYIToday::run(QStringList codeList, QString dateNow, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    Q_UNUSED(codeList)
    // A start while plates are still answering waits for them, so no reply of one run lands in the next.
    if (!runs.begin(this, [=] { run(codeList, dateNow, jxNew, ST, KC, CY, ZHUBAN); }))
        return;
    LongYidataAll.clear();
    plates.clear();
    leaders.clear();
    lastPage = false;
    outstanding = 0;
    pages = PageGuard(longyitoday::MAX_PAGES);
    date = dateNow;
    live = jxNew;
    flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    const bool account = !Services::userId(vrnapi::PLATE_ACCOUNT).isEmpty()
                         && !Services::token(vrnapi::PLATE_ACCOUNT).isEmpty();
    if (!account || !validate::isDate(date)) {
        failCurrentRun(account ? "day not of its form" : "no plate account");
        lastPage = true;
        finishWhenDone();
        return;
    }
    pages.next();
    requestPlateRanking(0);
}

void LONGYIToday::requestPlateRanking(int page)
{
    QNetworkReply *reply =
        sendRequest(manager, vrnapi::leaderRankingRequest(live, vrnapi::RANKING_PAGE * page, date));
    ++outstanding;
    connect(reply, &QNetworkReply::finished, this, [=] { onPlateRankingReply(reply, page); });
}

void LONGYIToday::onPlateRankingReply(QNetworkReply *reply, int page)
{
    --outstanding;
    QJsonArray list;
    const bool ok = vrnapi::readList(reply, vrnapi::LIST, &list);
    reply->deleteLater();
    if (!ok || !pages.take(list)) {
        lastPage = true;
        finishWhenDone();
        return;
    }
    int asked = 0;
    for (const QJsonValue &value : list) {
        if (asked == longyitoday::PLATES_PER_PAGE)
            break;
        const QString plate = vrnapi::valueText(value.toArray().at(0));
        // Only plate ids go into PlateID, and a plate the ranking repeats is asked once.
        if (!vrnapi::isPlateCode(plate) || plates.contains(plate))
            continue;
        ++asked;
        const int slot = plates.size();
        plates.append(plate);
        leaders.append(QStringList());
        QNetworkReply *leader =
            sendRequest(manager, vrnapi::plateLeaderRequest(live, plate, date, currentREnd(date)));
        ++outstanding;
        connect(leader, &QNetworkReply::finished, this, [=] { parseLeaders(leader, slot); });
    }
    if (pages.next())
        requestPlateRanking(page + 1);
    else
        lastPage = true;
    finishWhenDone();
}

void LONGYIToday::parseLeaders(QNetworkReply *reply, int slot)
{
    --outstanding;
    QJsonArray list;
    if (vrnapi::readList(reply, vrnapi::LIST, &list))
        leaders[slot] = longyitoday::leaderOf(list);
    reply->deleteLater();
    finishWhenDone();
}

void LONGYIToday::finishWhenDone()
{
    if (!lastPage || outstanding > 0)
        return;
    LongYidataAll = longyitoday::collect(leaders, flags);
    emit LongyiFinish(LongYidataAll);
    runs.end();
}
