#include "inflater.h"

#include <zlib.h>

Inflater::Inflater(bool gzip) : stream(std::make_unique<z_stream_s>()), gzip(gzip)
{
    *stream = z_stream{};
}

Inflater::~Inflater()
{
    if (ready)
        inflateEnd(stream.get());
}

// Raw deflate data never begins so: method 8 in the low four bits would be a stored block whose padding bits are
// set, and compressors write them as zeros.
bool Inflater::isZlibHeader(unsigned char cmf, unsigned char flg)
{
    return (cmf & 0x0f) == Z_DEFLATED && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0 && !(flg & 0x20);
}

bool Inflater::inflateInto(const QByteArray &in, QByteArray *out, qint64 cap)
{
    if (spoiled)
        return false;
    if (in.isEmpty())
        return true;
    fed = true;
    if (!ready) {
        if (!gzip && !firstHeld && in.size() == 1) {
            first = in.at(0);
            firstHeld = true;
            return true;
        }
        int windowBits = 15 + 16;
        if (!gzip) {
            const auto cmf = static_cast<unsigned char>(firstHeld ? first : in.at(0));
            const auto flg = static_cast<unsigned char>(firstHeld ? in.at(0) : in.at(1));
            // Some servers send "deflate" without its zlib header: raw deflate data from the first byte.
            windowBits = isZlibHeader(cmf, flg) ? 15 : -15;
        }
        ready = inflateInit2(stream.get(), windowBits) == Z_OK;
        spoiled = !ready || (firstHeld && !inflatePiece(&first, 1, out, cap));
        if (spoiled)
            return false;
    }
    spoiled = !inflatePiece(in.constData(), in.size(), out, cap);
    return !spoiled;
}

bool Inflater::inflatePiece(const char *data, int size, QByteArray *out, qint64 cap)
{
    stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    stream->avail_in = uInt(size);
    while (stream->avail_in > 0) {
        if (ended) {
            // What follows a zlib stream is no part of it; a gzip body may hold several members (RFC 1952).
            if (!gzip)
                return true;
            if (inflateReset(stream.get()) != Z_OK)
                return false;
            ended = false;
        }
        // Straight into the body's own spare room; the body grows as a byte array does.
        const int had = out->size();
        out->resize(had + PIECE);
        stream->next_out = reinterpret_cast<Bytef *>(out->data() + had);
        stream->avail_out = PIECE;
        const int result = inflate(stream.get(), Z_NO_FLUSH);
        out->resize(had + PIECE - int(stream->avail_out));
        if (result == Z_STREAM_END)
            ended = true;
        else if (result != Z_OK && result != Z_BUF_ERROR)
            return false;
        if (out->size() > cap || result == Z_BUF_ERROR)
            return true;
    }
    return true;
}
