/*
 * Builds a real Widget against a FakeService and compares the connections it makes by name with
 * the rows of wiring::expectedConnections(). initTestCase builds one shared window and keeps the
 * warnings of its construction; later tests read its meta-object and its wireLog. Tests that count
 * receivers build a Widget of their own, so their changes stay out of the shared one. Qt Test runs
 * the private slots in the order of their declaration, and listedConnectionsAreLive takes the
 * shared window's connections apart, so a test that needs them intact must be declared before it.
 */
#include <QMetaMethod>
#include <QSet>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/views/connections.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

namespace {
// One text per sender, signal and slot, so that a triple can be looked up in a set or counted in a
// hash.
QByteArray key(const QString &sender, const QByteArray &signal, const QByteArray &slot)
{
    return sender.toLatin1() + ' ' + signal + ' ' + slot;
}

QString where(const wiring::Connection &row)
{
    // The three texts go in through one arg() call, so a percent sign in one of them is not taken
    // for the place of the next.
    return QStringLiteral("page %1: %2 %3 -> %4")
        .arg(row.page)
        .arg(QString::fromLatin1(row.sender), QString::fromLatin1(row.signal), QString::fromLatin1(row.slot));
}
}

// The connection list against the window: every listed connection is made, once, and nothing else is wired.
class TestConnections : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void listedSlotsExist();
    void windowWiresExactlyTheList();
    void everyConnectionIsMadeOnce();
    void aSecondWiringIsRefused();
    void listedConnectionsAreLive();
    void callsOutsideTheListAreReported();

private:
    // Outlives the window: cleanupTestCase deletes the window before the members are destroyed.
    FakeService service;
    Widget *window = nullptr;
    // Connect warnings and "Widget:" log lines from building the shared window;
    // windowWiresExactlyTheList fails if there are any.
    QStringList startWarnings;
};

void TestConnections::initTestCase()
{
    QVERIFY(service.start());
    // Hosts and presenter are set before the window exists, so that requests and notices from its
    // constructor already meet them.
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
    // A failed check in initTestCase can leave this null, which delete accepts.
    delete window;
}

void TestConnections::listedSlotsExist()
{
    for (const wiring::Connection &row : wiring::expectedConnections()) {
        // Signatures are matched as plain text, here and against the log, so the list must hold
        // Qt's normalized form: "f(const QString &)" would fail, "f(QString)" passes.
        QCOMPARE(QMetaObject::normalizedSignature(row.slot.constData()), row.slot);
        if (!row.signal.isEmpty())
            QCOMPARE(QMetaObject::normalizedSignature(row.signal.constData()), row.signal);
        // indexOfMethod takes the bare signature, without the digit SLOT() puts in front, and
        // gives -1 for an unknown one.
        const bool exists = window->metaObject()->indexOfMethod(row.slot.constData()) >= 0;
        QVERIFY2(exists, qPrintable(where(row) + QStringLiteral(": no such slot")));
    }
}

void TestConnections::windowWiresExactlyTheList()
{
    // Rows without a sender have nothing to connect and are left out. Both sets drop duplicates,
    // so a pair wired twice passes here and is left to everyConnectionIsMadeOnce.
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
        if (!attempt.made)
            faults.append(QStringLiteral("not connected: ") + k);
        // Failed attempts are entered too, so that they are reported once as not connected and not
        // again as not wired.
        wired.insert(k);
    }
    for (const QByteArray &k : qAsConst(expected))
        if (!wired.contains(k))
            faults.append(QStringLiteral("listed but not wired: ") + k);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QVERIFY2(startWarnings.isEmpty(), qPrintable(startWarnings.join('\n')));
}

namespace {
// QObject::receivers() is protected: it counts the connections of one signal, to any receiver.
class ReceiverCount : public QObject
{
public:
    static int of(const QObject *sender, const QByteArray &signal)
    {
        // receivers() and disconnect() expect the text the SIGNAL() macro makes, a "2" before the
        // signature; SLOT() puts a "1".
        return static_cast<const ReceiverCount *>(sender)->receivers(QByteArray("2" + signal).constData());
    }
};
}

