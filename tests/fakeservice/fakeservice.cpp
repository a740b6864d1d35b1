/*
 * Serves scripted answers over HTTP or HTTPS on the loopback address and logs what was asked.
 * listenWith() starts the thread, moves the server onto it and creates the worker there; the
 * worker gathers bytes per socket, cuts them into requests, records each one, asks
 * FakeService::answer() for a route and writes the reply or the fault. Routes, log, counters and
 * answer settings are shared between the caller's thread and the service's, so both go through
 * methods that lock one mutex. These settings can change while the service runs, but the idle
 * timeout is read once, at the start.
 */
#include "fakeservice.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <functional>
#include <memory>

#include <zlib.h>

#ifndef FAKESERVICE_FIXTURE_DIR
// Lets the code build without the define; FAKESERVICE_FIXTURES can still name the folder at run
// time.
#define FAKESERVICE_FIXTURE_DIR ""
#endif

namespace {

// Splits at "&" and at the first "=" of each part, keeping order and duplicates and decoding
// nothing. For example "a=1&&b&c=x=y" gives (a, 1), (b, empty) and (c, "x=y").
QList<QPair<QByteArray, QByteArray>> splitQuery(const QByteArray &query)
{
    QList<QPair<QByteArray, QByteArray>> pairs;
    for (const QByteArray &part : query.split('&')) {
        if (part.isEmpty())
            continue;
        const int eq = part.indexOf('=');
        if (eq < 0)
            pairs.append({part, QByteArray()});
        else
            pairs.append({part.left(eq), part.mid(eq + 1)});
    }
    return pairs;
}

// A number stored on the socket identifies a connection in the byte counts; a later socket may get
// the same address, but not the same number.
const char *const CONNECTION_PROPERTY = "fakeServiceConnection";

quint64 connectionOf(const QTcpSocket *socket)
{
    return socket->property(CONNECTION_PROPERTY).toULongLong();
}

// A deflate stream: gzip (wrapper 16 + 15), zlib (15) or raw (-15), fed by `next` until it gives an empty piece.
QByteArray compressStream(int windowBits, const std::function<QByteArray()> &next, bool runs = false)
{
    // The zeroed struct leaves zlib's allocator fields null, which makes it use its own;
    // deflateInit2 reads them, so this has to come first.
    z_stream stream{};
    // Runs only: a body of one repeated byte compresses as well, and hundreds of megabytes of it in a moment.
    if (deflateInit2(&stream, runs ? 1 : 9, Z_DEFLATED, windowBits, 9, runs ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out;
    QByteArray chunk(64 * 1024, '\0');
    // Each pass compresses one piece. An empty piece switches to Z_FINISH, so `next` must not give
    // one before its data has ended.
    for (;;) {
        const QByteArray in = next();
        const int flush = in.isEmpty() ? Z_FINISH : Z_NO_FLUSH;
        // zlib reads straight from `in`, which therefore has to live until the inner loop is done.
        // The cast is needed where next_in is not const; deflate does not write to its input.
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        stream.avail_in = uInt(in.size());
        // A full output chunk means more may be waiting inside zlib, so it is called again with a
        // fresh chunk. Once room is left over, all of this piece has been taken in.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, flush);
            out.append(chunk.constData(), chunk.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return out;
}

// Adding 16 to the window bits asks zlib for a gzip wrapper and a negative number for none. Any
// other name, "deflate" included, gives the zlib wrapper.
int windowBitsOf(const QByteArray &encoding)
{
    return encoding == "gzip" ? 15 + 16 : encoding == "raw deflate" ? -15 : 15;
}

// A JSON body of `total` bytes ({"data":"    ..."}), compressed a megabyte at a time.
QByteArray compressedSpaces(qint64 total, const QByteArray &encoding)
{
    const QByteArray spaces(1024 * 1024, ' ');
    // The frame takes 11 bytes: 9 for {"data":" and 2 for "}. A total below 11 still gives the
    // whole frame, with no spaces in it.
    qint64 left = total - 11;
    int step = 0;
    // Gives the opening, the spaces, the closing and then an empty piece. With a total of
    // 2,500,011 bytes the spaces come as 1,048,576, 1,048,576 and 402,848.
    return compressStream(windowBitsOf(encoding), [&]() -> QByteArray {
        if (step == 0) {
            ++step;
            return "{\"data\":\"";
        }
        if (left > 0) {
            const QByteArray piece = left >= spaces.size() ? spaces : spaces.left(int(left));
            left -= piece.size();
            return piece;
        }
        if (step == 1) {
            ++step;
            return "\"}";
        }
        // Tells compressStream() to finish the stream.
        return QByteArray();
    }, true);
}

QByteArray statusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}

// The first header of that name wins. An absent header and one with an empty value look the same
// here; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.toLower() == name.toLower())
            return h.second;
    return QByteArray();
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.toLower() == name.toLower())
            return true;
    return false;
}

// Nothing is percent-decoded, and a key that is absent, has no "=" or has an empty value gives the
// same empty result.
QByteArray RecordedRequest::queryValue(const QByteArray &key) const
{
    for (const auto &pair : splitQuery(query))
        if (pair.first == key)
            return pair.second;
    return QByteArray();
}

// Takes every connection as a TLS server with its certificate; the requests then read as over plain HTTP.
class TlsServer : public QTcpServer
{
public:
    TlsServer(const QSslCertificate &certificate, const QSslKey &key) : certificate(certificate), key(key) {}

protected:
    // QTcpServer calls this for each accepted descriptor. The socket joins the pending queue
    // before its handshake is done, so the worker takes it through nextPendingConnection() like a
    // plain one, and readyRead later brings decrypted bytes.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // The certificate and key have to be in place before startServerEncryption(), which begins
        // the handshake with them.
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        // Clients are not asked for a certificate of their own.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        addPendingConnection(socket);
        socket->startServerEncryption();
    }

private:
    QSslCertificate certificate;
    QSslKey key;
};

// Lives on the service's thread: accepts connections, parses requests, answers.
class FakeServiceWorker : public QObject
{
public:
    // Has to run on the service's thread, so that the worker and its timer belong to the event
    // loop that serves the sockets. listenWith() sees to that.
    FakeServiceWorker(FakeService *service, QTcpServer *server) : service(service), server(server)
    {
        connect(server, &QTcpServer::newConnection, this, &FakeServiceWorker::accept);
        idle.setSingleShot(true);
        // Closing ends the listening but leaves connections already accepted open.
        connect(&idle, &QTimer::timeout, server, &QTcpServer::close);
    }
    // No idle time (0 or less) keeps the server listening until it is stopped.
    void armIdle(int ms)
    {
        // The interval set here also tells respond() that the timeout is in use; on a timer never
        // started it is 0.
        if (ms > 0)
            idle.start(ms);
    }

private:
    void accept()
    {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // emptied.
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            // Numbers start at 1, so the 0 that connectionOf() gives for a socket without the
            // property belongs to no connection.
            socket->setProperty(CONNECTION_PROPERTY, ++connections);
            // The system's send buffer of a socket grows to megabytes; kept small, what a client takes in is what
            // the service has sent, not what waits in the service's own buffers.
            socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 128 * 1024);
            // The clearing is kept in the lambda below until the connection closes; see
            // connectionClosed().
            const int clearing = service->connectionOpened();
            connect(socket, &QTcpSocket::disconnected, this, [this, clearing] { service->connectionClosed(clearing); });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            // Deleting the socket also drops its delayed answers and its drip timer, which are
            // tied to it.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // A client that goes away mid-request (a window closed with a POST on its way) leaves part of it
            // behind; the next socket at the same address must not start with it.
            connect(socket, &QObject::destroyed, this, [this, socket] { buffers.remove(socket); });
        }
    }

    void readFrom(QTcpSocket *socket)
    {
        // Bytes stay here between calls until they make a whole request.
        QByteArray &buffer = buffers[socket];
        buffer += socket->readAll();
        // One read may bring part of a request or several at once, so the loop goes on until what
        // is left is incomplete.
        for (;;) {
            const int headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            // Splitting at the line feed leaves a carriage return on each line, which trimmed()
            // takes off.
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            RecordedRequest request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            // For "/a?x=1" the path becomes "/a" and the query "x=1"; the target keeps the whole
            // text.
            const int q = request.target.indexOf('?');
            request.path = q < 0 ? request.target : request.target.left(q);
            request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);
            // Stays 0 without a Content-Length header, so such a request is taken to have no body.
            int length = 0;
            for (int i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const int colon = line.indexOf(':');
                // Skips a line without a colon or with nothing before it.
                if (colon <= 0)
                    continue;
                const QByteArray name = line.left(colon);
                const QByteArray value = line.mid(colon + 1).trimmed();
                request.headers.append({name, value});
                if (name.toLower() == "content-length")
                    length = value.toInt();
            }
            // The 4 is the blank line's "\r\n\r\n". With headerEnd at 120 and a length of 30, the
            // request is whole at 154 bytes; until then the buffer is left as it is and the
            // headers are parsed again on the next read.
            if (buffer.size() < headerEnd + 4 + length)
                return;
            request.body = buffer.mid(headerEnd + 4, length);
            // Taken out before answering, so the buffer starts at the next request.
            buffer.remove(0, headerEnd + 4 + length);
            respond(socket, request);
        }
    }

    void respond(QTcpSocket *socket, const RecordedRequest &request)
    {
        // Every request starts the idle countdown again. start() without a number reuses the
        // interval armIdle() gave.
        if (idle.interval() > 0)
            idle.start();
        // Recorded ahead of any delay, so requests that hang, fail or wait are in the log too.
        service->record(request);
        // `answered` counts over the worker's whole life and is not reset by clearRequests(). The
        // socket as the timer's context drops the answer if the client has gone, and the lambda
        // copies the request because the caller's own copy ends with its loop pass.
        if (const int delay = service->answerDelay(++answered); delay > 0)
            QTimer::singleShot(delay, socket, [this, socket, request] { answer(socket, request); });
        else
            answer(socket, request);
    }

    void answer(QTcpSocket *socket, const RecordedRequest &request)
    {
        // answer() fills in a copy, so the body can be changed below without touching the stored
        // route, and no lock is held while writing.
        FakeService::Route route;
        if (!service->answer(request, &route)) {
            route.status = 404;
            route.body = "{}";
            route.contentType = "application/json";
        }
        // Not a byte is sent and the connection stays open, so the client's own timeout has to end
        // the wait.
        if (route.hang)
            return;
        if (route.faulty) {
            if (const int delay = service->faultDelay(); delay > 0)
                QTimer::singleShot(delay, socket, [this, socket, fault = route.fault] { answerFault(socket, fault); });
            else
                answerFault(socket, route.fault);
            return;
        }
        // A reply that names the service's own pictures writes "{{service}}" for its address and port.
        route.body.replace("{{service}}", service->baseUrl().toUtf8());
        QByteArray out = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + statusText(route.status) + "\r\n";
        out += "Content-Type: " + route.contentType + "\r\n";
        if (!route.contentEncoding.isEmpty())
            out += "Content-Encoding: " + route.contentEncoding + "\r\n";
        // Measured after the address was put in, since that can change the body's size.
        out += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        out += "Connection: keep-alive\r\n\r\n";
        out += route.body;
        const qint64 body = route.body.size();
        if (route.firstPiece > 0) {
            // Headers plus the first piece: with 150 bytes of headers, a body of 1000 and
            // firstPiece 10, out holds 1150 bytes and head is 1150 - 1000 + 10 = 160.
            const int head = out.size() - route.body.size() + route.firstPiece;
            socket->write(out.left(head));
            // Hands the first piece to the system now; otherwise it could wait in the socket's
            // buffer and leave together with the rest.
            socket->flush();
            QTimer::singleShot(100, socket, [this, socket, rest = out.mid(head), body] {
                socket->write(rest);
                // The whole body is counted here, first piece included, once the rest has been
                // written.
                service->countBodyBytes(connectionOf(socket), body);
            });
        } else if (route.delayMs > 0) {
            QTimer::singleShot(route.delayMs, socket, [this, socket, out, body] {
                socket->write(out);
                service->countBodyBytes(connectionOf(socket), body);
            });
        } else {
            socket->write(out);
            service->countBodyBytes(connectionOf(socket), body);
        }
    }

    // A fault's body bytes count for the service and for their connection.
    void sent(QTcpSocket *socket, qint64 n)
    {
        service->countFaultBytes(n);
        service->countBodyBytes(connectionOf(socket), n);
    }

    // Each case writes its own status line and headers in place of those answer() builds. Cases
    // that count bytes count the body alone, without headers or chunk framing.
    void answerFault(QTcpSocket *socket, Fault fault)
    {
        switch (fault) {
        case Fault::Hang:
            return;
        case Fault::Html: {
            // The status says success, so only the content type or the body itself shows the
            // client that this is no JSON reply.
            const QByteArray body = "<!DOCTYPE html><html><body>Service busy</body></html>";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size())
                          + "\r\nConnection: keep-alive\r\n\r\n" + body);
            return;
        }
        case Fault::WrongShape:
        case Fault::WrongEntries: {
            // The same wrong value stands under several list names, so one body serves clients
            // that read different keys.
            const QByteArray body = fault == Fault::WrongShape
                ? R"({"errcode":"0","status_code":0,"List":"x","list":"x","data":"x","Data":"x"})"
                : R"({"errcode":"0","status_code":0,"List":[1,"x"],"list":[1,"x"],"data":[1,"x"],"Data":[1,"x"],)"
                  R"("info":[1,"x"],"ListJX":[1,"x"]})";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body);
            return;
        }
        case Fault::Drip: {
            // 100000 bytes are announced but one space follows per tick. At the default 1000 ms
            // the body would take more than 27 hours, so a client's limit on silence between bytes
            // never fires while a limit on the whole reply does.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n"
                          "Connection: keep-alive\r\n\r\n{");
            // A child of the socket, so the dripping ends when the socket is deleted.
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [this, socket] {
                socket->write(" ");
                sent(socket, 1);
            });
            // Read once: a new interval applies to drips that begin later.
            timer->start(service->dripInterval());
            return;
        }
        case Fault::Burst:
        case Fault::BurstUnannounced: {
            // A JSON body, all of it in one write, then the end of the connection.
            const int total = service->burst();
            // The frame takes 11 bytes here too: a burst of 20 holds 9 letters. qMax keeps the
            // count from going negative for smaller sizes.
            QByteArray body = "{\"data\":\"" + QByteArray(qMax(0, total - 11), 'x') + "\"}";
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
            if (fault == Fault::Burst)
                head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
            socket->write(head + "Connection: close\r\n\r\n" + body);
            sent(socket, body.size());
            // Qt closes the connection after the bytes still waiting have been written, so the
            // body is not cut off.
            socket->disconnectFromHost();
            return;
        }
        case Fault::Oversized:
        case Fault::Unannounced: {
            const qint64 total = service->oversized();
            if (fault == Fault::Oversized)
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                              + QByteArray::number(total) + "\r\nConnection: keep-alive\r\n\r\n");
            else
                // No length: the body ends when the connection closes, so only the bytes received tell its size.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
            // Streamed in chunks as the client takes them, so the service itself stays small.
            auto left = std::make_shared<qint64>(total);
            const bool closes = fault == Fault::Unannounced;
            // The lambda is copied into the connection below, so the remaining count sits behind a
            // shared pointer; the direct call and the signal then count down the same number.
            auto more = [this, socket, left, closes] {
                // Without an announced length the close marks the end of the body. The announced
                // variant leaves the connection open.
                if (*left <= 0 && closes)
                    socket->disconnectFromHost();
                // With more than 256 KB waiting nothing is added; the next bytesWritten tries
                // again. A client that stops reading thus stops the stream.
                if (*left <= 0 || socket->bytesToWrite() > 256 * 1024)
                    return;
                // A total of 100,000 bytes goes out as 65,536 and then 34,464.
                const qint64 n = qMin<qint64>(*left, 64 * 1024);
                socket->write(QByteArray(int(n), ' '));
                *left -= n;
                sent(socket, n);
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            // Sends the first chunk; from then on bytesWritten keeps the stream going.
            more();
            return;
        }
        case Fault::Gzipped:
        case Fault::Deflated:
        case Fault::RawDeflated: {
            // Compressed whatever the request's Accept-Encoding offered, as a misconfigured proxy does.
            const QByteArray body = service->compressedBody(fault);
            // zlib and raw data both go out as "deflate", so a client has to tell them apart by
            // the bytes.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: "
                          + QByteArray(fault == Fault::Gzipped ? "gzip" : "deflate") + "\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body);
            sent(socket, body.size());
            return;
        }
        case Fault::Chunked: {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n"
                          "Connection: keep-alive\r\n\r\n");
            // Never ends: a chunk goes out whenever less than 256 KB waits, so the client's reading sets the pace.
            auto first = std::make_shared<bool>(true);
            // Shared for the same reason as the count in the streamed faults: each copy of the
            // lambda has to see that the opening brace is out.
            auto more = [this, socket, first] {
                // Fills the backlog up to its limit in one go. The state check ends the loop once
                // the connection is closing, when writing more would be pointless.
                while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024) {
                    QByteArray chunk(16 * 1024, ' ');
                    if (*first)
                        chunk[0] = '{';
                    *first = false;
                    // Chunk framing is the size in hexadecimal, the data and a line end: 16384
                    // goes out as "4000". No chunk of size 0 is ever sent, and that is what would
                    // end the body.
                    socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
                    sent(socket, chunk.size());
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            return;
        }
        }
    }

    // Not owned. It has to outlive the worker, which FakeService ensures by calling stop() in its
    // destructor.
    FakeService *service;
    // The worker's parent, which deletes it.
    QTcpServer *server;
    QTimer idle;
    // Unfinished requests by socket; an entry goes when its socket is destroyed.
    QHash<QTcpSocket *, QByteArray> buffers;
    quint64 connections = 0;
    int answered = 0;
};

