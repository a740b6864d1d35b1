/*
 * Collects the stocks of one group day by day and splits each day into those that joined and the
 * others. A run goes through its dates one after another; each fetch hands back its reply before
 * the next date is asked, and starts arriving meanwhile are left to SerialRuns. The lists in data1
 * and data2 grow together, one entry per date, and go out in a single signal at the end.
 */
#include "brxgxz.h"

#include <QNetworkAccessManager>

#include "common/clock.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace brxgxz {

namespace {
double number(const QJsonValue &value)
{
    return jsonvalues::numberOnly(value);
}
}

QString liveQuery(const QString &code)
{
    return QStringLiteral("a=GetGroupStock_ByGroup_W28&Type=0_0_0_0_0&c=StockNewHigh&PhoneOSNew=1&GroupID=") + code;
}

QString historyQuery(const QString &date, const QString &code)
{
    return QStringLiteral("a=GetGroupStock_ByGroup_W28&Type=0_0_0_0_0&c=StockNewHigh&PhoneOSNew=1&&Date=") + date
        + QStringLiteral("&GroupID=") + code;
}

QStringList stockRow(const QJsonArray &entry)
{
    // The change keeps six significant digits: 3.14159265 becomes "3.14159".
    return {entry.at(0).toString(), entry.at(1).toString().remove(QLatin1Char(' ')),
            QString::number(number(entry.at(3)), 'g', 6)};
}

bool joinedThatDay(const QJsonArray &entry)
{
    return jsonvalues::wholeNumber(entry.at(11)) == 1;
}

}

BRXGXZ::BRXGXZ(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

BRXGXZ::~BRXGXZ() = default;

void BRXGXZ::run(QStringList dateList, QString code)
{
    if (!runs.begin(this, [=] { run(dateList, code); }))
        return;
    data1.clear();
    data2.clear();
    const QStringList dates = dateList.mid(0, brxgxz::MAX_DATES);
    // Read once per run, so the choice between live and history compares each date with the same
    // day even if midnight passes during the fetches.
    const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    for (const QString &date : dates)
        requestGroupStocks(date, code, today);
    // Carries the dates as they were given, not the shortened list: for nine dates the receiver
    // gets nine here, but seven lists in the next signal.
    emit brxgxzAnswered(dateList, code);
    emit brxgxzFinished(QVariant::fromValue(data1), QVariant::fromValue(data2));
    runs.end();
}

void BRXGXZ::requestGroupStocks(const QString &date, const QString &code, const QString &today)
{
    QList<QStringList> joined;
    QList<QStringList> others;
    // The code comes from a reply and the date from a group box title: neither goes out in another form.
    if (validate::isNumericId(code) && validate::isDate(date)) {
        // Only today's date uses the live query, which carries no date; the others name their day.
        const QJsonObject reply = replyrows::fetch(
            manager,
            date == today ? vrn::get(Keys::VRN_LIVE_HOST, brxgxz::liveQuery(code))
                          : vrn::get(Keys::VRN_HISTORY_HOST, brxgxz::historyQuery(date, code)),
            QStringLiteral("List"), replyrows::codeAt(0), "new-high group: the reply holds no list");
        for (const QJsonValue &value : reply.value(QStringLiteral("List")).toArray()) {
            const QJsonArray entry = value.toArray();
            (brxgxz::joinedThatDay(entry) ? joined : others).append(brxgxz::stockRow(entry));
        }
    }
    // Appended even when the date or code was refused or the reply was empty, because element n
    // must belong to date n.
    data1.append(joined);
    data2.append(others);
}
