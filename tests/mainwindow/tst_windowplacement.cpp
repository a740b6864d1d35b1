#include <QApplication>
#include <QFile>
#include <QLayout>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QtTest>

#include <unistd.h>

#include "app/programsetup.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakeurlopener.h"
#include "platform/urlopener.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"
#include "support/xsession.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The window under a window manager (Xvfb with openbox, the fault does not show offscreen): its whole frame, title
// bar included, within the screen's free area after the start and after every page; the screen's size changed while
// it runs; the window reopened where it was closed. Frames and areas are read from X, as the manager placed them, in
// pixels. A row of another scale runs in a program of its own on the same X server.
class TestWindowPlacement : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void frameStaysOnTheScreen_data();
    void frameStaysOnTheScreen();
    void screenAreaChangedWhileOpen_data();
    void screenAreaChangedWhileOpen();
    void reopensWhereItWasClosed_data();
    void reopensWhereItWasClosed();
    void savedPlaceNoScreenHoldsIsFitted_data();
    void savedPlaceNoScreenHoldsIsFitted();
    void firstStartTakesTheLargeScreensHeight();

private:
    // Shows a new window and waits until the manager framed it and its style sheet landed.
    bool openFramed();
    FakeUrlOpener opener;
};

namespace {
// The bound of every wait for the X server, the window manager or the window.
constexpr int WAIT_MS = 30000;
const char *const CHILD_KEY = "WINDOWPLACEMENT_CHILD";
// Where the program keeps the window's place.
const QString SETTINGS = QStringLiteral("select.ini");
const QString PLACE_KEY = QStringLiteral("windowGeometry");

QByteArray savedPlace()
{
    return QSettings(SETTINGS, QSettings::IniFormat).value(PLACE_KEY).toByteArray();
}

testsupport::XSession *session = nullptr;
Display *x = nullptr;

// The frame the manager gave the window: its outermost window below the root.
QRect managedFrame(const QWidget *window)
{
    Window w = Window(window->winId());
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    for (;;) {
        if (!XQueryTree(x, w, &root, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root || !parent)
            break;
        w = parent;
    }
    XWindowAttributes a;
    if (!XGetWindowAttributes(x, w, &a))
        return {};
    return QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
}

bool framed(const QWidget *window)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, Window(window->winId()), &root, &parent, &children, &count))
        return false;
    if (children)
        XFree(children);
    return parent && parent != root;
}

// The free area of the desktop as the manager tells it (_NET_WORKAREA), in pixels.
QRect workArea()
{
    const Atom area = XInternAtom(x, "_NET_WORKAREA", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    QRect out;
    if (XGetWindowProperty(x, DefaultRootWindow(x), area, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data)
            == Success
        && count == 4) {
        const long *v = reinterpret_cast<const long *>(data);
        out = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    }
    if (data)
        XFree(data);
    return out;
}

// A panel along the bottom of the screen, as a desktop's task bar takes: the free area leaves it out.
class Panel
{
public:
    Panel(int height, QSize screen)
    {
        if (height <= 0)
            return;
        id = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, screen.height() - height, uint(screen.width()),
                                 uint(height), 0, 0, 0);
        const Atom kind = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
        const Atom dock = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DOCK", False);
        XChangeProperty(x, id, kind, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&dock), 1);
        const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, screen.width() - 1};
        XChangeProperty(x, id, XInternAtom(x, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(strut), 12);
        XChangeProperty(x, id, XInternAtom(x, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(strut), 4);
        XMapWindow(x, id);
        XFlush(x);
    }
    ~Panel()
    {
        if (!id)
            return;
        XDestroyWindow(x, id);
        XFlush(x);
    }

private:
    Window id = 0;
};

