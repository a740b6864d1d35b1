/*
 * Fetches one day's list from the dragon-tiger host and turns it into rows of display texts. run
 * checks the day, fetches through lhb::fetchWithArray and hands the reply to parseList, which
 * drops the stocks the board flags exclude and looks up each remaining stock's seat tags by code.
 * The rows stay in a member until they are emitted, so each run clears them first. A run that
 * begin lets through has to reach runs.end.
 */
#include "lhxw.h"

#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "workers/dragontiger/lhbfields.h"

namespace lhxw {

namespace {
// The account this list presents.
constexpr int ACCOUNT = 1;
const QString SEP = QStringLiteral("、");
}

QString listQuery(const QString &dates)
{
    return Query()
        .add(QStringLiteral("a"), QStringLiteral("GetStockList"))
        .add(QStringLiteral("st"), QStringLiteral("500"))
        .add(QStringLiteral("c"), QStringLiteral("LongHuBang"))
        .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
        .add(QStringLiteral("UserID"), Services::userId(ACCOUNT))
        .add(QStringLiteral("Token"), Services::token(ACCOUNT))
        .add(QStringLiteral("Time"), dates)
        .add(QStringLiteral("Index"), QStringLiteral("0"))
        .add(QStringLiteral("Type"), QStringLiteral("2"))
        .text();
}

QString seatTags(const QJsonObject &icons, const QString &code)
{
    // Two tags A and B give "A、B、", with the separator also after the last; a code without an
    // entry gives an empty text.
    return lhb::eachFollowedBy(icons.value(code), SEP);
}

QList<QStringList> parseList(const QJsonObject &reply, const BoardFlags &flags)
{
    // Both tag tables are keyed by stock code and stand beside the list, not inside its entries,
    // hence the lookup per row.
    const QJsonObject buyIcons = reply.value(QStringLiteral("BIcon")).toObject();
    const QJsonObject sellIcons = reply.value(QStringLiteral("SIcon")).toObject();
    QList<QStringList> rows;
    const QJsonArray stocks = replyrows::stocks(reply.value(QStringLiteral("list")), replyrows::codeAt(QStringLiteral("ID")),
                                                "dragon-tiger: no entry is a stock's");
    for (const QJsonValue &value : stocks) {
        const QJsonObject o = value.toObject();
        const QString code = o.value(QStringLiteral("ID")).toString();
        const QString name = o.value(QStringLiteral("Name")).toString();
        if (flags.drops(code, name))
            continue;
        // Cells are told apart by position alone, so the empty texts at 3, 6, 7 and 8 have to
        // stay: without them the amounts would no longer start at 9 or the two ratios at 13.
        rows.append({code,
                     name,
                     lhb::withoutPercent(o.value(QStringLiteral("IncreaseAmount")).toString()),
                     QString(),
                     seatTags(buyIcons, code),
                     seatTags(sellIcons, code),
                     QString(),
                     QString(),
                     QString(),
                     formatAmount(lhb::yuanOf(o.value(QStringLiteral("BuyIn")))),
                     formatAmount(lhb::yuanOf(o.value(QStringLiteral("Turnover")))),
                     formatAmount(lhb::yuanOf(o.value(QStringLiteral("Capitalization")))),
                     formatAmount(lhb::yuanOf(o.value(QStringLiteral("CircPrice")))),
                     lhb::fixed2(lhb::numberOf(o.value(QStringLiteral("Amplitude")))),
                     lhb::fixed2(lhb::numberOf(o.value(QStringLiteral("TurnoverRatio"))))});
    }
    return rows;
}

}

LHXW::LHXW(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

LHXW::~LHXW() = default;

void LHXW::run(QString dates, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    // The lambda holds copies of the arguments, so a start that has to wait can be repeated with
    // the same values.
    if (!runs.begin(this, [=] { run(dates, ST, KC, CY, ZHUBAN); }))
        return;
    data.clear();
    // Starts as true so that a day not of its form, which sends no request, is announced through
    // lhxwFailed as well.
    bool failed = true;
    if (validate::isDate(dates)) {
        const QJsonObject reply = lhb::fetchWithArray(
            manager,
            needing(vrn::get(Keys::VRN_DRAGON_TIGER_HOST, lhxw::listQuery(dates)), Services::accountKeys(lhxw::ACCOUNT)),
            {QStringLiteral("list")}, &failed);
        data = lhxw::parseList(reply, BoardFlags::of(ST, KC, CY, ZHUBAN));
    }
    // A newer start waiting behind this run makes its rows stale: only the newer one's are shown.
    if (!runs.hasPending()) {
        if (failed)
            emit lhxwFailed();
        emit lhxwFinished(data);
    }
    runs.end();
}
