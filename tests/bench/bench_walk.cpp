// The GUI thread's longest pass per page while the window walks the demo's pages through their radio buttons, then
// 20 s on the headlines page with auto refresh every 3 s, its headlines changing on every answer, then 20 refreshes
// one right after another for the GUI thread's time per refresh. A pass is what the event loop delivers between two
// visits to the dispatcher, measured by the thread's own CPU time, which load changes far less than wall time. The
// reference of the same run: a bare window of the same size filling a 300-row table of 15 columns. Prints figures
// only.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMetaEnum>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/prctl.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name) static_cast<void>(name)
#endif
#include <csignal>

#include "app/programsetup.h"
#include "common/clock.h"
#include "common/request.h"
#include "common/failurenotifier.h"
#include "common/serialruns.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"
#include "mainwindow/news/newsdocument.h"
#include "mainwindow/news/newstables.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

namespace {
constexpr double LIMIT_MS = 50;
// A frame; and a page switch under X, whose repaint of the page shown is the desktop's.
constexpr double FRAME_MS = 16;
constexpr double SWITCH_MS = 25;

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
        spentSoFar += current;
        current = 0;
        costliest = 0;
        costliestWhat.clear();
    }
    // The CPU time of every pass so far.
    double spent() const { return spentSoFar + current; }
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
    double spentSoFar = 0;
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

