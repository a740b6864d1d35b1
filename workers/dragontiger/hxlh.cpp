/*
 * Turns three review replies into display data: core plates and dragon-tiger deals become rows of
 * five cells, and the market ladder becomes an object keyed by level. A run fetches and parses
 * them one after another, holds the results in three members, sends them in one signal and empties
 * the members again. The parsers depend on nothing but the reply, and an empty reply gives an
 * empty result, so one failed dataset does not disturb the other two.
 */
#include "hxlh.h"

#include <algorithm>
#include <initializer_list>

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "workers/dragontiger/lhbfields.h"

namespace hxlh {

namespace {
constexpr int STOCKS_SHOWN = 3;
constexpr int ENTRIES_PER_ROW = 4;
// The width shared by both tables. A side's row is its caption and ENTRIES_PER_ROW entries, 1 + 4;
// a group's row is an empty cell, the label and STOCKS_SHOWN stocks, 2 + 3. Changing one of these
// constants means changing the others, and the plate heading, which spells out its five cells.
constexpr int COLUMNS = 5;
const replyrows::CodeAt STOCK_ID = replyrows::codeAt(QStringLiteral("StockID"));

// A missing value, or one that is no string, reads as empty text; a number is not converted.
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

QJsonArray list(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("List")).toArray();
}

// An entry whose texts named by keys are texts (or missing); entries of another type head no rows.
bool textsAt(const QJsonValue &value, std::initializer_list<const char *> keys)
{
    // Something that is no object turns into an empty one here, whose missing texts would pass, so
    // the isObject test below is what keeps it out.
    const QJsonObject o = value.toObject();
    return value.isObject() && std::all_of(keys.begin(), keys.end(), [&o](const char *key) {
               return entrychecks::isName(o.value(QLatin1String(key)));
           });
}

// A level of the ladder is keyed by its number.
bool isLevel(const QJsonValue &value)
{
    const QJsonValue tip = value.toObject().value(QStringLiteral("Tip"));
    return value.isObject() && entrychecks::isDigitCode(tip);
}

// With id 600001, name X and tips T the text is 600001X(T); without tips the brackets are left out
// too.
QString stockText(const QJsonObject &stock)
{
    QString out = text(stock, "StockID") + text(stock, "StockName");
    const QString tips = text(stock, "Tips");
    if (!tips.isEmpty())
        out += QLatin1Char('(') + tips + QLatin1Char(')');
    return out;
}

// "买入:" or "卖出:" with the side's total, then its entries four to a row, the last row padded.
void appendSide(QList<QStringList> &rows, const QString &caption, const QJsonArray &entries)
{
    // The total is summed before any row is built, because it stands in the first one.
    qint64 total = 0;
    QStringList texts;
    for (const QJsonValue &value :
         replyrows::stocks(entries, replyrows::codeAt(QStringLiteral("Sto")), "core dragon-tiger: no entry is a stock's")) {
        const QJsonObject e = value.toObject();
        const qint64 money = lhb::yuanOf(e.value(QStringLiteral("Money")));
        total = jsonvalues::addClamped(total, money);
        texts << text(e, "Sto") + text(e, "StoN") + QLatin1Char('(') + formatAmount(money) + QLatin1Char(')');
    }
    int next = 0;
    // The body runs once even without entries, so an empty side still shows its caption and a zero
    // total. Five entries make two rows, the second with an empty first cell, the fifth entry and
    // three empty cells; value() gives empty text past the end, which is what pads the row.
    do {
        QStringList row {next == 0 ? caption + formatAmount(total) : QString()};
        for (int i = 0; i < ENTRIES_PER_ROW; ++i, ++next)
            row << texts.value(next);
        rows.append(row);
    } while (next < texts.size());
}
}

