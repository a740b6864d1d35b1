// The demo's replies are written from the seeded market model in the build: the same bytes on every run, and none of
// them kept among the test fixtures.
#include <QtTest/QtTest>

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "fakeservice.h"

class TestDemoData : public QObject
{
    Q_OBJECT
private slots:
    void twoRunsWriteTheSameBytes();
    void theFixturesHoldNoDemoReply();
};

namespace {
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            out.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return out;
}
}

void TestDemoData::twoRunsWriteTheSameBytes()
{
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    const QStringList folders{parent.filePath(QStringLiteral("first")), parent.filePath(QStringLiteral("second"))};
    // Both runs side by side: each takes a minute or so on a busy machine.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString &folder : folders) {
        runs.emplace_back(new QProcess);
        runs.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        runs.back()->setStandardOutputFile(QProcess::nullDevice());
        runs.back()->start(QStringLiteral(DEMO_PYTHON), {QStringLiteral(DEMO_GENERATOR), folder});
    }
    for (auto &run : runs) {
        QVERIFY(run->waitForFinished(900000));
        QCOMPARE(run->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run->exitCode(), 0);
    }
    const QMap<QString, QByteArray> first = filesUnder(folders[0]);
    const QMap<QString, QByteArray> second = filesUnder(folders[1]);
    QVERIFY(first.contains(QStringLiteral("demo-routes.json")));
    QVERIFY2(first.size() > 1000, qPrintable(QString::number(first.size())));
    QCOMPARE(first.keys(), second.keys());
    for (auto it = first.begin(); it != first.end(); ++it)
        QVERIFY2(it.value() == second.value(it.key()), qPrintable(it.key()));
    // Every route's file is written too, or is a fixture of the tests.
    const QJsonArray routes = QJsonDocument::fromJson(first.value(QStringLiteral("demo-routes.json"))).array();
    QVERIFY(!routes.isEmpty());
    for (const QJsonValue &route : routes) {
        const QString file = route.toObject().value(QStringLiteral("file")).toString();
        QVERIFY2(first.contains(file) || QFileInfo::exists(FakeService::fixtureDir() + QLatin1Char('/') + file),
                 qPrintable(file));
    }
}

void TestDemoData::theFixturesHoldNoDemoReply()
{
    QVERIFY(!QFileInfo::exists(FakeService::fixtureDir() + QStringLiteral("/demo-routes.json")));
    QVERIFY(!QFileInfo::exists(FakeService::fixtureDir() + QStringLiteral("/demo")));
    QVERIFY(QFileInfo::exists(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
}

QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demodata.moc"
