#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/linkage/terminallinker.h"
#include "mainwindow/marks/thsmarkinput.h"
#include "mainwindow/widget.h"
#include "platform/linux/linuxhotkey.h"
#include "platform/linux/x11terminal.h"
#include "platform/urlopener.h"
#include "support/testsupport.h"
#include "support/xsession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
using testsupport::XSession;
// The bound of each wait for the X server, the window manager or a stand-in terminal: on a crowded machine a
// terminal's start alone can take over ten seconds.
constexpr int WAIT_MS = 30000;

// A stand-in terminal: a window of its own process that logs every key it receives with its modifiers.
class StandIn
{
public:
    StandIn(const QString &windowClass, const QString &title, const QStringList &more = {},
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
        : logPath(folder.filePath(QStringLiteral("keys.log")))
    {
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(X11STANDIN), QStringList {logPath, windowClass, title} + more);
    }
    // A terminal that is closed.
    ~StandIn()
    {
        process.kill();
        process.waitForFinished();
    }
    // Waits until the window is mapped and in front, as a terminal just started is.
    bool waitUntilInFront(X11Terminal &terminal)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < WAIT_MS) {
            for (const QString &line : lines())
                if (line.startsWith(QLatin1String("mapped 0x")))
                    id = line.mid(9).toULongLong(nullptr, 16);
            if (id && terminal.foregroundWindow() == id)
                return true;
            QTest::qWait(10);
        }
        return false;
    }
    QStringList lines() const
    {
        QFile file(logPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // "<keysym> mods=0x<state>" of every key press.
    QStringList presses() const
    {
        QStringList keys;
        static const QRegularExpression press(QStringLiteral("^press (\\S+) text='.*' (mods=0x[0-9a-f]+)$"));
        for (const QString &line : lines()) {
            const QRegularExpressionMatch m = press.match(line);
            if (m.hasMatch())
                keys.append(m.captured(1) + QLatin1Char(' ') + m.captured(2));
        }
        return keys;
    }
    // The text the presses typed, Enter as "\n".
    QString typed() const
    {
        QString text;
        static const QRegularExpression press(QStringLiteral("^press \\S+ text='(.*)' mods="));
        for (const QString &line : lines()) {
            const QRegularExpressionMatch m = press.match(line);
            if (m.hasMatch())
                text += m.captured(1) == QLatin1String("\\x0d") ? QStringLiteral("\n") : m.captured(1);
        }
        return text;
    }

    WindowId id = 0;

private:
    QTemporaryDir folder;
    QString logPath;
    QProcess process;
};

bool setLayout(const QString &layout)
{
    return QProcess::execute(QStringLiteral("setxkbmap"),
                             {QStringLiteral("-display"), QString::fromLocal8Bit(qgetenv("DISPLAY")), layout})
           == 0;
}
}

// Runs on an X server of its own with a window manager, Qt on its X11 platform.
class TestX11Platform : public QObject
{
    Q_OBJECT
private slots:
    void noDisplayNoWindows();
    void findsTerminalWindowByTitle();
    void typesTheCodeInAnyLayout_data();
    void typesTheCodeInAnyLayout();
    void typesIntoAQtWindow();
    void markInputPressesChords();
    void topmostOfTwoMatchingWindowsGetsTheKeys();
    void clientListWithoutStackingList();
    void takenHotKeyIsLogged();
    void hideKeyHidesAndShowsTheWindow();
    void wineTdxMarkGoesIntoItsPrefix();
    void noBrowserBoxStaysAboveTheWindow();
};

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
    QWidget terminalWindow;
    terminalWindow.setWindowTitle(QString::fromUtf8("东方财富终端 - 行情"));
    terminalWindow.resize(300, 120);
    terminalWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&terminalWindow));

    X11Terminal terminal;
    TerminalLinker linker(&terminal);
    QTRY_VERIFY_WITH_TIMEOUT((linker.findWindow(Terminal::Dfcf), linker.dfcfWindowHandle != 0), WAIT_MS);
    QCOMPARE(linker.dfcfWindowHandle, WindowId(terminalWindow.winId()));
    QCOMPARE(linker.processPathOfWindow(linker.dfcfWindowHandle),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    QVERIFY(terminal.isWindow(linker.dfcfWindowHandle));
    linker.findWindow(Terminal::Znz);
    QCOMPARE(linker.znzWindowHandle, WindowId(0));
}

