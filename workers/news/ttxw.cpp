/*
 * Asks three news services at once and turns each reply into rows of three texts, the last of them
 * the time. run() sets pending and sends the requests; each finished signal leads to that
 * service's parse method, which checks the shape, calls the pure parser of the same name in ttxw,
 * emits the rows and counts down through replyDone(). The replies may arrive in any order, and the
 * last one handled ends the run. Each parse method therefore has to reach replyDone() once, on
 * failure too, or the run would not end.
 */
#include "ttxw.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "common/entrychecks.h"
#include "common/clock.h"
#include "common/markettime.h"
#include "common/replyrows.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/vrn.h"
#include "newsfields.h"

using newsfields::textOf;

namespace {
constexpr int NEWS_ACCOUNT = 9;
constexpr int NEWS_DEVICE = 4;
const QByteArray BROWSER_AGENT = QByteArrayLiteral(
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/89.0.4389.114 Safari/537.36");
// Below this a time counts as seconds, from it on as milliseconds.
constexpr qint64 MS_FROM = 10000000000LL;

QJsonArray listOf(const QJsonObject &reply, const QString &key)
{
    return reply.value(QStringLiteral("data")).toObject().value(key).toArray();
}

bool hasList(const QJsonObject &reply, const QString &key)
{
    // listOf() gives an empty array for a missing list and for an empty one alike; this tells them
    // apart, so that only the missing one is reported.
    return reply.value(QStringLiteral("data")).toObject().value(key).isArray();
}

// A 200 reply that is not the list we asked for is a failure like any other.
void reportWrongShape(QNetworkReply *reply)
{
    // A failed request has no list either, but it is not a reply of the wrong shape, so it is left
    // out here.
    if (replyFailed(reply))
        return;
    qWarning().noquote() << "unexpected reply:" << redactUrl(reply->url().toString(QUrl::FullyEncoded));
    failCurrentRun("news: a reply of another shape");
}
}

namespace ttxw {

QString flashTime(const QJsonValue &value)
{
    const qint64 t = newsfields::int64Of(value);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // The size of the number decides the unit: 1700000000 is below the limit and read as seconds,
    // 1700000000000 is above it and read as milliseconds. Both give the same moment in November
    // 2023. The limit itself would be the year 2286 in seconds and April 1970 in milliseconds, so
    // present-day times fall clearly on either side.
    return t < MS_FROM ? markettime::secsText(t, format) : markettime::msecsText(t, format);
}

namespace {
// An item is news by its texts: the headline and body; a time that reads as none shows as "--".
bool isThsNews(const QJsonValue &value)
{
    const QJsonObject item = value.toObject();
    return value.isObject() && entrychecks::isName(item.value(QStringLiteral("title")))
           && entrychecks::isName(item.value(QStringLiteral("digest")));
}

bool isAppNews(const QJsonValue &value)
{
    // parseAppNews() passes entries already picked as objects, so this test has no isObject()
    // check of its own, unlike the two others.
    const QJsonObject item = value.toObject();
    return entrychecks::isName(item.value(QStringLiteral("Content")))
           && entrychecks::isName(item.value(QStringLiteral("Source")));
}

bool isDcNews(const QJsonValue &value)
{
    // The time is shown as the service writes it: a text.
    const QJsonObject item = value.toObject();
    return value.isObject() && entrychecks::isName(item.value(QStringLiteral("title")))
           && entrychecks::isName(item.value(QStringLiteral("summary")))
           && entrychecks::isName(item.value(QStringLiteral("showTime")));
}
}

QList<QStringList> parseThsNews(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value :
         entrychecks::kept(listOf(reply, QStringLiteral("list")), isThsNews, "news: no entry is a news item")) {
        const QJsonObject item = value.toObject();
        rows.append({textOf(item.value(QStringLiteral("title"))), textOf(item.value(QStringLiteral("digest"))),
                     flashTime(item.value(QStringLiteral("ctime")))});
    }
    return rows;
}

QString stocksText(const QJsonArray &stocks)
{
    QString text;
    for (const QJsonValue &value : replyrows::entries(stocks, replyrows::Arrays)) {
        const QJsonArray stock = value.toArray();
        // Elements 1 and 2 are read below, so a shorter entry is left out rather than shown half
        // empty. With ["x","A","1.5"] and ["y","B"] the result is "A: 1.5; ", the closing
        // separator included.
        if (stock.size() < 3)
            continue;
        text += textOf(stock.at(1)) + QStringLiteral(": ") + textOf(stock.at(2)) + QStringLiteral("; ");
    }
    return text;
}

QList<QStringList> parseAppNews(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value :
         entrychecks::kept(replyrows::entries(reply.value(QStringLiteral("List")), replyrows::Objects), isAppNews,
                           "news: no entry is a news item")) {
        const QJsonObject item = value.toObject();
        // The stocks take the place that the title has in the other two sources. An item without a
        // Stocks array gets an empty first text, and the source follows the content in brackets.
        rows.append({stocksText(item.value(QStringLiteral("Stocks")).toArray()),
                     textOf(item.value(QStringLiteral("Content"))) + QLatin1Char('(')
                         + textOf(item.value(QStringLiteral("Source"))) + QLatin1Char(')'),
                     flashTime(item.value(QStringLiteral("Time")))});
    }
    return rows;
}

