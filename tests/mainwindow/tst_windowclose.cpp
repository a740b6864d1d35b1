#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProgressDialog>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

#include "app/programsetup.h"
#include "common/services.h"
#include "fakeservice.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "workers/screening/tdxslb.h"

// The window's close with the pages' work out, each run in a process of its own, made as main() makes it: the
// fault it guards against (a close that never ends) leaves nothing to look at in the process it hangs.
namespace {
const char *const RUN_KEY = "WINDOWCLOSE_RUN";
// The start of the lines a run reports on, for the test to read.
const char *const REPORT = "close-run:";
// The close comes this long after the last page is asked, as a user closes a window still filling.
constexpr int CLOSE_AFTER_MS = 3000;
// Between two clicks: the pages' work piles up as a quick user's does.
constexpr int CLICK_MS = 40;
// The risk scan's cancel comes this long after its dialog opened.
constexpr int CANCEL_AFTER_MS = 300;
// How long a thread that has ended may still be listed by the system.
constexpr int THREADS_LEAVE_MS = 2000;
// A plate the demo has no stocks for: its request fails, with its notice on the way.
const QString MISSING_PLATE = QStringLiteral("885999");

// The threads the process runs now whose name is QThread's own, as the workers' threads are named.
int workerThreadsRunning()
{
    int n = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "QThread")
            ++n;
    }
    return n;
}

// Notes every window that is shown after the close.
class ShownAfterClose : public QObject
{
public:
    bool closed = false;
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (closed && event->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow())
            shown.append(QString::fromUtf8(watched->metaObject()->className()) + QLatin1Char(' ')
                         + watched->objectName());
        return false;
    }
};

// What a run does before its close.
enum class Scenario {
    // Every page asked (the scans' dialogs open one in another), a plate's and the interval's stocks, the chart
    // popup and the pictures dialog open.
    EveryPage,
    // The chart popup open, the risk scan cancelled by its button while a count is on its way, then a plate's and
    // the interval's stocks.
    CancelledScan,
};

