#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The mobile app's user agent, sent by most requests as the raw header "user-agent".
extern const QByteArray MOBILE_USER_AGENT;
// A desktop browser's, for the few services that want one.
extern const QByteArray DESKTOP_USER_AGENT;

constexpr int WORKER_TIMEOUT_MS = 15000;
constexpr int STARTUP_TIMEOUT_MS = 5000;

enum class Headers {
    JsonAgent,   // "Content-Type: application/json" (also on GET) and the mobile "user-agent"
    AgentOnly,   // the mobile "user-agent" only
    None,        // no content type, no user agent
    Form,        // "application/x-www-form-urlencoded", no user agent
    JsonBrowser, // "application/json" and the desktop browser's user agent
};

// Query text composed in the given order; fixed texts go in exactly as written ("&&", a final "&").
class Query
{
public:
    Query() = default;
    explicit Query(const QString &raw);
    Query &add(const QString &key, const QString &value);
    Query &add(const QString &key, qint64 value);
    Query &raw(const QString &text);
    QString text() const;

private:
    QString query;
};

struct ApiRequest
{
    QString hostKey;            // a setting key of Services
    QString path;               // "/w1/api/index.php"
    QString query;              // without the "?"
    Headers headers = Headers::JsonAgent;
    QByteArray method = "GET";
    QByteArray body;
    int timeoutMs = WORKER_TIMEOUT_MS;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
};

// The URL text of a request (base URL, path, "?" and the query when there is one).
QString requestUrl(const ApiRequest &request);
QNetworkRequest buildRequest(const ApiRequest &request);
QNetworkReply *sendRequest(QNetworkAccessManager *manager, const ApiRequest &request);

// The whole body as JSON: the top-level object, or an empty object (also for a failed reply). Logs and notifies a failed reply once.
// Does not delete the reply.
QJsonObject readReply(QNetworkReply *reply);
// The whole body; a failed reply is logged and notified, and its (possibly empty) body returned.
QByteArray readReplyBody(QNetworkReply *reply);
bool replyFailed(QNetworkReply *reply);

// Sends and waits for the reply in a local event loop on the calling thread. The reply is deleted.
QJsonObject fetchJson(QNetworkAccessManager *manager, const ApiRequest &request, bool *failed = nullptr);
QByteArray fetchBody(QNetworkAccessManager *manager, const ApiRequest &request, bool *failed = nullptr);
// As fetchJson, for the several requests of one run: a failure sets *anyFailed, a success leaves it as it was.
QJsonObject fetchJsonNoting(QNetworkAccessManager *manager, const ApiRequest &request, bool *anyFailed);

// The address with the values of UserID, Token, DeviceID, sign and ut replaced by "***".
QString redactUrl(const QString &url);