void TestConnections::everyConnectionIsMadeOnce()
{
    // A pair wired twice runs its slot twice: page 13's right click showed its plates menu twice.
    FailureNotifier::setPresenter([](const QString &, int) {});
    Widget other;
    QHash<QByteArray, int> attempts;
    QHash<QByteArray, QSet<QByteArray>> slotsOf; // sender and signal -> distinct slots
    for (const wiring::Attempt &attempt : other.wireLog) {
        // Refused attempts count as well, since wire() logs them with made set to false.
        ++attempts[key(attempt.sender, attempt.signal, attempt.slot)];
        slotsOf[attempt.sender.toLatin1() + ' ' + attempt.signal].insert(attempt.slot);
    }
    QStringList faults;
    for (auto it = attempts.cbegin(); it != attempts.cend(); ++it)
        if (it.value() > 1)
            faults << QStringLiteral("wired %1 times: %2").arg(it.value()).arg(QString::fromLatin1(it.key()));
    // Disconnecting a row removes all its copies: each wired signal loses exactly as many connections as it has
    // distinct rows. Other connections of the signal (made in code, not by name) stay and count for nothing.
    for (auto it = slotsOf.cbegin(); it != slotsOf.cend(); ++it) {
        // The first space ends the sender's object name; the rest is the signal.
        const int space = it.key().indexOf(' ');
        QObject *sender = other.findChild<QObject *>(QString::fromLatin1(it.key().left(space)));
        if (!sender) {
            faults << QStringLiteral("no sender ") + QString::fromLatin1(it.key());
            continue;
        }
        const QByteArray signal = it.key().mid(space + 1);
        const int before = ReceiverCount::of(sender, signal);
        for (const QByteArray &slot : it.value())
            QObject::disconnect(sender, QByteArray("2" + signal).constData(), &other,
                                QByteArray("1" + slot).constData());
        // Take a signal with two rows and one connection made in code: 3 receivers before, 1
        // after, so 2 were made for 2 rows. Were one row connected twice, it would be 4 before and
        // 1 after, and 3 for 2 rows is a fault.
        const int made = before - ReceiverCount::of(sender, signal);
        if (made != it.value().size())
            faults << QStringLiteral("%1: %2 connections for %3 rows")
                          .arg(QString::fromLatin1(it.key()))
                          .arg(made)
                          .arg(it.value().size());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TestConnections::aSecondWiringIsRefused()
{
    FailureNotifier::setPresenter([](const QString &, int) {});
    Widget other;
    QObject *table = other.findChild<QObject *>(QStringLiteral("sslhTable"));
    QVERIFY(table);
    const int before = ReceiverCount::of(table, "customContextMenuRequested(QPoint)");
    const int logged = other.wireLog.size();
    testsupport::LogCapture log;
    // The constructor has already wired this pair. The repeat must leave the receiver count alone,
    // yet appear in the log as not made.
    other.wire(table, "customContextMenuRequested(QPoint)", "showSSLHBContextMenu(QPoint)");
    QCOMPARE(ReceiverCount::of(table, "customContextMenuRequested(QPoint)"), before);
    QCOMPARE(other.wireLog.size(), logged + 1);
    QVERIFY(!other.wireLog.last().made);
    QVERIFY2(log.connectWarnings().isEmpty(), qPrintable(log.connectWarnings().join('\n')));
}

// Starts from the list and asks Qt itself, so a row logged as made without a real connection fails
// here.
void TestConnections::listedConnectionsAreLive()
{
    // A disconnect succeeds only for a connection that exists; the window is not used afterwards.
    for (const wiring::Connection &row : wiring::expectedConnections()) {
        if (row.sender.isEmpty())
            continue;
        QObject *sender = window->findChild<QObject *>(QString::fromLatin1(row.sender));
        QVERIFY2(sender, qPrintable(where(row)));
        QVERIFY2(QObject::disconnect(sender, QByteArray("2" + row.signal).constData(), window,
                                     QByteArray("1" + row.slot).constData()),
                 qPrintable(where(row)));
    }
}

void TestConnections::callsOutsideTheListAreReported()
{
    testsupport::LogCapture log;
    window->callByName("noSuchSlot()");
    QVERIFY(log.contains(QStringLiteral("noSuchSlot() is not in the connection list")));
}

QTEST_MAIN(TestConnections)
#include "tst_connections.moc"
