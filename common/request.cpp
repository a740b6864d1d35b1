#include "request.h"

#include <QAtomicInteger>
#include <QChildEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslError>
#include <QTimer>
#include <QUrl>

#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "common/failurenotifier.h"
#include "common/inflater.h"
#include "common/serialruns.h"
#include "common/services.h"

const QByteArray MOBILE_USER_AGENT = QByteArrayLiteral("Dalvik/2.1.0 (Linux; U; Android 5.1.1; ASUS_I005DA Build/LMY48Z)");
const QByteArray DESKTOP_USER_AGENT = QByteArrayLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36");

namespace {
const char *const FAILED_PROPERTY = "dashboardFailureReported";
const char *const ABORTED_PROPERTY = "dashboardAbortedFor";
const char *const HOST_PROPERTY = "dashboardHostKey";
const char *const RUN_PROPERTY = "dashboardRun";
const char *const CAP_PROPERTY = "dashboardMaxBytes";
const char *const BODY_NAME = "dashboardReplyBody";
// The network stack's buffer of a reply: taken out on each arrival, so it only bridges the time between two.
constexpr qint64 READ_BUFFER_BYTES = 256 * 1024;

// What a limited reply has received so far, taken out of the network stack as it arrives (inflated, where the
// body comes compressed).
class ReplyBody : public QObject
{
public:
    explicit ReplyBody(QNetworkReply *reply) : QObject(reply) { setObjectName(QLatin1String(BODY_NAME)); }
    QByteArray bytes;
    std::unique_ptr<Inflater> inflater;
    bool encodingKnown = false;
    bool spoiled = false; // a compressed body that does not inflate
};

// The network stack reads a reply on a thread of its own and hands the body over in pieces, each counted against a
// read-buffer limit. It takes the limit as a message that it drops until the request has started there, and a
// request starts there as soon as it is sent: the stack's thread may read megabytes (on a busy machine, gigabytes)
// before a limit given after the send arrives, and every byte read that way widens its window for good. So the
// stack's thread gets the limit in the moment a request starts there, before it has sent a byte; the reply's own,
// often the same, follows from limitReply. Every request of the program comes through this layer, whose replies
// hand back what they read; a reply that sets no read-buffer size of its own must set 0, or it stops at the limit.
qint64 readBufferFor(qint64 cap)
{
    return qMin(cap + 1, READ_BUFFER_BYTES);
}

// Sees every event of every thread. The stack's HTTP thread object starts a request in a slot and there makes the
// request's HTTP reply its child: the first moment the limit can take hold. Only the objects of that thread are
// touched here; the reply that sent the request lives on another thread and may be going away.
bool startWithReadLimit(void **data)
{
    auto *event = static_cast<QEvent *>(data[1]);
    if (event->type() != QEvent::ChildAdded)
        return false;
    auto *receiver = static_cast<QObject *>(data[0]);
    if (qstrcmp(receiver->metaObject()->className(), "QHttpThreadDelegate") != 0)
        return false;
    const QObject *child = static_cast<QChildEvent *>(event)->child();
    if (child && qstrcmp(child->metaObject()->className(), "QHttpNetworkReply") == 0)
        QMetaObject::invokeMethod(receiver, "readBufferSizeChanged", Qt::DirectConnection,
                                  Q_ARG(qint64, READ_BUFFER_BYTES));
    return false;
}

// The inflater a body's Content-Encoding asks for; none for a plain body.
std::unique_ptr<Inflater> inflaterFor(const QNetworkReply *reply)
{
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (encoding == "gzip" || encoding == "x-gzip")
        return std::make_unique<Inflater>(true);
    if (encoding == "deflate")
        return std::make_unique<Inflater>(false);
    return nullptr;
}

// Takes what has arrived out of the reply into the body, inflating it where it comes compressed. False once the
// body is over the cap (the bytes are dropped) or does not inflate.
bool absorb(QNetworkReply *reply, ReplyBody *body, qint64 cap)
{
    if (!body->encodingKnown) {
        body->inflater = inflaterFor(reply);
        body->encodingKnown = true;
    }
    if (body->spoiled || !reply->isOpen())
        return !body->spoiled;
    const QByteArray arrived = reply->readAll();
    if (!body->inflater)
        body->bytes += arrived;
    else if (!body->inflater->inflateInto(arrived, &body->bytes, cap))
        body->spoiled = true;
    if (body->spoiled || body->bytes.size() > cap) {
        body->bytes = QByteArray();
        return false;
    }
    return true;
}

// Bodies run to megabytes. By default the allocator raises its threshold to each large block freed and then keeps
// blocks that large in the heap they came from, and it gives each of up to eight heaps per core to the threads (some
// 80 workers and their network threads) that use them. Every heap that once held a large or oversized reply would
// keep that much for good. Past a fixed threshold (a growing body soon passes it; the network stack's pieces of a
// body stay below) a block goes back to the system when freed, and the threads share a few heaps.
void returnLargeBlocks()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    mallopt(M_ARENA_MAX, 4);
#endif
}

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
    case Outcome::HostDown: return "not sent: its host did not answer earlier in this run";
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