// Headlines as real services send them: every answer brings three new flashes and drops the three oldest, repeats
// the others, some with HTML-like texts, one 3,600 characters long, and one whose page passes the document's cap (its
// body 210,000 characters). Served by a service of their own, which the three news
// hosts point at while the refreshes run.
class ChangingHeadlines
{
public:
    // Without the flash over the cap, the long-run figures of a view's own costs.
    explicit ChangingHeadlines(bool overCap) : overCap(overCap) {}
    bool start() { return service.start(); }
    void pointHostsHere() const
    {
        Services::setValue(Keys::THS_NEWS_HOST, service.baseUrl());
        Services::setValue(Keys::VRN_ARTICLE_HOST, service.baseUrl());
        Services::setValue(Keys::EASTMONEY_NEWS_HOST, service.baseUrl());
    }
    // The answers of refresh `answer` are served from now on.
    void serve(int answer)
    {
        service.clearRoutes();
        service.route(QStringLiteral("/pclient/news/push/stock/1.json"), {}, thsAnswer(answer));
        service.route(QStringLiteral("/w1/api/index.php"), {}, vrnAnswer(answer));
        service.route(QStringLiteral("/comm/web/getFastNewsList"), {}, dcAnswer(answer));
    }
    int requests() const { return service.requests().size(); }
    quint16 port() const { return service.port(); }

private:
    static QString title(int id) { return QStringLiteral("快讯%1：%2").arg(id).arg(QString(8 + id % 13, QChar(0x6da8))); }
    // The texts of one flash, the same in every answer that lists it; of `count` flashes listed one is over the cap
    // and one 3,600 characters long.
    static QString body(int id, int count, bool overCap)
    {
        if (id % count == 13)
            return QString(3600, QChar(0x8baf));
        QString text = QStringLiteral("第%1条，").arg(id) + QString(40 + (id * 37) % 360, QChar(0x5e02));
        if (id % 5 == 1)
            text += QStringLiteral("<b>涨停</b> & <a href=\"http://example.invalid/%1\">详情</a> \"引\" <p>段</p>&nbsp;")
                        .arg(id);
        if (overCap && id % count == 7)
            text += QString(210000, QChar(0x957f));
        return text;
    }
    using Item = std::function<QJsonObject(int, const QString &, const QString &)>;
    QJsonArray listOf(int answer, int count, const Item &item) const
    {
        QJsonArray list;
        // Newest first.
        for (int id = answer * 3 + count - 1; id >= answer * 3; --id)
            list.append(item(id, title(id), body(id, count, overCap)));
        return list;
    }
    static qint64 epoch(int id) { return 1715900000 + id * 60; }
    QByteArray thsAnswer(int answer) const
    {
        const QJsonArray list = listOf(answer, 20, [](int id, const QString &t, const QString &b) {
            return QJsonObject{{"title", t}, {"digest", b}, {"ctime", epoch(id)}};
        });
        return QJsonDocument(QJsonObject{{"data", QJsonObject{{"list", list}}}}).toJson(QJsonDocument::Compact);
    }
    QByteArray vrnAnswer(int answer) const
    {
        const QJsonArray list = listOf(answer, 20, [](int id, const QString &t, const QString &b) {
            return QJsonObject{{"Content", t + b}, {"Source", QStringLiteral("财联社")}, {"Time", epoch(id)},
                               {"Stocks", QJsonArray{QJsonArray{"", "600519", QStringLiteral("贵州茅台")}}}};
        });
        return QJsonDocument(QJsonObject{{"List", list}}).toJson(QJsonDocument::Compact);
    }
    QByteArray dcAnswer(int answer) const
    {
        const QJsonArray list = listOf(answer, 50, [](int id, const QString &t, const QString &b) {
            return QJsonObject{{"title", t}, {"summary", b},
                               {"showTime", QDateTime::fromSecsSinceEpoch(epoch(id), Qt::OffsetFromUTC, 28800)
                                                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
        });
        return QJsonDocument(QJsonObject{{"data", QJsonObject{{"fastNewsList", list}}}}).toJson(QJsonDocument::Compact);
    }

    const bool overCap;
    FakeService service;
};

// What the headline views went through in one refresh: the document changes and the pages' characters.
struct ViewChanges
{
    QObject counter;
    int changes = 0;
    explicit ViewChanges(const Widget &window)
    {
        for (QTextBrowser *view : {window.thsNewsBrowser, window.vrnNewsBrowser, window.dcNewsBrowser})
            QObject::connect(view, &QTextBrowser::textChanged, &counter, [this] { ++changes; });
    }
};

double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The value below which nine in ten lie.
double ninetieth(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min(int(values.size()), int(values.size() * 9 + 9) / 10) - 1);
}

// The writes come a pass or two after the last reply, the rest of a long page a few passes later; then its paint.
void untilShown(const Widget &window)
{
    QTest::qWait(50);
    testsupport::waitUntil(
        [&] {
            return newsdocument::laidOut(window.thsNewsBrowser) && newsdocument::laidOut(window.vrnNewsBrowser)
                   && newsdocument::laidOut(window.dcNewsBrowser);
        },
        60000);
    QTest::qWait(50);
}

struct Refresh
{
    double longest;
    double total;
    int changes;
};

// One refresh with the answers of `answer`: from its start until the three views are written, laid out and painted;
// the longest pass and the whole GUI-thread time. Under callgrind, `instrumented` counts that part, the making of
// the answers left out.
Refresh timedRefresh(Widget &window, ChangingHeadlines &news, PassMeter &meter, int answer, bool instrumented = false)
{
    news.serve(answer);
    const int asked = news.requests();
    ViewChanges seen(window);
#ifdef CALLGRIND_START_INSTRUMENTATION
    if (instrumented)
        CALLGRIND_START_INSTRUMENTATION;
#else
    Q_UNUSED(instrumented)
#endif
    meter.reset();
    const double spentBefore = timedApp()->spent();
    timedApp()->timed([&] { emit window.startttxw(); });
    testsupport::waitUntil([&] { return news.requests() >= asked + 3 && SerialRuns::underWay() == 0; }, 60000);
    untilShown(window);
    const double longest = meter.take();
    const double total = timedApp()->spent() - spentBefore;
#ifdef CALLGRIND_STOP_INSTRUMENTATION
    if (instrumented)
        CALLGRIND_STOP_INSTRUMENTATION;
#endif
    return {longest, total, seen.changes};
}

// The page-52 figure: the GUI thread's CPU per refresh with changing headlines, median of 20 refreshes, each
// started as soon as the one before has been shown. Under callgrind only these refreshes are instrumented
// (valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes): the GUI thread's count over 20. Returns
// the answers it used.
int refreshFigure(Widget &window, ChangingHeadlines &news, PassMeter &meter, int first)
{
    constexpr int REFRESHES = 20;
    QVector<double> longest;
    QVector<double> total;
    for (int a = 0; a < REFRESHES; ++a) {
        const Refresh refresh = timedRefresh(window, news, meter, first + a, true);
        longest.append(refresh.longest);
        total.append(refresh.total);
    }
    CALLGRIND_DUMP_STATS_AT("page 52 refreshes");
    std::printf("page 52, GUI thread per refresh with changing headlines, median of %d: %.1f ms (90th percentile %.1f,"
                " min %.1f, max %.1f); longest pass per refresh median %.1f ms (90th percentile %.1f)\n",
                REFRESHES, median(total), ninetieth(total), *std::min_element(total.begin(), total.end()),
                *std::max_element(total.begin(), total.end()), median(longest), ninetieth(longest));
    return REFRESHES;
}

// The three views written whole with the flashes they keep, as a first fill writes them; until laid out and painted.
Refresh wholeWrite(Widget &window, PassMeter &meter, bool instrumented)
{
    const struct
    {
        QTextBrowser *view;
        const QList<QStringList> &kept;
    } views[] = {{window.thsNewsBrowser, window.thsNews},
                 {window.vrnNewsBrowser, window.vrnNews},
                 {window.dcNewsBrowser, window.dfcfNews}};
    if (instrumented)
        CALLGRIND_START_INSTRUMENTATION;
    meter.reset();
    const double spentBefore = timedApp()->spent();
    timedApp()->timed([&] {
        // A space after the page: another page to the view, which it writes whole.
        for (const auto &v : views)
            newsdocument::showPage(v.view, newstables::newsPage(v.kept) + QLatin1Char(' '));
    });
    untilShown(window);
    const double longest = meter.take();
    const double total = timedApp()->spent() - spentBefore;
    if (instrumented)
        CALLGRIND_STOP_INSTRUMENTATION;
    return {longest, total, 3};
}

// The worst refresh: every flash new at once (a source that answers a new list, the first refresh after a pause),
// against writing the three views whole with the same flashes, in turns. Under callgrind each kind is a dump of its
// own ("all-new refreshes", "whole writes"). BENCH_WALK_ALL_NEW_ROUNDS=21 takes more rounds than 7, for a median
// that holds on a loaded machine. Returns the answers it used.
int allNewFigure(Widget &window, ChangingHeadlines &news, PassMeter &meter, int first)
{
    const int ROUNDS = qMax(1, qEnvironmentVariableIsSet("BENCH_WALK_ALL_NEW_ROUNDS")
                                   ? qEnvironmentVariableIntValue("BENCH_WALK_ALL_NEW_ROUNDS")
                                   : 7);
    // 100 answers on, no flash of the answer before is listed.
    constexpr int APART = 100;
    QVector<double> edits;
    QVector<double> wholes;
    for (int round = 0; round < ROUNDS; ++round) {
        edits.append(timedRefresh(window, news, meter, first + APART * (round + 1), true).total);
        CALLGRIND_DUMP_STATS_AT("all-new refreshes");
        wholes.append(wholeWrite(window, meter, true).total);
        CALLGRIND_DUMP_STATS_AT("whole writes");
    }
    std::printf("page 52, every flash new, GUI thread per refresh median of %d: %.1f ms (max %.1f); the three views "
                "written whole: %.1f ms (max %.1f); all-new refresh / whole write %.2f\n",
                ROUNDS, median(edits), *std::max_element(edits.begin(), edits.end()), median(wholes),
                *std::max_element(wholes.begin(), wholes.end()), median(edits) / median(wholes));
    return APART * ROUNDS + 1;
}

// BENCH_WALK_HEADLINE_ANSWERS=600 (30 minutes of refreshes every 3 s): that many more answers of changing
// headlines after the timed refreshes, each refresh started as soon as the one before has been shown, faster than
// real time; the longest pass and the whole GUI-thread time per refresh, and the process's memory as it goes.
void headlinesSoak(Widget &window, ChangingHeadlines &news, PassMeter &meter, int first, int answers)
{
    QVector<double> longest;
    QVector<double> total;
    QVector<double> changes;
    const qint64 before = testsupport::memoryFigure("VmRSS:");
    std::printf("\n%d more answers of changing headlines, one refresh right after another:\n", answers);
    for (int a = 0; a < answers; ++a) {
        const Refresh refresh = timedRefresh(window, news, meter, first + a);
        longest.append(refresh.longest);
        total.append(refresh.total);
        changes.append(refresh.changes);
        if ((a + 1) % 60 == 0)
            std::printf("  after %4d answers: memory %+.1f MB; last 60 refreshes: longest pass median %.1f, max %.1f"
                        " ms; GUI thread per refresh median %.1f ms; document changes per refresh median %.0f\n",
                        a + 1, (testsupport::memoryFigure("VmRSS:") - before) / 1048576.0, median(longest.mid(a - 59)),
                        *std::max_element(longest.end() - 60, longest.end()), median(total.mid(a - 59)),
                        median(changes.mid(a - 59)));
    }
    const int over = int(std::count_if(longest.begin(), longest.end(), [](double v) { return v > LIMIT_MS; }));
    const int over16 = int(std::count_if(total.begin(), total.end(), [](double v) { return v > 16; }));
    std::printf("  longest pass %.1f ms; %d of %d refreshes with a pass over 50 ms, %d over 16 ms of the GUI thread in "
                "all; memory %+.1f MB over the run (%.1f MB now)\n",
                *std::max_element(longest.begin(), longest.end()), over, answers, over16,
                (testsupport::memoryFigure("VmRSS:") - before) / 1048576.0,
                testsupport::memoryFigure("VmRSS:") / 1048576.0);
}

// `bench_walk --serve-headlines`: the changing headlines from a process of their own, so that the soak's figures are
// the window's alone. The next answer is served once the three hosts have been asked for this one; the port is
// written on the first line of the output. Ends with the process that started it.
int serveHeadlines(int argc, char **argv)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    ChangingHeadlines news(qgetenv("BENCH_WALK_HEADLINES") != "short");
    if (!news.start())
        return 1;
    int served = 0;
    news.serve(served++);
    std::printf("%d\n", news.port());
    std::fflush(stdout);
    QTimer next;
    QObject::connect(&next, &QTimer::timeout, [&] {
        if (news.requests() >= 3 * served)
            news.serve(served++);
    });
    next.start(20);
    return app.exec();
}

