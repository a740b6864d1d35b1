#include "request.h"

#include <QAtomicInteger>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "common/services.h"

const QByteArray MOBILE_USER_AGENT = QByteArrayLiteral("Dalvik/2.1.0 (Linux; U; Android 5.1.1; ASUS_I005DA Build/LMY48Z)");
const QByteArray DESKTOP_USER_AGENT = QByteArrayLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36");

namespace {
const char *const FAILED_PROPERTY = "dashboardFailureReported";
const char *const ABORTED_PROPERTY = "dashboardAbortedFor";

QAtomicInteger<int> workerDeadline(WORKER_TIMEOUT_MS);
QAtomicInteger<int> startupDeadline(STARTUP_TIMEOUT_MS);
QAtomicInteger<qint64> maxBytesCap(MAX_REPLY_BYTES);

const char *outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Ok: return "ok";
    case Outcome::Network: return "network error";
    case Outcome::HttpStatus: return "http status";
    case Outcome::Timeout: return "deadline passed";
    case Outcome::Oversized: return "reply over the size cap";
    case Outcome::Shape: return "reply not of the expected shape";
    case Outcome::Skipped: return "skipped: a setting it needs was refused";
    }
    return "";
}

// One failure of a request counts once: for the run under way on this thread, or at once outside a run.
void noteFailure()
{
    if (SerialRuns *run = SerialRuns::current())
        run->fail();
    else
        FailureNotifier::notify();
}

void logFailure(const QString &url, Outcome outcome, int status, QString error)
{
    qWarning().noquote() << "request failed:" << redactUrl(url) << outcomeText(outcome) << "status" << status
                         << error.replace(QRegularExpression(QStringLiteral("https?://\\S+")), QStringLiteral("<address>"));
}

// Logs a failed reply once; notifies unless the caller gathers the failures of several replies.
void reportFailure(QNetworkReply *reply, Outcome outcome, bool notify = true)
{
    if (reply->property(FAILED_PROPERTY).toBool())
        return;
    reply->setProperty(FAILED_PROPERTY, true);
    logFailure(reply->url().toString(QUrl::FullyEncoded), outcome,
               reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->errorString());
    if (notify)
        noteFailure();
}

void abortFor(QNetworkReply *reply, Outcome why)
{
    if (reply->isFinished())
        return;
    reply->setProperty(ABORTED_PROPERTY, int(why));
    reply->abort();
}

bool isSkipped(const ApiRequest &request)
{
    if (!Services::isUsable(request.hostKey))
        return true;
    for (const QString &key : request.needs)
        if (Services::isRefused(key))
            return true;
    return false;
}

// The reply of a request that is not sent (a setting it needs was refused): it finishes on the next turn of the
// event loop with its outcome, so a caller waiting for finished reads it as any failed reply.
class SkippedReply : public QNetworkReply
{
public:
    SkippedReply(QObject *parent, const QNetworkRequest &request, const QByteArray &method) : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(method == "GET" ? QNetworkAccessManager::GetOperation
                                     : method == "POST" ? QNetworkAccessManager::PostOperation
                                                        : QNetworkAccessManager::CustomOperation);
        setProperty(ABORTED_PROPERTY, int(Outcome::Skipped));
        setError(QNetworkReply::OperationCanceledError, QStringLiteral("not sent"));
        open(QIODevice::ReadOnly);
        setFinished(true);
        QMetaObject::invokeMethod(this, [this] { emit finished(); }, Qt::QueuedConnection);
    }
    void abort() override {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// Waits for the replies in a local event loop. The loop also ends when the thread is asked to quit (the window
// closes): a reply still open then is aborted.
void waitFor(const QList<QNetworkReply *> &replies)
{
    QEventLoop loop;
    auto allFinished = [&replies] {
        for (QNetworkReply *reply : replies)
            if (!reply->isFinished())
                return false;
        return true;
    };
    for (QNetworkReply *reply : replies)
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&loop, &allFinished] {
            if (allFinished())
                loop.quit();
        });
    if (!allFinished())
        loop.exec();
    for (QNetworkReply *reply : replies)
        abortFor(reply, Outcome::Timeout);
}

