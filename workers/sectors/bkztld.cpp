/*
 * Builds one column of plate labels per day, newest day first, and a map from plate name plus day
 * to that plate's stocks. With jxNew set, run() fetches the last date through the live query and
 * the earlier ones through the history query; otherwise all days come from history. Both paths
 * pass the reply through keptPlates() and parsePlates(), which fill data and jsonObj. The tally in
 * plates runs over all days of a run, so it has to be reset before the first request and read
 * after the last.
 */
#include "bkztld.h"

#include <algorithm>

#include <QNetworkAccessManager>
#include <QTime>

#include "common/amount.h"
#include "common/clock.h"
#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"
#include "workers/sectors/daycolumn.h"

namespace bkztld {

namespace {
QString textOnly(const QJsonValue &value)
{
    // A number or null gives empty text here; it is not converted.
    return value.isString() ? value.toString() : QString();
}
}

QString liveQuery()
{
    return QStringLiteral("a=GetPlateInfo&st=1000&apiv=w36&c=DailyLimitResumption&PhoneOSNew=1&DeviceID=%1"
                          "&VerSion=5.14.0.0&Index=0&")
        .arg(Services::deviceId(DEVICE));
}

QString historyQuery(const QString &date)
{
    // The date is appended as it stands, so its form has to be checked before the call, as
    // requestHistory() does.
    return QStringLiteral("a=GetPlateInfo&st=100&c=HisLimitResumption&PhoneOSNew=1&Index=0&Date=") + date;
}

QString parseBoardCount(const QString &text)
{
    return parseBoardCountPair(text, BoardPairForm::RotationLadder);
}

QStringList parsePlates(const QJsonArray &list, const QString &day, QJsonObject *stocks)
{
    QStringList column{day};
    for (const QJsonValue &value : replyrows::entries(list, replyrows::Objects)) {
        const QJsonObject plate = value.toObject();
        const QString name = textOnly(plate.value(QStringLiteral("ZSName")));
        const QJsonValue num = plate.value(QStringLiteral("num"));
        // A num sent as text counts as 0, and the plate keeps its label.
        const qint64 count = num.isDouble() ? jsonvalues::toInt64(num) : 0;
        QJsonArray entries;
        const QJsonArray members = replyrows::stocks(plate.value(QStringLiteral("StockList")), replyrows::codeAt(0),
                                                     "plate rotation: no entry is a stock's");
        for (const QJsonValue &stock : members) {
            const QJsonArray s = stock.toArray();
            entries.append(QJsonArray{textOnly(s.at(0)), textOnly(s.at(1)), jsonvalues::toInt64(s.at(6)),
                                      bkztld::parseBoardCount(textOnly(s.at(9)))});
        }
        // A plate named twice in one reply keeps both labels; the later one's stocks stand under the key.
        stocks->insert(name + day, entries);
        // The label shows the reply's num, not the size of entries, so the two can differ when
        // entries were filtered out.
        column.append(daycolumn::label(name, count));
    }
    return column;
}

}

BKZTLD::BKZTLD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

BKZTLD::~BKZTLD() = default;

void BKZTLD::run(QStringList dateList, bool jxNew)
{
    if (!runs.begin(this, [=] { run(dateList, jxNew); }))
        return;
    data.clear();
    jsonObj = QJsonObject();
    plates = entrychecks::Tally();
    if (jxNew && !dateList.isEmpty()) {
        // The live day goes first because columns are appended as they arrive: for days A, B, C
        // the order is C, then B, A.
        requestLive(dateList.last());
        // With 25 days the slice starts at index 5; its last day is the live one, which leaves 19
        // for history and 20 columns in all. qMax keeps the start at 0 for shorter lists.
        requestHistory(dateList.mid(qMax(0, dateList.size() - bkztld::MAX_DAYS)), true);
    } else if (!jxNew) {
        QStringList days = dateList.mid(0, bkztld::MAX_DAYS);
        // requestHistory() walks its list from the end, so the newest-first input is turned round
        // to come out newest first again.
        std::reverse(days.begin(), days.end());
        requestHistory(days, false);
    }
    // Days whose plates were all of another type: their columns stand for nothing.
    if (plates.noneKept()) {
        data.clear();
        jsonObj = QJsonObject();
    }
    emit bkztldFinished(data, jsonObj);
    // The signal's arguments are values, so clearing the member takes nothing from a receiver.
    data.clear();
    runs.end();
}

void BKZTLD::requestLive(const QString &date)
{
    // Today's ladder is complete only from 16:30 on.
    if (date == Clock::today().toString(QStringLiteral("yyyy-MM-dd")) && Clock::time() < QTime(16, 30)) {
        // Either way through this method appends exactly one column, which keeps the live day at
        // the front of data.
        data.append({date, bkztld::NOT_CLOSED, bkztld::NOT_CLOSED, bkztld::NOT_CLOSED});
        jsonObj.insert(QString(), QString());
        return;
    }
    QJsonArray list;
    vrnapi::fetchList(manager,
                      needing(vrn::get(vrnapi::QUOTE_HOST, bkztld::liveQuery()), {Services::deviceKey(bkztld::DEVICE)}),
                      vrnapi::LIST, &list);
    data.append(bkztld::parsePlates(keptPlates(list), date, &jsonObj));
}

void BKZTLD::requestHistory(const QStringList &dates, bool skipNewest)
{
    // With skipNewest the walk starts one before the last day, which requestLive() has already
    // filled; a single date then starts at -1 and asks nothing.
    for (int i = dates.size() - (skipNewest ? 2 : 1); i >= 0; --i) {
        const QString &date = dates.at(i);
        QJsonArray list;
        // A day of another form is not asked for; its column holds the day alone.
        if (validate::isDate(date))
            vrnapi::fetchList(manager, vrn::get(vrnapi::HISTORY_HOST, bkztld::historyQuery(date)), vrnapi::LIST,
                              &list);
        data.append(bkztld::parsePlates(keptPlates(list), date, &jsonObj));
    }
}

QJsonArray BKZTLD::keptPlates(const QJsonArray &list)
{
    // A plate is its name: one of another type labels nothing and keys nothing; a day of none is filled as a
    // failed one.
    const auto isPlate = [](const QJsonValue &value) {
        return value.isObject() && entrychecks::isName(value.toObject().value(QStringLiteral("ZSName")));
    };
    // The member tally adds up over the live and the history days, so run() empties the result on
    // the strength of the whole run, not of one day.
    return plates.kept(list, isPlate, "plate rotation: no entry is a plate's");
}
