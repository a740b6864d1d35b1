/*
 * Builds a day's limit-up stocks grouped by plate and compares each plate's count with the day
 * before. run() makes two signed requests in turn through requestDay(). parseAnalysis() turns the
 * first reply into plates, stock rows and a map from plate to codes, and parsePreviousDay()
 * reduces the second to counts. completePlates() then joins the two by plate name. Results are
 * gathered in a local Analysis and copied to the members before clsztFinished is emitted.
 */
#include "clszt.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/amount.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/validate.h"

namespace clszt {

namespace {
const QString PATH = QStringLiteral("/v2/quote/a/plate/up_down_analysis");

// A count outside -2147483647 to 2147483647 becomes 0 instead of wrapping in the conversion to
// int: 3000000000 gives 0.
int wholeNumber(const QJsonValue &value)
{
    const qint64 n = jsonvalues::wholeNumber(value);
    return n >= -2147483647 && n <= 2147483647 ? int(n) : 0;
}

// Qt turns a missing level or one of another type into an empty object or array, so any such reply
// gives no plates.
QJsonArray plates(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("plate_stock")).toArray();
}

// "2024-05-06" becomes "20240506". The copy is needed because remove() changes the string it is
// called on.
QString dayOf(const QString &date)
{
    return QString(date).remove(QLatin1Char('-'));
}
}

QString signingText(const QString &day8)
{
    QList<QPair<QString, QString>> params{{QStringLiteral("up_limit"), QStringLiteral("1")},
                                          {QStringLiteral("date"), day8}};
    // The list above starts with up_limit; sorting puts date first, so day 20240506 gives
    // "date=20240506&up_limit=1". Another order would change the signature.
    std::sort(params.begin(), params.end(),
              [](const QPair<QString, QString> &a, const QPair<QString, QString> &b) { return a.first < b.first; });
    QUrlQuery query;
    query.setQueryItems(params);
    return query.toString(QUrl::FullyEncoded).replace(QLatin1String("%20"), QLatin1String("+"));
}

// The MD5 runs over the 20 raw bytes of the SHA-1 digest; feeding it the hex text instead would
// give another signature.
QString sign(const QString &day8)
{
    const QByteArray sha1 = QCryptographicHash::hash(signingText(day8).toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(QCryptographicHash::hash(sha1, QCryptographicHash::Md5).toHex());
}

// The date and up_limit sent here must equal those in signingText(), or the signature no longer
// matches the query. The sign itself is not part of the signed text.
QString analysisQuery(const QString &day8)
{
    return Query().add(QStringLiteral("date"), day8).add(QStringLiteral("sign"), sign(day8))
        .add(QStringLiteral("up_limit"), QStringLiteral("1")).text();
}

// The dot goes first, then the market letters: "sh.600696" becomes "sh600696" and then "600696".
// The match is case-sensitive, and of the capital forms only "BJ" is removed.
QString plainCode(const QString &text)
{
    QString code = text;
    code.remove(QLatin1Char('.'));
    for (const char *market : {"sh", "sz", "bj", "BJ"})
        code.remove(QLatin1String(market), Qt::CaseSensitive);
    return code;
}

// Codes carry market letters and/or a dot ("sh600001", "sh.600696"): a stock is what the shown code makes six digits.
const replyrows::CodeAt CODE = replyrows::codeAt(QStringLiteral("secu_code"), plainCode);

QStringList stockRow(const QJsonObject &stock)
{
    // "A|B" fills the last two columns with "A" and "B". A text without a bar leaves both empty,
    // and parts after the second are not used.
    const QStringList reason = stock.value(QStringLiteral("up_reason")).toString().split(QLatin1Char('|'));
    const bool split = reason.size() >= 2;
    // The change arrives as a fraction: 0.1003 is shown as "10.03". The last eight characters of
    // the time keep the clock: "2024-05-06 09:31:00" gives "09:31:00".
    return {plainCode(stock.value(QStringLiteral("secu_code")).toString()),
            stock.value(QStringLiteral("secu_name")).toString(),
            QString::number(jsonvalues::numberOnly(stock.value(QStringLiteral("last_px"))), 'g', 6),
            QString::number(jsonvalues::numberOnly(stock.value(QStringLiteral("change"))) * 100, 'g', 6),
            stock.value(QStringLiteral("time")).toString().right(8),
            formatAmount(jsonvalues::toInt64(stock.value(QStringLiteral("cmc")))),
            stock.value(QStringLiteral("up_num")).toString(),
            split ? reason.at(0) : QString(),
            split ? reason.at(1) : QString()};
}

Analysis parseAnalysis(const QJsonObject &reply, const BoardFlags &flags)
{
    Analysis out;
    // A plate whose name is of another type heads nothing: neither it nor its stocks are shown.
    const auto isPlate = [](const QJsonValue &value) {
        return value.isObject() && entrychecks::isName(value.toObject().value(QStringLiteral("secu_name")));
    };
    for (const QJsonValue &value : entrychecks::kept(plates(reply), isPlate, "limit-up analysis: no entry is a plate's")) {
        const QJsonObject plate = value.toObject();
        const QString name = plate.value(QStringLiteral("secu_name")).toString();
        // This count is the service's own, taken before the flags drop stocks, so it can be higher
        // than the number of rows shown for the plate.
        out.bkData.append({name, QString::number(wholeNumber(plate.value(QStringLiteral("plate_stock_up_num"))))});
        QStringList codes;
        const QJsonArray stocks =
            replyrows::stocks(plate.value(QStringLiteral("stock_list")), CODE, "limit-up analysis: no entry is a stock's");
        // A stock listed under two plates gives a row for each, so allData can hold the same code
        // more than once.
        for (const QJsonValue &stock : stocks) {
            const QStringList row = stockRow(stock.toObject());
            if (flags.drops(row.at(0), row.at(1)))
                continue;
            codes.append(row.at(0));
            out.allData.append(row);
        }
        // A plate keeps its entry even when the flags dropped all its stocks. Should a name come
        // twice, the later codes replace the earlier ones in the map.
        out.clsBkData.insert(name, codes);
    }
    return out;
}

// No board flags here: these are the service's counts, like those in bkData, so the two days can
// be subtracted.
QList<QStringList> parsePreviousDay(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value : plates(reply)) {
        const QJsonObject plate = value.toObject();
        rows.append({plate.value(QStringLiteral("secu_name")).toString(),
                     QString::number(wholeNumber(plate.value(QStringLiteral("plate_stock_up_num"))))});
    }
    return rows;
}