// The failure of a refused certificate tells only that the handshake failed: why is told once, with the host.
// Nothing accepts a certificate error; the reply fails as the stack fails it.
void logCertificateErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    QStringList why;
    for (const QSslError &error : errors)
        why << error.errorString();
    const QUrl host = reply->url().adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery
                                            | QUrl::RemoveFragment);
    qWarning().noquote() << "certificate refused:" << redactUrl(host.toString(QUrl::FullyEncoded))
                         << why.join(QStringLiteral("; "));
}

// The host did not answer in time or refused the connection: asking it again in the same run only waits again.
bool hostIsDown(QNetworkReply *reply, Outcome outcome)
{
    if (outcome == Outcome::Timeout)
        return true;
    if (outcome != Outcome::Network)
        return false;
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the network stack's own transfer timeout aborts as a cancel
        return true;
    default:
        return false;
    }
}

// The run that sent the reply, if it is still the one under way, learns that its host is down.
void noteHostDown(QNetworkReply *reply, Outcome outcome)
{
    SerialRuns *run = SerialRuns::current();
    if (run && hostIsDown(reply, outcome) && reply->property(RUN_PROPERTY).toULongLong() == run->id())
        run->hostDown(reply->property(HOST_PROPERTY).toString());
}

// Logs a failed reply once; notifies unless the caller gathers the failures of several replies.
void reportFailure(QNetworkReply *reply, Outcome outcome, bool notify = true)
{
    if (reply->property(FAILED_PROPERTY).toBool())
        return;
    reply->setProperty(FAILED_PROPERTY, true);
    logFailure(reply->url().toString(QUrl::FullyEncoded), outcome,
               reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->errorString());
    noteHostDown(reply, outcome);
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

// Why a request is not sent (a setting it needs was refused, or its host is down for the run under way), or Ok.
Outcome notSentFor(const ApiRequest &request)
{
    if (!Services::isUsable(request.hostKey))
        return Outcome::Skipped;
    for (const QString &key : request.needs)
        if (Services::isRefused(key))
            return Outcome::Skipped;
    if (SerialRuns *run = SerialRuns::current())
        if (run->isHostDown(request.hostKey))
            return Outcome::HostDown;
    return Outcome::Ok;
}

}

void startRequestLayer()
{
    // Made once, however often asked: the hook would otherwise be registered again.
    static const bool started = [] {
        returnLargeBlocks();
        return QInternal::registerCallback(QInternal::EventNotifyCallback, startWithReadLimit);
    }();
    Q_UNUSED(started)
}

QByteArray takeReplyBody(QNetworkReply *reply)
{
    const QVariant capValue = reply->property(CAP_PROPERTY);
    const qint64 cap = capValue.isValid() ? capValue.toLongLong() : requestlimits::maxReplyBytes();
    auto *held = static_cast<ReplyBody *>(reply->findChild<QObject *>(QLatin1String(BODY_NAME),
                                                                      Qt::FindDirectChildrenOnly));
    QByteArray body;
    if (held) {
        if (!absorb(reply, held, cap)) {
            if (!reply->property(ABORTED_PROPERTY).isValid())
                reply->setProperty(ABORTED_PROPERTY, int(held->spoiled ? Outcome::Shape : Outcome::Oversized));
            return QByteArray();
        }
        if (held->inflater && !held->inflater->complete() && reply->isFinished()
            && reply->error() == QNetworkReply::NoError) {
            // Cut, or without its trailer: what inflated so far is no whole body.
            if (!reply->property(ABORTED_PROPERTY).isValid())
                reply->setProperty(ABORTED_PROPERTY, int(Outcome::Shape));
            held->bytes = QByteArray();
            return QByteArray();
        }
        body.swap(held->bytes);
    } else if (reply->isOpen()) {
        body = reply->readAll();
    }
    // Checked once more whole, before any parse.
    if (body.size() > cap) {
        reply->setProperty(ABORTED_PROPERTY, int(Outcome::Oversized));
        body.clear();
    }
    return body;
}

