// The GUI thread's longest pass per page while the window walks the demo's pages through their radio buttons, then
// 20 s on the headlines page with auto refresh every 3 s. A pass is what the event loop delivers between two visits
// to the dispatcher, measured by the thread's own CPU time, which load changes far less than wall time. The reference
// of the same run: a bare window of the same size filling a 300-row table of 15 columns. Prints figures only.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMetaEnum>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include "common/clock.h"
#include "common/request.h"
#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "common/services.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

namespace {
constexpr double LIMIT_MS = 50;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The GUI thread's passes: the CPU time of what the loop delivers (events, and the clicks made here, timed as a
// user's click is within its mouse event), closed each time the loop comes back to the dispatcher, also a loop run
// from within an event (a modal dialog). What the walk itself does between passes (its checks of the runs and of the
// service's requests) is left out.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        // The workers' threads deliver their events through here too.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (depth > 0) {
            ++depth;
            const bool done = QApplication::notify(receiver, event);
            --depth;
            return done;
        }
        // Read before: the event may delete its receiver.
        const int type = event->type();
        const char *className = receiver->metaObject()->className();
        const QString name = receiver->objectName();
        bool done = false;
        const double spent = timed([&] { done = QApplication::notify(receiver, event); });
        if (spent > costliest) {
            costliest = spent;
            costliestWhat = QStringLiteral("%1 to %2 \"%3\"")
                                .arg(QLatin1String(QMetaEnum::fromType<QEvent::Type>().valueToKey(type)),
                                     QLatin1String(className), name);
        }
        return done;
    }
    // A call made as the loop would make it; its time in the current pass.
    double timed(const std::function<void()> &call)
    {
        ++depth;
        segment = threadCpuMs();
        const double start = segment;
        call();
        const double now = threadCpuMs();
        current += now - segment;
        --depth;
        return now - start;
    }
    // The loop is back at the dispatcher: the pass ends.
    void boundary()
    {
        if (depth > 0) {
            const double now = threadCpuMs();
            current += now - segment;
            segment = now;
        }
        if (current > longest) {
            longest = current;
            longestWhat = QStringLiteral("the costliest %1 ms: %2").arg(costliest, 0, 'f', 1).arg(costliestWhat);
        }
        current = 0;
        costliest = 0;
        costliestWhat.clear();
    }
    void reset()
    {
        current = 0;
        longest = 0;
        costliest = 0;
        costliestWhat.clear();
        longestWhat.clear();
    }
    double take(QString *what = nullptr)
    {
        boundary();
        const double out = longest;
        if (what)
            *what = longestWhat;
        reset();
        return out;
    }

private:
    int depth = 0;
    double segment = 0;
    double current = 0;
    double longest = 0;
    double costliest = 0;
    QString costliestWhat;
    QString longestWhat;
};

TimedApplication *timedApp() { return static_cast<TimedApplication *>(QCoreApplication::instance()); }

class PassMeter : public QObject
{
public:
    PassMeter()
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, [] { timedApp()->boundary(); });
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [] { timedApp()->boundary(); });
    }
    void reset() { timedApp()->reset(); }
    double take(QString *what = nullptr) { return timedApp()->take(what); }
};

// A page shown as its button does, or run again where its button is on (a refresh tick), the click timed as the
// loop's; then the walk waits until its runs have ended, as testsupport::visitPage.
bool visit(Widget *window, const FakeService &service, const char *radio)
{
    auto *button = window->findChild<QRadioButton *>(QLatin1String(radio));
    if (!button)
        return false;
    const quint64 begun = SerialRuns::begunSoFar();
    bool called = true;
    timedApp()->timed([&] {
        if (button->isChecked())
            called = QMetaObject::invokeMethod(window, (QByteArray("on_") + radio + "_toggled").constData(),
                                               Q_ARG(bool, true));
        else
            button->click();
    });
    testsupport::waitUntil([&] { return SerialRuns::begunSoFar() > begun; }, 10000);
    return called && testsupport::settleRuns(service, 120000);
}

// What a plain table of a few hundred rows costs here: one pass that fills it, then its paint.
double referenceFill(PassMeter &meter)
{
    QWidget bare;
    bare.resize(1600, 900);
    auto *layout = new QHBoxLayout(&bare);
    auto *table = new QTableWidget(0, 15);
    layout->addWidget(table);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        std::fprintf(stderr, "the reference window was never exposed\n");
    QTest::qWait(200);
    double longest = 0;
    for (int round = 0; round < 3; ++round) {
        QTimer::singleShot(0, table, [table, round] {
            table->setRowCount(300);
            for (int r = 0; r < 300; ++r)
                for (int c = 0; c < 15; ++c)
                    table->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r * 15 + c).arg(round)));
        });
        meter.reset();
        QTest::qWait(300);
        longest = std::max(longest, meter.take());
    }
    return longest;
}