// One run: the window as main() makes it, its work out as the scenario asks; then the close, as the window's close
// button does.
int runOnce(int argc, char **argv)
{
    programsetup::beforeApplication();
    QApplication app(argc, argv);
    programsetup::afterApplication();
    Services::load(qEnvironmentVariable("DASHBOARD_SERVICES"));
    const auto scenario = Scenario(qEnvironmentVariableIntValue(RUN_KEY));
    const QString pictures = qEnvironmentVariable("WINDOWCLOSE_PICTURES");
    ShownAfterClose watch;
    app.installEventFilter(&watch);
    QElapsedTimer sinceClose;
    int code = 0;
    {
        Widget window;
        window.show();
        QTableWidget pictureRow(1, 4);
        QStringList radios;
        if (scenario == Scenario::EveryPage)
            for (const PageRow &row : pageRows())
                radios.append(QString::fromUtf8(row.radio));
        const auto closeLater = [&] {
            QTimer::singleShot(CLOSE_AFTER_MS, &window, [&] {
                watch.closed = true;
                sinceClose.start();
                window.close();
            });
        };
        const auto askStocks = [&] {
            window.startPlateStocks(MISSING_PLATE);
            window.onQjtjAllMarketClicked();
        };
        const auto openChart = [&] {
            window.showKFlag = true;
            window.showStockChartPopup(QStringLiteral("600519"));
        };
        // Each step arms the next before it may enter a dialog's own loop, which then runs it.
        std::function<void(int)> step = [&](int i) {
            if (i < radios.size()) {
                QTimer::singleShot(CLICK_MS, &window, [&step, i] { step(i + 1); });
                if (auto *radio = window.findChild<QRadioButton *>(radios.at(i)))
                    radio->click();
                return;
            }
            closeLater();
            askStocks();
            openChart();
            auto *item = new QTableWidgetItem(QStringLiteral("图"));
            item->setData(Qt::UserRole, QString::fromUtf8(QJsonDocument(QJsonArray{pictures + QStringLiteral("/a.png"),
                                                                               pictures + QStringLiteral("/b.png")})
                                                              .toJson(QJsonDocument::Compact)));
            pictureRow.setItem(0, 3, item);
            window.showImg(item);
        };
        const auto cancelScan = [&] {
            openChart();
            // Once the dialog has stood a moment: the user cancels, and a count sent before the worker heard of it
            // arrives right after.
            QTimer::singleShot(CANCEL_AFTER_MS, &window, [&] {
                QProgressDialog *dialog = window.tdxslbProgress;
                if (!dialog)
                    return;
                dialog->cancel();
                emit window.tdxslbWorker->jdslbFinished(1);
            });
            QTimer::singleShot(CANCEL_AFTER_MS * 2, &window, [&] {
                askStocks();
                closeLater();
            });
            window.findChild<QRadioButton *>(QStringLiteral("radioButton_thsztjj"))->click();
        };
        if (scenario == Scenario::EveryPage)
            QTimer::singleShot(0, &window, [&step] { step(0); });
        else
            QTimer::singleShot(0, &window, cancelScan);
        code = app.exec();
        const qint64 execMs = sinceClose.isValid() ? sinceClose.elapsed() : -1;
        std::printf("%s exec %lld\n", REPORT, static_cast<long long>(execMs));
        std::fflush(stdout);
    }
    const qint64 endedMs = sinceClose.elapsed();
    // A waited-for thread has told its end but may not have left the system yet (Qt's threads are detached): on a
    // busy machine a few are still listed a moment after their wait. A worker still at work stays far longer.
    QElapsedTimer leaving;
    leaving.start();
    int threads = workerThreadsRunning();
    const int listed = threads;
    while (threads != 0 && leaving.elapsed() < THREADS_LEAVE_MS) {
        QThread::msleep(10);
        threads = workerThreadsRunning();
    }
    std::printf("%s ended %lld threads %d listed %d gone %lld shown %d %s\n", REPORT, static_cast<long long>(endedMs),
                threads, listed, static_cast<long long>(leaving.elapsed()), int(watch.shown.size()),
                qPrintable(watch.shown.join(QLatin1Char(','))));
    std::fflush(stdout);
    return code;
}
}

class TestWindowClose : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void closeWithWorkOutEndsTheProgram_data();
    void closeWithWorkOutEndsTheProgram();

private:
    FakeService service;
    QTemporaryDir folder;
    QString servicesFile;
};

