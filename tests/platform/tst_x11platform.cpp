#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/linkage/terminallinker.h"
#include "mainwindow/widget.h"
#include "platform/linux/linuxhotkey.h"
#include "platform/linux/x11terminal.h"
#include "support/testsupport.h"

// Runs on an X server (CTest starts one with Xvfb) with Qt's X11 platform.
class TestX11Platform : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void noDisplayNoWindows();
    void findsTerminalWindowByTitle();
    void typesIntoTheWindow();
    void hideKeyHidesAndShowsTheWindow();

private:
    bool onX11 = false;
};

void TestX11Platform::initTestCase()
{
    onX11 = QGuiApplication::platformName() == QLatin1String("xcb") && !qgetenv("DISPLAY").isEmpty();
}

void TestX11Platform::noDisplayNoWindows()
{
    X11Terminal terminal(QByteArray {});
    int count = 0;
    terminal.enumWindows([&count](const TopLevelWindow &) { return ++count, true; });
    QCOMPARE(count, 0);
    QCOMPARE(terminal.foregroundWindow(), WindowId(0));
    QVERIFY(!terminal.setForegroundWindow(1));
    terminal.sendScanCode(10, false);
    TerminalLinker linker(&terminal);
    linker.typeInto(Terminal::Dfcf, "600519");
    QCOMPARE(linker.dfcfWindowHandle, WindowId(0));
    // No window messages, no writing into another process.
    QVERIFY(!terminal.postMessage(TerminalPlatform::BROADCAST, 0xC000, 7600519, 0));
    QCOMPARE(terminal.openProcess(QCoreApplication::applicationPid(), 0x28), ProcessHandle(0));

    LinuxHotKey hotKey {QByteArray {}};
    QVERIFY(!hotKey.isAvailable());
    QVERIFY(!hotKey.registerKey(nullptr, 1, 115));
}

void TestX11Platform::findsTerminalWindowByTitle()
{
    if (!onX11)
        QSKIP("needs an X server");
    QWidget terminalWindow;
    terminalWindow.setWindowTitle(QString::fromUtf8("东方财富终端 - 行情"));
    terminalWindow.resize(300, 120);
    terminalWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&terminalWindow));

    X11Terminal terminal;
    TerminalLinker linker(&terminal);
    QTRY_VERIFY_WITH_TIMEOUT((linker.findWindow(Terminal::Dfcf), linker.dfcfWindowHandle != 0), 5000);
    QCOMPARE(linker.dfcfWindowHandle, WindowId(terminalWindow.winId()));
    QCOMPARE(linker.processPathOfWindow(linker.dfcfWindowHandle),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    QVERIFY(terminal.isWindow(linker.dfcfWindowHandle));
    linker.findWindow(Terminal::Znz);
    QCOMPARE(linker.znzWindowHandle, WindowId(0));
}

void TestX11Platform::typesIntoTheWindow()
{
    if (!onX11)
        QSKIP("needs an X server");
    X11Terminal terminal;
    if (!terminal.hasXTest())
        QSKIP("the display has no XTest");
    QWidget terminalWindow;
    terminalWindow.setWindowTitle(QString::fromUtf8("指南针全赢"));
    auto *edit = new QLineEdit(&terminalWindow);
    (new QVBoxLayout(&terminalWindow))->addWidget(edit);
    terminalWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&terminalWindow));
    edit->setFocus();
    QSignalSpy enter(edit, &QLineEdit::returnPressed);

    TerminalLinker linker(&terminal);
    linker.typeInto(Terminal::Znz, "600519");
    QTRY_COMPARE(enter.count(), 1);
    QCOMPARE(edit->text(), QStringLiteral("600519"));
}

void TestX11Platform::hideKeyHidesAndShowsTheWindow()
{
    if (!onX11)
        QSKIP("needs an X server");
    X11Terminal keys;
    if (!keys.hasXTest())
        QSKIP("the display has no XTest");
    FakeService service;
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    QTemporaryDir folder;
    QVERIFY(QDir::setCurrent(folder.path()));

    // The platform's own hot key: F4 grabbed on the root window.
    Widget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(Platform::hotKey()->isAvailable());
    const auto pressF4 = [&keys] {
        keys.sendVirtualKey(0x73, false);
        keys.sendVirtualKey(0x73, true);
    };
    QTest::qWait(200); // the registration runs at the first pass of the event loop
    pressF4();
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(!window.windowShown);
    pressF4();
    QTRY_VERIFY(window.isVisible());
    QVERIFY(window.windowShown);
}

QTEST_MAIN(TestX11Platform)
#include "tst_x11platform.moc"
