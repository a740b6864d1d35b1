/*
 * Collects the limit-up stocks of a day and the plates behind them, in one of two ways that end in
 * the same signal and the same 13-column row layout. The live pass first loads a pool keyed by
 * stock code, then joins it to five lists and derives the plates from the rows' own texts. The
 * history pass loads the plates from a separate request, then walks the pages of a list and asks
 * for a reason stock by stock. Both passes append to members that run() clears first, so a pass
 * must not start on its own.
 */
#include "vrnzt.h"

#include <algorithm>
#include <set>

#include <QNetworkAccessManager>

#include "common/entrychecks.h"
#include "common/amount.h"
#include "common/paging.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace vrnzt {

namespace {
QString amount(const QJsonValue &value)
{
    return formatAmount(jsonvalues::toInt64(value));
}

QString wholeCount(const QJsonValue &value)
{
    return QString::number(jsonvalues::wholeNumber(value));
}

// Takes out carriage returns as well as line feeds, so a reason stays on one line in its cell.
QString withoutBreaks(QString text)
{
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}
}

QString liveListQuery(int pidType)
{
    return QStringLiteral("Order=0&a=DailyLimitPerformance&st=2000&Type=4&c=HomeDingPan&PhoneOSNew=1&Index=0&PidType=%1")
        .arg(pidType);
}

// The service counts in stocks, not pages: page 1 starts at 0 and page 3 at (3 - 1) * 60 = 120.
// PAGE_SIZE has to match the st=60 in the text, or pages would overlap or leave gaps.
QString historyPageQuery(int page, const QString &date)
{
    return QStringLiteral("Order=1&a=HisDaBanList&st=60&c=HisHomeDingPan&PhoneOSNew=1&Index=%1"
                          "&Is_st=1&PidType=1&Type=9&FilterMotherboard=0&Filter=0&FilterTIB=0&Day=%2&FilterGem=0&")
        .arg((page - 1) * PAGE_SIZE)
        .arg(date);
}

QString plateInfoQuery(const QString &date)
{
    return QStringLiteral("a=GetPlateInfo&st=100&c=HisLimitResumption&PhoneOSNew=1&Index=0&Date=") + date;
}

// All four values go into one arg() call, which fills the markers in a single pass, so a percent
// sign inside the token is not taken for a marker. The account index 8 is the same one
// historyPass() names in the request's needs.
QString reasonQuery(const QString &date, const QString &code)
{
    return QStringLiteral("a=KLineZhangTingReason&c=HisLimitResumption&PhoneOSNew=1&Token=%1&Date=%2&StockID=%3&UserID=%4&")
        .arg(Services::token(8), date, code, Services::userId(8));
}

// Builds the lookup that liveRow() reads: code to [plate, reason, last limit-up, first limit-up].
// The last time stands before the first, and liveRow() relies on these positions. If a code occurs
// twice, the later entry replaces the earlier one.
QJsonObject parsePool(const QJsonObject &reply)
{
    QJsonObject pool;
    for (const QJsonValue &value : replyrows::entries(reply.value(QStringLiteral("data")), replyrows::Objects)) {
        const QJsonObject o = value.toObject();
        const QString name = o.value(QStringLiteral("stock_chi_name")).toString();
        // Matches anywhere in the name, so "*ST" names are left out too, whatever the board flags
        // say.
        if (name.contains(QLatin1String("ST"), Qt::CaseSensitive))
            continue;
        // Keeps the six digits ahead of the market suffix, so the key equals the bare code in the
        // live lists.
        const QString code = o.value(QStringLiteral("symbol")).toString().left(6);
        const QJsonObject surge = o.value(QStringLiteral("surge_reason")).toObject();
        // at(0) of an empty array is an undefined value, which becomes an empty object and then an
        // empty plate name, so the entry is dropped below.
        const QJsonObject firstPlate = surge.value(QStringLiteral("related_plates")).toArray().at(0).toObject();
        const QString plate = firstPlate.value(QStringLiteral("plate_name")).toString();
        QString plateReason = firstPlate.value(QStringLiteral("plate_reason")).toString();
        QString stockReason = surge.value(QStringLiteral("stock_reason")).toString();
        plateReason.remove(QLatin1Char('\n'));
        stockReason.remove(QLatin1Char('\n'));
        if (plate.isEmpty())
            continue;
        pool.insert(code, QJsonArray{plate, plateReason + stockReason,
                                     QString::number(jsonvalues::toInt64(o.value(QStringLiteral("last_limit_up")))),
                                     QString::number(jsonvalues::toInt64(o.value(QStringLiteral("first_limit_up"))))});
    }
    return pool;
}

