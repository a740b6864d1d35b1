/*
 * Turns one click on a plate into one asynchronous request and one answer. A start that SerialRuns
 * lets through checks its arguments, sends the request and returns; the reply's finished signal
 * later leads to the parsing, to one of the two zbkFinished signals and to the end of the run.
 * Once begin has succeeded, each path has to reach runs.end(), since a waiting start depends on
 * it.
 */
#include "zbk.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/validate.h"
#include "common/vrnapi.h"

namespace zbk {

void parseSubPlates(const QJsonArray &list, QList<QStringList> *rows, QStringList *codes)
{
    // A row and its code are appended in the same pass, and only for entries that pass
    // isPlateEntry, so a dropped entry cannot shift one list against the other.
    for (const QJsonValue &value : entrychecks::kept(replyrows::entries(list, replyrows::Arrays), vrnapi::isPlateEntry,
                                                     "sub-plates: no entry is a plate's")) {
        const QJsonArray element = value.toArray();
        codes->append(vrnapi::subPlateCode(element));
        rows->append(vrnapi::subPlateRow(element));
    }
}

}

ZBK::ZBK(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void ZBK::run(QString code, bool jxNew, QString dates, bool jxBegin, QString rsatrt, QString rend)
{
    // The lambda copies the arguments, so a start that has to wait keeps its own values.
    if (!runs.begin(this, [=] { run(code, jxNew, dates, jxBegin, rsatrt, rend); })) {
        // Aborting makes the reply emit finished, so the handler still runs, sees the pending
        // start and ends the run.
        if (asked && !asked->isFinished())
            asked->abort();
        return;
    }
    requestSubPlates(code, jxNew, dates, jxBegin, rend);
}

void ZBK::requestSubPlates(const QString &code, bool jxNew, const QString &dates, bool jxBegin, const QString &rend)
{
    dataAll.clear();
    codeDataList.clear();
    // Stays empty unless windowTime fills it, which is tried only when jxBegin is set and rend is
    // not empty.
    QString dEnd;
    // An empty end is sent as it is; anything else must be a time.
    const bool window = !jxBegin || rend.isEmpty() || vrnapi::windowTime(rend, &dEnd);
    // The date is checked only when jxNew is false. A refused start answers at once and sends
    // nothing.
    if (!vrnapi::isPlateCode(code) || !window || (!jxNew && !validate::isDate(dates))) {
        emit zbkFinished(false);
        runs.end();
        return;
    }
    QNetworkReply *reply = sendRequest(manager, vrnapi::subPlatesRequest(jxNew, jxBegin, code, dates, dEnd));
    asked = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { parseSubPlates(reply); });
}

void ZBK::parseSubPlates(QNetworkReply *reply)
{
    reply->deleteLater();
    asked = nullptr;
    // The sub-plates of an earlier click never replace those of a later one; the reply dropped for it is not read,
    // so it is no failure either.
    if (runs.hasPending()) {
        runs.end();
        return;
    }
    QJsonArray list;
    vrnapi::readList(reply, vrnapi::LIST_UPPER, &list);
    // Emptiness alone picks the signal, so a failure that leaves the list empty looks the same as
    // a plate without sub-plates.
    if (list.isEmpty()) {
        emit zbkFinished(false);
    } else {
        zbk::parseSubPlates(list, &dataAll, &codeDataList);
        emit zbkFinished(dataAll, codeDataList);
        dataAll.clear();
        codeDataList.clear();
    }
    runs.end();
}
