#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>

class QTcpServer;

struct RecordedRequest
{
    QByteArray method;
    QByteArray target;   // the raw request target: path, "?" and the query as sent
    QByteArray path;
    QByteArray query;    // without the "?"
    QList<QPair<QByteArray, QByteArray>> headers; // as sent, names as written
    QByteArray body;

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
    void stop();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    // Answers requests to path whose query (or form body) holds every given key=value pair; the key "$body" matches
    // a body that contains its value.
    void route(const QString &path, const QMap<QString, QString> &keys, const QByteArray &body, int status = 200,
               const QByteArray &contentType = "application/json");
    // Same, with the body read from a fixture file (relative to the fixture folder).
    void routeFile(const QString &path, const QMap<QString, QString> &keys, const QString &fixture, int status = 200);
    // Accepts such requests and never answers.
    void hang(const QString &path, const QMap<QString, QString> &keys = {});
    // Loads routes from a JSON file: [{"path": ..., "keys": {...}, "file": ..., "status": 200, "hang": false}].
    bool loadRoutes(const QString &routesFile);
    void clearRoutes();

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests();
    bool waitForRequests(int count, int timeoutMs = 5000) const;

    void setIdleTimeout(int ms);

    static QString fixtureDir();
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
    };
    friend class FakeServiceWorker;
    bool answer(const RecordedRequest &request, Route *route) const;
    void record(const RecordedRequest &request);

    mutable QMutex mutex;
    QList<Route> routes;
    QList<RecordedRequest> recorded;
    QThread thread;
    QTcpServer *server = nullptr;
    quint16 boundPort = 0;
    int idleMs = 120000;
};