// A desktop without a browser, through the program's own opener, so page 42's outside page is told as an address to
// visit by hand: by default a stand-in xdg-open that starts and fails; "none" (BENCH_WALK_OPENER=none) a desktop
// with no opener installed at all, a PATH of no folder that holds one.
bool installOpener(const QByteArray &mode)
{
    QStringList path = QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (mode == "none") {
        path.erase(std::remove_if(path.begin(), path.end(),
                                  [](const QString &folder) { return QFileInfo::exists(folder + "/xdg-open"); }),
                   path.end());
        std::printf("no opener installed\n");
    } else {
        QDir().mkpath(QStringLiteral("bin"));
        QFile opener(QStringLiteral("bin/xdg-open"));
        if (!opener.open(QIODevice::WriteOnly) || opener.write("#!/bin/sh\nexit 3\n") < 0)
            return false;
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path.prepend(QDir::current().absoluteFilePath(QStringLiteral("bin")));
        std::printf("a stand-in opener that fails\n");
    }
    qputenv("PATH", path.join(QLatin1Char(':')).toLocal8Bit());
    return true;
}

struct Figure
{
    QString what;
    double longest;
    QString costliest;
};
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                       : qgetenv("QT_QPA_PLATFORM"));
    TimedApplication app(argc, argv);
    startRequestLayer();
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    FakeService service;
    if (!testsupport::copyDemoFiles()
        || !QFile::copy(FakeService::demoDir() + QStringLiteral("/demo/select.ini"), QStringLiteral("select.ini"))
        || !service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")) || !service.start()) {
        std::fprintf(stderr, "no demo to walk: %s\n", qPrintable(FakeService::demoDir()));
        return 1;
    }
    testsupport::useDemoHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    if (!installOpener(qgetenv("BENCH_WALK_OPENER")))
        return 1;
    Clock::setNow(QDateTime(QDate(2024, 5, 17), QTime(17, 0)));

    PassMeter meter;
    const double reference = referenceFill(meter);

    QVector<Figure> figures;
    {
        Widget window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "the window was never exposed\n");
        // The first paint and the start-up requests are not the walk's.
        testsupport::settleRuns(service, 120000);
        QTest::qWait(500);
        // BENCH_WALK_PAGES=42,52 walks only those (to profile one page).
        QSet<int> only;
        for (const QByteArray &page : qgetenv("BENCH_WALK_PAGES").split(','))
            if (!page.isEmpty())
                only.insert(page.toInt());
        for (const PageRow &row : pageRows()) {
            if (row.page == EMPTY_PAGE || (!only.isEmpty() && !only.contains(row.page)))
                continue;
            meter.reset();
            const bool settled = visit(&window, service, row.radio);
            QTest::qWait(200);
            QString costliest;
            const double longest = meter.take(&costliest);
            figures.append({QStringLiteral("%1 %2%3").arg(row.page, 2).arg(QLatin1String(row.radio),
                                                                             settled ? QString() : QStringLiteral(" (unsettled)")),
                            longest, costliest});
        }
        // Back to the headlines, then their auto refresh every 3 s for 20 s.
        meter.reset();
        visit(&window, service, "radioButton_ttxw");
        QTest::qWait(200);
        QString costliest;
        const double back = meter.take(&costliest);
        figures.append({QStringLiteral("52 radioButton_ttxw, back"), back, costliest});
        window.ui->comboBox_time->setCurrentText(QStringLiteral("3"));
        window.ui->checkBox_sx->setChecked(false);
        window.ui->checkBox_sx->setChecked(true);
        QTimer *timer = window.findChild<QTimer *>(QStringLiteral("ttxwRefreshTimer"));
        QVector<double> refreshes;
        meter.reset();
        QElapsedTimer spent;
        spent.start();
        int ticks = 0;
        if (timer)
            QObject::connect(timer, &QTimer::timeout, &meter, [&] { ++ticks; });
        int seen = 0;
        while (spent.elapsed() < 20000) {
            QTest::qWait(50);
            // A refresh's passes: from its tick until the next.
            if (ticks != seen) {
                if (seen > 0)
                    refreshes.append(meter.take());
                else
                    meter.take();
                seen = ticks;
            }
        }
        refreshes.append(meter.take());
        window.ui->checkBox_sx->setChecked(false);
        std::printf("reference: a bare window's 300-row fill, longest pass %.1f ms\n\n", reference);
        std::printf("%-40s %10s %8s   %s\n", "page", "longest ms", "x ref", "the costliest event of that pass");
        double worst = 0;
        QStringList over;
        for (const Figure &f : qAsConst(figures)) {
            std::printf("%-40s %10.1f %8.2f   %s\n", qPrintable(f.what), f.longest, f.longest / reference,
                        qPrintable(f.costliest));
            worst = std::max(worst, f.longest);
            if (f.longest > LIMIT_MS)
                over << f.what;
        }
        std::printf("\npage 52 auto refresh every 3 s (%d ticks), longest pass per refresh:", ticks);
        for (double r : qAsConst(refreshes)) {
            std::printf(" %.1f", r);
            worst = std::max(worst, r);
            if (r > LIMIT_MS && !over.contains(QStringLiteral("52 refresh")))
                over << QStringLiteral("52 refresh");
        }
        std::printf(" ms\n\nlongest pass of the walk %.1f ms (%.2fx the reference); %s\n", worst, worst / reference,
                    over.isEmpty() ? "no pass over 50 ms"
                                   : qPrintable(QStringLiteral("over 50 ms: ") + over.join(QStringLiteral(", "))));
    }
    Clock::reset();
    return 0;
}