FakeService::FakeService() = default;

// The worker reaches into this object from the other thread, so that thread has to end before the
// members go.
FakeService::~FakeService()
{
    stop();
}

// Port 0 lets the system choose a free one, which port() then gives.
bool FakeService::start(quint16 port)
{
    return listenWith(new QTcpServer, port);
}

// Gives false before anything is started when the PEM data cannot be read or Qt has no TLS
// support.
bool FakeService::startTls(const QByteArray &certificatePem, const QByteArray &keyPem, quint16 port)
{
    const QSslCertificate certificate(certificatePem, QSsl::Pem);
    const QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem);
    if (certificate.isNull() || key.isNull() || !QSslSocket::supportsSsl())
        return false;
    tls = true;
    return listenWith(new TlsServer(certificate, key), port);
}

// Takes over srv, which stop() deletes. After a false result the thread is still running with the
// server on it, until stop() or the destructor.
bool FakeService::listenWith(QTcpServer *srv, quint16 port)
{
    bool ok = false;
    thread.start();
    // A moved object must have no parent and must be moved from the thread it lives on. Listening
    // waits until after the move, so that the socket's notifications arrive on the service's
    // thread.
    srv->moveToThread(&thread);
    // Blocks until the other thread has run this, which keeps the reference to the local `ok`
    // valid and settles boundPort before start() returns. Calling it from the service's own thread
    // would deadlock.
    QMetaObject::invokeMethod(srv, [this, srv, port, &ok] {
        ok = srv->listen(QHostAddress::LocalHost, port);
        // Asked of the server, since the port passed in may have been 0.
        boundPort = srv->serverPort();
        auto *worker = new FakeServiceWorker(this, srv);
        worker->setParent(srv);
        worker->armIdle(idleMs);
    }, Qt::BlockingQueuedConnection);
    server = srv;
    return ok;
}