void TestX11Platform::typesTheCodeInAnyLayout_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("digitMods"); // what the layout needs held for a digit
    QTest::newRow("us") << "us" << "mods=0x0";
    // The digits are on the shifted level of the top row.
    QTest::newRow("fr") << "fr" << "mods=0x1";
}

void TestX11Platform::typesTheCodeInAnyLayout()
{
    QFETCH(QString, layout);
    QFETCH(QString, digitMods);
    QVERIFY2(setLayout(layout), "setxkbmap is needed (scripts/setup.sh installs it)");
    const auto back = qScopeGuard([] { setLayout(QStringLiteral("us")); });
    X11Terminal terminal;
    QVERIFY(terminal.hasXTest());
    StandIn znz(QStringLiteral("ZnzMain"), QString::fromUtf8("指南针全赢决策系统"));
    QVERIFY(znz.waitUntilInFront(terminal));

    TerminalLinker linker(&terminal);
    linker.typeInto(Terminal::Znz, "600519");
    QCOMPARE(linker.znzWindowHandle, znz.id);
    QTRY_VERIFY_WITH_TIMEOUT(znz.typed().endsWith('\n'), WAIT_MS);
    QCOMPARE(znz.typed(), QStringLiteral("600519\n"));
    QStringList digits;
    for (const char digit : QByteArray("600519"))
        digits << QString(QLatin1Char(digit)) + QLatin1Char(' ') + digitMods;
    QCOMPARE(znz.presses().filter(QRegularExpression("^[0-9] ")), digits);
    QCOMPARE(znz.presses().last(), QStringLiteral("Return mods=0x0"));
}

void TestX11Platform::typesIntoAQtWindow()
{
    X11Terminal terminal;
    QWidget terminalWindow;
    terminalWindow.setWindowTitle(QString::fromUtf8("指南针全赢"));
    auto *edit = new QLineEdit(&terminalWindow);
    (new QVBoxLayout(&terminalWindow))->addWidget(edit);
    terminalWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&terminalWindow));
    edit->setFocus();
    QSignalSpy enter(edit, &QLineEdit::returnPressed);

    TerminalLinker linker(&terminal);
    QTRY_VERIFY_WITH_TIMEOUT(terminal.foregroundWindow() == terminalWindow.winId(), WAIT_MS);
    linker.typeInto(Terminal::Znz, "600519");
    QTRY_COMPARE_WITH_TIMEOUT(enter.count(), 1, WAIT_MS);
    QCOMPARE(edit->text(), QStringLiteral("600519"));
}

void TestX11Platform::markInputPressesChords()
{
    X11Terminal terminal;
    StandIn ths(QStringLiteral("Hexin"), QString::fromUtf8("同花顺金融大师 - 行情"));
    QVERIFY(ths.waitUntilInFront(terminal));
    TerminalLinker linker(&terminal);
    ThsMarkInput input(linker);
    QSignalSpy finished(&input, &ThsMarkInput::finished);
    input.start({QStringLiteral("601728")}, {QString::fromUtf8("首板")}, QPoint(200, 200));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(finished.first().first().toString(), QString());

    // The code twice, then Ctrl+I and Ctrl+V as chords: no plain "i" or "v" reaches the terminal.
    QStringList expected;
    for (int twice = 0; twice < 2; ++twice) {
        for (const char digit : QByteArray("601728"))
            expected << QString(QLatin1Char(digit)) + " mods=0x0";
        expected << "Return mods=0x0";
    }
    expected << "Control_L mods=0x0" << "i mods=0x4" << "Control_L mods=0x0" << "v mods=0x4";
    QCOMPARE(ths.presses(), expected);
}