QString rectText(const QRect &r)
{
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The frame within the free area, or what is off it.
QString offArea(const QWidget *window, const QString &when)
{
    const QRect frame = managedFrame(window);
    const QRect area = workArea();
    if (!frame.isEmpty() && area.contains(frame))
        return {};
    return when + QStringLiteral(": frame %1 in the area %2").arg(rectText(frame), rectText(area));
}

// Waits until the screen's size and free area are what the manager and Qt say after a change.
bool screenBecomes(QSize size, int panel)
{
    const QRect wanted(0, 0, size.width(), size.height() - panel);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < WAIT_MS) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal scale = screen ? screen->devicePixelRatio() : 1;
        if (workArea() == wanted && screen
            && QRect(screen->availableGeometry().topLeft() * scale, screen->availableGeometry().size() * scale)
                   == wanted)
            return true;
        QTest::qWait(20);
    }
    return false;
}

QByteArray geometryOf(const QRect &place)
{
    // A window that was never shown has no frame: its saved frame is its own rectangle.
    QWidget hidden;
    hidden.setGeometry(place);
    return hidden.saveGeometry();
}
}

void TestWindowPlacement::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(17, 0))));
    testsupport::useDemoHosts(service);
    QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
    QVERIFY(testsupport::copyDemoFiles());
    setUrlOpener(&opener);
    x = XOpenDisplay(nullptr);
    QVERIFY(x);
}

void TestWindowPlacement::cleanupTestCase()
{
    window.reset();
    if (x)
        XCloseDisplay(x);
    x = nullptr;
    setUrlOpener(nullptr);
    leaveFixture();
}

void TestWindowPlacement::init()
{
    // Every case starts from the demo's settings, with no place of an earlier window.
    QFile::remove(SETTINGS);
    QVERIFY(QFile::copy(FakeService::demoDir() + QStringLiteral("/demo/select.ini"), SETTINGS));
    QVERIFY(QFile::setPermissions(SETTINGS, QFile::ReadOwner | QFile::WriteOwner));
}

bool TestWindowPlacement::openFramed()
{
    newWindow();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get(), WAIT_MS))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < WAIT_MS && (!framed(window.get()) || window->styleSheet().isEmpty()))
        QTest::qWait(20);
    return framed(window.get()) && testsupport::settleRuns(service);
}

void TestWindowPlacement::frameStaysOnTheScreen_data()
{
    // The screen in pixels, the scale, the interface font's points and a panel's height: the screens on which the
    // title bar opened above the screen, or the start page was wider than it.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("panel");
    QTest::newRow("1366x768 at 125 %, 9 pt") << QSize(1366, 768) << 1.25 << 9 << 0;
    QTest::newRow("1366x768 at 125 %, 10 pt") << QSize(1366, 768) << 1.25 << 10 << 0;
    QTest::newRow("1366x768 at 125 %, 11 pt") << QSize(1366, 768) << 1.25 << 11 << 0;
    QTest::newRow("1366x768 at 125 %, 12 pt") << QSize(1366, 768) << 1.25 << 12 << 0;
    QTest::newRow("1280x720 with a 40-px panel, 12 pt") << QSize(1280, 720) << 1.0 << 12 << 40;
    QTest::newRow("1920x1080 at 150 %, 12 pt") << QSize(1920, 1080) << 1.5 << 12 << 0;
}

void TestWindowPlacement::frameStaysOnTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(double, scale);
    QFETCH(int, points);
    QFETCH(int, panel);
    if (!qEnvironmentVariableIsSet(CHILD_KEY)) {
        // The screen is set here, the window is made in a program of the row's scale.
        QVERIFY2(session->setMode(screen), qPrintable(session->error));
        const Panel bar(panel, screen);
        QVERIFY(screenBecomes(screen, panel));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        environment.insert(QString::fromLatin1(CHILD_KEY), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("frameStaysOnTheScreen:") + QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForFinished(1200000), "the row's program did not end");
        const QString out = QString::fromUtf8(child.readAll());
        const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                            && out.contains(QStringLiteral("PASS   : TestWindowPlacement::frameStaysOnTheScreen("));
        if (!passed)
            qInfo("%s", qPrintable(out));
        QVERIFY2(passed, "the row failed in its own program: its lines are above");
        return;
    }
    QFont font = QApplication::font();
    font.setPointSize(points);
    QApplication::setFont(font);
    QVERIFY(openFramed());
    const QString start = QStringLiteral("start");
    QTRY_VERIFY2_WITH_TIMEOUT(offArea(window.get(), start).isEmpty(), qPrintable(offArea(window.get(), start)),
                              WAIT_MS);
    QString off;
    const QString stopped = testsupport::visitEveryPage(window.get(), service, QDate(2024, 5, 17), [&](int page) {
        const QString at = QStringLiteral("page %1").arg(page);
        QTest::qWaitFor([&] { return offArea(window.get(), at).isEmpty(); }, WAIT_MS);
        off = offArea(window.get(), at);
        return off.isEmpty();
    });
    QVERIFY2(off.isEmpty(), qPrintable(off));
    QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    window.reset();
}

