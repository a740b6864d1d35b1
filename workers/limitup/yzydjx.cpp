/*
 * Fetches one day's stocks from the community service with a single POST and turns the reply into
 * text rows of eight columns. run checks the date, sends what yzydjx::body and yzydjx::headers
 * build, and hands the checked reply to parseActions, which gets its last two columns from
 * splitExpound. A bad date, a failed request, a body that is no JSON object and a reply of the
 * wrong shape all end the same way: yzydjxFailed, then yzydjxFinished. Once runs.begin has let a
 * run start, every path reaches runs.end.
 */
#include "yzydjx.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QUrl>

#include "common/jsonvalues.h"
#include "common/clock.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/validate.h"

namespace yzydjx {

namespace {
// The community writes a code behind its market letters ("sh603045"); rows show it as sent.
const replyrows::CodeAt CODE = replyrows::codeAt(QStringLiteral("code"), replyrows::Affix::MarketPrefix);

const QByteArray BROWSER_AGENT = QByteArrayLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/117.0.0.0 Safari/537.36");
// The hints name version 117, as BROWSER_AGENT does; change the two together so that they describe
// one browser.
const QByteArray BROWSER_HINTS = QByteArrayLiteral(R"("Google Chrome";v="117", "Not;A=Brand";v="8", "Chromium";v="117")");

// Prices and changes come in hundredths; a value that is no whole number counts as 0.
QString hundredths(const QJsonValue &value)
{
    // A number sent as text is no double here, so it gives "0" as well.
    if (!value.isDouble() || jsonvalues::wholeNumber(value) != value.toDouble())
        return QStringLiteral("0");
    // Six significant digits without trailing zeros: 998 gives "9.98", 1250 gives "12.5".
    return QString::number(value.toDouble() / 100.0, 'g', 6);
}

// The Host header takes the name without scheme or path. QUrl::port() is -1 when the address sets
// no port; an address on port 8080 gets ":8080" behind the name.
QByteArray hostName(const QString &hostKey)
{
    const QUrl url(Services::baseUrl(hostKey));
    QString host = url.host();
    if (url.port() != -1)
        host += QLatin1Char(':') + QString::number(url.port());
    return host.toUtf8();
}
}

QByteArray body(const QString &dates)
{
    const QJsonObject object{{QStringLiteral("action_field_id"), QStringLiteral("recommend,") + dates},
                             {QStringLiteral("limit"), LIMIT},
                             {QStringLiteral("pc"), 1},
                             {QStringLiteral("sort_price"), 0},
                             {QStringLiteral("sort_range"), 0},
                             {QStringLiteral("sort_time"), 0},
                             {QStringLiteral("start"), 1}};
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Built anew for each run: the timestamp is the current time in milliseconds, and cookie and token
// are read from the settings at that moment. Origin and Referer name the web host, Host names the
// API host that run sends to.
QList<QPair<QByteArray, QByteArray>> headers()
{
    const QByteArray origin = Services::baseUrl(Keys::COMMUNITY_WEB_HOST).toUtf8();
    return {{"Content-Type", "application/json"},
            {"cookie", Services::value(Keys::COMMUNITY_COOKIE).toUtf8()},
            {"origin", origin},
            {"Platform", "3"},
            {"Referer", origin + '/'},
            {"User-Agent", BROWSER_AGENT},
            {"Token", Services::value(Keys::COMMUNITY_ACCESS_TOKEN).toUtf8()},
            {"Sec-Ch-Ua", BROWSER_HINTS},
            {"Host", hostName(Keys::COMMUNITY_HOST)},
            {"Timestamp", QByteArray::number(Clock::now().toMSecsSinceEpoch())}};
}

QPair<QString, QString> splitExpound(const QString &expound)
{
    QString cleaned = expound;
    cleaned.remove(QLatin1Char('\n'));
    // Without the marker the whole text is the reason and the points end up empty. "A+B\n1、x\n2、y"
    // gives the reason "A+B" and the points "1、x2、y".
    const QString reason = cleaned.split(QStringLiteral("1、"), Qt::KeepEmptyParts, Qt::CaseSensitive).first();
    QString points = cleaned;
    // The reason is empty when the text is empty or starts with the marker; the points then keep
    // the whole text.
    if (!reason.isEmpty())
        points.remove(reason, Qt::CaseSensitive);
    return {reason, points};
}

QList<QStringList> parseActions(const QJsonObject &reply)
{
    QList<QStringList> rows;
    const QJsonArray stocks = replyrows::stocks(reply.value(QStringLiteral("data")), CODE,
                                                "hot-money actions: no entry is a stock's");
    for (const QJsonValue &value : stocks) {
        // A missing article or action_info reads as an empty object, so the stock still gets its
        // row, with "0" for price and change and empty texts.
        const QJsonObject o = value.toObject();
        const QJsonObject info =
            o.value(QStringLiteral("article")).toObject().value(QStringLiteral("action_info")).toObject();
        const QPair<QString, QString> expound = splitExpound(info.value(QStringLiteral("expound")).toString());
        rows.append({o.value(QStringLiteral("code")).toString(),
                     o.value(QStringLiteral("name")).toString(),
                     hundredths(info.value(QStringLiteral("price"))),
                     info.value(QStringLiteral("num")).toString(),
                     hundredths(info.value(QStringLiteral("shares_range"))),
                     info.value(QStringLiteral("time")).toString(),
                     expound.first,
                     expound.second});
    }
    return rows;
}

}

YZYDJX::YZYDJX(QObject *parent) : QObject(parent), manager(new QNetworkAccessManager(this)) {}

YZYDJX::~YZYDJX() = default;

void YZYDJX::run(QString dates)
{
    if (!runs.begin(this, [=] { run(dates); }))
        return;
    allData.clear();
    // Starts as failed, so a text that is no date reports a failure without any request being
    // sent.
    bool failed = true;
    if (validate::isDate(dates)) {
        ApiRequest request;
        request.hostKey = Keys::COMMUNITY_HOST;
        request.path = QStringLiteral("/jystock-app/api/v1/action/list");
        request.headers = Headers::None;
        request.extraHeaders = yzydjx::headers();
        request.method = "POST";
        request.body = yzydjx::body(dates);
        request.needs = QStringList{Keys::COMMUNITY_COOKIE, Keys::COMMUNITY_ACCESS_TOKEN};
        bool requestFailed = false;
        const QByteArray body = fetchBody(manager, request, &requestFailed);
        bool isObject = false;
        const QJsonObject reply = requestFailed ? QJsonObject() : parseJsonReply(body, &isObject);
        failed = requestFailed || !isObject;
        // A 200 reply that is no JSON object (an error page) is a failure, not an empty day.
        if (!requestFailed && !isObject)
            runs.fail();
        if (!failed) {
            bool wrongShape = false;
            allData = yzydjx::parseActions(replyrows::checked(reply, QStringLiteral("data"), replyrows::Objects,
                                                              "hot-money actions: the reply holds no list", &wrongShape));
            // Valid JSON can still lack the expected list; that turns the run back into a failure.
            failed = wrongShape;
        }
    }
    if (failed)
        emit yzydjxFailed();
    emit yzydjxFinished(allData);
    runs.end();
}