// With 5 today and 3 before the text is "+2"; with 3 and 5 it is "-2". A plate absent from the day
// before counts as 0 there, so 5 gives "+5". The first row of that name decides.
QString changeText(int count, const QList<QStringList> &previous, const QString &plate)
{
    int difference = count;
    for (const QStringList &row : previous) {
        if (row.value(0) == plate) {
            difference -= row.value(1).toInt();
            break;
        }
    }
    return difference > 0 ? QLatin1Char('+') + QString::number(difference) : QString::number(difference);
}

// Expects rows of exactly name and count, and is to be called once per list: a second call would
// append a further column.
void completePlates(QList<QStringList> &bkData, const QList<QStringList> &previous, bool previousKnown)
{
    for (QStringList &row : bkData)
        row.append(previousKnown ? changeText(row.value(1).toInt(), previous, row.value(0)) : QString());
}

}

CLSZT::CLSZT(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

CLSZT::~CLSZT() = default;

QJsonObject CLSZT::requestDay(const QString &date, bool *failed)
{
    ApiRequest request;
    request.hostKey = Keys::CLS_HOST;
    request.path = clszt::PATH;
    request.query = clszt::analysisQuery(clszt::dayOf(date));
    // The service wants the JSON content type and no app user agent.
    request.headers = Headers::None;
    request.extraHeaders = {{"Content-Type", "application/json"}};
    return replyrows::fetch(manager, request, QStringLiteral("data/plate_stock"), replyrows::Objects,
                            "limit-up analysis: the reply holds no plates", failed);
}

// known becomes true only after a request that did not fail. It lets the caller tell a plate that
// was absent from a day that could not be read.
QList<QStringList> CLSZT::requestPreviousDay(const QString &yesdates, bool *known)
{
    *known = false;
    if (!validate::isDate(yesdates))
        return {};
    bool failed = false;
    const QJsonObject reply = requestDay(yesdates, &failed);
    *known = !failed;
    return clszt::parsePreviousDay(reply);
}

void CLSZT::run(QString dates, QString yesdates, bool ST, bool KC, bool CY, bool ZHUBAN)
{
    if (!runs.begin(this, [=] { run(dates, yesdates, ST, KC, CY, ZHUBAN); }))
        return;
    bkData.clear();
    allData.clear();
    clsBkData.clear();
    bool failed = false;
    // A date not of the expected form sends nothing and emits empty results without clsztFailed.
    if (validate::isDate(dates)) {
        const BoardFlags flags = BoardFlags::of(ST, KC, CY, ZHUBAN);
        clszt::Analysis analysis = clszt::parseAnalysis(requestDay(dates, &failed), flags);
        bool previousKnown = false;
        const QList<QStringList> previous = requestPreviousDay(yesdates, &previousKnown);
        // A malformed yesdates is no failure and just leaves the change column empty; a
        // well-formed day that could not be fetched is one.
        failed = failed || (validate::isDate(yesdates) && !previousKnown);
        clszt::completePlates(analysis.bkData, previous, previousKnown);
        bkData = analysis.bkData;
        allData = analysis.allData;
        clsBkData = analysis.clsBkData;
    }
    // Emitted after a failure too, with the rows that were obtained: if just the day before
    // failed, the plates and stocks are complete but lack their change.
    emit clsztFinished(bkData, allData, clsBkData);
    if (failed)
        emit clsztFailed();
    runs.end();
}