void TestWindowPlacement::screenAreaChangedWhileOpen_data()
{
    // The screen at the start, the window's size the user gave it there, the screen then.
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("chosen");
    QTest::addColumn<QSize>("after");
    QTest::addColumn<bool>("keeps");
    QTest::newRow("small to large keeps the window enlarged on it")
        << QSize(1366, 768) << QSize(1800, 1000) << QSize(1920, 1080) << true;
    QTest::newRow("large to small fits the window to it")
        << QSize(1920, 1080) << QSize(1880, 1000) << QSize(1366, 768) << false;
}

void TestWindowPlacement::screenAreaChangedWhileOpen()
{
    QFETCH(QSize, before);
    QFETCH(QSize, chosen);
    QFETCH(QSize, after);
    QFETCH(bool, keeps);
    QVERIFY2(session->setMode(before), qPrintable(session->error));
    QVERIFY(screenBecomes(before, 0));
    QVERIFY(openFramed());
    const QString start = QStringLiteral("start");
    QTRY_VERIFY2_WITH_TIMEOUT(offArea(window.get(), start).isEmpty(), qPrintable(offArea(window.get(), start)),
                              WAIT_MS);
    if (keeps) {
        QVERIFY2(session->setMode(after), qPrintable(session->error));
        QVERIFY(screenBecomes(after, 0));
    }
    // As the user drags the window larger on the screen it has.
    window->resize(chosen);
    QTRY_COMPARE_WITH_TIMEOUT(managedFrame(window.get()).size(), chosen.grownBy(window->windowFrame()), WAIT_MS);
    const QRect enlarged = managedFrame(window.get());
    if (!keeps) {
        QVERIFY2(session->setMode(after), qPrintable(session->error));
        QVERIFY(screenBecomes(after, 0));
        const QString smaller = QStringLiteral("smaller screen");
        QTRY_VERIFY2_WITH_TIMEOUT(offArea(window.get(), smaller).isEmpty(), qPrintable(offArea(window.get(), smaller)),
                                  WAIT_MS);
    }
    // A page's layout, which brought a window back within the screen of the start.
    QVERIFY(testsupport::visitPage(window.get(), service, "radioButton_ztb"));
    window->layout()->activate();
    QCoreApplication::sendPostedEvents();
    const QString page = QStringLiteral("page 5");
    QVERIFY2(offArea(window.get(), page).isEmpty(), qPrintable(offArea(window.get(), page)));
    if (keeps) {
        QCOMPARE(window->size(), chosen);
        QCOMPARE(managedFrame(window.get()), enlarged);
    }
    window.reset();
}

void TestWindowPlacement::reopensWhereItWasClosed_data()
{
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("moved and made smaller") << QRect(40, 30, 1200, 640) << false;
    QTest::newRow("at the area's far corner") << QRect(150, 100, 1200, 640) << false;
    QTest::newRow("maximized") << QRect() << true;
}