QJsonObject jsonOf(const QByteArray &body, Outcome *outcome)
{
    if (*outcome != Outcome::Ok)
        return QJsonObject();
    bool ok = false;
    const QJsonObject object = parseJsonReply(body, &ok);
    if (!ok)
        *outcome = Outcome::Shape;
    return object;
}
}

namespace requestlimits {
int workerDeadlineMs() { return workerDeadline.loadRelaxed(); }
int startupDeadlineMs() { return startupDeadline.loadRelaxed(); }
qint64 maxReplyBytes() { return maxBytesCap.loadRelaxed(); }
void setWorkerDeadlineMs(int ms) { workerDeadline.storeRelaxed(ms); }
void setStartupDeadlineMs(int ms) { startupDeadline.storeRelaxed(ms); }
void setMaxReplyBytes(qint64 bytes) { maxBytesCap.storeRelaxed(bytes); }
void reset()
{
    setWorkerDeadlineMs(WORKER_TIMEOUT_MS);
    setStartupDeadlineMs(STARTUP_TIMEOUT_MS);
    setMaxReplyBytes(MAX_REPLY_BYTES);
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

ApiRequest needing(ApiRequest request, const QStringList &keys)
{
    request.needs += keys;
    return request;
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
    req.setTransferTimeout(request.timeoutMs > 0 ? request.timeoutMs : requestlimits::workerDeadlineMs());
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
    if (isSkipped(request))
        return new SkippedReply(manager, req, request.method);
    QNetworkReply *reply = nullptr;
    if (request.method == "GET")
        reply = manager->get(req);
    else if (request.method == "POST")
        reply = manager->post(req, request.body);
    else
        reply = manager->sendCustomRequest(req, request.method, request.body);

    // An inactivity timeout alone never trips on a server that drips a byte at a time.
    const int deadlineMs = request.timeoutMs > 0 ? request.timeoutMs : requestlimits::workerDeadlineMs();
    const qint64 cap = request.maxBytes > 0 ? request.maxBytes : requestlimits::maxReplyBytes();
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] { abortFor(reply, Outcome::Timeout); });
    deadline->start(deadlineMs);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap](qint64 received, qint64 total) {
        if (received > cap || total > cap)
            abortFor(reply, Outcome::Oversized);
    });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    return reply;
}

Outcome replyOutcome(QNetworkReply *reply)
{
    const QVariant aborted = reply->property(ABORTED_PROPERTY);
    if (aborted.isValid())
        return Outcome(aborted.toInt());
    if (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)
        return Outcome::Network;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        return Outcome::HttpStatus;
    if (reply->error() != QNetworkReply::NoError)
        return Outcome::Network;
    return Outcome::Ok;
}

bool replyFailed(QNetworkReply *reply)
{
    return replyOutcome(reply) != Outcome::Ok;
}

QJsonObject parseJsonReply(const QByteArray &raw, bool *ok)
{
    // Some services pad the body after a NUL; what follows it is no reply.
    const int nul = raw.indexOf('\0');
    const QByteArray body = (nul < 0 ? raw : raw.left(nul)).trimmed();
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError && !body.startsWith('{')) {
        // "name(...)" with or without a final ";".
        static const QRegularExpression wrapper(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$.]*\\s*\\((.*)\\)\\s*;?$"),
                                                QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = wrapper.match(QString::fromUtf8(body));
        if (match.hasMatch())
            document = QJsonDocument::fromJson(match.captured(1).toUtf8(), &error);
    }
    const bool isObject = error.error == QJsonParseError::NoError && document.isObject();
    if (ok)
        *ok = isObject;
    return isObject ? document.object() : QJsonObject();
}

QByteArray readReplyBody(QNetworkReply *reply)
{
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    const Outcome outcome = replyOutcome(reply);
    if (outcome != Outcome::Ok)
        reportFailure(reply, outcome);
    return body;
}

QJsonObject readReply(QNetworkReply *reply)
{
    const QByteArray body = readReplyBody(reply);
    // An error page is no data, whatever its body holds.
    if (replyFailed(reply))
        return QJsonObject();
    bool ok = false;
    const QJsonObject object = parseJsonReply(body, &ok);
    if (!ok)
        reportFailure(reply, Outcome::Shape);
    return object;
}

