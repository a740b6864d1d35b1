#include "brxg.h"

#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace brxg {

namespace {
// The device the live list presents.
constexpr int DEVICE = 1;

QString text(const QJsonValue &value)
{
    // Group codes come as numbers or as texts; a number is written without a decimal point.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}
}

QString liveQuery()
{
    return QStringLiteral("a=GroupCount_w28&apiv=w36&Type=0_0_0_0_0&c=StockNewHigh&PhoneOSNew=1&DeviceID=%1"
                          "&VerSion=5.14.0.0&")
        .arg(Services::deviceId(DEVICE));
}

QString historyQuery(const QString &date)
{
    return QStringLiteral("a=GroupCount_w28&Type=0_0_0_0_0&c=StockNewHigh&PhoneOSNew=1&Date=") + date;
}

QStringList groupRow(const QJsonArray &entry, bool live)
{
    QString name = entry.at(0).toString();
    if (live)
        name.remove(QLatin1Char(' '));
    const QString counts = entry.at(1).toString();
    return {text(entry.at(2)), name, counts.section(QLatin1Char(','), 0, 0),
            counts.contains(QLatin1Char(',')) ? counts.section(QLatin1Char(','), 1, 1) : QString()};
}

QList<QStringList> groupRows(const QJsonObject &reply, bool live)
{
    QList<QStringList> rows;
    // A group without its name or its code of digits (which the group click asks for) is no group.
    const QJsonArray groups = entrychecks::kept(
        reply.value(QStringLiteral("List")).toArray(),
        [](const QJsonValue &group) {
            return entrychecks::isName(group.toArray().at(0)) && entrychecks::isDigitCode(group.toArray().at(2));
        },
        "new highs: no entry is a group's");
    for (const QJsonValue &value : groups)
        rows.append(groupRow(value.toArray(), live));
    return rows;
}

}

namespace {
const QString LIST = QStringLiteral("List");
}

BRXG::BRXG(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

BRXG::~BRXG() = default;

void BRXG::run(QStringList dateList, bool jxNew)
{
    if (!runs.begin(this, [=] { run(dateList, jxNew); }))
        return;
    rows2.clear();
    const QStringList dates = dateList.mid(0, brxg::MAX_DATES);
    if (jxNew && !dates.isEmpty()) {
        requestLive();
        requestHistory(dates.mid(1));
    } else {
        requestHistory(dates);
    }
    // A newer start waits: this run's days are no longer asked for, so its result never shows.
    if (!runs.hasPending())
        emit brxgFinished(QVariant::fromValue(rows2));
    rows2.clear();
    runs.end();
}

void BRXG::requestLive()
{
    rows = brxg::groupRows(replyrows::fetch(manager,
                                            needing(vrn::get(Keys::VRN_LIVE_HOST, brxg::liveQuery()),
                                                    {Services::deviceKey(brxg::DEVICE)}),
                                            LIST, replyrows::Arrays, "new highs: the reply holds no list"),
                           true);
    rows2.append(rows);
    rows.clear();
}

void BRXG::requestHistory(const QStringList &dates)
{
    for (const QString &date : dates) {
        rows.clear();
        // A date of another form is not sent; its place stays, empty.
        if (validate::isDate(date))
            rows = brxg::groupRows(replyrows::fetch(manager, vrn::get(Keys::VRN_HISTORY_HOST, brxg::historyQuery(date)),
                                                    LIST, replyrows::Arrays, "new highs: the reply holds no list"),
                                   false);
        rows2.append(rows);
    }
    rows.clear();
}