QList<QStringList> parseDcNews(const QJsonObject &reply)
{
    QList<QStringList> rows;
    for (const QJsonValue &value :
         entrychecks::kept(listOf(reply, QStringLiteral("fastNewsList")), isDcNews, "news: no entry is a news item")) {
        const QJsonObject item = value.toObject();
        rows.append({textOf(item.value(QStringLiteral("title"))), textOf(item.value(QStringLiteral("summary"))),
                     textOf(item.value(QStringLiteral("showTime")))});
    }
    return rows;
}

QByteArray appNewsBody()
{
    return Query()
        .add(QStringLiteral("c"), QStringLiteral("PCNewsFlash"))
        .add(QStringLiteral("a"), QStringLiteral("GetList"))
        .add(QStringLiteral("Index"), QStringLiteral("0"))
        .add(QStringLiteral("st"), QStringLiteral("20"))
        .add(QStringLiteral("Type"), QStringLiteral("0"))
        .add(QStringLiteral("UserID"), Services::userId(NEWS_ACCOUNT))
        .add(QStringLiteral("Token"), Services::token(NEWS_ACCOUNT))
        .add(QStringLiteral("DeviceID"), Services::deviceId(NEWS_DEVICE))
        .text()
        .toUtf8();
}

QString dcNewsQuery(qint64 nowMs)
{
    // The text ends in "_=", so the time has to be appended last; it is the one part that differs
    // between calls. Taking it as a parameter keeps the function free of the clock.
    return QStringLiteral("client=web&biz=web_724&fastColumn=102&sortEnd=&pageSize=50&req_trace=7237751351994&_=")
           + QString::number(nowMs);
}

}

TTXW::TTXW(QObject *parent)
    : QObject(parent), manager(new QNetworkAccessManager(this)), manager2(new QNetworkAccessManager(this)),
      manager3(new QNetworkAccessManager(this))
{
}

void TTXW::run()
{
    // The three requests of a run are answered before the next run sends its own.
    if (!runs.begin(this, [this] { run(); }))
        return;
    // Set before the first request goes out, and equal to the number of requests below. With a
    // fourth request and 3 left here, the run would end while one reply was still open.
    pending = 3;
    requestThsNews();
    requestAppNews();
    requestDcNews();
}

void TTXW::replyDone()
{
    // Counts failed replies like good ones: 3 goes to 2, 1 and 0, and only the step to 0 ends the
    // run.
    if (--pending == 0)
        runs.end();
}

