#include <QApplication>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <functional>
#include <QDateEdit>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QLayout>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStackedLayout>
#include <QtTest>

#include "common/clock.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakeurlopener.h"
#include "platform/urlopener.h"
#include "support/programmain.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

// The window on small and scaled screens, filled by the demo as a trader walks its pages: after every change of page
// the whole window, its frame included, lies within the screen's available area, its minimum fits that area, and no
// page is pressed below its own minimum (what does not fit scrolls). A scale is the application's, set before it is
// made (QT_SCALE_FACTOR): a row of another scale than this process's runs in a process of its own.
class TestScreenFit : public QObject, private testsupport::WindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPageStaysOnTheScreen_data();
    void everyPageStaysOnTheScreen();
    void everyPageShowsTenWholeRows_data();
    void everyPageShowsTenWholeRows();

private:
    // What is off the screen or pressed on the page shown, one line each.
    QStringList misfits(const QRect &area, int page) const;
    // The main table of the page shown (the one with most rows) with fewer whole rows in view than `least` (or than
    // it has), and a scroll area that scrolls inside another, one line each.
    QStringList cramped(int page, int least) const;
    // Whether the row runs here: a row of another scale than this process's runs in a program of its own, which this
    // one waits for and reports.
    bool runsHere(double scale);
    // Opens a window on the area at the interface font of `points`, walks every page against the demo and gathers
    // what `check` finds on each.
    void walk(const QRect &area, int points, const std::function<QStringList(int)> &check, bool close = true);
    // Fails the row with the first dozen of what was found.
    void report(QStringList bad);
    // The scale of each row, by test function and tag; what the rows run in a program of their own found.
    QMap<QPair<QString, QString>, double> rowScales;
    QHash<QString, QStringList> childResults;
    FakeUrlOpener opener;
};

namespace {
// A window manager's title bar and borders, as measured on such a screen.
const QMargins FRAME(1, 25, 1, 1);

// The least size a layout gives a widget: its minimum where set, else its minimum hint.
QSize leastSize(const QWidget *widget)
{
    const QSize hint = widget->minimumSizeHint();
    const QSize set = widget->minimumSize();
    return QSize(set.width() > 0 ? set.width() : hint.width(), set.height() > 0 ? set.height() : hint.height());
}

// A row's screen: its available area in the application's units, its scale and the interface font's points.
void screenColumns()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("points");
}

// The interface font of a row, the program's own face; the next row starts from the one before.
struct FontBack
{
    const QFont font = QApplication::font();
    ~FontBack() { QApplication::setFont(font); }
};

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}
}

void TestScreenFit::initTestCase()
{
    QVERIFY(enterDemoFixture(QDateTime(QDate(2024, 5, 17), QTime(17, 0))));
    setUrlOpener(&opener);
}

void TestScreenFit::cleanupTestCase()
{
    setUrlOpener(nullptr);
    leaveFixture();
}

void TestScreenFit::everyPageStaysOnTheScreen_data()
{
    // The available area in the application's units, its scale, and the interface font's size: 9 points where the
    // desktop names none (X without a desktop's theme, as Windows sets it too), 12 as the offscreen platform and a
    // desktop of large type give it.
    screenColumns();
    struct Screen
    {
        const char *name;
        QSize available;
        double scale;
        int points;
    };
    const Screen screens[] = {{"1366x768 at 125 %", QSize(1093, 614), 1.25, 9},
                              {"1280x720 less a 40-px panel", QSize(1280, 680), 1.0, 9},
                              {"1280x720 less a 40-px panel, 12 pt", QSize(1280, 680), 1.0, 12},
                              {"1920x1080 at 150 %", QSize(1280, 720), 1.5, 9},
                              {"2560x1440 at 150 %, 12 pt", QSize(1707, 960), 1.5, 12},
                              {"1920x1080 less a 40-px panel, 12 pt", QSize(1920, 1040), 1.0, 12}};
    int row = 0;
    for (const Screen &screen : screens)
        if (testsupport::inThisPart(row++)) {
            QTest::newRow(screen.name) << screen.available << screen.scale << screen.points;
            rowScales.insert({QStringLiteral("everyPageStaysOnTheScreen"), QString::fromUtf8(screen.name)},
                             screen.scale);
        }
}