// Live and history requests go to different hosts, and a live one leaves the day out, so dates has
// no effect when jxNew is set.
ApiRequest reviewRequest(const QString &action, const QString &dates, bool jxNew)
{
    Query query;
    query.add(QStringLiteral("a"), action).add(QStringLiteral("c"), QStringLiteral("FuPanLa"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"));
    if (!jxNew)
        query.add(QStringLiteral("Date"), dates);
    return vrn::get(jxNew ? Keys::VRN_LIVE_HOST2 : Keys::VRN_HISTORY_HOST, query.text());
}

// Three kinds have names of their own; any other is taken as a count, so 3 becomes 3板. A missing
// kind leaves the bare 板.
QString groupLabel(const QString &tdType)
{
    if (tdType == QLatin1String("0"))
        return QStringLiteral("反包");
    if (tdType == QLatin1String("8"))
        return QStringLiteral("妖股");
    if (tdType == QLatin1String("9"))
        return QStringLiteral("打开高度");
    return tdType + QStringLiteral("板");
}

// Each plate gives a heading row and then one row per group. A plate without groups keeps its
// heading alone.
QList<QStringList> parsePlateCore(const QJsonObject &reply)
{
    QList<QStringList> rows;
    const auto isPlate = [](const QJsonValue &value) { return textsAt(value, {"ZSName"}); };
    for (const QJsonValue &value : entrychecks::kept(list(reply), isPlate, "core plates: no entry is a plate's")) {
        const QJsonObject plate = value.toObject();
        rows.append({text(plate, "ZSName") + QLatin1Char(':') + text(plate, "Count") + QStringLiteral("只"), QString(),
                     QString(), QString(), QString()});
        // A group is labelled by its kind's text.
        const auto isGroup = [](const QJsonValue &group) { return textsAt(group, {"TDType"}); };
        for (const QJsonValue &group : entrychecks::kept(plate.value(QStringLiteral("TD")).toArray(), isGroup,
                                                         "core plates: no entry is a group's")) {
            const QJsonObject g = group.toObject();
            const QJsonArray stocks = replyrows::stocks(g.value(QStringLiteral("Stock")), STOCK_ID,
                                                        "core plates: no entry is a stock's");
            QStringList row {QString(), groupLabel(text(g, "TDType"))};
            // Stocks after the third are dropped, and missing ones become empty cells so that the
            // row keeps its width.
            for (int i = 0; i < STOCKS_SHOWN; ++i)
                row << (i < stocks.size() ? stockText(stocks.at(i).toObject()) : QString());
            rows.append(row);
        }
    }
    return rows;
}

// Each trader takes at least three rows: the name, the buys and the sells. With five buys and no
// sells it takes four, 1 + 2 + 1.
QList<QStringList> parseDragonTiger(const QJsonObject &reply)
{
    QList<QStringList> rows;
    const auto isDeal = [](const QJsonValue &value) { return textsAt(value, {"BName"}); };
    for (const QJsonValue &value : entrychecks::kept(list(reply), isDeal, "core dragon-tiger: no entry is a trader's")) {
        const QJsonObject deal = value.toObject();
        QStringList head {text(deal, "BName")};
        while (head.size() < COLUMNS)
            head << QString();
        rows.append(head);
        appendSide(rows, QStringLiteral("买入:"), deal.value(QStringLiteral("Buy")).toArray());
        appendSide(rows, QStringLiteral("卖出:"), deal.value(QStringLiteral("Sell")).toArray());
    }
    return rows;
}

QJsonObject parseMarketLadder(const QJsonObject &reply)
{
    QJsonObject ladder;
    for (const QJsonValue &value : entrychecks::kept(list(reply), isLevel, "market ladder: no entry is a level's")) {
        const QJsonObject level = value.toObject();
        QJsonArray stocks;
        for (const QJsonValue &stock :
             replyrows::stocks(level.value(QStringLiteral("Stocks")), STOCK_ID, "market ladder: no entry is a stock's")) {
            const QJsonObject s = stock.toObject();
            stocks.append(QJsonArray {text(s, "StockID"), text(s, "Name")});
        }
        // The key is the level as decimal text. Should two entries share a level, the later one
        // replaces the earlier one's stocks. The object sorts its keys as text, so 10 comes before
        // 2 and a reader wanting numeric order has to sort them itself.
        ladder.insert(QString::number(lhb::yuanOf(level.value(QStringLiteral("Tip")))), stocks);
    }
    return ladder;
}

}

HXLH::HXLH(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

HXLH::~HXLH() = default;

QJsonObject HXLH::request(const QString &action, const QString &dates, bool jxNew)
{
    // A failed request leaves its dataset empty; the run goes on with the next one.
    return lhb::fetchWithArray(manager, hxlh::reviewRequest(action, dates, jxNew), {QStringLiteral("List")}, nullptr);
}

// A history run with an invalid day asks for nothing and still sends its signal, with the members
// as the run before left them: empty.
void HXLH::run(QString dates, bool jxNew)
{
    if (!runs.begin(this, [=] { run(dates, jxNew); }))
        return;
    // Only the history requests name the day.
    if (jxNew || validate::isDate(dates)) {
        DataBk = hxlh::parsePlateCore(request(hxlh::PLATE_CORE, dates, jxNew));
        DataLHB = hxlh::parseDragonTiger(request(hxlh::DRAGON_TIGER, dates, jxNew));
        endObj = hxlh::parseMarketLadder(request(hxlh::MARKET_LADDER, dates, jxNew));
    }
    // A newer start waiting behind this run makes its rows stale: only the newer one's are shown.
    if (!runs.hasPending())
        emit hxlhFinished(DataBk, DataLHB, endObj);
    // Emptied after the signal and not at the start, so a following run that skips its requests
    // cannot deliver these rows again.
    DataBk.clear();
    DataLHB.clear();
    endObj = QJsonObject();
    runs.end();
}