namespace {

// The reply of a request that is not sent: it finishes on the next turn of the event loop with its outcome, so a
// caller waiting for finished reads it as any failed reply.
class SkippedReply : public QNetworkReply
{
public:
    SkippedReply(QObject *parent, const QNetworkRequest &request, const QByteArray &method, Outcome why)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(method == "GET" ? QNetworkAccessManager::GetOperation
                                     : method == "POST" ? QNetworkAccessManager::PostOperation
                                                        : QNetworkAccessManager::CustomOperation);
        setProperty(ABORTED_PROPERTY, int(why));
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
    offerCompression(&req);
    for (const auto &header : request.extraHeaders)
        req.setRawHeader(header.first, header.second);
    return req;
}

void offerCompression(QNetworkRequest *request)
{
    request->setRawHeader("Accept-Encoding", "gzip, deflate");
}

QNetworkReply *sendRequest(QNetworkAccessManager *manager, const ApiRequest &request)
{
    const QNetworkRequest req = buildRequest(request);
    const qint64 cap = request.maxBytes > 0 ? request.maxBytes : requestlimits::maxReplyBytes();
    const Outcome notSent = notSentFor(request);
    if (notSent != Outcome::Ok)
        return new SkippedReply(manager, req, request.method, notSent);
    QNetworkReply *reply = nullptr;
    if (request.method == "GET")
        reply = manager->get(req);
    else if (request.method == "POST")
        reply = manager->post(req, request.body);
    else
        reply = manager->sendCustomRequest(req, request.method, request.body);
    reply->setProperty(HOST_PROPERTY, request.hostKey);
    if (SerialRuns *run = SerialRuns::current())
        reply->setProperty(RUN_PROPERTY, run->id());
    limitReply(reply, request.timeoutMs > 0 ? request.timeoutMs : requestlimits::workerDeadlineMs(), cap);
    return reply;
}

void limitReply(QNetworkReply *reply, int deadlineMs, qint64 cap)
{
    // An inactivity timeout alone never trips on a server that drips a byte at a time.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] { abortFor(reply, Outcome::Timeout); });
    deadline->start(deadlineMs);
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);

    // Progress reports come at intervals, so a fast body may be read whole between two of them: each arrival is
    // taken out of a small network buffer and counted, and an announced length over the cap is refused at once.
    reply->setProperty(CAP_PROPERTY, cap);
    // The stack's thread has its limit from the start (startWithReadLimit); set here, the reply hands back what it
    // read, so the stack reads on, and the limit becomes the reply's own.
    reply->setReadBufferSize(readBufferFor(cap));
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [reply](const QList<QSslError> &errors) { logCertificateErrors(reply, errors); });
    auto *body = new ReplyBody(reply);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, body, [reply, cap] {
        bool announced = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
        if (announced && length > cap)
            abortFor(reply, Outcome::Oversized);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, body, [reply, body, cap] {
        if (!absorb(reply, body, cap))
            abortFor(reply, body->spoiled ? Outcome::Shape : Outcome::Oversized);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap](qint64 received, qint64 total) {
        if (received > cap || total > cap)
            abortFor(reply, Outcome::Oversized);
    });
}

QNetworkReply *getLimited(QNetworkAccessManager *manager, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    offerCompression(&request);
    const qint64 cap = requestlimits::maxReplyBytes();
    QNetworkReply *reply = manager->get(request);
    limitReply(reply, requestlimits::workerDeadlineMs(), cap);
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

QByteArray readReplyBody(QNetworkReply *reply)
{
    const QByteArray body = takeReplyBody(reply);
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

namespace {
// The body, its outcome and the HTTP status that came with it (0 for a request not sent or never answered).
QByteArray fetchWithStatus(QNetworkAccessManager *manager, const ApiRequest &request, Outcome *outcome, int *status)
{
    *status = 0;
    const Outcome notSent = notSentFor(request);
    if (notSent != Outcome::Ok) {
        *outcome = notSent;
        logFailure(requestUrl(request), notSent, 0, QString());
        noteFailure();
        return QByteArray();
    }
    QNetworkReply *reply = sendRequest(manager, request);
    waitFor({reply});
    const QByteArray body = readReplyBody(reply);
    *outcome = replyOutcome(reply);
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return body;
}
}

QByteArray fetchBody(QNetworkAccessManager *manager, const ApiRequest &request, Outcome *outcome)
{
    int status = 0;
    return fetchWithStatus(manager, request, outcome, &status);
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
    int status = 0;
    const QByteArray body = fetchWithStatus(manager, request, &outcome, &status);
    const QJsonObject object = jsonOf(body, &outcome);
    if (outcome == Outcome::Shape) {
        // A redirect is not followed: its page comes as a body of the wrong shape.
        logFailure(requestUrl(request), outcome, status, QString());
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
        replies.append(notSentFor(request) != Outcome::Ok ? nullptr : sendRequest(manager, request));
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
            body = takeReplyBody(reply);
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
                                        QStringLiteral("sign"), QStringLiteral("ut"), QStringLiteral("cookie"),
                                        QStringLiteral("globalid")};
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

