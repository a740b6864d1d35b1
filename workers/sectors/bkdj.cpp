/*
 * Finds the stocks that several plates have in common and lists their quotes, in two chained
 * requests. The first reply yields the common codes, which are joined into the query of the
 * second, and the rows of that reply are filtered by the board flags. A bad plate list or a reply
 * of the wrong shape marks the run as failed, yet a run that has begun still emits its rows,
 * possibly none, before it ends.
 */
#include "bkdj.h"

#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/services.h"
#include "common/validate.h"
#include "common/vrn.h"
#include "common/vrnapi.h"

namespace bkdj {

namespace {
constexpr int ACCOUNT = 1;

// The two-argument form of arg fills both places in one pass, so a "%2" inside the user id would
// stay as it is instead of being replaced by the token.
QString accountPart()
{
    return QStringLiteral("&UserID=%1&Token=%2").arg(Services::userId(ACCOUNT), Services::token(ACCOUNT));
}

// A number in a text position gives an empty cell, not its digits.
QString text(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

// A JSON number only, six significant digits.
QString number(const QJsonValue &value)
{
    return QString::number(jsonvalues::numberOnly(value), 'g', 6);
}

// A number or a numeric text.
QString numberOrText(const QJsonValue &value)
{
    return QString::number(jsonvalues::toDouble(value), 'g', 6);
}

QString amount(const QJsonValue &value)
{
    return formatAmountWide(jsonvalues::toInt64(value));
}
}

// The ids are joined into the query as they stand, where a "&" would begin another parameter, so
// run checks them here first.
bool isPlateList(const QString &ids)
{
    // Splitting an empty text yields one empty part, so without this line the empty list would be
    // judged as a plate code.
    if (ids.isEmpty())
        return true;
    for (const QString &id : ids.split(QLatin1Char(',')))
        if (!vrnapi::isPlateCode(id))
            return false;
    return true;
}

ApiRequest intersectionRequest(const QString &plates)
{
    return needing(vrn::get(vrnapi::QUOTE_HOST2,
                            QStringLiteral("a=PlateIntersection&c=ZhiShuRanking&PhoneOSNew=1") + accountPart()
                                + QStringLiteral("&Plate=") + plates),
                   Services::accountKeys(ACCOUNT));
}

ApiRequest quotesRequest(const QString &codes)
{
    return needing(vrn::get(vrnapi::QUOTE_HOST2, QStringLiteral("a=RefreshStockList_W8&c=UserSelectStock&StockIDList=")
                                                     + codes + QStringLiteral("&PhoneOSNew=1") + accountPart()),
                   Services::accountKeys(ACCOUNT));
}

QString commonCodes(const QJsonObject &reply)
{
    // Only six-digit codes go into the quote query.
    return replyrows::stockCodes(reply.value(QStringLiteral("StockID")), "plate intersection: no entry is a stock's")
        .join(QLatin1Char(','));
}

// The cells follow the table's columns, not the positions of the array: the sixth cell, for
// example, is position 2.
QStringList quoteRow(const QJsonArray &e)
{
    // Two amounts are counted from the end of the array: with 40 positions they are 35 and 36.
    // With fewer than four both indexes are negative, which QJsonArray reads as undefined, just
    // like a position past the end.
    const int size = e.size();
    return {text(e.at(0)),          text(e.at(1)),          number(e.at(5)),        number(e.at(6)),
            number(e.at(9)),        text(e.at(2)),          amount(e.at(13)),       amount(e.at(11)),
            amount(e.at(12)),       amount(e.at(7)),        numberOrText(e.at(8)),  numberOrText(e.at(25)),
            number(e.at(21)),       amount(e.at(size - 5)), amount(e.at(size - 4)), amount(e.at(10)),
            number(e.at(14)),       number(e.at(15)),       number(e.at(16)),       number(e.at(17)),
            number(e.at(18)),       number(e.at(19)),       number(e.at(20)),       text(e.at(4))};
}

QList<QStringList> quoteRows(const QJsonObject &reply, const BoardFlags &flags)
{
    QList<QStringList> rows;
    const QJsonArray stocks =
        replyrows::stocks(reply.value(vrnapi::LIST_UPPER), replyrows::codeAt(0), "plate quotes: no entry is a stock's");
    for (const QJsonValue &value : stocks) {
        const QStringList row = quoteRow(value.toArray());
        // Code and name are the first two cells of quoteRow; if its columns move, these indexes
        // must move with them.
        if (!flags.drops(row.at(0), row.at(1)))
            rows.append(row);
    }
    return rows;
}

}

BKDJ::BKDJ(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

BKDJ::~BKDJ() = default;

void BKDJ::run(QString stockids, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    if (!runs.begin(this, [=] { run(stockids, ST, KC, CY, ZHUBAN); }))
        return;
    allData.clear();
    if (bkdj::isPlateList(stockids)) {
        // The codes must be known before the second request can be built. That request is sent
        // even when no code came back.
        const QString codes = requestIntersection(stockids);
        bool failed = false;
        const QJsonObject reply = fetchJson(manager, bkdj::quotesRequest(codes), &failed);
        // A missing list is a failure only if codes were asked for; without codes there is nothing
        // to quote.
        if (!failed && !reply.value(vrnapi::LIST_UPPER).isArray() && !codes.isEmpty())
            runs.fail();
        allData = bkdj::quoteRows(reply, BoardFlags::of(ST, KC, CY, ZHUBAN));
    } else {
        // A malformed plate list sends no request; the run fails and emits an empty list.
        runs.fail();
    }
    emit bkdjFinished(allData);
    runs.end();
}

QString BKDJ::requestIntersection(const QString &plates)
{
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, bkdj::intersectionRequest(plates), &failed);
    // Empty plates pass isPlateList and are asked for too, but a reply without "StockID" is then
    // no failure.
    if (!failed && !reply.value(QStringLiteral("StockID")).isArray() && !plates.isEmpty())
        runs.fail();
    return bkdj::commonCodes(reply);
}
