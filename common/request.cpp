#include "request.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#include "common/failurenotifier.h"
#include "common/services.h"

const QByteArray MOBILE_USER_AGENT = QByteArrayLiteral("Dalvik/2.1.0 (Linux; U; Android 5.1.1; ASUS_I005DA Build/LMY48Z)");
const QByteArray DESKTOP_USER_AGENT = QByteArrayLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36");

namespace {
const char *const FAILED_PROPERTY = "dashboardFailureReported";

void reportFailure(QNetworkReply *reply)
{
    if (reply->property(FAILED_PROPERTY).toBool())
        return;
    reply->setProperty(FAILED_PROPERTY, true);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qWarning().noquote() << "request failed:" << redactUrl(reply->url().toString(QUrl::FullyEncoded))
                         << "status" << status << reply->errorString().replace(QRegularExpression(
                                QStringLiteral("https?://\\S+")), QStringLiteral("<address>"));
    FailureNotifier::notify();
}
}

Query::Query(const QString &raw) : query(raw) {}

Query &Query::add(const QString &key, const QString &value)
{
    if (!query.isEmpty() && !query.endsWith(QLatin1Char('&')))
        query += QLatin1Char('&');
    query += key + QLatin1Char('=') + value;
    return *this;
}

Query &Query::add(const QString &key, qint64 value)
{
    return add(key, QString::number(value));
}

Query &Query::raw(const QString &text)
{
    query += text;
    return *this;
}

QString Query::text() const
{
    return query;
}

QString requestUrl(const ApiRequest &request)
{
    QString url = Services::baseUrl(request.hostKey) + request.path;
    if (!request.query.isEmpty())
        url += QLatin1Char('?') + request.query;
    return url;
}

QNetworkRequest buildRequest(const ApiRequest &request)
{
    // The query is already composed as text; keep its bytes as they are.
    QNetworkRequest req(QUrl::fromEncoded(requestUrl(request).toUtf8(), QUrl::TolerantMode));
    req.setTransferTimeout(request.timeoutMs);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    switch (request.headers) {
    case Headers::JsonAgent:
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        req.setRawHeader("user-agent", MOBILE_USER_AGENT);
        break;
    case Headers::AgentOnly:
        req.setRawHeader("user-agent", MOBILE_USER_AGENT);
        break;
    case Headers::None:
        break;
    case Headers::Form:
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        break;
    case Headers::JsonBrowser:
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        req.setRawHeader("user-agent", DESKTOP_USER_AGENT);
        break;
    }
    for (const auto &header : request.extraHeaders)
        req.setRawHeader(header.first, header.second);
    return req;
}

QNetworkReply *sendRequest(QNetworkAccessManager *manager, const ApiRequest &request)
{
    const QNetworkRequest req = buildRequest(request);
    if (request.method == "GET")
        return manager->get(req);
    if (request.method == "POST")
        return manager->post(req, request.body);
    return manager->sendCustomRequest(req, request.method, request.body);
}

bool replyFailed(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() != QNetworkReply::NoError || status >= 400;
}

QByteArray readReplyBody(QNetworkReply *reply)
{
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    if (replyFailed(reply))
        reportFailure(reply);
    return body;
}

QJsonObject readReply(QNetworkReply *reply)
{
    const QByteArray body = readReplyBody(reply);
    // An error page is no data, whatever its body holds.
    if (replyFailed(reply))
        return QJsonObject();
    return QJsonDocument::fromJson(body).object();
}

QByteArray fetchBody(QNetworkAccessManager *manager, const ApiRequest &request, bool *failed)
{
    QNetworkReply *reply = sendRequest(manager, request);
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const QByteArray body = readReplyBody(reply);
    if (failed)
        *failed = replyFailed(reply);
    reply->deleteLater();
    return body;
}

QJsonObject fetchJson(QNetworkAccessManager *manager, const ApiRequest &request, bool *failed)
{
    bool bad = false;
    const QByteArray body = fetchBody(manager, request, &bad);
    if (failed)
        *failed = bad;
    return bad ? QJsonObject() : QJsonDocument::fromJson(body).object();
}

QJsonObject fetchJsonNoting(QNetworkAccessManager *manager, const ApiRequest &request, bool *anyFailed)
{
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, request, &failed);
    *anyFailed = *anyFailed || failed;
    return reply;
}

QString redactUrl(const QString &url)
{
    static const QRegularExpression secret(QStringLiteral("((?:^|[?&])(?:UserID|Token|DeviceID|sign|ut|token|userid|deviceid)=)[^&#]*"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out = url;
    out.replace(secret, QStringLiteral("\\1***"));
    return out;
}
