/*
 * Lists the hot-spot stocks of one day, with a row for each plate a stock belongs to, and counts
 * the rows per plate. run() first fetches the plates, whose descriptions requestPlates() keeps in
 * plateDescriptions, and then the stocks, which requestStocks() joins to those descriptions by
 * plate name. Stocks come as bare arrays, so SurgeColumns takes the place of each value from the
 * reply's own field list before stockRow() reads it. Both result lists go out in one signal, also
 * when a request failed.
 */
#include "xgbrdjd.h"

#include <algorithm>
#include <utility>

#include <QMap>
#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/markettime.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"

namespace xgbrdjd {

namespace {
const QString PLATES_PATH = QStringLiteral("/api/surge_stock/plates");
const QString STOCKS_PATH = QStringLiteral("/api/surge_stock/stocks");

ApiRequest flashRequest(const QString &path, const QString &query)
{
    ApiRequest request;
    request.hostKey = Keys::XGB_FLASH_HOST;
    request.path = path;
    request.query = query;
    return request;
}

QJsonArray itemsOf(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("items")).toArray();
}

QString fixed2(double value)
{
    return jsonvalues::fixedText(value, 2);
}

QString oneLine(QString text)
{
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\t'));
    return text;
}
}

QString platesQuery(const QString &date)
{
    const QDateTime midnight = markettime::parse(date, QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("date=") + QString::number(midnight.toSecsSinceEpoch());
}

QString stocksQuery(const QString &date)
{
    // Works on a copy, as remove() changes the string in place: "2024-03-05" is sent as 20240305,
    // while the plates request takes the same day as epoch seconds.
    return QStringLiteral("date=") + QString(date).remove(QLatin1Char('-'))
           + QStringLiteral("&normal=true&uplimit=true");
}

// itemsOf() gives an empty array both for a missing list and for an empty one; this check tells a
// wrong shape from a day without entries.
bool readable(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("items")).isArray();
}

QHash<QString, QString> plateDescriptions(const QJsonObject &reply)
{
    QHash<QString, QString> out;
    for (const QJsonValue &value : itemsOf(reply)) {
        const QJsonObject plate = value.toObject();
        // A name that comes twice keeps the later description.
        out.insert(plate.value(QStringLiteral("name")).toString(), plate.value(QStringLiteral("description")).toString());
    }
    return out;
}

SurgeColumns SurgeColumns::of(const QJsonObject &reply)
{
    SurgeColumns at;
    const QJsonArray fields = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("fields")).toArray();
    // Without a field list the default places of SurgeColumns stand.
    if (fields.isEmpty())
        return at;
    const std::pair<const char *, int SurgeColumns::*> names[] = {
        {"code", &SurgeColumns::code},
        {"prod_name", &SurgeColumns::name},
        {"cur_price", &SurgeColumns::price},
        {"px_change_rate", &SurgeColumns::change},
        {"circulation_value", &SurgeColumns::circulation},
        {"description", &SurgeColumns::description},
        {"enter_time", &SurgeColumns::enterTime},
        {"up_limit", &SurgeColumns::upLimit},
        {"plates", &SurgeColumns::plates},
        {"time_on_market", &SurgeColumns::timeOnMarket},
        {"turnover_ratio", &SurgeColumns::turnover},
        {"m_days_n_boards", &SurgeColumns::boards},
    };
    // A field the list does not name reads as missing, not as the one at its documented place.
    for (const auto &name : names) {
        // -1 marks an absent field: QJsonArray::at(-1) gives an undefined value, which toString()
        // turns into empty text and toBool() into false. The loop does not stop at a match, so a
        // name listed twice takes its last place.
        int index = -1;
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).toString() == QLatin1String(name.first))
                index = i;
        at.*name.second = index;
    }
    return at;
}

// The change and turnover rates arrive as fractions and leave as percentages: 0.0532 becomes
// "5.32". The enter time is passed on only for a stock at its upper limit; the others get "0".
QStringList stockRow(const QJsonArray &stock, const QString &plate, const QString &description,
                     const SurgeColumns &at)
{
    const bool limitUp = stock.at(at.upLimit).toBool();
    return {stock.at(at.code).toString().left(6),
            stock.at(at.name).toString(),
            plate,
            description,
            stock.at(at.boards).toString(),
            fixed2(jsonvalues::toDouble(stock.at(at.price))),
            fixed2(jsonvalues::toDouble(stock.at(at.change)) * 100),
            limitUp ? QString::number(jsonvalues::toInt64(stock.at(at.enterTime))) : QStringLiteral("0"),
            fixed2(jsonvalues::toDouble(stock.at(at.turnover)) * 100),
            formatAmount(jsonvalues::toInt64(stock.at(at.circulation))),
            oneLine(stock.at(at.description).toString())};
}

