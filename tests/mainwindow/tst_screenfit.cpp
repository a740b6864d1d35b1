#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLayout>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStackedLayout>
#include <QtTest>

#include "app/programsetup.h"
#include "common/clock.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakeurlopener.h"
#include "platform/urlopener.h"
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

private:
    // What is off the screen or pressed on the page shown, one line each.
    QStringList misfits(const QRect &area, int page) const;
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

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}
}

void TestScreenFit::initTestCase()
{
    QVERIFY(enterFixture(QDateTime(QDate(2024, 5, 17), QTime(17, 0))));
    testsupport::useDemoHosts(service);
    QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
    QVERIFY(testsupport::copyDemoFiles());
    QVERIFY(QFile::copy(FakeService::demoDir() + QStringLiteral("/demo/select.ini"), QStringLiteral("select.ini")));
    QVERIFY(QFile::setPermissions(QStringLiteral("select.ini"), QFile::ReadOwner | QFile::WriteOwner));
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
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("points");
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
        if (testsupport::inThisPart(row++))
            QTest::newRow(screen.name) << screen.available << screen.scale << screen.points;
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

void TestScreenFit::everyPageStaysOnTheScreen()
{
    QFETCH(QSize, available);
    QFETCH(double, scale);
    QFETCH(int, points);
    if (!qFuzzyCompare(qApp->primaryScreen()->devicePixelRatio(), scale)) {
        // The application's scale is set before it is made: this row runs in a program of that scale.
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("everyPageStaysOnTheScreen:") + QString::fromUtf8(QTest::currentDataTag())});
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForFinished(1200000), "the row's program did not end");
        // What the row's program found, its lines of failure.
        QStringList failed;
        for (const QByteArray &line : child.readAll().split('\n'))
            if (!line.startsWith("QDEBUG") && !line.startsWith("QWARN") && !line.startsWith("QINFO"))
                failed << QString::fromUtf8(line);
        const bool passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                            && failed.join('\n').contains(QStringLiteral("PASS   : TestScreenFit::everyPageStaysOnTheScreen("));
        if (!passed)
            for (const QString &line : qAsConst(failed))
                qInfo("%s", qPrintable(line));
        QVERIFY2(passed, "the row failed in its own program: its lines are above");
        return;
    }
    // The interface font of the row, the program's own face; the next row starts from the one before.
    struct FontBack
    {
        const QFont font = QApplication::font();
        ~FontBack() { QApplication::setFont(font); }
    } back;
    QFont font = back.font;
    font.setPointSize(points);
    QApplication::setFont(font);
    const QRect area(QPoint(0, 0), available);
    newWindow();
    window->fitToScreen(area, FRAME);
    showWindow();
    // The style sheet is set at the window's first pass, and the bars' widths follow it in the next.
    QTRY_VERIFY(!window->styleSheet().isEmpty());
    QVERIFY(testsupport::settleRuns(service));
    QStringList bad = misfits(area, 0);
    const QString stopped = testsupport::visitEveryPage(window.get(), service, QDate(2024, 5, 17), [&](int page) {
        bad << misfits(area, page);
        return true;
    });
    QVERIFY2(stopped.isEmpty(), qPrintable(stopped));
    window.reset();
    const int count = bad.size();
    if (count > 12)
        bad = bad.mid(0, 12) << QStringLiteral("and %1 more").arg(count - 12);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

int main(int argc, char *argv[])
{
    // The application as the program makes it: its scaling, meta-types, request layer and interface font.
    programsetup::beforeApplication();
    QApplication app(argc, argv);
    programsetup::afterApplication();
    TestScreenFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
