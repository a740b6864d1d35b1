/*
 * Asks the data API for one day's list, sorted by change, and turns every stock entry into a row
 * of twelve texts. run builds the request from listQuery, fetches it with a check that the list is
 * there, and sends each entry of items through row. Rows gather in a member that is cleared at the
 * start of a run and emitted at its end, unless a newer start is waiting.
 */
#include "thslhb.h"

#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "workers/dragontiger/lhbfields.h"

namespace thslhb {

namespace {
const QString SEP = QStringLiteral("、");

QString amount(const QJsonObject &item, const char *key)
{
    // The text goes through yuanOf, so an absent member is formatted as an amount of 0.
    return formatAmount(lhb::yuanOf(item.value(QLatin1String(key))));
}
}

QString listQuery(const QString &dates)
{
    // Descending order by change matters together with the single page: if a day exceeds
    // PAGE_SIZE, the stocks cut off are those with the lowest changes.
    return Query()
        .add(QStringLiteral("order_field"), QStringLiteral("change"))
        .add(QStringLiteral("order_type"), QStringLiteral("desc"))
        .add(QStringLiteral("date"), dates)
        .add(QStringLiteral("filter"), QString())
        .add(QStringLiteral("page"), 1)
        .add(QStringLiteral("size"), PAGE_SIZE)
        .add(QStringLiteral("module"), QStringLiteral("org_hot_money"))
        .add(QStringLiteral("order_null_greater"), QStringLiteral("0"))
        .text();
}

QJsonArray items(const QJsonObject &reply)
{
    // The path has to match the one run gives to fetchWithArray, or the list checked would not be
    // the list read.
    return lhb::arrayAt(reply, {QStringLiteral("data"), QStringLiteral("items")});
}

QStringList row(const QJsonObject &item)
{
    QStringList seats;
    // The list carries a stock once per record range; a record over more days than one says which, since its
    // amounts differ from the day's.
    const qint64 days = lhb::wholeOf(item.value(QStringLiteral("range_days")));
    // A record over 3 days puts "3日" in front of the seat names. One day, a missing value or a
    // fraction adds nothing.
    if (days > 1)
        seats << QString::number(days) + QStringLiteral("日");
    // Tags of other types are passed over. With a three-day record and one hot_money tag A, the
    // cell reads "3日、A".
    for (const QJsonValue &tag : replyrows::entries(item.value(QStringLiteral("tags")), replyrows::Objects)) {
        const QJsonObject t = tag.toObject();
        if (t.value(QStringLiteral("type")).toString() == QLatin1String("hot_money"))
            seats << t.value(QStringLiteral("name")).toString();
    }
    QStringList concepts;
    for (const QJsonValue &concept : item.value(QStringLiteral("concept_list")).toArray())
        concepts << concept.toObject().value(QStringLiteral("name")).toString();
    // The change comes as a fraction: 0.1 is 10 %.
    const double change = lhb::numberOf(item.value(QStringLiteral("change"))) * 100.0;
    // Position is the only key to a cell. join puts the separator between names only, so a single
    // name stands without one and no names give an empty text.
    return {item.value(QStringLiteral("stock_code")).toString(),
            item.value(QStringLiteral("stock_name")).toString(),
            seats.join(SEP),
            lhb::fixed2(change),
            amount(item, "org_net_value"),
            amount(item, "hot_money_net_value"),
            concepts.join(SEP),
            QString::number(lhb::wholeOf(item.value(QStringLiteral("hot_rank")))),
            amount(item, "buy_value"),
            amount(item, "sell_value"),
            amount(item, "net_value"),
            item.value(QStringLiteral("limit_reason")).toString()};
}

}

THSLHB::THSLHB(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

THSLHB::~THSLHB() = default;

void THSLHB::run(QString dates)
{
    if (!runs.begin(this, [=] { run(dates); }))
        return;
    allData.clear();
    if (validate::isDate(dates)) {
        ApiRequest request;
        request.hostKey = Keys::THS_DATA_HOST;
        request.path = thslhb::PATH;
        request.query = thslhb::listQuery(dates);
        // No failure flag is asked for: a failed fetch returns an empty object, in which items
        // finds an empty array, so the run ends with an empty list.
        const QJsonObject reply =
            lhb::fetchWithArray(manager, request, {QStringLiteral("data"), QStringLiteral("items")}, nullptr);
        const QJsonArray stocks = replyrows::stocks(thslhb::items(reply), replyrows::codeAt(QStringLiteral("stock_code")),
                                                    "dragon-tiger: no entry is a stock's");
        for (const QJsonValue &item : stocks)
            allData.append(thslhb::row(item.toObject()));
    }
    // A newer start waiting behind this run makes its rows stale: only the newer one's are shown.
    if (!runs.hasPending())
        emit thslhbFinished(allData);
    // Reached on the path with a bad day too, since each begin that succeeded needs its end.
    runs.end();
}