QStringList TestScreenFit::misfits(const QRect &area, int page) const
{
    QStringList out;
    const QString at = QStringLiteral("page %1: ").arg(page);
    window->layout()->activate();
    QCoreApplication::processEvents();
    const QRect outer(window->pos(), window->size().grownBy(FRAME));
    if (!area.contains(outer))
        out << at + QStringLiteral("frame %1 at %2,%3").arg(sizeText(outer.size())).arg(outer.x()).arg(outer.y());
    const QSize least = window->minimumSize().grownBy(FRAME);
    if (least.width() > area.width() || least.height() > area.height())
        out << at + QStringLiteral("minimum %1 with its frame").arg(sizeText(least));
    // Maximized, the window fills the area.
    const QSize most = window->maximumSize().grownBy(FRAME);
    if (most.width() < area.width() || most.height() < area.height())
        out << at + QStringLiteral("maximum %1 with its frame").arg(sizeText(most));
    // Nothing is cut: the window holds what its layout needs, the page what its own layout needs.
    const QSize needed = window->layout()->totalMinimumSize();
    if (window->width() < needed.width() || window->height() < needed.height())
        out << at + QStringLiteral("window %1 of %2").arg(sizeText(window->size())).arg(sizeText(needed));
    // The bars' rows wrap to the window's width: with them the page's room is taller than its minimum says.
    const int tall = window->layout()->minimumHeightForWidth(window->width());
    if (window->height() < tall)
        out << at + QStringLiteral("window %1 high, its rows wrapped need %2").arg(window->height()).arg(tall);
    const QWidget *shown = window->pageWidget(page);
    if (shown->width() < leastSize(shown).width() || shown->height() < leastSize(shown).height())
        out << at + QStringLiteral("page %1 of %2").arg(sizeText(shown->size())).arg(sizeText(leastSize(shown)));
    return out;
}

namespace {
// Where a widget is seen in the window: its rectangle cut by every widget around it.
QRect seenIn(const QWidget *window, const QWidget *widget)
{
    QRect seen(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *around = widget->parentWidget(); around && around != window; around = around->parentWidget())
        seen &= QRect(around->mapTo(window, QPoint(0, 0)), around->size());
    return seen & window->rect();
}

// The rows of a table seen whole in the window, and the rows it shows at all.
QPair<int, int> wholeRows(const QWidget *window, const QTableView *table)
{
    const QRect seen = seenIn(window, table->viewport());
    int whole = 0;
    int rows = 0;
    for (int r = 0; r < table->model()->rowCount(); ++r) {
        if (table->isRowHidden(r))
            continue;
        ++rows;
        const int top = table->viewport()->mapTo(window, QPoint(0, table->rowViewportPosition(r))).y();
        whole += top >= seen.top() && top + table->rowHeight(r) <= seen.bottom() + 1;
    }
    return {whole, rows};
}
}

QStringList TestScreenFit::cramped(int page, int least) const
{
    QStringList out;
    window->layout()->activate();
    QCoreApplication::processEvents();
    const QWidget *shown = window->pageWidget(page);
    const QTableView *main = nullptr;
    for (const QTableView *table : shown->findChildren<QTableView *>())
        if (table->isVisibleTo(window.get()) && table->model()
            && (!main || table->model()->rowCount() > main->model()->rowCount()))
            main = table;
    if (main && main->model()->rowCount() > 0) {
        const QPair<int, int> rows = wholeRows(window.get(), main);
        if (rows.first < qMin(least, rows.second))
            out << QStringLiteral("page %1: %2 shows %3 whole rows of %4")
                       .arg(page).arg(main->objectName()).arg(rows.first).arg(rows.second);
    }
    // A vertical bar inside an area with one of its own: every row reached by two scrolls.
    for (const QAbstractScrollArea *inner : window->findChildren<QAbstractScrollArea *>()) {
        if (!inner->isVisibleTo(window.get()) || !inner->verticalScrollBar()->isVisibleTo(window.get()))
            continue;
        for (QWidget *around = inner->parentWidget(); around; around = around->parentWidget())
            if (auto *outer = qobject_cast<QAbstractScrollArea *>(around))
                if (outer->verticalScrollBar()->isVisibleTo(window.get()))
                    out << QStringLiteral("page %1: %2 scrolls inside %3")
                               .arg(page).arg(inner->objectName(), outer->objectName());
    }
    return out;
}

bool TestScreenFit::runsHere(double scale)
{
    if (qFuzzyCompare(qApp->primaryScreen()->devicePixelRatio(), scale))
        return true;
    // The application's scale is set before it is made: the rows of that scale run in one program of that scale,
    // started by the first of them.
    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    if (!childResults.contains(function + tag)) {
        QStringList rows;
        for (auto row = rowScales.cbegin(); row != rowScales.cend(); ++row)
            if (row.key().first == function && qFuzzyCompare(row.value(), scale))
                rows << function + QLatin1Char(':') + row.key().second;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), rows);
        const bool ended = child.waitForStarted() && child.waitForFinished(1200000);
        const QStringList lines = QString::fromUtf8(child.readAll()).split('\n');
        for (const QString &row : qAsConst(rows)) {
            const QString name = row.section(QLatin1Char(':'), 1);
            const QString own = QStringLiteral("TestScreenFit::%1(%2)").arg(function, name);
            // What the row's program found: its lines of failure, or that it did not end or pass.
            QStringList found;
            QStringList told;
            bool failing = false;
            for (const QString &line : lines) {
                if (line.startsWith(QStringLiteral("QINFO  : ") + own))
                    told << line;
                failing = (failing || line.startsWith(QStringLiteral("FAIL!  : ") + own)) && !line.startsWith("PASS");
                if (failing && !line.startsWith("QDEBUG") && !line.startsWith("QWARN"))
                    found << line;
                failing = failing && !line.startsWith(QLatin1String("   Loc:"));
            }
            if (!ended)
                found << QStringLiteral("the row's program did not end");
            else if (!lines.contains(QStringLiteral("PASS   : ") + own) && found.isEmpty())
                found << QStringLiteral("the row did not pass in its own program:") << lines;
            childResults.insert(function + name, found.isEmpty() ? found : told + found);
        }
    }
    const QStringList found = childResults.value(function + tag);
    for (const QString &line : found)
        qInfo("%s", qPrintable(line));
    if (!found.isEmpty())
        QTest::qFail("the row failed in its own program: its lines are above", __FILE__, __LINE__);
    return false;
}

