#pragma once

#include <QByteArray>

#include <memory>

struct z_stream_s;

// Inflates a gzip or deflate body a piece at a time, so that a cap counts what the body becomes, not what came.
// A "deflate" body may come with its zlib header (RFC 1950) or without it, as raw deflate data: its first two bytes
// tell which, and nothing more of it is held.
class Inflater
{
public:
    explicit Inflater(bool gzip);
    ~Inflater();
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // Appends what `in` inflates to, stopping once *out passes the cap. False for a body that does not inflate.
    bool inflateInto(const QByteArray &in, QByteArray *out, qint64 cap);
    // Whether the body reached the end of its stream (of its last gzip member): a cut body is no body.
    bool complete() const { return !fed || ended; }

    // Whether two bytes open a zlib stream we can read: method 8, a window of at most 32 KB, the check over both,
    // and no preset dictionary (we have none).
    static bool isZlibHeader(unsigned char cmf, unsigned char flg);

private:
    bool inflatePiece(const char *data, int size, QByteArray *out, qint64 cap);

    static constexpr int PIECE = 64 * 1024;
    std::unique_ptr<z_stream_s> stream;
    bool gzip;
    bool ready = false;
    bool fed = false;
    bool ended = false;
    bool spoiled = false;
    // A "deflate" body's first byte, when it came alone: the header is judged on two.
    bool firstHeld = false;
    char first = 0;
};
