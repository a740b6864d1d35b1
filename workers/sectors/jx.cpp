#include "jx.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/paging.h"
#include "common/timewindow.h"
#include "common/validate.h"
#include "common/vrnapi.h"

JX::JX(QObject *parent)
    : QObject(parent), manager(new QNetworkAccessManager(this)), manager2(new QNetworkAccessManager(this))
{
}

void JX::run(bool sx, bool ST, bool BJ, bool jxNew, QString dates, bool jxBegin, QString rsatrt, QString rend)
{
    if (!runs.begin(this, [=] { run(sx, ST, BJ, jxNew, dates, jxBegin, rsatrt, rend); }))
        return;
    ++runNumber;
    jxZtNumObj.clear();
    data.clear();
    codeDataList.clear();
    valueObj = QJsonObject();
    plateCount = 0;
    answered = 0;
    rankingShown = false;
    const bool complete = requestRanking(sx, ST, BJ, jxNew, dates, jxBegin, rsatrt, rend);
    {
        // The rows are as good as the ranking's own requests. A plate's count answered while the ranking waits for
        // a page may have failed the run already; it still gives the run's notice, but does not make good rows count
        // as a failed answer (which would leave the next failure free to empty them).
        static const QString RANKING = QStringLiteral("ranking");
        const SerialRuns::Source ranking(RANKING, !complete);
        if (!complete)
            emit jxFailed();
        emit scrapyFinished(data, codeDataList, valueObj);
    }
    lastPage = false;
    rankingShown = true;
    emitCountsWhenReady();
    runs.end();
}

bool JX::requestRanking(bool sx, bool ST, bool BJ, bool jxNew, const QString &dates, bool jxBegin,
                        const QString &rsatrt, const QString &rend)
{
    QString start;
    QString end;
    // A window that is no time, or a past day that is no date, sends nothing; the empty result says so.
    if (jxBegin && (!vrnapi::windowTime(rend, &end) || !vrnapi::windowTime(rsatrt, &start)))
        return true;
    if (!jxNew && !validate::isDate(dates))
        return true;
    PageGuard pages(vrnapi::RANKING_MAX_INDEX / vrnapi::RANKING_PAGE);
    for (int index = 0; pages.next(); index += vrnapi::RANKING_PAGE) {
        QJsonArray list;
        if (!vrnapi::fetchList(manager, vrnapi::rankingRequest(jxNew, jxBegin, index, dates, start, end),
                               vrnapi::LIST, &list))
            return false;
        // An empty page ends the ranking; a repeated one (a service that ignores the offset) ends it as partial.
        if (!pages.take(list))
            break;
        parseRanking(list, sx, ST, BJ, jxNew, dates, jxBegin, rsatrt, rend);
    }
    lastPage = !pages.partial();
    return lastPage;
}

void JX::parseRanking(const QJsonArray &list, bool sx, bool ST, bool BJ, bool jxNew, const QString &dates,
                      bool jxBegin, const QString &rsatrt, const QString &rend)
{
    for (const QJsonValue &value :
         entrychecks::kept(replyrows::entries(list, replyrows::Arrays), vrnapi::isPlateEntry,
                           "plate ranking: no entry is a plate's")) {
        const QStringList row = vrnapi::rankingRow(value.toArray());
        const QString name = row.at(int(vrnapi::JxCol::Name));
        if (vrnapi::dropsPlate(name, ST, BJ))
            continue;
        const QString code = row.at(int(vrnapi::JxCol::Code));
        data.append(row);
        codeDataList.append(code);
        valueObj.insert(name, code);
        if (!sx)
            ScrapyJxZtNum(code, jxNew, dates, jxBegin, rsatrt, rend);
    }
}

void JX::ScrapyJxZtNum(QString bkCode, bool jxNew, QString dates, bool jxBegin, QString rsatrt, QString rend)
{
    if (!vrnapi::isPlateCode(bkCode))
        return;
    QString start;
    QString end;
    if (jxBegin && (!vrnapi::windowTime(rend, &end) || !vrnapi::windowTime(rsatrt, &start)))
        return;
    if (!jxNew && !validate::isDate(dates))
        return;
    QNetworkReply *reply =
        sendRequest(manager2, vrnapi::countRequest(jxNew, jxBegin, bkCode, dates, start, end, currentREnd(dates)));
    ++plateCount;
    const int run = runNumber;
    connect(reply, &QNetworkReply::finished, this, [this, reply, bkCode, run] { parseJxZtNum(reply, bkCode, run); });
}

void JX::parseJxZtNum(QNetworkReply *reply, const QString &bkCode, int run)
{
    QJsonArray list;
    const bool ok = vrnapi::readList(reply, vrnapi::LIST, &list);
    reply->deleteLater();
    // A count of an earlier run belongs to rows no longer shown.
    if (run != runNumber)
        return;
    ++answered;
    if (ok) {
        for (const QJsonValue &value : qAsConst(list)) {
            int &count = jxZtNumObj[bkCode];
            if (vrnapi::isLimitUpMark(value.toArray().at(23)))
                ++count;
        }
    }
    emitCountsWhenReady();
}

void JX::emitCountsWhenReady()
{
    // All plates or all but one have answered; every later answer sends the grown map again.
    if (rankingShown && answered > 0 && answered >= plateCount - 1)
        emit ScrapyJxNumTJfFinished(jxZtNumObj);
}
