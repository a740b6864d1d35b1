#include <QMetaMethod>
#include <QSet>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/views/connections.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

namespace {
QByteArray key(const QString &sender, const QByteArray &signal, const QByteArray &slot)
{
    return sender.toLatin1() + ' ' + signal + ' ' + slot;
}

QString where(const wiring::Connection &row)
{
    return QStringLiteral("page %1: %2 %3 -> %4")
        .arg(row.page)
        .arg(QString::fromLatin1(row.sender), QString::fromLatin1(row.signal), QString::fromLatin1(row.slot));
}
}

// The connection list against the window: every listed connection is made unless its slot is still to come,
// nothing else is wired, and a slot still to come does not exist yet.
class TestConnections : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void slotsToComeDoNotExistYet();
    void slotsToComeAreListedConnections();
    void listedSlotsExistOrAreToCome();
    void windowWiresExactlyTheList();
    void listedConnectionsAreLive();
    void callsOfSlotsToComeDoNothing();

private:
    FakeService service;
    Widget *window = nullptr;
    QStringList startWarnings;
};

void TestConnections::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    testsupport::LogCapture log;
    window = new Widget;
    startWarnings = log.connectWarnings();
    for (const QString &line : log.lines())
        if (line.startsWith(QLatin1String("Widget:")))
            startWarnings.append(line);
}

void TestConnections::cleanupTestCase()
{
    delete window;
}

void TestConnections::slotsToComeDoNotExistYet()
{
    // A slot that is built now leaves the list with the same change.
    QSet<QByteArray> seen;
    for (const wiring::ToCome &row : wiring::slotsToCome()) {
        QVERIFY2(window->metaObject()->indexOfMethod(row.slot.constData()) < 0,
                 qPrintable(QStringLiteral("page %1: %2 exists; remove it from the slots to come")
                                .arg(row.page)
                                .arg(QString::fromLatin1(row.slot))));
        QVERIFY2(!seen.contains(row.slot), row.slot.constData());
        seen.insert(row.slot);
        QCOMPARE(QMetaObject::normalizedSignature(row.slot.constData()), row.slot);
    }
}

void TestConnections::slotsToComeAreListedConnections()
{
    QSet<QByteArray> used;
    for (const wiring::Connection &row : wiring::expectedConnections())
        used.insert(row.slot);
    for (const wiring::ToCome &row : wiring::slotsToCome())
        QVERIFY2(used.contains(row.slot), row.slot.constData());
}

void TestConnections::listedSlotsExistOrAreToCome()
{
    for (const wiring::Connection &row : wiring::expectedConnections()) {
        QCOMPARE(QMetaObject::normalizedSignature(row.slot.constData()), row.slot);
        if (!row.signal.isEmpty())
            QCOMPARE(QMetaObject::normalizedSignature(row.signal.constData()), row.signal);
        const bool exists = window->metaObject()->indexOfMethod(row.slot.constData()) >= 0;
        QVERIFY2(exists || wiring::isToCome(row.slot), qPrintable(where(row) + QStringLiteral(": no such slot")));
    }
}

void TestConnections::windowWiresExactlyTheList()
{
    QSet<QByteArray> expected;
    for (const wiring::Connection &row : wiring::expectedConnections())
        if (!row.sender.isEmpty())
            expected.insert(key(QString::fromLatin1(row.sender), row.signal, row.slot));
    QSet<QByteArray> wired;
    QStringList faults;
    for (const wiring::Attempt &attempt : window->wireLog) {
        const QByteArray k = key(attempt.sender, attempt.signal, attempt.slot);
        if (!expected.contains(k))
            faults.append(QStringLiteral("not in the connection list: ") + k);
        if (attempt.made == wiring::isToCome(attempt.slot))
            faults.append(QStringLiteral("not connected: ") + k);
        wired.insert(k);
    }
    for (const QByteArray &k : qAsConst(expected))
        if (!wired.contains(k))
            faults.append(QStringLiteral("listed but not wired: ") + k);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QVERIFY2(startWarnings.isEmpty(), qPrintable(startWarnings.join('\n')));
}

void TestConnections::listedConnectionsAreLive()
{
    // A disconnect succeeds only for a connection that exists; the window is not used afterwards.
    for (const wiring::Connection &row : wiring::expectedConnections()) {
        if (row.sender.isEmpty() || wiring::isToCome(row.slot))
            continue;
        QObject *sender = window->findChild<QObject *>(QString::fromLatin1(row.sender));
        QVERIFY2(sender, qPrintable(where(row)));
        QVERIFY2(QObject::disconnect(sender, QByteArray("2" + row.signal).constData(), window,
                                     QByteArray("1" + row.slot).constData()),
                 qPrintable(where(row)));
    }
}

void TestConnections::callsOfSlotsToComeDoNothing()
{
    testsupport::LogCapture log;
    for (const wiring::Connection &row : wiring::expectedConnections())
        if (row.sender.isEmpty() && wiring::isToCome(row.slot))
            QVERIFY(!window->callByName(row.slot));
    QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
    // A name outside the list is reported.
    window->callByName("noSuchSlot()");
    QVERIFY(log.contains(QStringLiteral("noSuchSlot() is not in the connection list")));
}

QTEST_MAIN(TestConnections)
#include "tst_connections.moc"
