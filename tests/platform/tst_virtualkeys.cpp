/*
 * Checks the key table row by row against scan codes written out here, then checks that the fake
 * terminal answers from the same facts. A data row carries a key code, its name and its scan code;
 * the test looks the code up, compares the fields and sends the key through a new fake, whose last
 * logged call is read back. Codes without a row take the opposite path: a null lookup, scan code 0
 * and a call logged as refused.
 */
#include <QtTest>

#include "mainwindow/marks/thsmarkinput.h"
#include "platform/fake/faketerminal.h"
#include "platform/virtualkeys.h"

// The one table of keys the platforms can send, and the fake that refuses the others as the desktop does.
class TestVirtualKeys : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyPressedHasARow_data();
    void everyKeyPressedHasARow();
    void fakeRefusesKeysWithoutARow();
};

void TestVirtualKeys::everyKeyPressedHasARow_data()
{
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scanCode");
    // The column is declared int and QtTest stops on a value of another type, hence the casts.
    QTest::newRow("Enter") << int(TerminalPlatform::VK_RETURN) << "Enter" << 0x1C;
    QTest::newRow("Ctrl") << ThsMarkInput::VK_CONTROL << "Ctrl" << 0x1D;
    QTest::newRow("Shift") << 0x10 << "Shift" << 0x2A;
    QTest::newRow("Alt") << 0x12 << "Alt" << 0x38;
    QTest::newRow("I") << ThsMarkInput::VK_I << "I" << 0x17;
    QTest::newRow("V") << ThsMarkInput::VK_V << "V" << 0x2F;
    // In scan codes 0 follows 9, so it has the higher one although its key code is the lower.
    QTest::newRow("0") << int('0') << "0" << 0x0B;
    QTest::newRow("9") << int('9') << "9" << 0x0A;
    // The hot keys the settings name.
    QTest::newRow("ESC") << 27 << "ESC" << 0x01;
    QTest::newRow("F1") << 112 << "F1" << 0x3B;
    QTest::newRow("F4") << 115 << "F4" << 0x3E;
    QTest::newRow("F10") << 121 << "F10" << 0x44;
    QTest::newRow("F11") << 122 << "F11" << 0x57;
    QTest::newRow("F12") << 123 << "F12" << 0x58;
    QTest::newRow("Q") << 81 << "Q" << 0x10;
    QTest::newRow("W") << 87 << "W" << 0x11;
}

void TestVirtualKeys::everyKeyPressedHasARow()
{
    QFETCH(int, virtualKey);
    QFETCH(QString, name);
    QFETCH(int, scanCode);
    const virtualkeys::Key *key = virtualkeys::find(virtualKey);
    // Ends the test on a null pointer, before key is read below.
    QVERIFY(key);
    QCOMPARE(virtualkeys::nameOf(virtualKey), name);
    QCOMPARE(key->pcScanCode, scanCode);
    QVERIFY(key->keysym != 0);
    FakeTerminal fake;
    QCOMPARE(fake.scanCodeOf(virtualKey), scanCode);
    fake.sendVirtualKey(virtualKey, false);
    // The log holds the code in hex: F1, 112, gives "virtualKey 0x70 down".
    QCOMPARE(fake.calls.last(), QStringLiteral("virtualKey 0x%1 down").arg(virtualKey, 0, 16));
}

void TestVirtualKeys::fakeRefusesKeysWithoutARow()
{
    FakeTerminal fake;
    // The Windows key, and a lower-case letter taken as a key code (the numeric pad's 1).
    for (const int virtualKey : {0x5B, int('a')}) {
        QVERIFY(!virtualkeys::find(virtualKey));
        QCOMPARE(fake.scanCodeOf(virtualKey), 0);
        fake.sendVirtualKey(virtualKey, true);
        QCOMPARE(fake.calls.last(), QStringLiteral("virtualKey 0x%1 up refused").arg(virtualKey, 0, 16));
    }
    // A code without a row is named by its own hex value.
    QCOMPARE(virtualkeys::nameOf(0x5B), QStringLiteral("0x5b"));
}

QTEST_GUILESS_MAIN(TestVirtualKeys)
#include "tst_virtualkeys.moc"
