// Start-up against a bare Qt window of the same size: each round spawns this program as a child that starts one
// window, from the process's start to the window shown (painted), with every service refused, and exits at once.
// The figure is the child's GUI-thread CPU time (and the whole process's), reported as a ratio against the bare
// window measured in the same run. Instruction counts: run a child under callgrind by hand (NOTES.md).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStackedLayout>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include "app/programsetup.h"
#include "common/services.h"
#include "fakeservice.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"

extern char **environ;

// The style sheets are compiled into the core library, whose resource object the linker keeps only when referenced.
static void initStyleSheets()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

// What the bare window holds, as the program's window does.
constexpr int PAGES = 58;
constexpr int TABLES = 135;
constexpr int COLUMNS = 15;
constexpr int THREADS = 86;
// The program's form size, within the screen.
constexpr int FORM_WIDTH = 1669;
constexpr int FORM_HEIGHT = 753;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The shipped services with every host refused.
void refuseServices()
{
    Services::load(QStringLiteral(SHIPPED_SERVICES));
    QSettings shipped(QStringLiteral(SHIPPED_SERVICES), QSettings::IniFormat);
    const QString closed = testsupport::closedPortUrl();
    for (const QString &key : shipped.allKeys())
        if (key.endsWith(QLatin1String("Host")) || key.endsWith(QLatin1String("Host2"))
            || key.endsWith(QLatin1String("Host3")))
            Services::setValue(key, closed);
}

// The demo's working files, in the folder the child runs in; `style` as the settings menu writes it.
void writeWorkingFolder(const QString &folder, int style)
{
    const QString demo = FakeService::demoDir() + QStringLiteral("/demo/");
    for (const char *name : {"stock-data.json", "myZxg.txt"})
        QFile::copy(demo + QLatin1String(name), folder + QLatin1Char('/') + QLatin1String(name));
    QFile::copy(demo + QStringLiteral("select.ini"), folder + QStringLiteral("/select.ini"));
    QFile::setPermissions(folder + QStringLiteral("/select.ini"), QFile::ReadOwner | QFile::WriteOwner);
    QSettings select(folder + QStringLiteral("/select.ini"), QSettings::IniFormat);
    select.setValue(QStringLiteral("style"), style);
}

// Shown once the window's first paint is over.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) : window(window) { qApp->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window && event->type() == QEvent::Paint)
            painted = true;
        return false;
    }

private:
    QWidget *window;
};

// Prints the GUI thread's CPU time once the window is shown, then ends without tearing anything down.
[[noreturn]] void showAndExit(QWidget *window)
{
    FirstPaint paint(window);
    window->show();
    while (!paint.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    std::printf("%.9f\n", threadCpuSeconds());
    std::fflush(stdout);
    _exit(0);
}

QSize formSize()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return {qMin(FORM_WIDTH, area.width()), qMin(FORM_HEIGHT, area.height())};
}