// Joins one list element with its pool entry. A stock that the pool lacks, or that parsePool()
// left out, still gets a row, with "0" for both times and no reason. The third cell puts the
// element's last value in brackets: "AI" with 12 gives "AI(12)", the form platesFromTexts() takes
// apart again.
QStringList liveRow(const QJsonArray &element, const QJsonObject &pool)
{
    const QString code = element.at(0).toString();
    const QJsonArray entry = pool.value(code).toArray();
    const bool pooled = !entry.isEmpty();
    return {code,
            element.at(1).toString(),
            element.at(5).toString() + QLatin1Char('(') + wholeCount(element.at(element.size() - 1)) + QLatin1Char(')'),
            pooled ? entry.at(3).toString() : QStringLiteral("0"),
            pooled ? entry.at(2).toString() : QStringLiteral("0"),
            QString::number(jsonvalues::toInt(element.at(15))),
            amount(element.at(8)),
            amount(element.at(11)),
            QString::number(jsonvalues::numberOnly(element.at(14)), 'g', 6),
            amount(element.at(13)),
            amount(element.at(6)),
            amount(element.at(7)),
            pooled ? entry.at(1).toString() : QString()};
}

// Fills the same columns as liveRow() from other positions, because the history list orders its
// elements differently. The reason comes from the caller, since it takes a request of its own.
QStringList historyRow(const QJsonArray &element, const QString &reason)
{
    return {element.at(0).toString(),
            element.at(1).toString(),
            element.at(16).toString() + QLatin1Char('(') + wholeCount(element.at(27)) + QLatin1Char(')'),
            QString::number(jsonvalues::toInt64(element.at(6))),
            QString::number(jsonvalues::toInt64(element.at(25))),
            element.at(9).toString(),
            amount(element.at(12)),
            amount(element.at(13)),
            QString::number(jsonvalues::numberOnly(element.at(14)), 'g', 6),
            amount(element.at(15)),
            amount(element.at(8)),
            amount(element.at(23)),
            reason};
}

QString reasonText(const QJsonObject &reply)
{
    return withoutBreaks(reply.value(QStringLiteral("info")).toObject().value(QStringLiteral("reason")).toString());
}

// Splits "AI(12)" into "AI" and "12" and lists the plates by falling count. A text without
// brackets is kept whole with an empty count, which sorts as 0.
QList<QStringList> platesFromTexts(const QStringList &texts)
{
    QList<QStringList> plates;
    std::set<std::pair<QString, QString>> seen;
    for (const QString &t : texts) {
        const int i = t.indexOf(QLatin1Char('('));
        const int j = t.indexOf(QLatin1Char(')'));
        const QString name = t.left(i < 0 ? t.size() : i).trimmed();
        const QString count = (i >= 0 && j > i) ? t.mid(i + 1, j - i - 1) : QString();
        // The pair is the key, not the name alone: a second "AI(12)" is skipped, while "AI(12)"
        // and "AI(11)" give two rows.
        if (seen.insert({name, count}).second)
            plates.append({name, count});
    }
    // The stable sort leaves plates with equal counts in the order they were first met.
    std::stable_sort(plates.begin(), plates.end(), [](const QStringList &a, const QStringList &b) {
        return a.at(1).toInt() > b.at(1).toInt();
    });
    return plates;
}

// Keeps the reply's order; unlike platesFromTexts() it neither sorts nor merges.
QList<QStringList> historyPlates(const QJsonObject &reply)
{
    QList<QStringList> plates;
    const auto isPlate = [](const QJsonValue &value) {
        return entrychecks::isName(value.toObject().value(QStringLiteral("ZSName")));
    };
    for (const QJsonValue &value :
         entrychecks::kept(replyrows::entries(reply.value(QStringLiteral("list")), replyrows::Objects), isPlate,
                           "limit-up plates: no entry is a plate's")) {
        const QJsonObject o = value.toObject();
        plates.append({o.value(QStringLiteral("ZSName")).toString(), wholeCount(o.value(QStringLiteral("num")))});
    }
    return plates;
}

// Column 4 is compared as text, newest first. That agrees with the order of the numbers as long as
// they have equally many digits, and it puts the "0" of stocks outside the pool at the end.
void sortByLastLimitUp(QList<QStringList> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        return QString::compare(a.value(4), b.value(4), Qt::CaseSensitive) > 0;
    });
}

// Reads code and name from the first two columns, which both row builders fill that way. The order
// of the rows is kept.
QList<QStringList> filtered(const QList<QStringList> &rows, const BoardFlags &flags)
{
    QList<QStringList> out;
    for (const QStringList &row : rows)
        if (!flags.drops(row.value(0), row.value(1)))
            out.append(row);
    return out;
}

}

// Pool and stock lists go through manager, plate info through manager2 and the reasons through
// manager3. All three are children and are deleted with this object.
VRNZT::VRNZT(QObject *parent)
    : QObject(parent),
      manager(new QNetworkAccessManager(this)),
      manager2(new QNetworkAccessManager(this)),
      manager3(new QNetworkAccessManager(this))
{
}

VRNZT::~VRNZT() = default;

