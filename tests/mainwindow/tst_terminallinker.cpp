/*
 * Tests TerminalLinker against a FakeTerminal that records every platform call as a line of text.
 * Most cases compare the whole list, so a missing, extra or misplaced call fails just as a wrong
 * argument does. They cover three ways of passing a stock code on: a posted broadcast message,
 * typed keys, and a buffer written into another process. Each case makes its own fake and linker,
 * but the registered message is shared by the whole process, so the order of the slots matters.
 */
#include <QtTest>

#include "mainwindow/linkage/terminallinker.h"
#include "platform/fake/faketerminal.h"
#include "support/testsupport.h"

namespace {
// Builds a window entry for the fake. It is always enabled, and with no further arguments it is
// visible and has process id 0.
TopLevelWindow window(WindowId id, const QString &className, const QString &title, ProcessId pid = 0,
                      bool visible = true)
{
    TopLevelWindow w;
    w.id = id;
    w.className = className;
    w.title = title;
    w.processId = pid;
    w.visible = visible;
    w.enabled = true;
    return w;
}

// The calls that type "600519" and Enter into window 0x51 once it is in front.
QStringList typed600519()
{
    QStringList calls {"setForegroundWindow 0x51", "sleep 100", "foregroundWindow"};
    // One scan code for each digit of the text, in order: 6 is 0x07, both zeros 0x0b, 5 is 0x06, 1
    // is 0x02 and 9 is 0x0a.
    const int scans[] = {0x07, 0x0b, 0x0b, 0x06, 0x02, 0x0a};
    const char *digits = "600519";
    for (int i = 0; i < 6; ++i) {
        const QString scan = QStringLiteral("0x") + QString::number(scans[i], 16);
        // The character is looked up by its own code, so 6 appears as scanCodeOf 0x36. Each key
        // goes down and up and is followed by a pause of 120 before the next.
        calls << QStringLiteral("scanCodeOf 0x%1").arg(int(digits[i]), 0, 16) << "scanCode " + scan + " down"
              << "scanCode " + scan + " up" << "sleep 120";
    }
    // Enter goes out as a virtual key, not as a scan code like the digits, and no pause follows
    // it.
    calls << "virtualKey 0xd down" << "virtualKey 0xd up";
    return calls;
}

// Says where linkTHS is made to stop, roughly in the order of its steps, from no process found to
// a message that times out. SecondProcess is a success by way of another process.
enum class Classic { NoProcess, NoneOpens, AllocationFails, WriteFails, NoWindow, Sent, SendTimesOut, SecondProcess };
}
// Lets the test data columns hold these types and QFETCH read them back. The macro has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Classic)
Q_DECLARE_METATYPE(QList<TopLevelWindow>)

class TestTerminalLinker : public QObject
{
    Q_OBJECT
private slots:
    void messageRegisteredOncePerProcess();
    void broadcast_data();
    void broadcast();
    void finders_data();
    void finders();
    void typingSequence();
    void typingNeedsTheWindowInFront();
    void marketByte_data();
    void marketByte();
    void classicLink_data();
    void classicLink();
    void processPath();
};

// Has to run before broadcast, and QtTest runs the slots in the order they are declared. The
// registration is recorded once, on the first message. The second linker posts without
// registering, so the message number is kept beyond the life of a single linker.
void TestTerminalLinker::messageRegisteredOncePerProcess()
{
    FakeTerminal fake;
    TerminalLinker linker(&fake);
    linker.broadcastStockCode("stock", "600519");
    linker.broadcastStockCode("stock", "000001");
    TerminalLinker another(&fake);
    another.broadcastStockCode("stock", "300750");
    QCOMPARE(fake.calls, QStringList({"registerWindowMessage stock", "postMessage 0xffff 0xc123 7600519 0",
                                      "postMessage 0xffff 0xc123 6000001 0",
                                      "postMessage 0xffff 0xc123 6300750 0"}));
}

