#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>

class QTcpServer;

// Ways a hostile or broken service answers.
enum class Fault {
    Hang,      // accepts the request and never answers
    Drip,      // sends the headers, then one byte of the body per drip interval
    Oversized, // announces and streams a body far over any reply cap
    Html,      // 200 with an HTML page
    Unannounced, // streams a body far over any reply cap without announcing its length
    Burst,       // announces a body over the cap, writes it whole at once and closes
    BurstUnannounced, // the same without announcing its length
    WrongShape, // 200 with valid JSON whose lists are no lists (a success code, "List": "x")
    WrongEntries, // 200 with valid JSON whose lists hold only numbers and texts, no row
    Gzipped,   // a small gzip body that inflates far past any reply cap, sent compressed whatever the request asked
    Deflated,  // the same as a zlib "deflate" body
    Chunked,   // an endless chunked body, 16 KB chunks written as fast as the client takes them
    RawDeflated, // the same as raw deflate data, "deflate" without its zlib header, in one write
};

struct RecordedRequest
{
    QByteArray method;
    QByteArray target;   // the raw request target: path, "?" and the query as sent
    QByteArray path;
    QByteArray query;    // without the "?"
    QList<QPair<QByteArray, QByteArray>> headers; // as sent, names as written
    QByteArray body;
    qint64 receivedMs = 0; // wall clock (ms since the epoch) when the whole request had arrived

    // The value of a header, names compared without letter case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The value of a query key (first occurrence), as sent.
    QByteArray queryValue(const QByteArray &key) const;
};

// A small HTTP server on 127.0.0.1 with a random port, on a thread of its own. It answers from routes chosen by
// path and query keys (the route with the most matching keys wins), records every request, and stops by itself
// after an idle time.
class FakeService
{
public:
    FakeService();
    ~FakeService();

    bool start(quint16 port = 0);
    // The same over TLS, with the given certificate and its RSA private key (PEM): an HTTPS service.
    bool startTls(const QByteArray &certificatePem, const QByteArray &keyPem, quint16 port = 0);
    void stop();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>", "https://..." over TLS

    // Answers requests to path (any path: "*") whose query (or form body) holds every given key=value pair; the key "$body" matches
    // a body that contains its value. A body's "{{service}}" is answered as the service's own address (baseUrl()).
    void route(const QString &path, const QMap<QString, QString> &keys, const QByteArray &body, int status = 200,
               const QByteArray &contentType = "application/json");
    // Same, with bytes sent as they are under a Content-Encoding ("gzip", "deflate"). With firstPiece, the headers
    // and that many bytes of the body go out first and the rest a moment later, so the client reads them apart.
    void routeEncoded(const QString &path, const QMap<QString, QString> &keys, const QByteArray &bytes,
                      const QByteArray &encoding, int firstPiece = 0);
    // A body compressed as "gzip", "deflate" (zlib) or "raw deflate" (no zlib header, as some servers send it).
    static QByteArray compressed(const QByteArray &body, const QByteArray &encoding);
    // Same, with the body read from a fixture file (relative to the fixture folder).
    void routeFile(const QString &path, const QMap<QString, QString> &keys, const QString &fixture, int status = 200);
    // Same, answered only after delayMs: a reply that comes late, but whole.
    void routeFileLate(const QString &path, const QMap<QString, QString> &keys, const QString &fixture, int delayMs);
    // The same with the body given, and any status.
    void routeLate(const QString &path, const QMap<QString, QString> &keys, const QByteArray &body, int delayMs,
                   int status = 200);
    // Accepts such requests and never answers.
    void hang(const QString &path, const QMap<QString, QString> &keys = {});
    // Answers such requests with the given fault. A service that ignores the page number is a plain route whose
    // keys leave the page out.
    void fault(const QString &path, const QMap<QString, QString> &keys, Fault fault);
    void setDripIntervalMs(int ms);
    // A fault answered that much later (0: at once), so that good answers sent beside it come first.
    void setFaultDelayMs(int ms);
    // Every answer (routes, faults and the 404 of an unknown request) held back a time between fromMs and toMs,
    // a different one per request, the same series on every run: a slow service. 0 and 0: at once.
    void setAnswerDelayMs(int fromMs, int toMs);
    void setOversizedBytes(qint64 bytes);
    // The size of a burst (2 MB unless set): written at once, it is held whole by the service while it goes out.
    void setBurstBytes(int bytes);
    // The bytes of fault bodies written so far (a client that aborts early stops them).
    qint64 faultBytesSent() const;
    // The most body bytes written on any one connection since the requests were last cleared.
    qint64 mostBodyBytesOnAConnection() const;
    // The most connections opened since the requests were last cleared that were open at once: the requests a client
    // had in flight.
    int mostOpenConnections() const;
    // The connections open now.
    int connectionsOpen() const;
    // Loads routes from a JSON file: [{"path": ..., "keys": {...}, "file": ..., "status": 200, "hang": false}];
    // "fault": "drip", "oversized", "unannounced", "burst", "html", "wrong shape", "wrong entries", "gzip",
    // "deflate" or "chunked" in place of a file answers with that fault.
    // A route's file is looked for beside the routes file, then in the fixture folder.
    bool loadRoutes(const QString &routesFile);
    void clearRoutes();

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requestsTo(const QString &path) const;
    // The request targets (path and query) in the order they came, all or those to one path.
    QStringList targets() const;
    QStringList targetsTo(const QString &path) const;
    void clearRequests();
    bool waitForRequests(int count, int timeoutMs = 20000) const;

