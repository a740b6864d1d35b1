/*
 * Feeds compressed bodies to an Inflater and compares what comes out with the text that went in.
 * The bodies come from FakeService, or from zlib directly where a preset dictionary is wanted, and
 * a loop cuts them into the piece sizes a row asks for. The outcome is read from three places
 * together: the result of the inflating call, whether the stream counts as complete, and the bytes
 * gathered in the output. Two further tests cover the limit on the inflated size and the two-byte
 * test that tells a zlib header from raw deflate data.
 */
#include <QtTest>

#include <zlib.h>

#include "common/inflater.h"
#include "fakeservice.h"
#include "support/testsupport.h"

// A compressed body is read to the end of its stream, however the network cuts it into pieces, and a "deflate"
// body is read with or without its zlib header.
class TestInflater : public QObject
{
    Q_OBJECT
private slots:
    void streamsReadWholeOrRefused_data();
    void streamsReadWholeOrRefused();
    void capCountsTheInflatedBytes();
    void zlibHeaders_data();
    void zlibHeaders();
};

namespace {
// A zlib stream that needs a preset dictionary (FDICT set).
QByteArray withDictionary(const QByteArray &body)
{
    // Zero-filled, so the allocator fields are null and zlib uses its own allocation functions.
    z_stream stream{};
    deflateInit(&stream, Z_DEFAULT_COMPRESSION);
    const QByteArray dictionary = "dictionary";
    // The dictionary has to be set after deflateInit and before the first deflate call; that is
    // what puts the FDICT flag into the header.
    deflateSetDictionary(&stream, reinterpret_cast<const Bytef *>(dictionary.constData()), uInt(dictionary.size()));
    // Sized to the upper bound, so the single deflate call with Z_FINISH below can write the whole
    // stream without a loop for more room.
    QByteArray out(int(deflateBound(&stream, uLong(body.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // total_out is the length really written; without the cut the unused zero bytes would trail
    // the stream.
    out.resize(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}
}

void TestInflater::streamsReadWholeOrRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("gzip");
    QTest::addColumn<int>("firstPiece"); // 0: all in one piece
    QTest::addColumn<int>("piece");      // the pieces after the first; 0: the rest in one
    QTest::addColumn<QByteArray>("whole"); // empty: refused, or never whole
    const QByteArray small = "{\"data\":\"" + testsupport::variedText(40000, 'a') + "\"}";
    const QByteArray large = "{\"data\":\"" + testsupport::variedText(200000, 'b') + "\"}";
    const QByteArray raw = FakeService::compressed(large, "raw deflate");
    const QByteArray zlib = FakeService::compressed(large, "deflate");
    const QByteArray gzip = FakeService::compressed(large, "gzip");
    // Guards the rows named for more than 64 KB: if the text compressed better than that, they
    // would no longer cover a body of that size.
    QVERIFY(raw.size() > 64 * 1024);
    QTest::newRow("raw deflate over 64 KB in one piece") << raw << false << 0 << 0 << large;
    // A zlib header is two bytes long, so one byte is not enough to tell whether the stream has
    // one; the next row supplies exactly two.
    QTest::newRow("raw deflate, its first piece one byte") << raw << false << 1 << 0 << large;
    QTest::newRow("raw deflate, its first piece two bytes") << raw << false << 2 << 0 << large;
    QTest::newRow("raw deflate a byte at a time") << raw << false << 1 << 1 << large;
    QTest::newRow("raw deflate in pieces of 16 KB") << raw << false << 16384 << 16384 << large;
    QTest::newRow("small raw deflate in one piece")
        << FakeService::compressed(small, "raw deflate") << false << 0 << 0 << small;
    QTest::newRow("deflate over 64 KB in one piece") << zlib << false << 0 << 0 << large;
    QTest::newRow("deflate, its first piece one byte") << zlib << false << 1 << 0 << large;
    QTest::newRow("deflate a byte at a time") << zlib << false << 1 << 1 << large;
    QTest::newRow("gzip in one piece") << gzip << true << 0 << 0 << large;
    QTest::newRow("gzip, its first piece one byte") << gzip << true << 1 << 0 << large;
    QTest::newRow("gzip of two members")
        << FakeService::compressed(small, "gzip") + FakeService::compressed(large, "gzip") << true << 0 << 0
        << small + large;
    QTest::newRow("empty body") << QByteArray() << false << 0 << 0 << QByteArray();
    QTest::newRow("one byte of raw deflate") << raw.left(1) << false << 0 << 0 << QByteArray();
    QTest::newRow("raw deflate cut") << raw.left(raw.size() / 2) << false << 0 << 0 << QByteArray();
    // The last four bytes are the Adler-32 checksum. The compressed data itself is there in full,
    // yet the stream must not count as whole.
    QTest::newRow("deflate without its checksum") << zlib.chopped(4) << false << 0 << 0 << QByteArray();
    QTest::newRow("gzip cut") << gzip.left(gzip.size() / 2) << true << 0 << 0 << QByteArray();
    QTest::newRow("gzip without its trailer") << gzip.chopped(8) << true << 0 << 0 << QByteArray();
    // The first member ends properly and the second lacks its 8-byte trailer, so completeness has
    // to be judged anew for the later member.
    QTest::newRow("second gzip member cut")
        << FakeService::compressed(small, "gzip") + gzip.chopped(8) << true << 0 << 0 << QByteArray();
    QTest::newRow("deflate with a preset dictionary") << withDictionary(small) << false << 0 << 0 << QByteArray();
    // The text starts with 0x7b 0x22. The low four bits of 0x7b are 11 and not 8, so this is no
    // zlib header, and the bytes have to fail as raw deflate data too.
    QTest::newRow("plain text called deflate") << small << false << 0 << 0 << QByteArray();
    QTest::newRow("plain text called gzip") << small << true << 0 << 0 << QByteArray();
}

void TestInflater::streamsReadWholeOrRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, gzip);
    QFETCH(int, firstPiece);
    QFETCH(int, piece);
    QFETCH(QByteArray, whole);
    Inflater inflater(gzip);
    QByteArray out;
    bool inflated = true;
    int at = 0;
    while (inflated && at < bytes.size()) {
        // With a first piece of 1 and a piece of 0, one byte goes in and then the rest at once; a
        // size of 0 takes everything that is left.
        const int size = at == 0 ? firstPiece : piece;
        const QByteArray in = size > 0 ? bytes.mid(at, size) : bytes.mid(at);
        // The cap of 1 GiB is far above what the rows inflate to, so it plays no part here.
        inflated = inflater.inflateInto(in, &out, 1LL << 30);
        at += in.size();
    }
    if (whole.isEmpty()) {
        // Broken data may be refused by the call, and cut data may merely never become complete;
        // either will do. An empty body is the exception, checked next as complete with no output.
        QVERIFY(!inflated || !inflater.complete() || bytes.isEmpty());
        if (bytes.isEmpty()) {
            QVERIFY(inflater.complete());
            QVERIFY(out.isEmpty());
        }
    } else {
        QVERIFY(inflated);
        QVERIFY(inflater.complete());
        QCOMPARE(out.size(), whole.size());
        QVERIFY(out == whole);
    }
}

void TestInflater::capCountsTheInflatedBytes()
{
    // A small body that inflates far past the cap stops soon after the cap, not at its end.
    const QByteArray spaces(16 * 1024 * 1024, ' ');
    for (const QByteArray &encoding : {QByteArray("raw deflate"), QByteArray("deflate"), QByteArray("gzip")}) {
        const QByteArray bytes = FakeService::compressed(spaces, encoding);
        Inflater inflater(encoding == "gzip");
        QByteArray out;
        // Passing the cap is not reported as a failure: the call returns true and the size of the
        // output shows it. With a cap of 1048576 bytes, the output has to end between 1048577 and
        // 1114112, out of 16777216.
        QVERIFY(inflater.inflateInto(bytes, &out, 1024 * 1024));
        QVERIFY2(out.size() > 1024 * 1024 && out.size() <= 1024 * 1024 + 64 * 1024,
                 qPrintable(encoding + ' ' + QByteArray::number(out.size())));
    }
}

void TestInflater::zlibHeaders_data()
{
    QTest::addColumn<int>("cmf");
    QTest::addColumn<int>("flg");
    QTest::addColumn<bool>("zlib");
    // The two bytes read as one big-endian number must divide by 31: 0x789c is 30876, which is 31
    // times 996.
    QTest::newRow("default") << 0x78 << 0x9c << true;
    QTest::newRow("fastest") << 0x78 << 0x01 << true;
    QTest::newRow("best") << 0x78 << 0xda << true;
    QTest::newRow("a small window") << 0x28 << 0x15 << true;
    QTest::newRow("check fails") << 0x78 << 0x9d << false;
    // 0x7918 is 31000 and divides by 31, so only the method, 9 in the low four bits, can turn it
    // down.
    QTest::newRow("method not deflate") << 0x79 << 0x18 << false;
    // 0x881c also divides by 31; the window size in the high four bits is 8, one above the largest
    // allowed.
    QTest::newRow("window too large") << 0x88 << 0x1c << false;
    // 0x78bb passes the division as well, but bit 0x20 of the second byte asks for a dictionary.
    QTest::newRow("preset dictionary") << 0x78 << 0xbb << false;
    // Raw deflate data: a block of fixed codes, a dynamic block, a stored block.
    QTest::newRow("raw, fixed codes") << 0xab << 0x56 << false;
    QTest::newRow("raw, dynamic codes") << 0xed << 0xbd << false;
    QTest::newRow("raw, stored") << 0x01 << 0x05 << false;
}

void TestInflater::zlibHeaders()
{
    QFETCH(int, cmf);
    QFETCH(int, flg);
    QFETCH(bool, zlib);
    QCOMPARE(Inflater::isZlibHeader(uchar(cmf), uchar(flg)), zlib);
}

QTEST_APPLESS_MAIN(TestInflater)
#include "tst_inflater.moc"