// For the type stock, a digit chosen by the start of the code goes in front: 7 before 6, 6 before
// 0 or 3, and 4 before 4 or 8. So 000001 becomes 6000001, and its zeros survive the change to a
// number.
void TestTerminalLinker::broadcast_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("wParam");
    QTest::addColumn<bool>("posted");
    QTest::newRow("Shanghai 6") << "stock" << "600519" << 7600519 << true;
    QTest::newRow("STAR 688") << "stock" << "688981" << 7688981 << true;
    QTest::newRow("Shenzhen 0 keeps its zeros") << "stock" << "000001" << 6000001 << true;
    QTest::newRow("ChiNext 3") << "stock" << "300750" << 6300750 << true;
    QTest::newRow("Beijing 4") << "stock" << "430047" << 4430047 << true;
    QTest::newRow("Beijing 8") << "stock" << "830799" << 4830799 << true;
    // Not a code: the number it would carry, and nothing goes out.
    QTest::newRow("empty code") << "stock" << "" << 4 << false;
    // The letter makes the whole text no number, so the result is 0. With posted false,
    // broadcastStockCode must hold the message back by itself, as broadcastParam still returns a
    // value.
    QTest::newRow("code with a letter") << "stock" << "60051A" << 0 << false;
    // Any other type carries the code without a digit in front.
    QTest::newRow("other message type") << "plain" << "600519" << 600519 << true;
}

void TestTerminalLinker::broadcast()
{
    QFETCH(QString, type);
    QFETCH(QString, code);
    QFETCH(int, wParam);
    QFETCH(bool, posted);
    QCOMPARE(TerminalLinker::broadcastParam(type, code), wParam);
    FakeTerminal fake;
    TerminalLinker(&fake).broadcastStockCode(type, code);
    // No registration is expected, since messageRegisteredOncePerProcess has already caused it in
    // this process.
    const QStringList expected =
        posted ? QStringList {QStringLiteral("postMessage 0xffff 0xc123 %1 0").arg(wParam)} : QStringList();
    QCOMPARE(fake.calls, expected);
}

// Each row gives the open windows, the terminal to look for, and the id that should be found, with
// 0 for none. Tdx goes by the window class and takes the first match, so window 2 wins over 3. The
// other three go by title.
void TestTerminalLinker::finders_data()
{
    QTest::addColumn<QList<TopLevelWindow>>("windows");
    QTest::addColumn<int>("terminal");
    QTest::addColumn<int>("found");
    const QString ths = QString::fromUtf8("同花顺");
    QTest::newRow("first TdxW window, title ignored")
        << QList<TopLevelWindow> {window(1, "Other", "TdxW"), window(2, "TdxW_MainFrame_Class", ""),
                                  window(3, "TdxW_MainFrame_Class", "x")}
        << int(Terminal::Tdx) << 2;
    // Only the case of the first letters differs, and that is enough for no match.
    QTest::newRow("class letter case") << QList<TopLevelWindow> {window(1, "tdxw_MainFrame", "")}
                                       << int(Terminal::Tdx) << 0;
    // The bare name in window 1 is not enough: the longer product name has to be in the title,
    // though not at its start.
    QTest::newRow("Tonghuashun finance anywhere")
        << QList<TopLevelWindow> {window(1, "A", ths), window(2, "B", "x - " + ths + QString::fromUtf8("金融大师"))}
        << int(Terminal::Ths) << 2;
    QTest::newRow("Tonghuashun Yuanhang")
        << QList<TopLevelWindow> {window(4, "", ths + QString::fromUtf8("远航版"))} << int(Terminal::Ths) << 4;
    QTest::newRow("Compass") << QList<TopLevelWindow> {window(5, "", QString::fromUtf8("指南针全赢决策系统"))}
                             << int(Terminal::Znz) << 5;
    // The shorter title comes first in the list and must be passed over for the full one.
    QTest::newRow("East Money")
        << QList<TopLevelWindow> {window(6, "", QString::fromUtf8("东方财富")),
                                  window(7, "", QString::fromUtf8("东方财富终端"))}
        << int(Terminal::Dfcf) << 7;
}