// Does nothing before a start or when called again. The server is closed and deleted on its own
// thread, taking the worker and the sockets with it, and the event loop ends only afterwards,
// since the blocking call needs it running.
void FakeService::stop()
{
    if (!thread.isRunning())
        return;
    QTcpServer *srv = server;
    QMetaObject::invokeMethod(srv, [srv] { srv->close(); delete srv; }, Qt::BlockingQueuedConnection);
    server = nullptr;
    thread.quit();
    thread.wait(5000);
}

quint16 FakeService::port() const
{
    return boundPort;
}

// Both threads read boundPort and tls without the mutex: they are settled before start() returns.
QString FakeService::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(tls ? QStringLiteral("https") : QStringLiteral("http")).arg(boundPort);
}

void FakeService::route(const QString &path, const QMap<QString, QString> &keys, const QByteArray &body, int status,
                        const QByteArray &contentType)
{
    QMutexLocker lock(&mutex);
    // The braces fill Route's first six fields in their declared order, the last one being hang;
    // the others keep their defaults. Reordering the struct would shift these values.
    routes.append({path, keys, body, status, contentType, false});
}

// Gives the whole body as one piece and then an empty one. An empty body ends the stream at once
// and still gives a valid compressed stream of nothing.
QByteArray FakeService::compressed(const QByteArray &body, const QByteArray &encoding)
{
    bool given = false;
    return compressStream(windowBitsOf(encoding), [&]() -> QByteArray {
        if (given)
            return QByteArray();
        given = true;
        return body;
    });
}