void TestScreenFit::walk(const QRect &area, int points, const std::function<QStringList(int)> &check, bool close)
{
    const FontBack back;
    QFont font = back.font;
    font.setPointSize(points);
    QApplication::setFont(font);
    newWindow();
    window->fitToScreen(area, FRAME);
    showWindow();
    // The style sheet is set at the window's first pass, and the bars' widths follow it in the next.
    QTRY_VERIFY(!window->styleSheet().isEmpty());
    QVERIFY(testsupport::settleRuns(service));
    QStringList bad = check(0);
    const QString stopped = testsupport::visitEveryPage(window.get(), service, QDate(2024, 5, 17), [&](int page) {
        bad << check(page);
        return true;
    });
    QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    if (close)
        window.reset();
    report(bad);
}

void TestScreenFit::report(QStringList bad)
{
    for (const QString &line : qAsConst(bad))
        qInfo("%s", qPrintable(line));
    const int count = bad.size();
    if (count > 12)
        bad = bad.mid(0, 12) << QStringLiteral("and %1 more").arg(count - 12);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

void TestScreenFit::everyPageStaysOnTheScreen()
{
    QFETCH(QSize, available);
    QFETCH(double, scale);
    QFETCH(int, points);
    if (!runsHere(scale))
        return;
    const QRect area(QPoint(0, 0), available);
    walk(area, points, [this, area](int page) { return misfits(area, page); });
}

void TestScreenFit::everyPageShowsTenWholeRows_data()
{
    // The common laptop and small desktop screens, in the application's units, at the interface fonts desktops set.
    screenColumns();
    QTest::addColumn<int>("least");
    struct Screen
    {
        const char *name;
        QSize available;
        double scale;
        // The whole rows a main table shows at least, at 9, 10, 11 and 12 points.
        int least[4];
    };
    const Screen screens[] = {{"1366x768 at 125 %", QSize(1093, 614), 1.25, {10, 10, 10, 10}},
                              {"1280x720 less a 40-px panel", QSize(1280, 680), 1.0, {10, 10, 10, 10}},
                              {"1920x1080 at 150 %", QSize(1280, 720), 1.5, {10, 10, 10, 10}},
                              {"1366x768", QSize(1366, 768), 1.0, {10, 10, 10, 10}},
                              {"1920x1080", QSize(1920, 1080), 1.0, {15, 14, 13, 13}}};
    // A screen's rows in one part: they share its window.
    int row = 0;
    for (const Screen &screen : screens) {
        if (!testsupport::inThisPart(row++))
            continue;
        for (int i = 0; i < 4; ++i) {
            const QString tag = QStringLiteral("%1, %2 pt").arg(QString::fromUtf8(screen.name)).arg(9 + i);
            QTest::newRow(qPrintable(tag)) << screen.available << screen.scale << 9 + i << screen.least[i];
            rowScales.insert({QStringLiteral("everyPageShowsTenWholeRows"), tag}, screen.scale);
        }
    }
}

void TestScreenFit::everyPageShowsTenWholeRows()
{
    QFETCH(QSize, available);
    QFETCH(double, scale);
    QFETCH(int, points);
    QFETCH(int, least);
    if (!runsHere(scale))
        return;
    const FontBack back;
    QFont font = back.font;
    font.setPointSize(points);
    QApplication::setFont(font);
    const QRect area(QPoint(0, 0), available);
    // One window for every row: filled once by a walk of the pages, then shown on each screen and font in turn.
    if (!window) {
        walk(area, points, [](int) { return QStringList(); }, false);
        QVERIFY(window);
    }
    // The style sheet polished every widget with the font it had: polished again, each takes the row's.
    const QString sheet = window->styleSheet();
    window->setStyleSheet(QString());
    window->setStyleSheet(sheet);
    QCoreApplication::processEvents();
    window->fitToScreen(area, FRAME);
    QStringList bad;
    for (const PageRow &row : pageRows()) {
        window->showPageOf(QString::fromLatin1(row.radio));
        bad << cramped(row.page, least);
        const QSize outer = window->size().grownBy(FRAME);
        if (outer.width() > area.width() || outer.height() > area.height())
            bad << QStringLiteral("page %1: frame %2").arg(row.page).arg(sizeText(outer));
    }
    report(bad);
}

DASHBOARD_PROGRAM_TEST_MAIN(TestScreenFit)

#include "tst_screenfit.moc"