// Reads the result from the cache that findWindow fills. The handle is logged only when a window
// was found, so a failed search leaves no such line.
void TestTerminalLinker::finders()
{
    QFETCH(QList<TopLevelWindow>, windows);
    QFETCH(int, terminal);
    QFETCH(int, found);
    FakeTerminal fake;
    fake.windows = windows;
    TerminalLinker linker(&fake);
    testsupport::LogCapture log;
    linker.findWindow(Terminal(terminal));
    QCOMPARE(linker.windowCache(Terminal(terminal)), WindowId(found));
    QCOMPARE(log.contains(QString::fromUtf8("窗口句柄:")), found != 0);
    if (found)
        QVERIFY(log.contains(QString::fromUtf8("窗口标题:")));
}

// Sends codes through one linker in four stages, with the window handle it keeps carried from
// stage to stage. The recorded calls are cleared in between, so each list shows one stage only.
void TestTerminalLinker::typingSequence()
{
    FakeTerminal fake;
    // Window 0x50 is listed first but has the wrong title, so typing must go to 0x51.
    fake.windows = {window(0x50, "", "other"), window(0x51, "", QString::fromUtf8("东方财富终端"))};
    TerminalLinker linker(&fake);

    linker.typeInto(Terminal::Dfcf, "600519");
    QCOMPARE(fake.calls, QStringList {"enumWindows"} + typed600519());

    // Found once, then checked and reused.
    fake.calls.clear();
    linker.typeInto(Terminal::Dfcf, "600519");
    QCOMPARE(fake.calls, QStringList {"isWindow 0x51"} + typed600519());

    // The terminal closed: the stale window is dropped, looked up again, and nothing is typed.
    fake.closeWindow(0x51);
    fake.calls.clear();
    linker.typeInto(Terminal::Dfcf, "600519");
    // The check of the old handle fails and the new search finds nothing, so no key and no
    // foreground call may follow.
    QCOMPARE(fake.calls, QStringList({"isWindow 0x51", "enumWindows"}));
    QCOMPARE(linker.dfcfWindowHandle, WindowId(0));

    // Only a code is typed.
    fake.windows = {window(0x51, "", QString::fromUtf8("东方财富终端"))};
    // The window is back, so only the check of the code can stop the next two calls. Neither an
    // empty text nor five digits may lead even to a search.
    fake.calls.clear();
    linker.typeInto(Terminal::Dfcf, "");
    linker.typeInto(Terminal::Dfcf, "60051");
    QVERIFY(fake.calls.isEmpty());
}

// The fake refuses the change of foreground and keeps 0x99 in front. The linker asks, waits 100,
// sees a window other than 0x51 and stops, as the keys would otherwise land in whatever window the
// user has in front.
void TestTerminalLinker::typingNeedsTheWindowInFront()
{
    FakeTerminal fake;
    fake.windows = {window(0x51, "", QString::fromUtf8("指南针"))};
    fake.foreground = 0x99;
    fake.foregroundRefused = true;
    TerminalLinker linker(&fake);
    linker.typeInto(Terminal::Znz, "600519");
    QCOMPARE(fake.calls,
             QStringList({"enumWindows", "setForegroundWindow 0x51", "sleep 100", "foregroundWindow"}));
    fake.calls.clear();
    // Handle 0 stands for no window and must be turned away before any platform call.
    linker.sendKeysToWindow(0, "600519");
    QVERIFY(fake.calls.isEmpty());
}

