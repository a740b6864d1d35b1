#include "qjtj.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/validate.h"
#include "common/vrnapi.h"

QJTJ::QJTJ(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

void QJTJ::run(const QString &startDate, const QString &endDate, bool jxNew)
{
    // Two date changes in a row: the later range runs after this one, so its rows are the ones shown last.
    if (!runs.begin(this, [=] { run(startDate, endDate, jxNew); }))
        return;
    requestStatistics(startDate, endDate, jxNew);
    emit qjtjFinished(data);
    runs.end();
}

void QJTJ::requestStatistics(const QString &startDate, const QString &endDate, bool jxNew)
{
    data.clear();
    if (!validate::isDate(startDate) || !validate::isDate(endDate))
        return;
    QJsonArray list;
    if (!vrnapi::fetchList(manager, vrnapi::intervalPlatesRequest(jxNew, startDate, endDate), vrnapi::LIST_UPPER,
                           &list))
        return;
    // A list of plates: entries of another kind are skipped, and a list of nothing else is of the wrong shape.
    if (replyrows::take(list, replyrows::Arrays, &list, "interval plates: no entry is a plate's"))
        list = entrychecks::kept(list, vrnapi::isPlateEntry, "interval plates: no entry is a plate's");
    for (const QJsonValue &value : qAsConst(list))
        data.append(vrnapi::intervalPlateRow(value.toArray()));
}