// `bench_walk --serve-demo`: the demo's service in a process of its own, for the soak: the service records every
// request it is sent, and the soak's refreshes send it some. The port on the first line, as above.
int serveDemo(int argc, char **argv)
{
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    FakeService service;
    service.setIdleTimeout(0);
    if (!service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")) || !service.start())
        return 1;
    std::printf("%d\n", service.port());
    std::fflush(stdout);
    return app.exec();
}

// Starts `bench_walk <mode>` beside this one, not traced with the window when the soak runs under a heap profiler;
// its address, or nothing when it did not start.
QString startServing(QProcess &child, const QString &mode)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_PRELOAD"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    if (!child.waitForReadyRead(30000)) {
        std::fprintf(stderr, "%s did not start\n", qPrintable(mode));
        return {};
    }
    return QStringLiteral("http://127.0.0.1:%1").arg(QString::fromLatin1(child.readLine().trimmed()));
}

// What malloc holds and what of it is in use (bytes), to tell the program's growth from the allocator's.
struct Heap
{
    double inUse = 0;
    double held = 0;
};
Heap heapNow()
{
    Heap heap;
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    heap.inUse = double(info.uordblks + info.hblkhd);
    heap.held = double(info.arena + info.hblkhd);
#endif
    return heap;
}

// BENCH_WALK_SOAK_MINUTES=60: page 52's own auto refresh every 3 s for that many minutes of real time; the demo's
// service (`bench_walk --serve-demo`) and the changing headlines (`--serve-headlines`) each in a process of their own,
// and `letGo` ends the walk's services in this one, so that no service's records are in the figures. Every minute
// the process's RSS, the heap in use and held, the refreshes so far and the GUI thread's passes of that minute.
void refreshSoak(Widget &window, PassMeter &meter, int minutes, const std::function<void()> &letGo)
{
    QProcess demo;
    QProcess headlines;
    const QString demoUrl = startServing(demo, QStringLiteral("--serve-demo"));
    const QString url = startServing(headlines, QStringLiteral("--serve-headlines"));
    if (demoUrl.isEmpty() || url.isEmpty())
        return;
    testsupport::useDemoHosts(demoUrl);
    Services::setValue(Keys::THS_NEWS_HOST, url);
    Services::setValue(Keys::VRN_ARTICLE_HOST, url);
    Services::setValue(Keys::EASTMONEY_NEWS_HOST, url);
    letGo();
    QTimer *timer = window.findChild<QTimer *>(QStringLiteral("ttxwRefreshTimer"));
    int ticks = 0;
    QObject counter;
    if (timer)
        QObject::connect(timer, &QTimer::timeout, &counter, [&] { ++ticks; });
    window.ui->comboBox_time->setCurrentText(QStringLiteral("3"));
    window.ui->checkBox_sx->setChecked(false);
    window.ui->checkBox_sx->setChecked(true);
    std::printf("\n%d minutes of auto refresh every 3 s, the demo from process %lld (%s), headlines from process %lld "
                "(%s), no service in this one:\n"
                "minute  refreshes  RSS MB  heap in use MB  heap held MB  longest pass ms  GUI thread s\n",
                minutes, demo.processId(), qPrintable(demoUrl), headlines.processId(), qPrintable(url));
    std::fflush(stdout);
    auto line = [&](int minute, double longest, double gui) {
        const Heap heap = heapNow();
        std::printf("%6d %10d %7.1f %15.1f %13.1f %16.1f %13.1f\n", minute, ticks,
                    testsupport::memoryFigure("VmRSS:") / 1048576.0, heap.inUse / 1048576.0, heap.held / 1048576.0,
                    longest, gui / 1000);
        std::fflush(stdout);
    };
    line(0, 0, 0);
    meter.reset();
    QElapsedTimer clock;
    clock.start();
    for (int minute = 1; minute <= minutes; ++minute) {
        const double spentBefore = timedApp()->spent();
        while (clock.elapsed() < minute * 60000LL)
            QTest::qWait(200);
        line(minute, meter.take(), timedApp()->spent() - spentBefore);
    }
    window.ui->checkBox_sx->setChecked(false);
    for (QProcess *child : {&demo, &headlines}) {
        child->kill();
        child->waitForFinished(5000);
    }
}