// The bytes are neither compressed nor checked against the encoding, so a damaged body can be
// served as well as one from compressed().
void FakeService::routeEncoded(const QString &path, const QMap<QString, QString> &keys, const QByteArray &bytes,
                               const QByteArray &encoding, int firstPiece)
{
    QMutexLocker lock(&mutex);
    Route route{path, keys, bytes, 200, "application/json", false};
    route.contentEncoding = encoding;
    route.firstPiece = firstPiece;
    routes.append(route);
}

void FakeService::routeFile(const QString &path, const QMap<QString, QString> &keys, const QString &fixtureName,
                            int status)
{
    route(path, keys, fixture(fixtureName), status);
}

void FakeService::fault(const QString &path, const QMap<QString, QString> &keys, Fault fault)
{
    // Made now, so that making it takes no time of a request's deadline.
    if (fault == Fault::Gzipped || fault == Fault::Deflated || fault == Fault::RawDeflated)
        compressedBody(fault);
    // Locked only now because compressedBody() takes the same mutex, which is not recursive.
    QMutexLocker lock(&mutex);
    Route route{path, keys, QByteArray(), 200, QByteArray(), false};
    route.faulty = true;
    route.fault = fault;
    routes.append(route);
}

void FakeService::setDripIntervalMs(int ms)
{
    QMutexLocker lock(&mutex);
    dripMs = ms;
}

