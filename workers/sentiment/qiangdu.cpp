/*
 * Collects the market figures of one day, live or from history, by making one request after
 * another and reporting the results in a single signal. The functions of the qiangdu namespace
 * turn a reply into figures without touching the object; the request methods build the requests,
 * have the replies checked by fetch and ofTheirType, and store the figures in members. Both checks
 * set the shared failed flag, which run clears at the start and reads before it emits. The figures
 * are not reset between runs, so a step that stores nothing leaves the earlier value standing.
 */
#include "qiangdu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/entrychecks.h"
#include "common/jsonvalues.h"
#include "common/replyrows.h"
#include "common/settingkeys.h"
#include "common/validate.h"
#include "common/vrn.h"

namespace qiangdu {

namespace {
// A JSON number or a numeric text; anything else is 0.
double numeric(const QJsonValue &value)
{
    return jsonvalues::toDouble(value);
}

int whole(const QJsonValue &value)
{
    return jsonvalues::toInt(value);
}

// A series that is missing or not an array converts to an empty array and gives 0, so the caller
// cannot tell it from a series that ends in 0.
int lastWhole(const QJsonObject &series, const QString &name)
{
    const QJsonArray values = series.value(name).toArray();
    return values.isEmpty() ? 0 : whole(values.last());
}

// The rate is what column 4 leaves of 100: a field of 25.5 gives 74.5. Both callers check the
// length of the row first, because at() past the end gives an undefined value instead of an error.
double sealRate(const QJsonArray &row)
{
    return 100.0 - jsonvalues::numberOnly(row.at(4));
}
}

bool holdsFigures(const QList<QJsonValue> &values)
{
    bool any = false;
    for (const QJsonValue &value : values) {
        if (jsonvalues::isNumber(value))
            return true;
        // A JSON null is not undefined, so it counts as a figure that was sent.
        any = any || !value.isUndefined();
    }
    // Reached when no value was a number. Two undefined values give true, since nothing was sent;
    // an undefined value beside the text "x" gives false; "x" beside 3 has already returned true
    // above.
    return !any;
}

// The object test has to come first: toObject() turns any other type into an empty object, whose
// missing name would pass as a valid one.
bool isBrokenBoard(const QJsonValue &entry)
{
    return entry.isObject() && entrychecks::isName(entry.toObject().value(QStringLiteral("stock_chi_name")));
}

QByteArray liveStrengthBody()
{
    // QJsonObject keeps its members sorted by name, so platelist is written before platetype
    // whatever the order here.
    const QJsonObject body{{QStringLiteral("platetype"), QStringLiteral("strong")},
                           {QStringLiteral("platelist"), QString()}};
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

// Each step of the path gives an empty object when its member is missing, so a reply of another
// shape ends as an empty list of minutes and a turnover of 0.
double indexVolume(const QJsonObject &reply, const QString &code)
{
    const QJsonArray minutes = reply.value(QStringLiteral("data"))
                                   .toObject()
                                   .value(code)
                                   .toObject()
                                   .value(QStringLiteral("data"))
                                   .toObject()
                                   .value(QStringLiteral("data"))
                                   .toArray();
    if (minutes.isEmpty())
        return 0;
    // "hhmm price volume turnover": the turnover in yuan is the last field.
    const QStringList fields = minutes.last().toString().split(QLatin1Char(' '), Qt::KeepEmptyParts);
    // A last minute of "1500 3000.12 400 25000000" gives 2500. KeepEmptyParts yields at least one
    // part even for an empty text, so last() always has an element to return.
    return jsonvalues::toDouble(fields.last()) / 10000.0;
}

// A missing, null or boolean value gives an empty text, which stays distinct from a real score of
// 0, shown as "0".
QString scoreText(const QJsonValue &value)
{
    if (!value.isString() && !value.isDouble())
        return QString();
    return QString::number(jsonvalues::roundedInt64(jsonvalues::toDouble(value)));
}

// Expects the reply as fetched, with the series under qxlive. A series without values gives 0, so
// here the strength becomes "0", not the empty text that scoreText uses for a missing score.
LiveStrength liveStrength(const QJsonObject &reply)
{
    const QJsonObject series =
        reply.value(QStringLiteral("qxlive")).toObject().value(QStringLiteral("series")).toObject();
    LiveStrength s;
    s.sz = lastWhole(series, QStringLiteral("SZ"));
    s.xd = lastWhole(series, QStringLiteral("XD"));
    s.zt = lastWhole(series, QStringLiteral("ZT"));
    s.dt = lastWhole(series, QStringLiteral("DT"));
    s.strong = QString::number(lastWhole(series, QStringLiteral("QX")));
    return s;
}

// The type check runs before the name is read. An entry without a name is still counted, because
// its empty text does not contain "ST".
int brokenCount(const QJsonObject &reply)
{
    int count = 0;
    for (const QJsonValue &value : reply.value(QStringLiteral("data")).toArray())
        if (isBrokenBoard(value)
            && !value.toObject().value(QStringLiteral("stock_chi_name")).toString().contains(QLatin1String("ST")))
            ++count;
    return count;
}

QString forecastText(const QJsonObject &reply)
{
    const QJsonArray header = reply.value(QStringLiteral("data"))
                                  .toObject()
                                  .value(QStringLiteral("charts"))
                                  .toObject()
                                  .value(QStringLiteral("header"))
                                  .toArray();
    // Entries 3 and 1 are both read below, so fewer than four means there is no forecast.
    if (header.size() < 4)
        return QString();
    // The service's figures are kept in single precision, which the shown whole numbers follow; a figure beyond
    // it is no figure.
    const double da = numeric(header.at(3).toObject().value(QStringLiteral("val")));
    const double db = numeric(header.at(1).toObject().value(QStringLiteral("val")));
    // This test must stay ahead of the casts: converting a double beyond the range of float is
    // undefined behaviour.
    if (std::fabs(da) > FLT_MAX || std::fabs(db) > FLT_MAX)
        return QString();
    const float a = float(da);
    const float b = float(db);
    const float diff = a - b;
    // With b at 0 there is no base to compare with, so the percentage is set to 0 instead of
    // dividing by zero.
    const float pct = b != 0.0f ? diff / b * 100.0f : 0.0f;
    // With a = 1.20003e12 and b = 1e12 the total is 12000.3, cut to 12000, the change is 20.003,
    // shown as 20.00, and the difference is 2000.3, cut to 2000: "12000亿(20.00%,增量2000亿)". A
    // negative difference keeps its minus sign after the word, and a difference of 0 takes the
    // second word.
    return QString::number(jsonvalues::truncatedInt64(double(a) / 1e8)) + QStringLiteral("亿(")
        + jsonvalues::fixedText(double(pct), 2) + QStringLiteral("%,")
        + (diff > 0 ? QStringLiteral("增量") : QStringLiteral("缩量"))
        + QString::number(jsonvalues::truncatedInt64(double(diff) / 1e8)) + QStringLiteral("亿)");
}

// A missing list or a first entry that is no array ends up as an empty row and returns false. *fbl
// is written only on success, so the caller keeps its earlier rate.
bool liveSealRate(const QJsonObject &reply, double *fbl)
{
    const QJsonArray first = reply.value(QStringLiteral("info")).toArray().at(0).toArray();
    if (first.size() < 5)
        return false;
    *fbl = sealRate(first);
    return true;
}

// The date is compared as plain text, so dates must be written just as the rows write it. The
// first matching row wins; a row needs seven fields because its date is in column 6. Without a
// match *fbl is left alone.
bool historySealRate(const QJsonObject &reply, const QString &dates, double *fbl)
{
    for (const QJsonValue &value : replyrows::entries(reply.value(QStringLiteral("info")), replyrows::Arrays)) {
        const QJsonArray row = value.toArray();
        if (row.size() >= 7 && row.at(6).toString() == dates) {
            *fbl = sealRate(row);
            return true;
        }
    }
    return false;
}

}

QiangDu::QiangDu(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

QiangDu::~QiangDu() = default;

void QiangDu::run(QString dates, bool jxNew, QString yesDate)
{
    // When begin refuses, this call does nothing more. The lambda holds copies of the arguments,
    // so the same start can be repeated after this call has returned.
    if (!runs.begin(this, [=] { run(dates, jxNew, yesDate); }))
        return;
    failed = false;
    // A live run sends no date and so goes ahead whatever dates holds. A history run puts the date
    // into its queries, so it must pass the check first.
    if (jxNew || validate::isDate(dates)) {
        requestRiseFallCounts(dates, jxNew);
        requestBrokenPool(dates, jxNew);
        requestTurnover(dates, jxNew);
        requestRiseFallAnalysis(dates, jxNew);
        // A live run has added two entries by now. A history run adds none, and its liangNeng has
        // already come from the qscln field.
        if (indexVolumes.size() > 1)
            sumIndexVolumes();
        // Without this the next live run would add its entries behind these, and entries 0 and 1
        // would still be the old ones.
        indexVolumes.clear();
    } else {
        failed = true;
    }
    if (failed)
        emit qdFailed();
    emit qdFinished(strong, ycln, sz, xd, zt, dt, zb, liangNeng, bxzj, fbl);
    // The begin that succeeded needs its end on each path, so the branch for an invalid date comes
    // through here too.
    runs.end();
}

// On failure the caller gets an empty object, so it can go on reading members without a check of
// its own; they read as undefined values, zeros and empty texts.
QJsonObject QiangDu::fetch(const ApiRequest &request, const QString &key, QJsonValue::Type type, bool *ok)
{
    bool requestFailed = false;
    const QJsonObject reply = fetchJson(manager, request, &requestFailed);
    // A reply without the member its figures come from is of the wrong shape, not a quiet day.
    requestFailed = requestFailed
                    || !replyrows::holds(reply.value(key).type() == type, "market strength: a reply of another shape");
    // The flag only gathers failures: a later good reply does not erase an earlier failed one in
    // the same run.
    failed = failed || requestFailed;
    if (ok)
        *ok = !requestFailed;
    // The body of an error reply is no figure of the day.
    return requestFailed ? QJsonObject() : reply;
}

// Some callers ignore the result and store the figures either way; the run is marked as failed all
// the same.
bool QiangDu::ofTheirType(bool holds)
{
    // Figures of another type are no figures of the day: the reply reads as one of the wrong shape.
    const bool ok = replyrows::holds(holds, "market strength: figures of another type");
    failed = failed || !ok;
    return ok;
}

void QiangDu::requestRiseFallCounts(const QString &dates, bool jxNew)
{
    const QString day = QStringLiteral("&Day=") + dates;
    const QJsonObject review = fetch(jxNew
        ? vrn::get(Keys::VRN_LIVE_HOST, QStringLiteral("a=DiskReview&c=HomeDingPan&PhoneOSNew=1"))
        : vrn::get(Keys::VRN_HISTORY_HOST, QStringLiteral("a=DiskReview&c=HisHomeDingPan&PhoneOSNew=1") + day),
        QStringLiteral("info"), QJsonValue::Object);
    const QJsonValue score = review.value(QStringLiteral("info")).toObject().value(QStringLiteral("strong"));
    ofTheirType(qiangdu::holdsFigures({score}));
    // Final in a history run; in a live run the last QX value replaces it further down.
    strong = qiangdu::scoreText(score);
    if (!jxNew) {
        const QJsonObject info = fetch(vrn::get(Keys::VRN_HISTORY_HOST,
                                          QStringLiteral("a=HisZhangFuDetail&c=HisHomeDingPan&PhoneOSNew=1") + day),
                                 QStringLiteral("info"), QJsonValue::Object)
                               .value(QStringLiteral("info"))
                               .toObject();
        QList<QJsonValue> counts;
        // The five are judged together: one usable number among them is enough to accept the
        // reply, and the others are then read as they are.
        for (const char *key : {"SZJS", "XDJS", "SJZT", "SJDT", "qscln"})
            counts << info.value(QLatin1String(key));
        ofTheirType(qiangdu::holdsFigures(counts));
        sz = qiangdu::whole(info.value(QStringLiteral("SZJS")));
        xd = qiangdu::whole(info.value(QStringLiteral("XDJS")));
        zt = qiangdu::whole(info.value(QStringLiteral("SJZT")));
        dt = qiangdu::whole(info.value(QStringLiteral("SJDT")));
        const QJsonValue qscln = info.value(QStringLiteral("qscln"));
        const qint64 turnover = jsonvalues::wholeNumber(qscln);
        // The range is checked in 64 bits before the value is narrowed to int. A turnover of
        // 3000000000 does not fit and becomes 0 instead of wrapping to a wrong number.
        liangNeng = turnover >= -2147483647 && turnover <= 2147483647 ? int(turnover) : 0;
        return;
    }
    ApiRequest live;
    live.hostKey = Keys::SHORT_LINE_HOST;
    live.path = QStringLiteral("/api/getLiveByStrong");
    live.headers = Headers::None;
    live.extraHeaders = {{"Content-Type", "application/json"}};
    live.method = "POST";
    live.body = qiangdu::liveStrengthBody();
    const QJsonObject strength = fetch(live, QStringLiteral("qxlive"), QJsonValue::Object);
    const QJsonObject series =
        strength.value(QStringLiteral("qxlive")).toObject().value(QStringLiteral("series")).toObject();
    QList<QJsonValue> lasts;
    for (const char *key : {"SZ", "XD", "ZT", "DT", "QX"}) {
        const QJsonArray values = series.value(QLatin1String(key)).toArray();
        // For an empty series this asks for index -1, which QJsonArray answers with an undefined
        // value, so holdsFigures treats the series as not sent.
        lasts << values.at(values.size() - 1);
    }
    ofTheirType(qiangdu::holdsFigures(lasts));
    const qiangdu::LiveStrength s = qiangdu::liveStrength(strength);
    sz = s.sz;
    xd = s.xd;
    zt = s.zt;
    dt = s.dt;
    strong = s.strong;
    requestIndexMinutes(QStringLiteral("sh000001"));
    requestIndexMinutes(QStringLiteral("sz399001"));
}

void QiangDu::requestIndexMinutes(const QString &code)
{
    ApiRequest request;
    request.hostKey = Keys::TENCENT_MINUTE_HOST;
    request.path = QStringLiteral("/appstock/app/minute/query");
    request.query = QStringLiteral("_var=&code=%1&r=0.9291712259829141").arg(code);
    request.headers = Headers::None;
    const QJsonObject reply = fetch(request, QStringLiteral("data"), QJsonValue::Object);
    // A minute is a text of fields.
    const QJsonArray minutes = reply.value(QStringLiteral("data")).toObject().value(code).toObject()
                                   .value(QStringLiteral("data")).toObject().value(QStringLiteral("data")).toArray();
    // An empty list of minutes is accepted and counts as a turnover of 0; only a last minute of
    // another type fails the run.
    ofTheirType(minutes.isEmpty() || minutes.last().isString());
    // Appended even after a failed request, then as 0, so that two calls always leave the two
    // entries run looks for.
    indexVolumes.append(qiangdu::indexVolume(reply, code));
}

void QiangDu::sumIndexVolumes()
{
    // Needs two entries, which run checks. Each is cut to a whole number before adding: 2500.9 and
    // 3000.8 give 5500, not 5501.
    liangNeng = int(indexVolumes.at(0)) + int(indexVolumes.at(1));
}

void QiangDu::requestBrokenPool(const QString &dates, bool jxNew)
{
    // Waited for like the others, so the count belongs to this run's result.
    ApiRequest request;
    request.hostKey = Keys::XGB_FLASH_HOST;
    request.path = QStringLiteral("/api/pool/detail");
    request.query = QStringLiteral("pool_name=limit_up_broken");
    // A live run leaves the date out of the query.
    if (!jxNew)
        request.query += QStringLiteral("&date=") + dates;
    request.headers = Headers::AgentOnly;
    bool ok = false;
    const QJsonObject reply = fetch(request, QStringLiteral("data"), QJsonValue::Array, &ok);
    const QJsonArray pool = reply.value(QStringLiteral("data")).toArray();
    // Testing ok first keeps a failed fetch from being judged a second time. An empty pool is a
    // valid count of 0, and one well-formed entry is enough to accept the list, since brokenCount
    // passes over the others. In all other cases zb keeps its earlier value.
    if (ok && ofTheirType(pool.isEmpty() || std::any_of(pool.begin(), pool.end(), qiangdu::isBrokenBoard)))
        zb = qiangdu::brokenCount(reply);
}

void QiangDu::requestTurnover(const QString &dates, bool jxNew)
{
    if (!jxNew) {
        const QJsonObject reply = fetch(vrn::get(
            Keys::VRN_HISTORY_HOST,
            QStringLiteral("a=MarketSCLN&c=HisHomeDingPan&PhoneOSNew=1&Date=") + dates + QStringLiteral("&Type=0&"),
            Headers::AgentOnly), QStringLiteral("info"), QJsonValue::Object);
        const QJsonValue text = reply.value(QStringLiteral("info")).toObject().value(QStringLiteral("yclnstr"));
        ofTheirType(entrychecks::isName(text));
        // The history service sends the finished text, so it is shown as sent, unlike the live
        // text that forecastText puts together.
        ycln = text.toString();
        return;
    }
    ApiRequest request;
    request.hostKey = Keys::THS_MARKET_HOST;
    request.path = QStringLiteral("/fuyao/market_analysis_api/chart/v1/get_chart_data");
    request.query = QStringLiteral("chart_key=turnover_minute&");
    request.headers = Headers::AgentOnly;
    const QJsonObject chart = fetch(request, QStringLiteral("data"), QJsonValue::Object);
    const QJsonArray header = chart.value(QStringLiteral("data")).toObject().value(QStringLiteral("charts")).toObject()
                                  .value(QStringLiteral("header")).toArray();
    // A header that is too short does not fail the run here: forecastText returns an empty text
    // for it and ycln stays as it was.
    if (header.size() >= 4
        && !ofTheirType(qiangdu::holdsFigures({header.at(3).toObject().value(QStringLiteral("val")),
                                               header.at(1).toObject().value(QStringLiteral("val"))})))
        return;
    const QString text = qiangdu::forecastText(chart);
    if (!text.isEmpty())
        ycln = text;
}

void QiangDu::requestRiseFallAnalysis(const QString &dates, bool jxNew)
{
    if (jxNew) {
        const QJsonObject reply = fetch(vrn::get(Keys::VRN_LIVE_HOST2,
                                                 QStringLiteral("a=RiseFallAnalysis&c=HomeDingPan&PhoneOSNew=1"),
                                                 Headers::AgentOnly),
                                        QStringLiteral("info"), QJsonValue::Array);
        const QJsonArray first = reply.value(QStringLiteral("info")).toArray().at(0).toArray();
        // A row that is too short is passed on without failing the run, because liveSealRate
        // refuses it and leaves fbl unchanged.
        if (first.size() < 5 || ofTheirType(qiangdu::holdsFigures({first.at(4)})))
            qiangdu::liveSealRate(reply, &fbl);
        return;
    }
    // The request names no day; historySealRate picks the row of the date out of the list that
    // comes back.
    const QJsonObject reply =
        fetch(vrn::get(Keys::VRN_HISTORY_HOST,
                       QStringLiteral("a=RiseFallAnalysis&st=10000&c=HisHomeDingPan&PhoneOSNew=1&Index=0&"),
                       Headers::AgentOnly),
              QStringLiteral("info"), QJsonValue::Array);
    // A day's row is told by its date, a text.
    const QJsonArray rows = replyrows::entries(reply.value(QStringLiteral("info")), replyrows::Arrays);
    // One dated row is enough to accept the list. A list that is well formed but lacks the wanted
    // date is no failure, and fbl then keeps its earlier value.
    if (ofTheirType(rows.isEmpty() || std::any_of(rows.begin(), rows.end(), [](const QJsonValue &row) {
            return entrychecks::isDateText(row.toArray().at(6));
        })))
        qiangdu::historySealRate(reply, dates, &fbl);
}