void TestWindowClose::initTestCase()
{
    QVERIFY(folder.isValid());
    QVERIFY(service.loadRoutes(FakeService::demoDir() + QStringLiteral("/demo-routes.json")));
    // Every answer 0.3-4 s late, as a slow service sends them.
    service.setAnswerDelayMs(300, 4000);
    service.setIdleTimeout(0);
    QVERIFY(service.start());
    // The demo's services file: every host the fake service, as scripts/demo.sh writes it.
    QFile shipped(FakeService::fixtureDir() + QStringLiteral("/../../config/services.ini"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(shipped.readAll());
    const QString base = service.baseUrl();
    const auto setting = [&text](const char *key, const QString &value) {
        text.replace(QRegularExpression(QStringLiteral("^(%1)=.*$").arg(QString::fromUtf8(key)),
                                        QRegularExpression::MultilineOption),
                     QStringLiteral("\\1=") + value);
    };
    setting("[A-Za-z0-9]*Host[0-9]*", base);
    setting("vrnLiveHost2", base + QStringLiteral("/quote2"));
    setting("documentPictureHosts", QStringLiteral("127.0.0.1"));
    servicesFile = folder.filePath(QStringLiteral("services.ini"));
    QFile out(servicesFile);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    const QString demo = FakeService::demoDir() + QStringLiteral("/demo/");
    for (const char *name : {"stock-data.json", "myZxg.txt", "select.ini"})
        QVERIFY(QFile::copy(demo + QString::fromUtf8(name), folder.filePath(QString::fromUtf8(name))));
}

void TestWindowClose::closeWithWorkOutEndsTheProgram_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("runs");
    // The close's fault comes with the timing of the answers: many runs in one go.
    QTest::newRow("every page, the scans' and the pictures dialog open") << int(Scenario::EveryPage) << 8;
    QTest::newRow("a scan cancelled with a count on its way") << int(Scenario::CancelledScan) << 4;
}

void TestWindowClose::closeWithWorkOutEndsTheProgram()
{
    QFETCH(int, scenario);
    QFETCH(int, runs);
    // Side by side, as a loaded machine runs them.
    const int together = 3;
    // A run not ended this long after its start never ends: its window is built, its pages asked and closed well
    // before, also on a busy machine.
    const int hungMs = 120000;
    // The window's event loop ends within a request deadline of the close, the program once its threads are waited
    // for (each a request deadline at most, all asked to quit together).
    const int execMs = 15000;
    const int endMs = 35000;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(RUN_KEY), QString::number(scenario));
    environment.insert(QStringLiteral("DASHBOARD_SERVICES"), servicesFile);
    environment.insert(QStringLiteral("WINDOWCLOSE_PICTURES"), service.baseUrl() + QStringLiteral("/pictures"));
    QStringList faults;
    int started = 0;
    std::vector<std::unique_ptr<QProcess>> running;
    std::vector<QElapsedTimer> clocks;
    while (started < runs || !running.empty()) {
        while (int(running.size()) < together && started < runs) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            process->setWorkingDirectory(folder.path());
            process->setProcessChannelMode(QProcess::MergedChannels);
            process->setProperty("run", started++);
            process->start(QCoreApplication::applicationFilePath(), QStringList());
            QVERIFY(process->waitForStarted());
            running.push_back(std::move(process));
            clocks.emplace_back();
            clocks.back().start();
        }
        for (size_t i = 0; i < running.size();) {
            QProcess &process = *running[i];
            const bool done = process.waitForFinished(200);
            if (!done && clocks[i].elapsed() < hungMs) {
                ++i;
                continue;
            }
            const QString run = QStringLiteral("run ") + process.property("run").toString() + QStringLiteral(": ");
            if (!done) {
                faults.append(run + QStringLiteral("never ended"));
                process.kill();
                process.waitForFinished();
            } else {
                // "close-run: exec <ms>" and "close-run: ended <ms> threads <n> listed <n> gone <ms> shown <n> <windows>".
                const QStringList report = QString::fromUtf8(process.readAll())
                                               .split(QLatin1Char('\n'))
                                               .filter(QString::fromUtf8(REPORT))
                                               .join(QLatin1Char(' '))
                                               .split(QLatin1Char(' '), Qt::SkipEmptyParts);
                // The figure after a word of the report; -1 where the run did not say it.
                const auto figure = [&report](const char *word) {
                    const int at = report.indexOf(QString::fromUtf8(word));
                    return at < 0 ? -1 : report.value(at + 1, QStringLiteral("-1")).toInt();
                };
                const int exec = figure("exec");
                const int ended = figure("ended");
                const int threads = figure("threads");
                const int shown = figure("shown");
                const QString said = report.join(QLatin1Char(' '));
                if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
                    faults.append(run + QStringLiteral("exit ") + QString::number(process.exitCode()) + QLatin1Char(' ')
                                  + said);
                else if (exec < 0 || exec > execMs || ended < 0 || ended > endMs)
                    faults.append(run + QStringLiteral("ended late: ") + said);
                else if (threads != 0)
                    faults.append(run + QStringLiteral("worker threads still running: ") + said);
                else if (shown != 0)
                    faults.append(run + QStringLiteral("windows shown after the close: ") + said);
            }
            running.erase(running.begin() + long(i));
            clocks.erase(clocks.begin() + long(i));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(RUN_KEY))
        return runOnce(argc, argv);
    QApplication app(argc, argv);
    TestWindowClose test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowclose.moc"