// Also the inflated size of the compressed faults. Set it before fault(), or the body made in
// advance has the old size and a new one is compressed during the first request.
void FakeService::setOversizedBytes(qint64 bytes)
{
    QMutexLocker lock(&mutex);
    oversizedBytes = bytes;
}

void FakeService::setBurstBytes(int bytes)
{
    QMutexLocker lock(&mutex);
    burstBytes = bytes;
}

int FakeService::burst() const
{
    QMutexLocker lock(&mutex);
    return burstBytes;
}

qint64 FakeService::faultBytesSent() const
{
    QMutexLocker lock(&mutex);
    return faultBytes;
}

void FakeService::setFaultDelayMs(int ms)
{
    QMutexLocker lock(&mutex);
    faultDelayMs = ms;
}

int FakeService::faultDelay() const
{
    QMutexLocker lock(&mutex);
    return faultDelayMs;
}

// The upper end is raised to the lower one if it is smaller: 300 and 100 give a steady 300 ms.
void FakeService::setAnswerDelayMs(int fromMs, int toMs)
{
    QMutexLocker lock(&mutex);
    answerFromMs = fromMs;
    answerToMs = qMax(fromMs, toMs);
}

// The hold depends on n and the range alone, so runs repeat. For 100 to 300 ms, request 1
// scrambles to 2654435761; shifted by 8 that is 10368889, whose remainder by 201 is 103, so it
// waits 203 ms. Request 2 waits 159 ms.
int FakeService::answerDelay(int n) const
{
    QMutexLocker lock(&mutex);
    if (answerToMs <= 0)
        return answerFromMs;
    // A fixed scramble of the request's number spreads the holds over the range.
    const quint32 x = quint32(n) * 2654435761u;
    return answerFromMs + int((x >> 8) % quint32(answerToMs - answerFromMs + 1));
}