// The byte follows from the first one or two digits. For codes starting with 6 the name counts
// too: ST in any letter case and at any place gives 0x16 in place of 0x11. A name with ST does not
// change a code starting with 0. Codes starting with 8 or 4 outside 83, 87 and 43 get 0x21.
void TestTerminalLinker::marketByte_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("market");
    QTest::newRow("6, ordinary") << "600519" << QString::fromUtf8("贵州茅台") << 0x11;
    QTest::newRow("68, ordinary") << "688981" << "" << 0x11;
    QTest::newRow("6, ST") << "600200" << "*ST" << 0x16;
    QTest::newRow("6, st lower case") << "600200" << "xst" << 0x16;
    QTest::newRow("6, St mixed") << "600200" << "St" << 0x16;
    QTest::newRow("0") << "000001" << "" << 0x21;
    QTest::newRow("0, ST name") << "000004" << "ST" << 0x21;
    QTest::newRow("3") << "300750" << "" << 0x21;
    QTest::newRow("11") << "110001" << "" << 0x13;
    QTest::newRow("12") << "123001" << "" << 0x23;
    QTest::newRow("83") << "830799" << "" << 0x97;
    QTest::newRow("87") << "870001" << "" << 0x97;
    QTest::newRow("43") << "430047" << "" << 0x97;
    QTest::newRow("92") << "920001" << "" << 0x97;
    QTest::newRow("8 other") << "810001" << "" << 0x21;
    QTest::newRow("4 other") << "400001" << "" << 0x21;
}

// The result is the market byte followed by the digits, seven bytes for a full code. 0x97 may be
// negative as a char, but it is still the same byte.
void TestTerminalLinker::marketByte()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(int, market);
    QCOMPARE(TerminalLinker::thsMarketCode(code.toUtf8(), name), QByteArray(1, char(market)) + code.toUtf8());
}

// Each row lists the exact calls and the window handle kept afterwards. Whatever was taken has to
// be given back on the way out: a failed allocation still closes the process, and a failed write
// frees the memory before closing. In the calls, process 11 has the handle 0x100b and process 12
// has 0x100c.
void TestTerminalLinker::classicLink_data()
{
    QTest::addColumn<Classic>("scenario");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<quintptr>("classicWindow");
    const QString open = QStringLiteral("openProcess 11 0x28");
    const QString alloc = QStringLiteral("allocateMemory 0x100b 8");
    // Eight bytes, as many as were allocated: the market byte 0x11, the six digits as ASCII and a
    // closing zero.
    const QString write = QStringLiteral("writeMemory 0x100b 0x7f0000 [11 36 30 30 35 31 39 00]");
    const QString freed = QStringLiteral("freeMemory 0x100b 0x7f0000");
    const QString close = QStringLiteral("closeProcess 0x100b");
    const QString send = QStringLiteral("sendMessage 0x77 1168 0 0x7f0000 1000ms");
    // The window found before stays when nothing was written.
    QTest::newRow("no process") << Classic::NoProcess << QStringList {"processSnapshot"} << quintptr(0x99);
    QTest::newRow("none opens") << Classic::NoneOpens << QStringList {"processSnapshot", open} << quintptr(0x99);
    QTest::newRow("allocation fails")
        << Classic::AllocationFails << QStringList {"processSnapshot", open, alloc, close} << quintptr(0x99);
    QTest::newRow("write fails") << Classic::WriteFails
                                 << QStringList {"processSnapshot", open, alloc, write, freed, close}
                                 << quintptr(0x99);
    // Here the buffer was written but the process has no visible window, so the handle kept from
    // before is dropped to 0 and nothing is sent.
    QTest::newRow("no visible window")
        << Classic::NoWindow << QStringList {"processSnapshot", open, alloc, write, "enumWindows", freed, close}
        << quintptr(0);
    // The memory is freed only after the send has returned, since the receiver reads it while
    // handling the message.
    QTest::newRow("sent") << Classic::Sent
                          << QStringList {"processSnapshot", open, alloc, write, "enumWindows", send, freed, close}
                          << quintptr(0x77);
    // A hung terminal may still read the buffer: it is not released beneath it.
    QTest::newRow("send times out") << Classic::SendTimesOut
                                    << QStringList {"processSnapshot", open, alloc, write, "enumWindows", send, close}
                                    << quintptr(0x77);
    // The window belongs to the process that holds the buffer, not to the first one listed.
    QTest::newRow("second process")
        << Classic::SecondProcess
        << QStringList {"processSnapshot", open, "openProcess 12 0x28", "allocateMemory 0x100c 8",
                        "writeMemory 0x100c 0x7f0000 [11 36 30 30 35 31 39 00]", "enumWindows",
                        "sendMessage 0x78 1168 0 0x7f0000 1000ms", "freeMemory 0x100c 0x7f0000",
                        "closeProcess 0x100c"}
        << quintptr(0x78);
}

