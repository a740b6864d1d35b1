#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "fakeservice.h"
#include "replyparsers.h"

// Every reply reader takes every body of the fuzz corpus and every fixture without a crash (the fuzz targets run
// the same readers under the sanitizers).
class TestFuzzReplay : public QObject
{
    Q_OBJECT
private slots:
    void targetNamesAreDistinct();
    void everyReaderTakesTheCorpus();
};

// The build makes one fuzz target per name, read from the table's source lines.
void TestFuzzReplay::targetNamesAreDistinct()
{
    const QRegularExpression form(QStringLiteral("^[a-z0-9_]+$"));
    QSet<QString> names;
    for (const ReplyParser &parser : replyParsers()) {
        const QString name = QString::fromLatin1(parser.name);
        QVERIFY2(form.match(name).hasMatch(), parser.name);
        QVERIFY2(!names.contains(name), parser.name);
        names.insert(name);
    }
    QVERIFY(names.size() > 70);
}

void TestFuzzReplay::everyReaderTakesTheCorpus()
{
    QStringList files;
    for (const QString &dir : {QStringLiteral(FUZZ_CORPUS_DIR), FakeService::fixtureDir()}) {
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    QVERIFY(files.size() > 10);
    QVERIFY(QDir(QStringLiteral(FUZZ_CORPUS_DIR)).exists());
    for (const QString &path : qAsConst(files)) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray body = file.readAll();
        for (const ReplyParser &parser : replyParsers()) {
            parser.parse(body);
            // Cut bodies too: a reply broken off by its deadline or its cap.
            parser.parse(body.left(body.size() / 2));
        }
    }
}

QTEST_MAIN(TestFuzzReplay)
#include "tst_fuzzreplay.moc"
