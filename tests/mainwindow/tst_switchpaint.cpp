#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <QtTest>

#include "app/programsetup.h"
#include "common/serialruns.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

// What the screen shows after a page switch, read from the window's backing store as it is (the offscreen platform
// answers a screen grab from it; `QWidget::grab` would paint the window afresh), against the same after the whole
// window was repainted: a widget that moved in the switch and left its old place unpainted shows as stale pixels.
// Each switch runs on empty pages and on the demo's, whose tables fill and grow their scroll bars.
class TestSwitchPaint : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void switchLeavesNoStalePaint_data();
    void switchLeavesNoStalePaint();

private:
    void openWindow(const QSize &screen, int style, bool demo);
    void clickPage(const QString &radio);
    bool settle(bool demo);
};

namespace {
// Counts the requests that lead to paint: a layout to redo, a window to repaint.
class PaintRequests : public QObject
{
public:
    int seen = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::UpdateRequest)
            ++seen;
        return false;
    }
};

// Delivers the layout requests and updates queued, and those they queue in turn, until none is left; nothing else
// (no reply, no timer) runs meanwhile. False if they never stop coming.
bool deliverPaint()
{
    PaintRequests requests;
    qApp->installEventFilter(&requests);
    for (int round = 0; round < 100; ++round) {
        requests.seen = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        if (requests.seen == 0)
            return true;
    }
    return false;
}

QImage screenOf(QWidget *window)
{
    return window->windowHandle()->screen()->grabWindow(window->winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

// The pixels that differ, and the box around them.
QString staleOf(const QImage &shown, const QImage &repainted, int *count)
{
    *count = 0;
    if (shown.size() != repainted.size())
        return QStringLiteral("sizes differ");
    QRect box;
    for (int y = 0; y < shown.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(repainted.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if (a[x] != b[x]) {
                ++*count;
                box |= QRect(x, y, 1, 1);
            }
    }
    return QStringLiteral("%1 stale pixels in %2x%3 at %4,%5")
        .arg(*count)
        .arg(box.width())
        .arg(box.height())
        .arg(box.x())
        .arg(box.y());
}
}

void TestSwitchPaint::initTestCase()
{
    // The bars are laid out in the program's own interface font, set up as main() does it.
    programsetup::afterApplication();
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(15, 30))));
    testsupport::useDemoHosts(service);
}

void TestSwitchPaint::cleanupTestCase()
{
    leaveFixture();
}

// A window as the program opens it on such a screen, in the style its settings name, on empty pages or the demo's
// (with the demo's settings, stock file and watch list).
void TestSwitchPaint::openWindow(const QSize &screen, int style, bool demo)
{
    window.reset();
    service.clearRoutes();
    const QStringList files = {QStringLiteral("select.ini"), QStringLiteral("stock-data.json"),
                               QStringLiteral("myZxg.txt")};
    for (const QString &file : files)
        QFile::remove(file);
    if (demo) {
        QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
        for (const QString &file : files) {
            QVERIFY(QFile::copy(FakeService::demoDir() + QStringLiteral("/demo/") + file, file));
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        }
    }
    QSettings(QStringLiteral("select.ini"), QSettings::IniFormat).setValue(QStringLiteral("style"), style);
    newWindow();
    // A window manager's title bar and borders, as measured on such a screen.
    window->fitToScreen(QRect(QPoint(0, 0), screen), QMargins(1, 25, 1, 1));
    showWindow();
    // The style sheet is set at the window's first pass, and the bars' widths follow it in the next.
    QTRY_VERIFY(!window->styleSheet().isEmpty());
    QCoreApplication::processEvents();
    QVERIFY(settle(demo));
}

// Waits until every run has ended and, on the demo's pages, until the service has had no request for a while: the
// tables are filled.
bool TestSwitchPaint::settle(bool demo)
{
    if (demo)
        return testsupport::settleRuns(service);
    return testsupport::waitUntil([] { return SerialRuns::underWay() == 0; }, 60000);
}

// Clicks a page's button and shows what the window then paints (the page's run is left out: it paints the page).
void TestSwitchPaint::clickPage(const QString &radio)
{
    auto *button = window->findChild<QRadioButton *>(radio);
    QVERIFY2(button, qPrintable(radio));
    // The page the window opens on runs as a click on it would run it.
    if (button->isChecked())
        QVERIFY(QMetaObject::invokeMethod(window.get(), qPrintable("on_" + radio + "_toggled"), Q_ARG(bool, true)));
    else
        button->click();
    QVERIFY(button->isChecked());
    QVERIFY(deliverPaint());
}

void TestSwitchPaint::switchLeavesNoStalePaint_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("demo");
    struct Switch
    {
        const char *name;
        const char *from;
        const char *to;
    };
    // The calendar shows the export options, the pages after it hide them; page 0 shows its time controls.
    const Switch switches[] = {{"50 to 51", "radioButton_tzrl", "radioButton_jycyk"},
                               {"0 to 1", "radioButton_jx", "radioButton_lbtt"},
                               {"51 to 57", "radioButton_jycyk", "radioButton_dpzb"},
                               {"12 to 16", "radioButton_vrn", "radioButton_jiucai"},
                               {"50 to 0", "radioButton_tzrl", "radioButton_jx"}};
    const QPair<const char *, QSize> screens[] = {{"1366x768", QSize(1366, 768)}, {"1920x1080", QSize(1920, 1080)}};
    const QPair<const char *, int> styles[] = {{"bright", 0}, {"dark", 1}};
    const QPair<const char *, bool> contents[] = {{"empty", false}, {"demo", true}};
    for (const auto &content : contents)
        for (const auto &screen : screens)
            for (const auto &style : styles)
                for (const Switch &s : switches)
                    QTest::addRow("%s %s %s %s", content.first, screen.first, style.first, s.name)
                        << screen.second << style.second << QString::fromLatin1(s.from) << QString::fromLatin1(s.to)
                        << content.second;
}

void TestSwitchPaint::switchLeavesNoStalePaint()
{
    QFETCH(QSize, screen);
    QFETCH(int, style);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, demo);
    openWindow(screen, style, demo);
    clickPage(from);
    QVERIFY(settle(demo));
    QCoreApplication::processEvents();
    // The switch starts from a screen that shows the window as it is.
    window->repaint();
    clickPage(to);
    // The demo's page is read once its run has filled it, painted as it came: a table's first rows can bring its
    // scroll bars.
    if (demo) {
        QVERIFY(settle(demo));
        QVERIFY(deliverPaint());
    }
    const QImage shown = screenOf(window.get());
    window->repaint();
    int stale = 0;
    const QString seen = staleOf(shown, screenOf(window.get()), &stale);
    QVERIFY2(stale == 0, qPrintable(seen));
}

QTEST_MAIN(TestSwitchPaint)
#include "tst_switchpaint.moc"