void TTXW::requestThsNews()
{
    ApiRequest request;
    request.hostKey = Keys::THS_NEWS_HOST;
    request.path = QStringLiteral("/pclient/news/push/stock/1.json");
    request.headers = Headers::None;
    request.extraHeaders = {{QByteArrayLiteral("user-agent"), BROWSER_AGENT}};
    QNetworkReply *reply = sendRequest(manager, request);
    // The lambda carries the reply along, so the parse method needs no sender(). With this as the
    // context object, Qt drops the connection when the TTXW is destroyed.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { parseThsNews(reply); });
}

void TTXW::requestAppNews()
{
    ApiRequest request;
    request.hostKey = Keys::VRN_ARTICLE_HOST;
    request.path = vrn::PATH;
    request.query = QStringLiteral("apiv=w39&PhoneOSNew=1&VerSion=5.18.0.2");
    request.method = "POST";
    request.headers = Headers::Form;
    request.body = ttxw::appNewsBody();
    // Names the settings that appNewsBody() reads, the account's and the device's. Whoever changes
    // the account or device used in the body has to keep this list in step.
    request.needs = Services::accountKeys(NEWS_ACCOUNT) << Services::deviceKey(NEWS_DEVICE);
    QNetworkReply *reply = sendRequest(manager2, request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { parseAppNews(reply); });
}

void TTXW::requestDcNews()
{
    ApiRequest request;
    request.hostKey = Keys::EASTMONEY_NEWS_HOST;
    request.path = QStringLiteral("/comm/web/getFastNewsList");
    request.query = ttxw::dcNewsQuery(Clock::now().toMSecsSinceEpoch());
    request.headers = Headers::None;
    request.extraHeaders = {{QByteArrayLiteral("user-agent"), BROWSER_AGENT}};
    QNetworkReply *reply = sendRequest(manager3, request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { parseDcNews(reply); });
}

void TTXW::parseThsNews(QNetworkReply *reply)
{
    const QJsonObject object = readReply(reply);
    // There is no early return: without a list the parser gives no rows, nothing is emitted, and
    // the code still reaches deleteLater() and replyDone().
    if (!hasList(object, QStringLiteral("list")))
        reportWrongShape(reply);
    const QList<QStringList> rows = ttxw::parseThsNews(object);
    for (const QStringList &row : rows) {
        // The member holds one row at a time and is cleared after each emit. Three items thus give
        // three ttxwFinished signals of one row each, then one ttxwAnswered with all three.
        thsData.append(row);
        emit ttxwFinished(thsData, ttxw::THS_TAG);
        thsData.clear();
    }
    if (!rows.isEmpty())
        emit ttxwAnswered(rows, ttxw::THS_TAG);
    // The reply is still emitting finished at this point, so it is left to the event loop to
    // delete instead of being deleted here.
    reply->deleteLater();
    replyDone();
}

void TTXW::parseAppNews(QNetworkReply *reply)
{
    const QJsonObject object = readReply(reply);
    // This service has its list at the top level of the reply, not under "data", so hasList() does
    // not fit.
    if (!object.value(QStringLiteral("List")).isArray())
        reportWrongShape(reply);
    const QList<QStringList> rows = ttxw::parseAppNews(object);
    if (!rows.isEmpty()) {
        emit ttxwFinished(rows, ttxw::VRN_TAG);
        emit ttxwAnswered(rows, ttxw::VRN_TAG);
    }
    reply->deleteLater();
    replyDone();
}

void TTXW::parseDcNews(QNetworkReply *reply)
{
    const QJsonObject object = readReply(reply);
    if (!hasList(object, QStringLiteral("fastNewsList")))
        reportWrongShape(reply);
    const QList<QStringList> rows = ttxw::parseDcNews(object);
    for (const QStringList &row : rows) {
        // Same one-row pattern as in parseThsNews(), with a buffer of its own.
        dcData.append(row);
        emit ttxwFinished(dcData, ttxw::DC_TAG);
        dcData.clear();
    }
    if (!rows.isEmpty())
        emit ttxwAnswered(rows, ttxw::DC_TAG);
    reply->deleteLater();
    // Kept as the last step: when this ends the run, the next one may begin and set pending anew.
    replyDone();
}
