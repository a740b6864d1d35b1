/*
 * Collects two sets of stock lists, one list of each set per pidType, and sends them together as
 * data1 and data2. run() walks the types upwards and asks for both lists of a type in turn;
 * fetch() chooses the host, checks the shape of the reply and notes failures, and the row
 * functions turn the stocks into texts. Each request step appends exactly one list, empty if need
 * be, because a receiver can tell the types apart only by position.
 */
#include "ltjj.h"

#include <QLocale>
#include <QNetworkAccessManager>

#include "common/replyrows.h"
#include "common/jsonvalues.h"
#include "common/amount.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace ltjj {

namespace {
// A number in its shortest form (10 stays "10", 9.98 "9.98"), a numeric text as it is; a text that is no
// number reads as 0.
QString valueText(const QJsonValue &value)
{
    return jsonvalues::numberFieldText(value);
}

// The day is appended after arg() has filled in the type, so its text takes no part in the
// placeholder replacement.
QString withDay(const QString &query, const QString &date, bool jxNew)
{
    return jxNew ? query : query + QStringLiteral("&Day=") + date;
}
}

// The live form leaves the date out and names another "c" value than the dated one, so the query
// must go with the host fetch() picks from the same jxNew.
QString performanceQuery(int pidType, const QString &date, bool jxNew)
{
    if (jxNew)
        return QStringLiteral("Order=0&a=DailyLimitPerformance&st=2000&Type=4&c=HomeDingPan&PhoneOSNew=1&Index=0"
                              "&PidType=%1").arg(pidType);
    return withDay(QStringLiteral("Order=0&st=2000&a=DailyLimitPerformance&c=HisHomeDingPan&PhoneOSNew=1&Index=0"
                                  "&Type=4&PidType=%1").arg(pidType), date, jxNew);
}

QString performance2Query(int pidType, const QString &date, bool jxNew)
{
    if (jxNew)
        return QStringLiteral("Order=0&a=DailyLimitPerformance2&st=500&Type=4&c=HomeDingPan&PhoneOSNew=1&Index=0"
                              "&PidType=%1").arg(pidType);
    return withDay(QStringLiteral("Order=0&st=500&a=DailyLimitPerformance2&c=HisHomeDingPan&PhoneOSNew=1&Index=0"
                                  "&Type=4&PidType=%1").arg(pidType), date, jxNew);
}

QJsonArray stocks(const QJsonObject &reply)
{
    return replyrows::stocks(reply.value(QStringLiteral("info")).toArray().at(0), replyrows::codeAt(0),
                             "limit-up performance: no entry is a stock's");
}

QStringList performanceRow(const QJsonArray &stock)
{
    // An empty array has no last element, so an undefined value stands in for it. Otherwise the
    // last element follows element 5 in brackets, as in "AI(3)".
    const QJsonValue last = stock.isEmpty() ? QJsonValue() : stock.at(stock.size() - 1);
    // Element 4 is passed on as a plain number, not as a formatted time.
    return {stock.at(0).toString(),
            stock.at(1).toString(),
            QString::number(jsonvalues::toInt64(stock.at(4))),
            formatAmount(jsonvalues::toInt64(stock.at(13))),
            stock.at(5).toString() + QLatin1Char('(') + QString::number(jsonvalues::wholeNumber(last)) + QLatin1Char(')')};
}

QStringList performance2Row(const QJsonArray &stock)
{
    // The amount in element 11 is placed ahead of the text in element 6, so the columns do not
    // follow the order of the reply.
    return {stock.at(0).toString(),
            stock.at(1).toString(),
            valueText(stock.at(4)),
            valueText(stock.at(5)),
            formatAmount(jsonvalues::toInt64(stock.at(11))),
            stock.at(6).toString()};
}

QList<QStringList> performanceRows(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value : stocks(reply))
        rows.append(performanceRow(value.toArray()));
    return rows;
}

QList<QStringList> performance2Rows(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value : stocks(reply))
        rows.append(performance2Row(value.toArray()));
    return rows;
}

}

LTJJ::LTJJ(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

LTJJ::~LTJJ() = default;

void LTJJ::run(QString dates, bool jxNew)
{
    // A start during a wait (a date change re-runs the page) runs once this run has shown its lists.
    if (!runs.begin(this, [=] { run(dates, jxNew); }))
        return;
    // Both lists only grow during a run, so without this the types of an earlier run would come
    // first and shift the positions.
    data1.clear();
    data2.clear();
    failed = false;
    for (int pidType = 1; pidType <= ltjj::PID_TYPES; ++pidType) {
        requestLimitPerformance(dates, jxNew, pidType);
        requestLimitPerformance2(dates, jxNew, pidType);
    }
    // Index 0 in either list belongs to type 1, index 1 to type 2, and so on.
    emit ltjjFinished(data1, data2);
    if (failed)
        emit ltjjFailed();
    runs.end();
}

QJsonObject LTJJ::fetch(const QString &query, bool jxNew)
{
    ApiRequest request = vrn::get(jxNew ? Keys::VRN_LIVE_HOST : Keys::VRN_HISTORY_HOST, query);
    request.timeoutMs = timeoutMs;
    bool requestFailed = false;
    const QJsonObject reply = fetchJsonNoting(manager, request, &requestFailed);
    // "info" holds the list of stocks first.
    const QJsonValue info = reply.value(QStringLiteral("info"));
    const QJsonValue list = info.toArray().at(0);
    // The shape is checked only if the request itself succeeded. An empty "info" or an empty first
    // list counts as a type without stocks; a filled list must hold at least one array.
    if (!requestFailed
        && !replyrows::holds(info.isArray()
                                 && (info.toArray().isEmpty()
                                     || (list.isArray()
                                         && (list.toArray().isEmpty()
                                             || !replyrows::entries(list, replyrows::Arrays).isEmpty()))),
                             "limit-up performance: the reply holds no list"))
        requestFailed = true;
    // Once set, the flag stays for the rest of the run, so a later good reply does not hide an
    // earlier failure.
    failed = failed || requestFailed;
    // An empty object keeps the content of a failed or misshapen reply out of the rows.
    return requestFailed ? QJsonObject() : reply;
}

void LTJJ::requestLimitPerformance(const QString &date, bool jxNew, int pidType)
{
    // Without a valid day there is nothing to ask for, yet an empty list is added to keep the
    // positions. This does not count as a failure.
    if (!jxNew && !validate::isDate(date)) {
        data1.append(QList<QStringList>());
        return;
    }
    data1.append(ltjj::performanceRows(fetch(ltjj::performanceQuery(pidType, date, jxNew), jxNew)));
}

void LTJJ::requestLimitPerformance2(const QString &date, bool jxNew, int pidType)
{
    if (!jxNew && !validate::isDate(date)) {
        data2.append(QList<QStringList>());
        return;
    }
    data2.append(ltjj::performance2Rows(fetch(ltjj::performance2Query(pidType, date, jxNew), jxNew)));
}
