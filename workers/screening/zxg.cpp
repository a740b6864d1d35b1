/*
 * Turns a watch list of stock codes into table rows, asking for one quote per code. The run
 * filters and caps the list, then fetches the codes one after another, and each reply becomes a
 * row through the free functions of the namespace, which touch no members. The rows and a tally of
 * usable quotes gather in members that are reset for each run, and the tally decides at the end
 * whether the rows are handed out or dropped.
 */
#include "zxg.h"

#include <QJsonArray>
#include <QNetworkAccessManager>

#include "common/amount.h"
#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace zxg {

namespace {
const QString TOTAL_SHARES = QStringLiteral("total_shares");

// Six significant digits, not six decimals: 12.345678 gives "12.3457", while 1234567 turns to the
// exponent form "1.23457e+06".
QString significant6(const QJsonValue &value)
{
    return QString::number(jsonvalues::toDouble(value), 'g', 6);
}

QString amount(const QJsonValue &value)
{
    return formatAmount(jsonvalues::toInt64(value));
}
}

ApiRequest panKouRequest(const QString &code)
{
    return vrn::get(Keys::VRN_LIVE_HOST2, Query()
                                              .add(QStringLiteral("a"), QStringLiteral("GetStockPanKou_Narrow"))
                                              .add(QStringLiteral("c"), QStringLiteral("StockL2Data"))
                                              .add(QStringLiteral("StockID"), code)
                                              .add(QStringLiteral("PhoneOSNew"), QStringLiteral("1"))
                                              .add(QStringLiteral("State"), QStringLiteral("1"))
                                              .text());
}

// Tests for the key alone, so a total_shares of null counts as present. A reply without "real"
// reads as an empty object and gives false.
bool hasTotalShares(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("real")).toObject().contains(TOTAL_SHARES);
}

// Also called with an empty object for a failed stock: each lookup then yields an undefined value,
// so the row keeps its full width and the columns stay aligned.
QStringList quoteRow(const QString &code, const QJsonObject &reply)
{
    const QJsonObject real = reply.value(QStringLiteral("real")).toObject();
    const QJsonArray stats = reply.value(QStringLiteral("YJJY")).toArray();
    auto field = [&real](const char *key) { return real.value(QLatin1String(key)); };
    QStringList row {code,
                     reply.value(QStringLiteral("name")).toString(),
                     significant6(field("open_px")),
                     jsonvalues::fixedText(jsonvalues::toDouble(field("avg_px")), 2),
                     significant6(field("high_px")),
                     significant6(field("down_px")),
                     significant6(field("amplitude")),
                     amount(field("amount_in")),
                     amount(field("amount_out")),
                     significant6(field("entrust_rate")),
                     significant6(field("vol_ratio")),
                     amount(field("actualcirculation_value")),
                     amount(field("circulation_value")),
                     amount(field("circulation_amount")),
                     significant6(field("pe_rate")),
                     significant6(field("jtPeRate")),
                     significant6(field("TTMPeRate")),
                     significant6(field("dyn_pb_rate")),
                     // Not the float again: a reply without its own total shows nothing here.
                     hasTotalShares(reply) ? amount(real.value(TOTAL_SHARES)) : QString()};
    // The first five statistics are whole numbers and the sixth has two decimals. With the 19
    // cells above they make up the 25 of a row, even when the array is short or missing.
    for (int i = 0; i < 5; ++i)
        row.append(QString::number(jsonvalues::wholeNumber(stats.at(i))));
    row.append(jsonvalues::fixedText(jsonvalues::toDouble(stats.at(5)), 2));
    return row;
}

}

ZXG::ZXG(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

// For "600000", "abc", "000001", "600000" the result is "600000", "000001". As this runs before
// the cut to MAX_CODES, repeats and malformed entries use up no places.
QStringList ZXG::dedupeCodes(const QStringList &codes)
{
    QStringList out;
    for (const QString &code : codes)
        if (validate::isStockCode(code) && !out.contains(code))
            out.append(code);
    return out;
}

void ZXG::run(QStringList zxgList)
{
    // The return must come before the members are cleared: a start that is turned away would
    // otherwise wipe the rows of the run in progress.
    if (!runs.begin(this, [=] { run(zxgList); }))
        return;
    data.clear();
    QStringList codes = dedupeCodes(zxgList);
    if (codes.size() > zxg::MAX_CODES)
        codes = codes.mid(0, zxg::MAX_CODES);
    quotes = entrychecks::Tally();
    for (const QString &code : qAsConst(codes))
        requestPanKou(code);
    // Quotes came and none named its stock by a text: the codes alone stand for nothing.
    if (quotes.noneKept())
        data.clear();
    emit zxgFinished(data);
    runs.end();
}

void ZXG::requestPanKou(const QString &code)
{
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, zxg::panKouRequest(code), &failed);
    // A reply without the quote is of the wrong shape: the stock keeps its row, with only its code.
    failed = failed || !replyrows::holds(reply.value(QStringLiteral("real")).isObject(), "watch list: a reply without its quote");
    // A name of another type names no stock: its row keeps its place with only its code, as a failed one.
    if (!failed) {
        const bool named = entrychecks::isName(reply.value(QStringLiteral("name")));
        // Only replies that hold a quote are counted. With one failed request and two quotes whose
        // names are numbers, the tally has seen two and kept none, so run drops all three rows.
        quotes.count(1, named ? 1 : 0);
        failed = !replyrows::holds(named, "watch list: a quote whose name is of another type");
    }
    // Appended on failure as well, so the rows follow the order of the codes.
    data.append(zxg::quoteRow(code, failed ? QJsonObject() : reply));
}