void VRNZT::run(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    // A refused run returns before it clears anything, so the data of the run that holds the
    // members stays whole.
    if (!runs.begin(this, [=] { run(dates, jxNew, ST, KC, CY, ZHUBAN); }))
        return;
    allData.clear();
    plateTexts.clear();
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    // The live pass takes no date, so dates has no effect when jxNew is set.
    if (jxNew)
        livePass(flags);
    else
        historyPass(dates, flags);
    runs.end();
}

void VRNZT::requestPool()
{
    poolObj = QJsonObject();
    ApiRequest request;
    request.hostKey = Keys::XGB_FLASH_HOST;
    request.path = QStringLiteral("/api/pool/detail");
    request.query = QStringLiteral("pool_name=limit_up");
    const replyrows::CodeAt code = replyrows::codeAt(QStringLiteral("symbol"), replyrows::Affix::MarketSuffix);
    poolObj = vrnzt::parsePool(
        replyrows::fetch(manager, request, QStringLiteral("data"), code, "limit-up pool: the reply holds no pool"));
}

// The pool has to be loaded before the first row is built, as liveRow() looks up times and reason
// there. An unreadable pool leaves the rows in place with "0" times, and a list without entries
// adds nothing while the loop goes on to the next height.
void VRNZT::livePass(const BoardFlags &flags)
{
    requestPool();
    for (int pidType = 1; pidType <= 5; ++pidType) {
        const QJsonObject reply = replyrows::fetch(manager, vrn::get(Keys::VRN_LIVE_HOST2, vrnzt::liveListQuery(pidType)),
                                                   QStringLiteral("info"), replyrows::codeAt(0),
                                                   "limit-up list: the reply holds no list");
        for (const QJsonValue &value : replyrows::entries(reply.value(QStringLiteral("info")), replyrows::Arrays)) {
            const QStringList row = vrnzt::liveRow(value.toArray(), poolObj);
            allData.append(row);
            // Noted before the board filter, so a plate is listed even if the flags drop all its
            // stocks.
            plateTexts.append(row.at(2));
        }
    }
    vrnzt::sortByLastLimitUp(allData);
    emit vrnztFinished(vrnzt::filtered(allData, flags), vrnzt::platesFromTexts(plateTexts));
}

void VRNZT::requestPlateInfo(const QString &date)
{
    // The plates wait in bkData until historyPass() emits them with the rows. A reply without a
    // list leaves them empty.
    bkData.clear();
    bkData = vrnzt::historyPlates(fetchJson(manager2, vrn::get(Keys::VRN_HISTORY_HOST, vrnzt::plateInfoQuery(date))));
}

void VRNZT::historyPass(const QString &date, const BoardFlags &flags)
{
    // The receiver still gets its signal, with both tables empty: run() has cleared allData, and
    // bkData may hold the plates of an earlier run.
    if (!validate::isDate(date)) {
        bkData.clear();
        emit vrnztFinished(allData, bkData);
        return;
    }
    requestPlateInfo(date);
    PageGuard pages(vrnzt::MAX_HISTORY_PAGES);
    for (int page = 1; pages.next(); ++page) {
        bool failed = false;
        const QJsonObject reply =
            fetchJson(manager, vrn::get(Keys::VRN_HISTORY_HOST, vrnzt::historyPageQuery(page, date)), &failed);
        // The raw value is kept beside the filtered entries to tell three cases apart: no list at
        // all, an empty list, and a list in which no entry is an array. Only the last, or a value
        // that is no list, is reported as unreadable and ends the pass.
        const QJsonValue listValue = reply.value(QStringLiteral("list"));
        const QJsonArray list = replyrows::entries(listValue, replyrows::Arrays);
        // A day without stocks sends no list.
        if (!failed && !listValue.isUndefined() && !listValue.isNull()
            && !replyrows::holds(listValue.isArray() && (!list.isEmpty() || listValue.toArray().isEmpty()),
                                 "limit-up history: the reply holds no list"))
            break;
        if (!pages.take(list))
            break;
        for (const QJsonValue &value :
             replyrows::stocks(list, replyrows::codeAt(0), "limit-up history: no entry is a stock's")) {
            const QJsonArray element = value.toArray();
            const QString code = element.at(0).toString();
            QString reason;
            // Without a valid code no reason is asked for, but the stock can still get a row, with
            // an empty reason.
            if (validate::isStockCode(code)) {
                ApiRequest request = vrn::get(Keys::VRN_HISTORY_HOST, vrnzt::reasonQuery(date, code), Headers::AgentOnly);
                request.needs = Services::accountKeys(8);
                reason = vrnzt::reasonText(fetchJson(manager3, request));
            }
            if (!flags.drops(code, element.at(1).toString()))
                allData.append(vrnzt::historyRow(element, reason));
        }
    }
    // The rows keep the order in which the service sent them; this pass does not sort.
    emit vrnztFinished(allData, bkData);
}