int FakeService::dripInterval() const
{
    QMutexLocker lock(&mutex);
    return dripMs;
}

qint64 FakeService::oversized() const
{
    QMutexLocker lock(&mutex);
    return oversizedBytes;
}

void FakeService::countFaultBytes(qint64 n)
{
    QMutexLocker lock(&mutex);
    faultBytes += n;
}

// A connection not seen since the last clearing starts from 0. Kept-alive connections add up over
// all their requests.
void FakeService::countBodyBytes(quint64 connection, qint64 n)
{
    QMutexLocker lock(&mutex);
    bodyBytes[connection] += n;
}

int FakeService::connectionOpened()
{
    QMutexLocker lock(&mutex);
    ++openConnections;
    mostOpen = qMax(mostOpen, ++openSinceClear);
    return clearings;
}

// A connection opened before a clearing was dropped from openSinceClear when that went to 0.
// Counting its close there would take the number to -1 and make the next peak one too low, so it
// lowers openConnections alone.
void FakeService::connectionClosed(int clearing)
{
    QMutexLocker lock(&mutex);
    --openConnections;
    if (clearing == clearings)
        --openSinceClear;
}

int FakeService::connectionsOpen() const
{
    QMutexLocker lock(&mutex);
    return openConnections;
}

int FakeService::mostOpenConnections() const
{
    QMutexLocker lock(&mutex);
    return mostOpen;
}

qint64 FakeService::mostBodyBytesOnAConnection() const
{
    QMutexLocker lock(&mutex);
    qint64 most = 0;
    for (qint64 n : bodyBytes)
        most = qMax(most, n);
    return most;
}

// Looks in the cache and compresses on a miss. It locks the mutex itself, so the caller must not
// hold it.
QByteArray FakeService::compressedBody(Fault fault)
{
    const qint64 total = oversized();
    // The size is part of the key, so a changed setOversizedBytes() gives a new body rather than
    // an old one.
    const QPair<int, qint64> key(int(fault), total);
    {
        // The inner scope releases the lock before the slow compression, so the other thread is
        // not held up. Should both threads make the same body, the second insert replaces it with
        // an equal one.
        QMutexLocker lock(&mutex);
        if (compressedFaults.contains(key))
            return compressedFaults.value(key);
    }
    const QByteArray body = compressedSpaces(total, fault == Fault::Gzipped       ? "gzip"
                                                    : fault == Fault::RawDeflated ? "raw deflate"
                                                                                  : "deflate");
    QMutexLocker lock(&mutex);
    compressedFaults.insert(key, body);
    return body;
}