void TestWindowPlacement::reopensWhereItWasClosed()
{
    QFETCH(QRect, place);
    QFETCH(bool, maximized);
    QVERIFY2(session->setMode(QSize(1366, 768)), qPrintable(session->error));
    QVERIFY(screenBecomes(QSize(1366, 768), 0));
    QVERIFY(openFramed());
    if (maximized) {
        window->showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(window->isMaximized(), WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(managedFrame(window.get()).size(), workArea().size(), WAIT_MS);
    } else {
        // The far corner: the frame's right and bottom edges on the area's.
        const QMargins frame = window->windowFrame();
        if (place.x() > 100)
            place.moveBottomRight(workArea().bottomRight() - QPoint(frame.right(), frame.bottom()));
        window->resize(place.size());
        window->move(place.topLeft() - QPoint(frame.left(), frame.top()));
        QTRY_COMPARE_WITH_TIMEOUT(managedFrame(window.get()), place.marginsAdded(frame), WAIT_MS);
    }
    const QRect closed = managedFrame(window.get());
    QVERIFY(window->close());
    QVERIFY(!savedPlace().isEmpty());

    QVERIFY(openFramed());
    if (maximized)
        QTRY_VERIFY_WITH_TIMEOUT(window->isMaximized(), WAIT_MS);
    else
        QCOMPARE(window->size(), place.size());
    QTRY_COMPARE_WITH_TIMEOUT(managedFrame(window.get()), closed, WAIT_MS);
    window.reset();
}

void TestWindowPlacement::savedPlaceNoScreenHoldsIsFitted_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::newRow("on a screen to the right that is gone") << QRect(1500, 100, 1200, 640);
    QTest::newRow("larger than the screen now") << QRect(10, 30, 1880, 1000);
    QTest::newRow("above the screen") << QRect(40, -300, 1200, 640);
}

void TestWindowPlacement::savedPlaceNoScreenHoldsIsFitted()
{
    QFETCH(QRect, saved);
    QVERIFY2(session->setMode(QSize(1366, 768)), qPrintable(session->error));
    QVERIFY(screenBecomes(QSize(1366, 768), 0));
    QSettings(SETTINGS, QSettings::IniFormat).setValue(PLACE_KEY, geometryOf(saved));
    QVERIFY(openFramed());
    const QString start = QStringLiteral("start");
    QTRY_VERIFY2_WITH_TIMEOUT(offArea(window.get(), start).isEmpty(), qPrintable(offArea(window.get(), start)),
                              WAIT_MS);
    // Fitted as a first start is: as wide as the area lets it.
    QVERIFY2(managedFrame(window.get()).width() > workArea().width() * 9 / 10,
             qPrintable(rectText(managedFrame(window.get()))));
    window.reset();
}

void TestWindowPlacement::firstStartTakesTheLargeScreensHeight()
{
    const QSize large(2560, 1440);
    QVERIFY2(session->setMode(large), qPrintable(session->error));
    QVERIFY(screenBecomes(large, 0));
    QVERIFY(openFramed());
    const QString start = QStringLiteral("start");
    QTRY_VERIFY2_WITH_TIMEOUT(offArea(window.get(), start).isEmpty(), qPrintable(offArea(window.get(), start)),
                              WAIT_MS);
    const QRect frame = managedFrame(window.get());
    qInfo("the first start's frame: %s", qPrintable(rectText(frame)));
    QVERIFY2(frame.height() >= workArea().height() * 9 / 10, qPrintable(rectText(frame)));
    window.reset();
}

int main(int argc, char *argv[])
{
    // One X server for the whole run, as large as the largest screen a case gives it; a row's own program uses it.
    testsupport::XSession own;
    const bool child = qEnvironmentVariableIsSet(CHILD_KEY);
    if (!child && !own.start(true, QSize(2560, 1440))) {
        std::fprintf(stderr, "tst_windowplacement: %s\n", qPrintable(own.error));
        return 1;
    }
    session = &own;
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        // The application as the program makes it: its scaling, meta-types, request layer and interface font.
        programsetup::beforeApplication();
        QApplication app(argc, argv);
        programsetup::afterApplication();
        // A case closes its window and opens the next one.
        QApplication::setQuitOnLastWindowClosed(false);
        TestWindowPlacement test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    // The platform's own connections end with the program, after the server they talk to would be gone.
    std::fflush(stdout);
    std::fflush(stderr);
    if (!child)
        own.stop();
    _exit(result);
}

#include "tst_windowplacement.moc"
