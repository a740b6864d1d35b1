#include <QBackingStore>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>

#include "app/programsetup.h"
#include "common/serialruns.h"
#include "mainwindow/views/pagetable.h"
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
    void walkInPageOrderLeavesNoStalePaint();
    void refillOfAShownTableLeavesNoStalePaint_data();
    void refillOfAShownTableLeavesNoStalePaint();

private:
    void openWindow(const QSize &screen, int style, bool demo);
    void clickPage(const QString &radio);
    bool settle(bool demo);
    QString staleAfterRepaint();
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
    // The offscreen platform's screen grab is cut to the window's size in device-independent pixels, a quarter of
    // the store at scale 2: the store's own image is read instead.
    QPaintDevice *store = window->backingStore()->paintDevice();
    if (store->devType() != QInternal::Image)
        return window->windowHandle()->screen()->grabWindow(window->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    return static_cast<QImage *>(store)->convertToFormat(QImage::Format_RGB32);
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

// What the screen shows that a whole repaint of the window changes (empty when nothing); the screen then shows the
// window as it is.
QString TestSwitchPaint::staleAfterRepaint()
{
    const QImage shown = screenOf(window.get());
    window->repaint();
    int count = 0;
    const QString seen = testsupport::differingPixels(shown, screenOf(window.get()), &count);
    return count > 0 ? seen : QString();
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
    const QString stale = staleAfterRepaint();
    QVERIFY2(stale.isEmpty(), qPrintable(stale));
}

// The demo's pages in page order, as a user walks them: on the pages with two tables on the right the right one's
// scroll bars stay shown while their range changes, the table filled while its page was hidden.
void TestSwitchPaint::walkInPageOrderLeavesNoStalePaint()
{
    // A screen of 1366x768 device pixels, in the pixels the window is laid out in (QT_SCALE_FACTOR=2: 683x384).
    const qreal scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    openWindow(QSize(qRound(1366 / scale), qRound(768 / scale)), 0, true);
    QStringList stale;
    for (const PageRow &row : pageRows()) {
        if (row.page == EMPTY_PAGE)
            continue;
        clickPage(QString::fromLatin1(row.radio));
        QVERIFY(settle(true));
        QVERIFY(deliverPaint());
        const QString seen = staleAfterRepaint();
        if (!seen.isEmpty())
            stale.append(QStringLiteral("to %1 %2: %3").arg(row.page).arg(QLatin1String(row.radio), seen));
    }
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(QLatin1String("; "))));
}

namespace {
// Refills the table as the pages do, the items there reused: its bars follow the new rows and columns.
void refill(QTableWidget *table, const QSize &cells)
{
    table->setRowCount(cells.height());
    table->setColumnCount(cells.width());
    for (int r = 0; r < cells.height(); ++r)
        for (int c = 0; c < cells.width(); ++c) {
            const QString text = QString::number(r * c);
            if (QTableWidgetItem *item = table->item(r, c))
                item->setText(text);
            else
                table->setItem(r, c, new QTableWidgetItem(text));
        }
}
}

void TestSwitchPaint::refillOfAShownTableLeavesNoStalePaint_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    // Columns x rows: one fits, 40 columns or 200 rows need a bar.
    const QPair<const char *, QPair<QSize, QSize>> refills[] = {
        {"range grows, bars stay", {QSize(40, 200), QSize(40, 400)}},
        {"range shrinks, bars stay", {QSize(40, 400), QSize(60, 200)}},
        {"horizontal bar comes", {QSize(1, 200), QSize(40, 200)}},
        {"horizontal bar goes", {QSize(40, 200), QSize(1, 200)}},
        {"vertical bar comes", {QSize(40, 1), QSize(40, 200)}},
        {"vertical bar goes", {QSize(40, 200), QSize(40, 1)}},
        {"both come", {QSize(1, 1), QSize(40, 200)}}};
    // A table made through the recipe, and one of a page that sets its tables up itself.
    const QPair<const char *, const char *> tables[] = {{"radioButton_ztb", "ztbTable"},
                                                        {"radioButton_bkztld", "bkztldTable"}};
    for (const auto &table : tables)
        for (const auto &refill : refills)
            QTest::addRow("%s %s", table.second, refill.first)
                << QString::fromLatin1(table.first) << QString::fromLatin1(table.second) << refill.second.first
                << refill.second.second;
}

// A refill of the page shown changes its table's bars where it stands: nothing of the bars before stays on screen.
void TestSwitchPaint::refillOfAShownTableLeavesNoStalePaint()
{
    QFETCH(QString, radio);
    QFETCH(QString, table);
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    openWindow(QSize(1366, 768), 0, false);
    clickPage(radio);
    // The page's run, which fails on empty pages, leaves the table alone from then on.
    QVERIFY(testsupport::startsAnswered(window.get()));
    auto *shown = window->findChild<QTableWidget *>(table);
    QVERIFY2(shown && shown->isVisible(), qPrintable(table));
    // The table lays its rows out at its next timer, which sets its bars.
    const auto barsOf = [shown](const QSize &cells) {
        return testsupport::waitUntil([shown, cells] {
            return shown->verticalScrollBar()->isVisible() == (cells.height() > 1)
                   && shown->horizontalScrollBar()->isVisible() == (cells.width() > 1);
        }, 20000);
    };
    refill(shown, before);
    QVERIFY(barsOf(before));
    QVERIFY(deliverPaint());
    window->repaint();
    const int range = shown->verticalScrollBar()->maximum() + shown->horizontalScrollBar()->maximum();
    refill(shown, after);
    QVERIFY(barsOf(after));
    QTRY_VERIFY(shown->verticalScrollBar()->maximum() + shown->horizontalScrollBar()->maximum() != range);
    QVERIFY(deliverPaint());
    const QString stale = staleAfterRepaint();
    QVERIFY2(stale.isEmpty(), qPrintable(stale));
}

QTEST_MAIN(TestSwitchPaint)
#include "tst_switchpaint.moc"