// Builds the fake for one scenario, runs linkTHS once and compares the calls and the window kept.
void TestTerminalLinker::classicLink()
{
    QFETCH(Classic, scenario);
    QFETCH(QStringList, calls);
    QFETCH(quintptr, classicWindow);
    FakeTerminal fake;
    // Only hexin.exe in lower case counts. Process 13 is spelt with a capital and is not opened,
    // not even when 11 cannot be.
    if (scenario != Classic::NoProcess)
        fake.processes = {{7, "explorer.exe", ""}, {11, "hexin.exe", ""}, {13, "Hexin.exe", ""}};
    if (scenario == Classic::NoneOpens)
        fake.unopenable = {11};
    // Process 12 is listed last and 11 cannot be opened, so the linker has to go on to the next
    // process of that name.
    if (scenario == Classic::SecondProcess) {
        fake.processes.append({12, "hexin.exe", ""});
        fake.unopenable = {11};
    }
    fake.allocationFails = scenario == Classic::AllocationFails;
    fake.writeFails = scenario == Classic::WriteFails;
    fake.sendTimesOut = scenario == Classic::SendTimesOut;
    // Window 0x76 belongs to the right process but is hidden, so 0x77 must be chosen for process
    // 11 and 0x78 for 12.
    if (scenario != Classic::NoWindow)
        fake.windows = {window(0x76, "", "", 11, false), window(0x77, "", "", 11), window(0x78, "", "", 12)};
    TerminalLinker linker(&fake);
    // A handle that none of the fake windows has, so the check below shows whether it was kept,
    // cleared or replaced.
    linker.thsClassicWindowHandle = 0x99;
    linker.linkTHS("600519", QString::fromUtf8("贵州茅台"));
    QCOMPARE(fake.calls, calls);
    QCOMPARE(linker.thsClassicWindowHandle, classicWindow);
    // The literal is split because a hex escape takes in every hex digit after it and would
    // swallow the 6. The length 8 is 1 + 6 and the closing zero of the literal.
    if (scenario == Classic::Sent)
        QCOMPARE(fake.memory.value(FakeTerminal::addressOf(0)), QByteArray("\x11" "600519", 8));

    // Only a checked code is ever written.
    fake.calls.clear();
    // Seven digits and an empty text must both stop before the process list is even read.
    linker.linkTHS("6005191", QString());
    linker.linkTHS("", QString());
    QVERIFY(fake.calls.isEmpty());
}

// Goes from window to process id to path. A window with process id 0 and an unknown window both
// give an empty path, and handle 0 gives one without any platform call.
void TestTerminalLinker::processPath()
{
    FakeTerminal fake;
    fake.windows = {window(0x40, "TdxW_MainFrame_Class", "", 21), window(0x41, "", "", 0)};
    fake.processes = {{21, "tdxw.exe", "/opt/tdx/tdxw.exe"}};
    TerminalLinker linker(&fake);
    QCOMPARE(linker.processPathOfWindow(0x40), QStringLiteral("/opt/tdx/tdxw.exe"));
    QCOMPARE(linker.processPathOfWindow(0x41), QString());
    QCOMPARE(linker.processPathOfWindow(0x42), QString());
    fake.calls.clear();
    QCOMPARE(linker.processPathOfWindow(0), QString());
    QVERIFY(fake.calls.isEmpty());
}

// Supplies a main without a GUI application, which is enough here because the windows are only
// entries in the fake.
QTEST_GUILESS_MAIN(TestTerminalLinker)
#include "tst_terminallinker.moc"
