/*
 * Fetches the dragon-tiger list for one day, or the live list, and emits it as rows of display
 * texts. run() builds the query with listQuery(), attaches the account's setting keys and gives
 * the reply to parseList(), which filters by board flags and adds the concepts found elsewhere in
 * the same reply. The rows live in dataYz only for the length of one run, between runs.begin() and
 * runs.end().
 */
#include "yzlh.h"

#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "workers/dragontiger/lhbfields.h"

namespace yzlh {

namespace {
// The account this list presents.
constexpr int ACCOUNT = 2;
}

// With jxNew the Time parameter is still sent, but empty, and dates is ignored; that is why run()
// accepts any dates text in that case.
QString listQuery(const QString &dates, bool jxNew)
{
    return Query()
        .add(QStringLiteral("st"), QStringLiteral("500"))
        .add(QStringLiteral("a"), QStringLiteral("GetStockList"))
        .add(QStringLiteral("c"), QStringLiteral("LongHuBang"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("Token"), Services::token(ACCOUNT))
        .add(QStringLiteral("Time"), jxNew ? QString() : dates)
        .add(QStringLiteral("Index"), QStringLiteral("0"))
        .add(QStringLiteral("Type"), QStringLiteral("2"))
        .add(QStringLiteral("UserID"), Services::userId(ACCOUNT))
        .raw(QStringLiteral("&"))
        .text();
}

// QJsonObject iterates by sorted key, not in the order of the reply, and keys compare as text:
// "10" comes before "2". A code without an entry gives an empty text.
QString concepts(const QJsonObject &fkgn, const QString &code)
{
    QStringList names;
    const QJsonObject entry = fkgn.value(code).toObject();
    for (auto it = entry.begin(); it != entry.end(); ++it)
        names << it.value().toString();
    return names.join(QStringLiteral("、"));
}

QList<QStringList> parseList(const QJsonObject &reply, const BoardFlags &flags)
{
    // The concepts sit beside the list, keyed by stock code, so they are read once here and looked
    // up for each row.
    const QJsonObject fkgn = reply.value(QStringLiteral("fkgn")).toObject();
    QList<QStringList> rows;
    const QJsonArray stocks = replyrows::stocks(reply.value(QStringLiteral("list")), replyrows::codeAt(QStringLiteral("ID")),
                                                "dragon-tiger: no entry is a stock's");
    for (const QJsonValue &value : stocks) {
        const QJsonObject o = value.toObject();
        const QString code = o.value(QStringLiteral("ID")).toString();
        const QString name = o.value(QStringLiteral("Name")).toString();
        // The flags judge by code and name together, before any figure of the stock is formatted.
        if (flags.drops(code, name))
            continue;
        // The order of these texts is the column order of the row, so a new one in the middle
        // shifts all that follow.
        rows.append({code,
                     name,
                     lhb::withoutPercent(o.value(QStringLiteral("IncreaseAmount")).toString()),
                     formatAmount(lhb::truncatedOf(o.value(QStringLiteral("BuyIn")))),
                     QString::number(lhb::wholeOf(o.value(QStringLiteral("JoinNum")))),
                     formatAmount(lhb::yuanOf(o.value(QStringLiteral("Turnover")))),
                     formatAmount(lhb::yuanOf(o.value(QStringLiteral("Capitalization")))),
                     formatAmount(lhb::yuanOf(o.value(QStringLiteral("CircPrice")))),
                     lhb::general6(lhb::numberOf(o.value(QStringLiteral("Amplitude")))),
                     lhb::general6(lhb::numberOf(o.value(QStringLiteral("TurnoverRatio")))),
                     concepts(fkgn, code)});
    }
    return rows;
}

}

YZLH::YZLH(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

YZLH::~YZLH() = default;

void YZLH::run(QString dates, bool jxNew, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    if (!runs.begin(this, [=] { run(dates, jxNew, ST, KC, CY, ZHUBAN); }))
        return;
    // A day that fails the check below sends no request and leaves this empty list to be emitted.
    dataYz.clear();
    // Only the history list names the day in its query.
    if (jxNew || validate::isDate(dates)) {
        const QJsonObject reply =
            lhb::fetchWithArray(manager,
                                needing(vrn::get(Keys::VRN_DRAGON_TIGER_HOST, yzlh::listQuery(dates, jxNew)),
                                        Services::accountKeys(yzlh::ACCOUNT)),
                                {QStringLiteral("list")}, nullptr);
        // A reply without a list gives no rows here, the same result as an empty list.
        dataYz = yzlh::parseList(reply, BoardFlags::of(ST, KC, CY, ZHUBAN));
    }
    // A newer start waiting behind this run makes its rows stale: only the newer one's are shown.
    if (!runs.hasPending())
        emit yzLhFinished(dataYz);
    // The signal carries the list by value, so clearing the member does not touch what a receiver
    // has kept.
    dataYz.clear();
    // Comes after the last use of dataYz, because the next run clears and refills the same member.
    runs.end();
}