QList<QStringList> stockRows(const QJsonObject &reply, const QHash<QString, QString> &descriptions,
                             const BoardFlags &flags)
{
    QList<QStringList> rows;
    const SurgeColumns at = SurgeColumns::of(reply);
    const QJsonArray stocks = replyrows::stocks(itemsOf(reply), replyrows::codeAt(at.code, replyrows::Affix::MarketSuffix),
                                                "hot-spot stocks: no entry is a stock's");
    // Every row is a stock's plate: a field list that names no plates makes none, which is no empty day.
    if (at.plates < 0 && !stocks.isEmpty()) {
        failCurrentRun("hot-spot stocks: the field list names no plates");
        return rows;
    }
    for (const QJsonValue &value : stocks) {
        const QJsonArray stock = value.toArray();
        if (flags.drops(stock.at(at.code).toString().left(6), stock.at(at.name).toString()))
            continue;
        // A stock in three plates makes three rows that differ only in the plate and its
        // description; one without plates makes none.
        for (const QJsonValue &plateValue : replyrows::entries(stock.at(at.plates), replyrows::Objects)) {
            const QString plate = plateValue.toObject().value(QStringLiteral("name")).toString();
            rows.append(stockRow(stock, plate, descriptions.value(plate), at));
        }
    }
    return rows;
}

// Column 2 is the plate set by stockRow(). A stock in several plates counts once in each, so the
// counts can add up to more than the number of stocks.
QList<QStringList> countRows(const QList<QStringList> &rows)
{
    QMap<QString, int> counts;
    for (const QStringList &row : rows)
        ++counts[row.value(2)];
    QList<QStringList> out;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        out.append({it.key(), QString::number(it.value())});
    // The map yields the plates in key order and the stable sort keeps that order among equals:
    // counts A 2, B 5, C 2 come out as B, A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const QStringList &a, const QStringList &b) { return a.at(1).toInt() > b.at(1).toInt(); });
    return out;
}

}

XGBRDJD::XGBRDJD(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

XGBRDJD::~XGBRDJD() = default;

void XGBRDJD::run(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    if (!runs.begin(this, [=] { run(dates, ST, KC, CY, ZHUBAN); }))
        return;
    data.clear();
    bkztData.clear();
    plateDescriptions = QJsonObject();
    if (validate::isDate(dates)) {
        // Must precede requestStocks(), which reads the descriptions that this call stores.
        requestPlates(dates);
        requestStocks(dates, BoardFlags::of(ST, KC, CY, ZHUBAN));
    } else {
        runs.fail();
    }
    emit xgbrdjdFinished(data, bkztData);
    runs.end();
}

void XGBRDJD::requestPlates(const QString &date)
{
    bool failed = false;
    const QJsonObject reply =
        fetchJson(manager, xgbrdjd::flashRequest(xgbrdjd::PLATES_PATH, xgbrdjd::platesQuery(date)), &failed);
    // Marks the run failed but lets it go on: without descriptions the stocks still get their
    // rows, with that column empty.
    if (!failed && !xgbrdjd::readable(reply))
        runs.fail();
    const QHash<QString, QString> descriptions = xgbrdjd::plateDescriptions(reply);
    for (auto it = descriptions.cbegin(); it != descriptions.cend(); ++it)
        plateDescriptions.insert(it.key(), it.value());
}

void XGBRDJD::requestStocks(const QString &date, const BoardFlags &flags)
{
    bool failed = false;
    const QJsonObject reply =
        fetchJson(manager, xgbrdjd::flashRequest(xgbrdjd::STOCKS_PATH, xgbrdjd::stocksQuery(date)), &failed);
    if (!failed && !xgbrdjd::readable(reply))
        runs.fail();
    QHash<QString, QString> descriptions;
    for (auto it = plateDescriptions.constBegin(); it != plateDescriptions.constEnd(); ++it)
        descriptions.insert(it.key(), it.value().toString());
    data = xgbrdjd::stockRows(reply, descriptions, flags);
    // Counted from the filtered rows, so stocks dropped by the flags are in neither list.
    bkztData = xgbrdjd::countRows(data);
}
