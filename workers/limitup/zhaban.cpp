/*
 * Reads the broken-board pool, live or of a past day, and turns it into text rows of fourteen
 * columns. run builds the query with poolQuery, lets replyrows::fetch get and check the reply, and
 * passes that to parseBrokenPool, which filters the stocks and formats the kept ones with row. The
 * failure flag is shared by the date check and the fetch; when it is set, zhabanFailed goes out
 * before zhabanFinished.
 */
#include "zhaban.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/jsonvalues.h"
#include "common/amount.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "poolfields.h"

using namespace poolfields;

namespace zhaban {

QString poolQuery(bool jxNew, const QString &date)
{
    const QString live = QStringLiteral("pool_name=limit_up_broken");
    return jxNew ? live : live + QStringLiteral("&date=") + date;
}

// The columns are told by position, so a new field in the middle shifts those behind it. The
// symbol is cut to its first six characters, "600000.SH" to "600000". change_percent and
// turnover_ratio come as fractions and are multiplied by 100: 0.0523 is shown as a percentage of
// 5.23.
QStringList row(const QJsonObject &stock)
{
    const QJsonObject surge = stock.value(QStringLiteral("surge_reason")).toObject();
    return {stock.value(QStringLiteral("symbol")).toString().left(6),
            stock.value(QStringLiteral("stock_chi_name")).toString(),
            price(jsonvalues::numberOnly(stock.value(QStringLiteral("price")))),
            fixed2(jsonvalues::numberOnly(stock.value(QStringLiteral("change_percent"))) * 100),
            fixed2(jsonvalues::numberOnly(stock.value(QStringLiteral("turnover_ratio"))) * 100),
            formatAmount(int64Of(stock.value(QStringLiteral("non_restricted_capital")))),
            formatAmount(int64Of(stock.value(QStringLiteral("total_capital")))),
            QString::number(int64Of(stock.value(QStringLiteral("first_limit_up")))),
            QString::number(int64Of(stock.value(QStringLiteral("last_limit_up")))),
            QString::number(int64Of(stock.value(QStringLiteral("last_break_limit_up")))),
            QString::number(wholeOf(stock.value(QStringLiteral("break_limit_up_times")))),
            QString::number(wholeOf(stock.value(QStringLiteral("yesterday_limit_up_days")))),
            plateNames(surge),
            surgeAnalysis(surge)};
}

QList<QStringList> parseBrokenPool(const QJsonObject &reply, const BoardFlags &flags)
{
    QList<QStringList> rows;
    const replyrows::CodeAt code = replyrows::codeAt(QStringLiteral("symbol"), replyrows::Affix::MarketSuffix);
    for (const QJsonValue &value :
         replyrows::stocks(reply.value(QStringLiteral("data")), code, "broken pool: no entry is a stock's")) {
        const QJsonObject stock = value.toObject();
        const QString name = stock.value(QStringLiteral("stock_chi_name")).toString();
        // This comes before the flags, so no choice of flags brings such a stock back. The test is
        // case-sensitive: a name with "st" in small letters goes on to the flags.
        if (name.contains(QLatin1String("ST"), Qt::CaseSensitive))
            continue;
        // The flags get the bare six digits without the market suffix, the same text that row puts
        // in the first column.
        const QString code = stock.value(QStringLiteral("symbol")).toString().left(6);
        if (flags.drops(code, name))
            continue;
        rows.append(row(stock));
    }
    return rows;
}

}

ZHABAN::ZHABAN(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

ZHABAN::~ZHABAN() = default;

void ZHABAN::run(bool jxNew, QString dates, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    // The lambda copies the arguments, so it can repeat this very run after the caller's values
    // are gone.
    if (!runs.begin(this, [=] { run(jxNew, dates, ST, KC, CY, ZHUBAN); }))
        return;
    // Cleared before the date check, so a refused date sends out no rows of an earlier run.
    allData.clear();
    const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
    // The live pool takes no date; a history date that is no date is not sent.
    bool failed = !jxNew && !validate::isDate(dates);
    if (!failed) {
        ApiRequest request;
        request.hostKey = Keys::XGB_POOL_HOST;
        request.path = QStringLiteral("/api/pool/detail");
        request.query = zhaban::poolQuery(jxNew, dates);
        // A body without the pool (an error page, no JSON) is no empty day.
        allData = zhaban::parseBrokenPool(replyrows::fetch(manager, request, QStringLiteral("data"), replyrows::Objects,
                                                           "broken pool: the reply holds no pool", &failed),
                                          flags);
    }
    if (failed)
        emit zhabanFailed();
    emit zhabanFinished(allData);
    runs.end();
}