    void setIdleTimeout(int ms);

    static QString fixtureDir();
    // The demo written by the build (demo-routes.json and demo/); FAKESERVICE_DEMO names another folder.
    static QString demoDir();
    static QByteArray fixture(const QString &name);

private:
    struct Route
    {
        QString path;
        QMap<QString, QString> keys;
        QByteArray body;
        int status = 200;
        QByteArray contentType;
        bool hang = false;
        QByteArray contentEncoding;
        bool faulty = false;
        Fault fault = Fault::Hang;
        int delayMs = 0;
        int firstPiece = 0;
    };
    friend class FakeServiceWorker;
    void routeFileIn(const QString &folder, const QString &path, const QMap<QString, QString> &keys,
                     const QString &fixtureName, int status);
    bool listenWith(QTcpServer *srv, quint16 port);
    bool answer(const RecordedRequest &request, Route *route) const;
    void record(const RecordedRequest &request);
    int dripInterval() const;
    int faultDelay() const;
    // The hold of the n-th request (counted from 1).
    int answerDelay(int n) const;
    qint64 oversized() const;
    int burst() const;
    void countFaultBytes(qint64 n);
    void countBodyBytes(quint64 connection, qint64 n);
    // A connection's opening returns the clearing it opened after, which its closing gives back.
    int connectionOpened();
    void connectionClosed(int clearing);
    // The compressed fault bodies, made once: inflated, each is oversized() bytes.
    QByteArray compressedBody(Fault fault);

    mutable QMutex mutex;
    QList<Route> routes;
    QList<RecordedRequest> recorded;
    QThread thread;
    QTcpServer *server = nullptr;
    quint16 boundPort = 0;
    bool tls = false;
    int idleMs = 120000;
    int dripMs = 1000;
    int faultDelayMs = 0;
    int answerFromMs = 0;
    int answerToMs = 0;
    qint64 oversizedBytes = 50LL * 1024 * 1024;
    int burstBytes = 2 * 1024 * 1024;
    qint64 faultBytes = 0;
    QHash<quint64, qint64> bodyBytes; // by connection
    int openConnections = 0;
    // Those opened since the last clearing: one still open from before may close at any time after it.
    int clearings = 0;
    int openSinceClear = 0;
    int mostOpen = 0;
    QMap<QPair<int, qint64>, QByteArray> compressedFaults; // by fault and inflated size
};