void TestX11Platform::topmostOfTwoMatchingWindowsGetsTheKeys()
{
    X11Terminal terminal;
    // A browser tab titled like the terminal, opened before it.
    StandIn browser(QStringLiteral("Browser"), QString::fromUtf8("东方财富终端下载 - 网页"));
    QVERIFY(browser.waitUntilInFront(terminal));
    StandIn dfcf(QStringLiteral("Dfcf"), QString::fromUtf8("东方财富终端"));
    QVERIFY(dfcf.waitUntilInFront(terminal));

    TerminalLinker linker(&terminal);
    linker.typeInto(Terminal::Dfcf, "600519");
    QCOMPARE(linker.dfcfWindowHandle, dfcf.id);
    QTRY_VERIFY_WITH_TIMEOUT(dfcf.typed().endsWith('\n'), WAIT_MS);
    QCOMPARE(dfcf.typed(), QStringLiteral("600519\n"));
    QCOMPARE(browser.presses(), QStringList());
}

void TestX11Platform::clientListWithoutStackingList()
{
    // A window manager that keeps only the client list, in mapping order: its order is taken as it is.
    XSession bare;
    QVERIFY2(bare.start(false), qPrintable(bare.error));
    const auto end = qScopeGuard([&bare] { bare.stop(); });
    Display *d = XOpenDisplay(bare.display.constData());
    QVERIFY(d);
    const auto close = qScopeGuard([d] { XCloseDisplay(d); });
    const Window root = DefaultRootWindow(d);
    const Window older = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
    const Window newer = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
    const auto setList = [d, root](const char *name, const QVector<Window> &windows) {
        XChangeProperty(d, root, XInternAtom(d, name, False), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(windows.constData()), windows.size());
        XSync(d, False);
    };
    X11Terminal terminal(bare.display);
    const auto order = [&terminal] {
        QList<WindowId> windows;
        terminal.enumWindows([&windows](const TopLevelWindow &window) { return windows.append(window.id), true; });
        return windows;
    };
    setList("_NET_CLIENT_LIST", {older, newer});
    QCOMPARE(order(), (QList<WindowId> {older, newer}));
    // The stacking list runs bottom to top: the front window comes first.
    setList("_NET_CLIENT_LIST_STACKING", {newer, older});
    QCOMPARE(order(), (QList<WindowId> {older, newer}));
    setList("_NET_CLIENT_LIST_STACKING", {older, newer});
    QCOMPARE(order(), (QList<WindowId> {newer, older}));
}

void TestX11Platform::takenHotKeyIsLogged()
{
    // Another program holds F4: the grab fails, and one line says which key.
    LinuxHotKey other;
    QVERIFY(other.registerKey(nullptr, 1, 0x73));
    LinuxHotKey mine;
    QTest::ignoreMessage(QtWarningMsg, "hot key F4 not registered: another program holds it");
    QVERIFY(!mine.registerKey(nullptr, 1, 0x73));
    other.unregisterKey(1);
    QVERIFY(mine.registerKey(nullptr, 1, 0x73));
}

namespace {
// What a window of the dashboard stands on here: the fake service with every host on it, notices kept off screen and
// a working folder of its own.
struct WindowGround
{
    FakeService service;
    QTemporaryDir folder;
    bool ready = false;
    WindowGround()
    {
        ready = service.start() && folder.isValid() && QDir::setCurrent(folder.path());
        testsupport::useFakeHosts(service);
        FailureNotifier::setPresenter([](const QString &, int) {});
    }
};
}

void TestX11Platform::hideKeyHidesAndShowsTheWindow()
{
    X11Terminal keys;
    QVERIFY(keys.hasXTest());
    WindowGround ground;
    QVERIFY(ground.ready);

    // The platform's own hot key: F4 grabbed on the root window.
    Widget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(Platform::hotKey()->isAvailable());
    const auto pressF4 = [&keys] {
        keys.sendVirtualKey(0x73, false);
        keys.sendVirtualKey(0x73, true);
    };
    // The registration runs at the first pass of the event loop, posted as the window was built (the grab is synced
    // with the server there): a call posted now runs after it.
    bool registered = false;
    QTimer::singleShot(0, &window, [&registered] { registered = true; });
    QTRY_VERIFY(registered);
    pressF4();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), WAIT_MS);
    QVERIFY(!window.windowShown);
    pressF4();
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), WAIT_MS);
    QVERIFY(window.windowShown);
}