QByteArray fetchBody(QNetworkAccessManager *manager, const ApiRequest &request, Outcome *outcome)
{
    if (isSkipped(request)) {
        *outcome = Outcome::Skipped;
        logFailure(requestUrl(request), Outcome::Skipped, 0, QString());
        noteFailure();
        return QByteArray();
    }
    QNetworkReply *reply = sendRequest(manager, request);
    waitFor({reply});
    const QByteArray body = readReplyBody(reply);
    *outcome = replyOutcome(reply);
    reply->deleteLater();
    return body;
}

QByteArray fetchBody(QNetworkAccessManager *manager, const ApiRequest &request, bool *failed)
{
    Outcome outcome = Outcome::Ok;
    const QByteArray body = fetchBody(manager, request, &outcome);
    if (failed)
        *failed = outcome != Outcome::Ok;
    return body;
}

QJsonObject fetchJson(QNetworkAccessManager *manager, const ApiRequest &request, bool *failed)
{
    Outcome outcome = Outcome::Ok;
    const QByteArray body = fetchBody(manager, request, &outcome);
    const QJsonObject object = jsonOf(body, &outcome);
    if (outcome == Outcome::Shape) {
        logFailure(requestUrl(request), outcome, 200, QString());
        noteFailure();
    }
    if (failed)
        *failed = outcome != Outcome::Ok;
    return object;
}

QJsonObject fetchJsonNoting(QNetworkAccessManager *manager, const ApiRequest &request, bool *anyFailed)
{
    bool failed = false;
    const QJsonObject reply = fetchJson(manager, request, &failed);
    *anyFailed = *anyFailed || failed;
    return reply;
}

QList<QJsonObject> fetchJsonTogether(QNetworkAccessManager *manager, const QList<ApiRequest> &requests,
                                     int deadlineMs, QList<bool> *failed)
{
    QList<QNetworkReply *> replies;
    for (ApiRequest request : requests) {
        request.timeoutMs = deadlineMs;
        replies.append(isSkipped(request) ? nullptr : sendRequest(manager, request));
    }
    QList<QNetworkReply *> sent;
    for (QNetworkReply *reply : replies)
        if (reply)
            sent.append(reply);
    waitFor(sent);

    QList<QJsonObject> results;
    bool any = false;
    if (failed)
        failed->clear();
    for (int i = 0; i < replies.size(); ++i) {
        QNetworkReply *reply = replies.at(i);
        Outcome outcome = Outcome::Skipped;
        QByteArray body;
        if (reply) {
            body = reply->isOpen() ? reply->readAll() : QByteArray();
            outcome = replyOutcome(reply);
        }
        const QJsonObject object = jsonOf(body, &outcome);
        if (outcome != Outcome::Ok) {
            any = true;
            if (reply)
                reportFailure(reply, outcome, false);
            else
                logFailure(requestUrl(requests.at(i)), outcome, 0, QString());
        }
        results.append(object);
        if (failed)
            failed->append(outcome != Outcome::Ok);
        if (reply)
            reply->deleteLater();
    }
    if (any)
        noteFailure();
    return results;
}

void failCurrentRun(const char *why)
{
    qWarning().noquote() << "run failed:" << why;
    noteFailure();
}

QString redactUrl(const QString &url)
{
    static const QStringList secretKeys{QStringLiteral("userid"), QStringLiteral("token"), QStringLiteral("deviceid"),
                                        QStringLiteral("sign"), QStringLiteral("ut"), QStringLiteral("cookie")};
    QString out = url;
    const int q = out.indexOf(QLatin1Char('?'));
    if (q >= 0) {
        const int hash = out.indexOf(QLatin1Char('#'), q);
        const QString query = out.mid(q + 1, hash < 0 ? -1 : hash - q - 1);
        QStringList pairs = query.split(QLatin1Char('&'));
        for (QString &pair : pairs) {
            const int eq = pair.indexOf(QLatin1Char('='));
            if (eq >= 0 && secretKeys.contains(pair.left(eq).toLower()))
                pair = pair.left(eq + 1) + QStringLiteral("***");
        }
        out = out.left(q + 1) + pairs.join(QLatin1Char('&')) + (hash < 0 ? QString() : out.mid(hash));
    }
    // A secret that slipped in elsewhere (a path, a key of another name) is hidden too.
    for (const QString &secret : Services::secretValues())
        out.replace(secret, QStringLiteral("***"));
    return out;
}
