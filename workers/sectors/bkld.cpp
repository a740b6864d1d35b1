/*
 * Builds a table of the strongest plates over several days, one block of fixed height per day,
 * newest day first. The two kinds of run receive their dates in opposite orders, so the dates are
 * first brought to oldest first and then walked from the end. Each day is one request whose block
 * is appended at once, which makes the order of requests the order of the table.
 */
#include "bkld.h"

#include <algorithm>

#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/replyrows.h"
#include "common/jsonvalues.h"
#include "common/services.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace bkld {

QString liveQuery()
{
    return QStringLiteral("Order=1&a=RealRankingInfo&st=10&apiv=w33&Type=1&c=ZhiShuRanking&PhoneOSNew=1&DeviceID=%1"
                          "&Index=0&ZSType=7")
        .arg(Services::deviceId(DEVICE));
}

QString historyQuery(const QString &date)
{
    return QStringLiteral("Order=1&st=10&a=RealRankingInfo&c=ZhiShuRanking&PhoneOSNew=1&Index=0&Date=") + date
        + QStringLiteral("&Type=1&ZSType=7&");
}

// The reply puts the code first, while the row puts it last, in the order of Col.
QStringList plateRow(const QJsonArray &element)
{
    return {vrnapi::valueText(element.at(1)), QString::number(jsonvalues::toDouble(element.at(2)), 'g', 6),
            jsonvalues::fixedText(jsonvalues::toDouble(element.at(3)), 2), vrnapi::valueText(element.at(0))};
}

// A block has PLATES + 1 = 11 rows whatever the list holds: three plates give the heading, three
// filled rows and seven empty ones. Rows differ in width: three cells in the heading, four for a
// plate, none in the padding.
QList<QStringList> block(const QString &day, const QJsonArray &list)
{
    QList<QStringList> rows{{day, QStringLiteral("强度"), QStringLiteral("涨幅")}};
    const QJsonArray plates = replyrows::entries(list, replyrows::Arrays);
    for (int i = 0; i < PLATES; ++i)
        rows.append(i < plates.size() ? plateRow(plates.at(i).toArray()) : QStringList());
    return rows;
}

}

BKLD::BKLD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

BKLD::~BKLD() = default;

void BKLD::run(QStringList avaliableDate, bool jxNew)
{
    if (!runs.begin(this, [=] { run(avaliableDate, jxNew); }))
        return;
    data.clear();
    plates = entrychecks::Tally();
    if (jxNew && !avaliableDate.isEmpty()) {
        requestLive(avaliableDate.last());
        // With ten dates, mid(2) leaves eight. The newest was just fetched live and is skipped, so
        // seven past days follow it.
        requestHistory(avaliableDate.mid(qMax(0, avaliableDate.size() - bkld::DAYS)), true);
    } else if (!jxNew) {
        QStringList days = avaliableDate.mid(0, bkld::DAYS);
        // These dates come newest first, but requestHistory walks from the end, so they are turned
        // round.
        std::reverse(days.begin(), days.end());
        requestHistory(days, false);
    }
    // Days whose plates were all of another type: their headings stand for nothing.
    if (plates.noneKept())
        data.clear();
    emit bkldFinished(data);
    data.clear();
    runs.end();
}

void BKLD::requestLive(const QString &date)
{
    requestDay(date, true);
}

void BKLD::requestHistory(const QStringList &dates, bool skipNewest)
{
    // With skipNewest and a single date the index starts at -1 and nothing is asked.
    for (int i = dates.size() - (skipNewest ? 2 : 1); i >= 0; --i)
        requestDay(dates.at(i), false);
}

// For the live day the date serves only as the block's heading; the query does not carry it.
void BKLD::requestDay(const QString &date, bool live)
{
    QJsonArray list;
    // A past day of another form is not asked for; its block stays, empty.
    if (live)
        vrnapi::fetchList(manager,
                          needing(vrn::get(vrnapi::QUOTE_HOST, bkld::liveQuery()), {Services::deviceKey(bkld::DEVICE)}),
                          vrnapi::LIST, &list);
    else if (validate::isDate(date))
        vrnapi::fetchList(manager, vrn::get(vrnapi::HISTORY_HOST, bkld::historyQuery(date)), vrnapi::LIST, &list);
    // A plate without its name or its code of digits (which the click asks for) is no plate; a day of none is
    // filled as a failed one.
    list = plates.kept(list, vrnapi::isPlateEntry, "plate rotation: no entry is a plate's");
    data.append(bkld::block(date, list));
}