// Under `valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes`, one profile per page visited: from the
// click until its figure is taken. Nothing otherwise.
void profileFrom() { CALLGRIND_START_INSTRUMENTATION; }
void profileUntil(int page)
{
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("page %1").arg(page)));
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
    if (argc > 1 && qstrcmp(argv[1], "--serve-headlines") == 0)
        return serveHeadlines(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--serve-demo") == 0)
        return serveDemo(argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                       : qgetenv("QT_QPA_PLATFORM"));
    programsetup::beforeApplication();
    TimedApplication app(argc, argv);
    programsetup::afterApplication();
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    // Ended before the soak, which has the demo's service in a process of its own.
    auto walkService = std::make_unique<FakeService>();
    FakeService &service = *walkService;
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
    // Under callgrind the reference's three rounds are a profile of their own ("reference"), for the instructions a
    // visit costs against it.
    CALLGRIND_START_INSTRUMENTATION;
    const double reference = referenceFill(meter);
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS_AT("reference");

    QVector<Figure> figures;
    {
        Widget window;
        // BENCH_WALK_SIZE=1920x1080: the window that large (under X, a desktop of that size).
        const QList<QByteArray> size = qgetenv("BENCH_WALK_SIZE").split('x');
        if (size.size() == 2) {
            window.move(0, 0);
            window.resize(size.at(0).toInt(), size.at(1).toInt());
        }
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "the window was never exposed\n");
        std::printf("window %dx%d\n", window.width(), window.height());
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
            profileFrom();
            const bool settled = visit(&window, service, row.radio);
            QTest::qWait(200);
            QString costliest;
            const double longest = meter.take(&costliest);
            profileUntil(row.page);
            figures.append({QStringLiteral("%1 %2%3").arg(row.page, 2).arg(QLatin1String(row.radio),
                                                                             settled ? QString() : QStringLiteral(" (unsettled)")),
                            longest, costliest});
        }
        // Back to the headlines, then their auto refresh every 3 s for 20 s, with headlines that change on every
        // answer (BENCH_WALK_HEADLINES=demo keeps the demo's, the same every time; =short leaves out the flash over
        // the cap).
        meter.reset();
        visit(&window, service, "radioButton_ttxw");
        QTest::qWait(200);
        QString costliest;
        const double back = meter.take(&costliest);
        figures.append({QStringLiteral("52 radioButton_ttxw, back"), back, costliest});
        const bool changing = qgetenv("BENCH_WALK_HEADLINES") != "demo";
        auto walkNews = std::make_unique<ChangingHeadlines>(qgetenv("BENCH_WALK_HEADLINES") != "short");
        ChangingHeadlines &news = *walkNews;
        int served = 0;
        if (changing && news.start()) {
            news.pointHostsHere();
            news.serve(served++);
        }
        window.ui->comboBox_time->setCurrentText(QStringLiteral("3"));
        window.ui->checkBox_sx->setChecked(false);
        window.ui->checkBox_sx->setChecked(true);
        QTimer *timer = window.findChild<QTimer *>(QStringLiteral("ttxwRefreshTimer"));
        QVector<double> refreshes;
        QVector<int> changes;
        auto seenChanges = std::make_unique<ViewChanges>(window);
        meter.reset();
        QElapsedTimer spent;
        spent.start();
        int ticks = 0;
        if (timer)
            QObject::connect(timer, &QTimer::timeout, &meter, [&] { ++ticks; });
        int seen = 0;
        while (spent.elapsed() < 20000) {
            QTest::qWait(50);
            // The next answer once this one has been read.
            if (served > 0 && news.requests() >= 3 * served && SerialRuns::underWay() == 0)
                news.serve(served++);
            // A refresh's passes: from its tick until the next.
            if (ticks != seen) {
                if (seen > 0) {
                    refreshes.append(meter.take());
                    changes.append(seenChanges->changes);
                } else {
                    meter.take();
                }
                seenChanges = std::make_unique<ViewChanges>(window);
                seen = ticks;
            }
        }
        refreshes.append(meter.take());
        changes.append(seenChanges->changes);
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
        std::printf(" ms\n%s headlines; document changes of the three views per refresh:",
                    changing ? "changing" : "the demo's");
        for (int c : qAsConst(changes))
            std::printf(" %d", c);
        std::printf("\n");
        if (changing && served > 0) {
            served += refreshFigure(window, news, meter, served);
            served += allNewFigure(window, news, meter, served);
        }
        const int soak = qEnvironmentVariableIntValue("BENCH_WALK_HEADLINE_ANSWERS");
        if (changing && served > 0 && soak > 0)
            headlinesSoak(window, news, meter, served, soak);
        if (const int minutes = qEnvironmentVariableIntValue("BENCH_WALK_SOAK_MINUTES"))
            refreshSoak(window, meter, minutes, [&] {
                walkNews.reset();
                walkService.reset();
            });
        std::printf("\nlongest pass of the walk %.1f ms (%.2fx the reference); %s\n", worst, worst / reference,
                    over.isEmpty() ? "no pass over 50 ms"
                                   : qPrintable(QStringLiteral("over 50 ms: ") + over.join(QStringLiteral(", "))));
        for (const double limit : {FRAME_MS, SWITCH_MS}) {
            QStringList pages;
            for (const Figure &f : qAsConst(figures))
                if (f.longest > limit)
                    pages << QStringLiteral("%1 (%2)").arg(f.what.trimmed().section(QLatin1Char(' '), 0, 0)).arg(f.longest, 0, 'f', 1);
            std::printf("page visits with a pass over %.0f ms: %s\n", limit,
                        pages.isEmpty() ? "none" : qPrintable(pages.join(QStringLiteral(", "))));
        }
    }
    Clock::reset();
    return 0;
}