void FakeService::routeFileLate(const QString &path, const QMap<QString, QString> &keys, const QString &fixtureName,
                                int delayMs)
{
    QMutexLocker lock(&mutex);
    Route route{path, keys, fixture(fixtureName), 200, "application/json", false};
    // The wait is a timer on the worker's event loop, so other connections are answered meanwhile.
    route.delayMs = delayMs;
    routes.append(route);
}

void FakeService::routeLate(const QString &path, const QMap<QString, QString> &keys, const QByteArray &body,
                            int delayMs, int status)
{
    QMutexLocker lock(&mutex);
    Route route{path, keys, body, status, "application/json", false};
    route.delayMs = delayMs;
    routes.append(route);
}

// Matched like any other route: one with more matching keys can still answer the request.
void FakeService::hang(const QString &path, const QMap<QString, QString> &keys)
{
    QMutexLocker lock(&mutex);
    routes.append({path, keys, QByteArray(), 200, QByteArray(), true});
}

// Adds to the routes already present. False means the file could not be opened; text that is not a
// JSON array adds no routes and still gives true.
bool FakeService::loadRoutes(const QString &routesFile)
{
    QFile file(routesFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    const QString folder = QFileInfo(routesFile).absolutePath();
    for (const QJsonValue &value : list) {
        const QJsonObject o = value.toObject();
        QMap<QString, QString> keys;
        const QJsonObject k = o.value(QStringLiteral("keys")).toObject();
        // toString() gives an empty text for a JSON number, so values have to be written as
        // strings: "page": "2", not "page": 2.
        for (auto it = k.begin(); it != k.end(); ++it)
            keys.insert(it.key(), it.value().toString());
        const QString path = o.value(QStringLiteral("path")).toString();
        const QString faultName = o.value(QStringLiteral("fault")).toString();
        // "hang" comes before "fault", and "fault" before "file". A fault name not listed here is
        // treated as a file route.
        if (o.value(QStringLiteral("hang")).toBool())
            hang(path, keys);
        else if (faultName == QLatin1String("drip"))
            fault(path, keys, Fault::Drip);
        else if (faultName == QLatin1String("oversized"))
            fault(path, keys, Fault::Oversized);
        else if (faultName == QLatin1String("unannounced"))
            fault(path, keys, Fault::Unannounced);
        else if (faultName == QLatin1String("burst"))
            fault(path, keys, Fault::Burst);
        else if (faultName == QLatin1String("html"))
            fault(path, keys, Fault::Html);
        else if (faultName == QLatin1String("wrong shape"))
            fault(path, keys, Fault::WrongShape);
        else if (faultName == QLatin1String("wrong entries"))
            fault(path, keys, Fault::WrongEntries);
        else if (faultName == QLatin1String("gzip"))
            fault(path, keys, Fault::Gzipped);
        else if (faultName == QLatin1String("deflate"))
            fault(path, keys, Fault::Deflated);
        else if (faultName == QLatin1String("raw deflate"))
            fault(path, keys, Fault::RawDeflated);
        else if (faultName == QLatin1String("chunked"))
            fault(path, keys, Fault::Chunked);
        else
            routeFileIn(folder, path, keys, o.value(QStringLiteral("file")).toString(),
                        o.value(QStringLiteral("status")).toInt(200));
    }
    return true;
}

void FakeService::routeFileIn(const QString &folder, const QString &path, const QMap<QString, QString> &keys,
                              const QString &fixtureName, int status)
{
    QFile file(folder + QLatin1Char('/') + fixtureName);
    if (file.open(QIODevice::ReadOnly))
        route(path, keys, file.readAll(), status);
    else
        routeFile(path, keys, fixtureName, status);
}

// A delayed answer already under way keeps its own copy of the route; later requests get the 404
// until routes are added again.
void FakeService::clearRoutes()
{
    QMutexLocker lock(&mutex);
    routes.clear();
}

// Gives a copy, so the caller can walk through it while the service goes on recording.
QList<RecordedRequest> FakeService::requests() const
{
    QMutexLocker lock(&mutex);
    return recorded;
}

// Compares the path as the client sent it, without the query and with any percent-encoding left
// in.
QList<RecordedRequest> FakeService::requestsTo(const QString &path) const
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : requests())
        if (r.path == path.toUtf8())
            out.append(r);
    return out;
}