// The reference: a window of the same size with 58 pages of a radio each, 135 tables of 15 columns and 86 threads;
// `styled`: with the program's window style sheet, set before the show, to tell what the sheet costs such a window.
[[noreturn]] void showBareWindow(bool styled)
{
    QWidget window;
    window.resize(formSize());
    auto *root = new QVBoxLayout(&window);
    auto *radios = new QHBoxLayout;
    auto *stack = new QStackedLayout;
    root->addLayout(radios);
    root->addLayout(stack);
    QStringList labels;
    for (int c = 0; c < COLUMNS; ++c)
        labels.append(QStringLiteral("列%1").arg(c));
    std::vector<QVBoxLayout *> pages;
    for (int p = 0; p < PAGES; ++p) {
        auto *page = new QWidget(&window);
        pages.push_back(new QVBoxLayout(page));
        stack->addWidget(page);
        auto *radio = new QRadioButton(QStringLiteral("页%1").arg(p), &window);
        radios->addWidget(radio);
        QObject::connect(radio, &QRadioButton::clicked, stack, [stack, p] { stack->setCurrentIndex(p); });
    }
    for (int t = 0; t < TABLES; ++t) {
        auto *table = new QTableWidget;
        table->setColumnCount(COLUMNS);
        table->setHorizontalHeaderLabels(labels);
        pages[size_t(t % PAGES)]->addWidget(table);
    }
    for (int t = 0; t < THREADS; ++t)
        (new QThread(&window))->start();
    if (styled) {
        initStyleSheets();
        QFile sheet(QStringLiteral(":/silvery.css"));
        if (sheet.open(QIODevice::ReadOnly))
            window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
    showAndExit(&window);
}

[[noreturn]] void showProgramWindow()
{
    Widget window;
    showAndExit(&window);
}

enum class Child { Program, Bare, StyledBare };

// One start-up as the program makes it.
[[noreturn]] void runChild(int argc, char **argv, Child child)
{
    programsetup::beforeApplication();
    QApplication app(argc, argv);
    programsetup::afterApplication();
    refuseServices();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (child == Child::Program)
        showProgramWindow();
    showBareWindow(child == Child::StyledBare);
}

struct ChildFigures
{
    double guiCpu = 0;
    double processCpu = 0;
};

// Spawns one child in `folder`; its GUI CPU comes on its output, the process's from the kernel.
bool spawnChild(const char *mode, const QString &folder, ChildFigures &figures)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray dir = folder.toLocal8Bit();
    const QByteArray arg = QByteArray("--child=") + mode;
    // The child starts in its working folder, as the program starts in its own.
    char *args[] = {const_cast<char *>("/bin/sh"), const_cast<char *>("-c"),
                    const_cast<char *>("cd \"$0\" && exec \"$1\" \"$2\""), const_cast<char *>(dir.constData()),
                    const_cast<char *>(self.constData()), const_cast<char *>(arg.constData()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    figures.guiCpu = std::atof(text.c_str());
    figures.processCpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return figures.guiCpu > 0;
}

QTemporaryDir &workingFolder()
{
    static QTemporaryDir folder;
    return folder;
}

void startUp(benchmark::State &state, const char *mode)
{
    double process = 0;
    for (auto _ : state) {
        ChildFigures figures;
        if (!spawnChild(mode, workingFolder().path(), figures)) {
            state.SkipWithError("the child did not show its window");
            break;
        }
        state.SetIterationTime(figures.guiCpu);
        process += figures.processCpu;
    }
    state.counters["process_cpu_s"] = benchmark::Counter(process, benchmark::Counter::kAvgIterations);
}

void BM_BareWindow(benchmark::State &state)
{
    startUp(state, "bare");
}

void BM_StyledBareWindow(benchmark::State &state)
{
    startUp(state, "styledbare");
}

void BM_ProgramWindow(benchmark::State &state)
{
    startUp(state, "window");
}

// Prints the usual table, then the program's figures against the bare window's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.function_name;
            gui[name] = run.GetAdjustedRealTime();
            const auto counter = run.counters.find("process_cpu_s");
            if (counter != run.counters.end())
                process[name] = counter->second;
        }
    }

    void printRatios() const
    {
        std::printf("\nRatios (same run, medians), start-up to the window shown, services refused:\n");
        ratio("GUI thread CPU, program / bare window", gui, "BM_BareWindow");
        ratio("process CPU, program / bare window", process, "BM_BareWindow");
        ratio("GUI thread CPU, program / styled bare window", gui, "BM_StyledBareWindow");
        ratio("GUI thread CPU, styled bare / bare window", gui, "BM_BareWindow", "BM_StyledBareWindow");
    }

private:
    static void ratio(const char *what, const std::map<std::string, double> &figures, const char *reference,
                      const char *measured = "BM_ProgramWindow")
    {
        const auto m = figures.find(measured);
        const auto r = figures.find(reference);
        if (m == figures.end() || r == figures.end() || r->second <= 0)
            return;
        std::printf("  %-48s %6.2f\n", what, m->second / r->second);
    }

    std::map<std::string, double> gui;
    std::map<std::string, double> process;
};

} // namespace

BENCHMARK(BM_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_StyledBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ProgramWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--child=window")
            runChild(argc, argv, Child::Program);
        if (arg == "--child=bare")
            runChild(argc, argv, Child::Bare);
        if (arg == "--child=styledbare")
            runChild(argc, argv, Child::StyledBare);
    }
    int style = 0;
    QString prepare;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--dark") == 0)
            style = 1;
        if (qstrncmp(argv[i], "--prepare=", 10) == 0)
            prepare = QString::fromLocal8Bit(argv[i] + 10);
    }
    QCoreApplication app(argc, argv);
    // A folder to run a child in by hand (under callgrind).
    if (!prepare.isEmpty()) {
        QDir().mkpath(prepare);
        writeWorkingFolder(prepare, style);
        return 0;
    }
    if (!workingFolder().isValid())
        return 1;
    writeWorkingFolder(workingFolder().path(), style);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    return 0;
}
