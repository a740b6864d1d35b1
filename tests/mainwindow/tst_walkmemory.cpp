#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/serialruns.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakeurlopener.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

Q_DECLARE_METATYPE(Fault)

// The whole window while every service answers far over the reply cap in a form that announces no length to
// refuse: a compressed body, an endless chunked one, one without a length. Started and walked through every page,
// the process stays small.
class TestWalkMemory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPageUnderOversizedAnswers_data();
    void everyPageUnderOversizedAnswers();

private:
    FakeService service;
    QTemporaryDir folder;
    QString previous;
    FakeUrlOpener opener;
};

namespace {
constexpr qint64 MB = 1024 * 1024;
constexpr qint64 PEAK_LIMIT = 300 * MB;
constexpr qint64 RESIDENT_LIMIT = 150 * MB;
}

void TestWalkMemory::initTestCase()
{
    // The program's reading of replies, whose memory is measured here.
    startRequestLayer();
    QVERIFY(folder.isValid());
    previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(service.start());
    testsupport::useDemoHosts(service);
    // The demo's stock file, so that the shareholder scan asks for each of its stocks.
    QVERIFY(testsupport::copyDemoFiles());
    FailureNotifier::setPresenter([](const QString &, int) {});
    setUrlOpener(&opener);
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 0)));
    service.setOversizedBytes(200 * MB);
}

void TestWalkMemory::cleanupTestCase()
{
    setUrlOpener(nullptr);
    FailureNotifier::setPresenter({});
    Clock::reset();
    QDir::setCurrent(previous);
}

void TestWalkMemory::everyPageUnderOversizedAnswers_data()
{
    QTest::addColumn<Fault>("form");
    QTest::addColumn<bool>("oneProcessor");
    // The window's own size with every answer a small error page: the figure the others add to.
    QTest::newRow("small error page") << Fault::Html << false;
    QTest::newRow("gzip") << Fault::Gzipped << false;
    // On one processor, where the threads that read the sockets may run on while those that check the cap wait.
    QTest::newRow("chunked") << Fault::Chunked << true;
    QTest::newRow("no length") << Fault::Unannounced << false;
}

void TestWalkMemory::everyPageUnderOversizedAnswers()
{
    QFETCH(Fault, form);
    QFETCH(bool, oneProcessor);
    std::unique_ptr<testsupport::OneProcessor> confined;
    if (oneProcessor) {
        confined = std::make_unique<testsupport::OneProcessor>();
        QVERIFY(confined->confined());
    }
    service.clearRoutes();
    service.fault(QStringLiteral("*"), {}, form);
    QVERIFY(testsupport::resetPeakMemory());
    QElapsedTimer timer;
    timer.start();
    {
        // The start-up requests go out while the window is built.
        Widget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Two of the scans of the whole stock file are left to the tests of their queue; the shareholder scan (one
        // request a stock) runs to its end. The walk is the kept-rows walk's.
        const QSet<int> scans{26, 33};
        for (const PageRow &row : pageRows()) {
            if (row.page == EMPTY_PAGE || scans.contains(row.page))
                continue;
            QVERIFY2(testsupport::visitPage(&window, service, row.radio, 120000), row.radio);
            const qint64 peak = testsupport::memoryFigure("VmHWM:");
            QVERIFY2(peak < PEAK_LIMIT, qPrintable(QStringLiteral("page %1 (%2): peak %3 MB")
                                                       .arg(row.page).arg(QLatin1String(row.radio)).arg(peak / MB)));
        }
    }
    // Printed past the test's cap on messages, which the failed requests' warnings use up.
    const qint64 resident = testsupport::memoryFigure("VmRSS:");
    std::printf("%s: peak %lld MB, %lld MB resident at the end, %lld s\n", QTest::currentDataTag(),
                testsupport::memoryFigure("VmHWM:") / MB, resident / MB, timer.elapsed() / 1000);
    // What the oversized answers held went back.
    QVERIFY2(resident < RESIDENT_LIMIT, qPrintable(QStringLiteral("%1 MB resident").arg(resident / MB)));
}

QTEST_MAIN(TestWalkMemory)
#include "tst_walkmemory.moc"