namespace {
QStringList targetsOf(const QList<RecordedRequest> &requests)
{
    QStringList out;
    for (const RecordedRequest &r : requests)
        out << QString::fromUtf8(r.target);
    return out;
}
}

QStringList FakeService::targets() const
{
    return targetsOf(requests());
}

QStringList FakeService::targetsTo(const QString &path) const
{
    return targetsOf(requestsTo(path));
}

// Starts a new count without closing anything: openConnections stays, since those connections are
// still open, while the new clearing number keeps them out of the next peak. Routes and settings
// are untouched.
void FakeService::clearRequests()
{
    QMutexLocker lock(&mutex);
    recorded.clear();
    faultBytes = 0;
    bodyBytes.clear();
    ++clearings;
    openSinceClear = mostOpen = 0;
}

// Counts everything recorded since the last clearing, not just what arrives during the wait. A
// recorded request may not have been answered yet.
bool FakeService::waitForRequests(int count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (requests().size() >= count)
            return true;
        // Runs the caller's event loop, so a client living on the same thread can send its
        // requests during the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // A last look, for a request that came in during the final pause.
    return requests().size() >= count;
}

// Read when the server starts listening, so it has to be called before start() or startTls(). 0 or
// less means no timeout.
void FakeService::setIdleTimeout(int ms)
{
    idleMs = ms;
}

// The environment variable wins over the folder built in. It comes in the system's local encoding,
// the built-in path in UTF-8.
QString FakeService::fixtureDir()
{
    const QByteArray env = qgetenv("FAKESERVICE_FIXTURES");
    return env.isEmpty() ? QString::fromUtf8(FAKESERVICE_FIXTURE_DIR) : QString::fromLocal8Bit(env);
}

QString FakeService::demoDir()
{
    const QByteArray env = qgetenv("FAKESERVICE_DEMO");
    return env.isEmpty() ? QString::fromUtf8(FAKESERVICE_DEMO_DIR) : QString::fromLocal8Bit(env);
}

// An unreadable file gives a warning and an empty body, so a route made from it answers with
// nothing in it.
QByteArray FakeService::fixture(const QString &name)
{
    QFile file(fixtureDir() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("fake service: missing fixture %s", qPrintable(name));
        return QByteArray();
    }
    return file.readAll();
}

// Picks the route whose keys all match and that has the most of them. With one route without keys
// and one for page=2, a request for page=2 gets the second and page=3 the first. `out` is written
// only on a match.
bool FakeService::answer(const RecordedRequest &request, Route *out) const
{
    const QList<QPair<QByteArray, QByteArray>> pairs = splitQuery(request.query);
    QMutexLocker lock(&mutex);
    // Below 0, so that a route without keys can win too.
    int best = -1;
    for (const Route &route : routes) {
        // "*" answers every path no other route of more keys takes.
        if (route.path != QLatin1String("*") && route.path.toUtf8() != request.path)
            continue;
        bool all = true;
        // Keys and values are compared as raw bytes, so a value sent as "a%20b" has to be given
        // that way. Where a key occurs more than once, any matching occurrence is enough.
        for (auto it = route.keys.begin(); it != route.keys.end() && all; ++it) {
            bool found = false;
            for (const auto &pair : pairs)
                if (pair.first == it.key().toUtf8() && pair.second == it.value().toUtf8())
                    found = true;
            // The key "$body" matches a JSON body that holds its value.
            if (it.key() == QLatin1String("$body"))
                found = request.body.contains(it.value().toUtf8());
            // Keys may also be matched in a form body.
            if (!found)
                for (const auto &pair : splitQuery(request.body))
                    if (pair.first == it.key().toUtf8() && pair.second == it.value().toUtf8())
                        found = true;
            all = found;
        }
        // Strictly more keys are needed, so among equals the route added first stays. "*" has no
        // lower rank: with two matching keys it beats an exact path with one.
        if (all && route.keys.size() > best) {
            best = route.keys.size();
            *out = route;
        }
    }
    return best >= 0;
}

// Called from the service's thread alone, so the list is in the order the requests were completed,
// across all connections. The time is set on the stored copy.
void FakeService::record(const RecordedRequest &request)
{
    QMutexLocker lock(&mutex);
    recorded.append(request);
    recorded.last().receivedMs = QDateTime::currentMSecsSinceEpoch();
}