void TestX11Platform::wineTdxMarkGoesIntoItsPrefix()
{
    // A prefix as Wine makes it, the terminal installed on its drive C.
    QTemporaryDir home;
    const QString prefix = home.filePath(QStringLiteral("tdx-prefix"));
    QVERIFY(QDir().mkpath(prefix + "/dosdevices"));
    QVERIFY(QDir().mkpath(prefix + "/drive_c/new_tdx/T0002"));
    QVERIFY(QFile::link(QStringLiteral("../drive_c"), prefix + "/dosdevices/c:"));
    QVERIFY(QFile::link(QStringLiteral("/"), prefix + "/dosdevices/z:"));

    WindowGround ground;
    QVERIFY(ground.ready);
    Widget window;

    // The stand-in's command line and environment look like those of "wine C:\new_tdx\TdxW.exe".
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    environment.insert(QStringLiteral("HOME"), home.path());
    X11Terminal terminal;
    StandIn tdx(QStringLiteral("TdxW_MainFrame_Class"), QString::fromUtf8("通达信金融终端"),
                {QStringLiteral("C:\\new_tdx\\TdxW.exe")}, environment);
    QVERIFY(tdx.waitUntilInFront(terminal));

    QVERIFY(window.writeMarkDatFile({QStringLiteral("600519")}, {QString::fromUtf8("白酒")},
                                    {QString::fromUtf8("龙头")}, QStringLiteral("clear")));
    QFile mark(prefix + "/drive_c/new_tdx/T0002/mark.dat");
    QVERIFY(mark.open(QIODevice::ReadOnly));
    QVERIFY(mark.readAll().startsWith("[MARK]\r\n01600519=7\r\n[TIP]\r\n"));
}

void TestX11Platform::noBrowserBoxStaysAboveTheWindow()
{
    X11Terminal terminal;
    QVERIFY(terminal.hasXTest());
    WindowGround ground;
    QVERIFY(ground.ready);
    Widget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    reportOpenFailure(QUrl(QStringLiteral("https://example.org/jc?id=1")));
    QMessageBox *box = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((box = [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("manualAddressBox") && widget->isVisible())
                return qobject_cast<QMessageBox *>(widget);
        return static_cast<QMessageBox *>(nullptr);
    }()) != nullptr, WAIT_MS);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    // Of the two windows, the one nearer the front of the window manager's stacking list.
    const auto front = [&terminal, &window, box] {
        WindowId first = 0;
        terminal.enumWindows([&](const TopLevelWindow &w) {
            if (w.id == WindowId(window.winId()) || w.id == WindowId(box->winId()))
                first = w.id;
            return first == 0;
        });
        return first;
    };
    QTRY_COMPARE_WITH_TIMEOUT(front(), WindowId(box->winId()), WAIT_MS);
    QTRY_COMPARE_WITH_TIMEOUT(terminal.foregroundWindow(), WindowId(box->winId()), WAIT_MS);

    // A click on the window, away from the box, makes the window the active one; the box stays above it.
    const QRect boxArea = box->frameGeometry();
    QPoint spot = window.mapToGlobal(QPoint(8, window.height() - 8));
    QVERIFY2(!boxArea.contains(spot), "the click would land on the box");
    terminal.moveCursor(spot);
    terminal.sendLeftButton(false);
    terminal.sendLeftButton(true);
    QTRY_COMPARE_WITH_TIMEOUT(terminal.foregroundWindow(), WindowId(window.winId()), 3 * WAIT_MS);
    // The window manager acts on the click in one pass, and its activation shows that pass was made; the margin
    // lets a wrong restacking (the box below the window) land before the check.
    QTest::qWait(300);
    QCOMPARE(front(), WindowId(box->winId()));
    QVERIFY(box->isVisible());
    box->close();
}

int main(int argc, char **argv)
{
    XSession session;
    if (!session.start()) {
        std::fprintf(stderr, "tst_x11platform: %s\n", qPrintable(session.error));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication app(argc, argv);
        TestX11Platform test;
        result = QTest::qExec(&test, argc, argv);
    }
    // The platform's own connections end with the program, after the server they talk to would be gone.
    std::fflush(stdout);
    std::fflush(stderr);
    session.stop();
    _exit(result);
}

#include "tst_x11platform.moc"
