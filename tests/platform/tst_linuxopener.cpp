#include <QtTest>

#include <QTemporaryDir>

#include "platform/linux/linuxurlopener.h"
#include "platform/urlopener.h"

// The Linux opener runs the desktop's xdg-open, here a stand-in first on PATH that writes what it was given and ends
// with the code it is told; a failed end is reported with the address, after open() has returned.
class TestLinuxOpener : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void aFailedOpenerIsReported_data();
    void aFailedOpenerIsReported();
    void noOpenerInstalledIsToldAtOnce();

private:
    void installStandIn(int exitCode);
    QTemporaryDir folder;
    QByteArray path;
    QList<QUrl> reported;
};

void TestLinuxOpener::initTestCase()
{
    QVERIFY(folder.isValid());
    path = qgetenv("PATH");
    setOpenFailureHandler([this](const QUrl &url) { reported.append(url); });
}

void TestLinuxOpener::cleanup()
{
    qputenv("PATH", path);
    reported.clear();
}

void TestLinuxOpener::installStandIn(int exitCode)
{
    QFile standIn(folder.filePath(QStringLiteral("xdg-open")));
    QVERIFY(standIn.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Its output goes nowhere: what it prints would otherwise land in the window's terminal.
    standIn.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1/given.tmp'\nmv '%1/given.tmp' '%1/given'\necho noise\n"
                                 "echo noise >&2\nexit %2\n")
                      .arg(folder.path())
                      .arg(exitCode)
                      .toUtf8());
    standIn.close();
    standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(folder.filePath(QStringLiteral("given")));
    qputenv("PATH", QFile::encodeName(folder.path()) + ':' + path);
}

void TestLinuxOpener::aFailedOpenerIsReported_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("address");
    QTest::newRow("no browser") << 3 << QStringLiteral("https://example.org/jc?id=1&t=%E6%B6%A8");
    QTest::newRow("opener failed") << 1 << QStringLiteral("http://example.org/");
}

void TestLinuxOpener::aFailedOpenerIsReported()
{
    QFETCH(int, exitCode);
    QFETCH(QString, address);
    installStandIn(exitCode);
    LinuxUrlOpener opener;
    const QUrl url(address);
    QVERIFY(opener.open(url));
    QTRY_COMPARE_WITH_TIMEOUT(reported, QList<QUrl>{url}, 20000);
    QFile given(folder.filePath(QStringLiteral("given")));
    QVERIFY(given.open(QIODevice::ReadOnly));
    QCOMPARE(given.readAll().trimmed(), url.toString(QUrl::FullyEncoded).toUtf8());
}

void TestLinuxOpener::noOpenerInstalledIsToldAtOnce()
{
    // A PATH of one empty folder.
    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    LinuxUrlOpener opener;
    QVERIFY(!opener.open(QUrl(QStringLiteral("https://example.org/"))));
    QVERIFY(reported.isEmpty());
}

QTEST_MAIN(TestLinuxOpener)
#include "tst_linuxopener.moc"
