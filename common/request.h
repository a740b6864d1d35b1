#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "common/jsonreply.h"

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The mobile app's user agent, sent by most requests as the raw header "user-agent".
extern const QByteArray MOBILE_USER_AGENT;
// A desktop browser's, for the few services that want one.
extern const QByteArray DESKTOP_USER_AGENT;

constexpr int WORKER_TIMEOUT_MS = 15000;
constexpr int STARTUP_TIMEOUT_MS = 5000;
constexpr qint64 MAX_REPLY_BYTES = 8 * 1024 * 1024;

// The limits of every request: a whole-request deadline (a timer that aborts the reply, however slowly bytes
// arrive) and a cap on the reply's size. Tests shorten them; reset() restores the defaults.
namespace requestlimits {
int workerDeadlineMs();
int startupDeadlineMs();
qint64 maxReplyBytes();
void setWorkerDeadlineMs(int ms);
void setStartupDeadlineMs(int ms);
void setMaxReplyBytes(qint64 bytes);
void reset();
}

// The request layer's process-wide settings, made before the first request: the allocator returns the large blocks
// of reply bodies when they are freed, and the network stack reads each reply under a read-buffer limit from its
// first byte. Done once; a later call does nothing.
void startRequestLayer();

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
    // The whole-request deadline; 0 is the workers' (15 s, settable for tests).
    int timeoutMs = 0;
    // The reply size cap; 0 is the default (8 MB).
    qint64 maxBytes = 0;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
    // Setting keys whose values the request carries besides its host (UserID, Token, cookie...): a value refused
    // when the settings were read skips the request, as a failure.
    QStringList needs;
};

// The request, also needing the settings of these keys (Services::accountKeys, deviceKey, a cookie's key).
ApiRequest needing(ApiRequest request, const QStringList &keys);

// Why a request failed; Ok when it did not. HostDown: not sent, as a request of the same run to its host hit its
// deadline or was refused.
enum class Outcome { Ok, Network, HttpStatus, Timeout, Oversized, Shape, Skipped, HostDown };

// The URL text of a request (base URL, path, "?" and the query when there is one).
QString requestUrl(const ApiRequest &request);
QNetworkRequest buildRequest(const ApiRequest &request);
// Asks for compressed bodies itself: the network stack then leaves a body as it comes, and the reply's reading
// (limitReply) inflates it under the cap. Left to the stack, a small body could inflate to gigabytes before any
// check sees it. Every request and download sets it.
void offerCompression(QNetworkRequest *request);
// Sends without waiting. The reply carries the whole-request deadline and the size cap: past either it is aborted.
// A request whose host or needs a setting refused is not sent: its reply finishes at once, failed (Skipped); so is
// one to a host that the run under way found down (HostDown).
QNetworkReply *sendRequest(QNetworkAccessManager *manager, const ApiRequest &request);
// Puts a reply under a whole-request deadline and a size cap, for downloads that are not ApiRequests (pictures):
// an announced length over the cap is refused before the body is read, and the reply never buffers much more than
// the cap. A gzip or deflate body is inflated as it arrives, the cap counting the inflated bytes; one that does not
// inflate is of the wrong shape. Past either limit the reply is aborted. The request must have offerCompression.
void limitReply(QNetworkReply *reply, int deadlineMs, qint64 maxBytes);
// A download that is no ApiRequest (a picture): a GET that offers compression, follows no redirect, and is put
// under the workers' deadline and the size cap (limitReply).
QNetworkReply *getLimited(QNetworkAccessManager *manager, const QUrl &url);
// The whole body of a finished reply under those limits (it is taken in as it arrives, so read it only here); a
// body over the cap reads empty and makes the reply oversized.
QByteArray takeReplyBody(QNetworkReply *reply);
// Why a finished reply failed.
Outcome replyOutcome(QNetworkReply *reply);

// The whole body as JSON: the top-level object, or an empty object (also for a failed reply). Logs and notifies a failed reply once.
// Does not delete the reply.
QJsonObject readReply(QNetworkReply *reply);
// The whole body; a failed reply is logged and notified, and its (possibly empty) body returned.
QByteArray readReplyBody(QNetworkReply *reply);
bool replyFailed(QNetworkReply *reply);

// Sends and waits for the reply in a local event loop on the calling thread, at most until the deadline. The reply
// is deleted. A failure (network error, HTTP status of 400 or more, timeout, oversized reply, and for the JSON
// readers a body that is no JSON object) sets *failed, is logged once and counts for the run under way (SerialRuns),
// whose end notifies the user once.
QJsonObject fetchJson(QNetworkAccessManager *manager, const ApiRequest &request, bool *failed = nullptr);
QByteArray fetchBody(QNetworkAccessManager *manager, const ApiRequest &request, bool *failed = nullptr);
// As fetchJson, for the several requests of one run: a failure sets *anyFailed, a success leaves it as it was.
QJsonObject fetchJsonNoting(QNetworkAccessManager *manager, const ApiRequest &request, bool *anyFailed);
// The same, with the outcome of the request.
QByteArray fetchBody(QNetworkAccessManager *manager, const ApiRequest &request, Outcome *outcome);
// Sends all requests at once and waits for them under one shared deadline (the window's start-up requests).
// A failure of any is notified once. Results in the order of the requests; *failed gets one flag per request.
QList<QJsonObject> fetchJsonTogether(QNetworkAccessManager *manager, const QList<ApiRequest> &requests,
                                     int deadlineMs, QList<bool> *failed = nullptr);

// A reply of the wrong shape or a partial result (a paging loop stopped at its cap or at a repeated page): counts
// as a failure of the run under way on this thread, notified once at its end; outside a run, notified at once.
void failCurrentRun(const char *why);

// The address with the query values of UserID, Token, DeviceID, sign, ut, cookie and globalId replaced by "***", and
// any secret value of the settings (ids, tokens, cookies, East Money's quoteUt and globalId) wherever it appears.
QString redactUrl(const QString &url);
