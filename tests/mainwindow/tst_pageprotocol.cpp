#include <memory>

#include <QApplication>
#include <QDateEdit>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QMetaMethod>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTableWidget>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/vrn.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/views/pageprotocol.h"
#include "mainwindow/views/pagetable.h"
#include "mainwindow/widget.h"
#include "support/testsupport.h"
#include "workers/sentiment/qiangdu.h"

using namespace pageprotocol;

namespace {
// The workers made per request (a plate's stocks, the interval's stocks) answer the window that made them, and one
// may still wait for its deadline as a case ends: the window goes once they have ended.
void closeWindow(Widget *window)
{
    testsupport::waitUntil([window] { return window->ggWorkersAlive == 0 && window->qjtjggWorkersAlive == 0; },
                           60000);
    delete window;
}
using OwnedWindow = std::unique_ptr<Widget, void (*)(Widget *)>;

const QString DAY = QStringLiteral("yyyy-MM-dd");
const QString HEADER_MESSAGE = QStringLiteral("时间不在开盘日期内!");

// Today 2024-01-10 is the newest trading day and not yet in the history; 2024-01-06 is a Saturday.
const QByteArray REVIEW_INDEX = R"({"toDayDate":"2024-01-10",
    "allhistoryData1":["2024-01-09","2024-01-08","2024-01-05"],
    "allhistoryData2":["2024-01-04","2024-01-03","2019-01-11"]})";
const QString NEWEST = QStringLiteral("2024-01-10");
const QString OLDER = QStringLiteral("2024-01-05");
const QString WEEKEND = QStringLiteral("2024-01-06");

// The board flags a start must carry as they are at the emission, chosen so that no default passes by chance.
const bool ST = false, KC = true, CY = false, ZHUBAN = true, BJ = true;

QStringList shownMessages()
{
    QStringList out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w))
            if (box->objectName() == QLatin1String("timedMessageBox") && box->isVisible())
                out << box->text();
    out.sort();
    return out;
}

void closeMessages()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("timedMessageBox"))
            delete w;
}

void setDate(Widget &window, const QString &date)
{
    // Without the date-change handler, which would run the page and the header by itself.
    const QSignalBlocker blocker(window.ui->dateEdit);
    window.ui->dateEdit->setDate(QDate::fromString(date, DAY));
}

// Spies on every start signal of the window except the header's.
struct StartSpies
{
    explicit StartSpies(Widget *window)
    {
        const QMetaObject *meta = window->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() != QMetaMethod::Signal || !m.name().startsWith("start") || m.name() == "startQd")
                continue;
            methods.append(m);
            spies.emplace_back(new QSignalSpy(window, QByteArray("2" + m.methodSignature()).constData()));
        }
    }
    int total() const
    {
        int n = 0;
        for (const auto &spy : spies)
            n += spy->count();
        return n;
    }
    QList<QMetaMethod> methods;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

QString rowName(int page, const char *day)
{
    const PageRow *radio = pageRowAt(page);
    return QStringLiteral("page %1 (%2) %3").arg(page).arg(radio ? radio->radio : "?").arg(day);
}

bool invokePageSlot(Widget &window, int page, bool checked)
{
    const PageRow *radio = pageRowAt(page);
    if (!radio)
        return false;
    const QByteArray slot = QByteArray("on_") + radio->radio + "_toggled";
    return QMetaObject::invokeMethod(&window, slot.constData(), Qt::DirectConnection, Q_ARG(bool, checked));
}

// What the optional steps of a made-up row did, in order.
QStringList steps;

PageProtocol madeUpRow(bool returnOnClosedDay)
{
    PageProtocol row {7, Prelude::P5, Unchecked::Return, true, JxNew::Set, {}, QStringLiteral("page message"), {},
                      [](Widget &, const PageCall &c) { steps << "start " + c.date; }};
    row.shown = [](Widget &) { steps << "shown"; };
    row.checkedFirst = [](Widget &) { steps << "checkedFirst"; };
    row.after = [](Widget &, const PageCall &c) { steps << "after " + c.date; };
    row.returnOnClosedDay = returnOnClosedDay;
    return row;
}

QList<QThread *> runningPageThreads(const Widget &window)
{
    QList<QThread *> out;
    for (const Widget::WorkerEntry &entry : window.workerEntries)
        if (entry.thread != window.qiangDuThread && entry.thread->isRunning())
            out << entry.thread;
    return out;
}
}

class TestPageProtocol : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void startsWithoutConnectWarnings();
    void checkedRun_data();
    void checkedRun();
    void uncheckedRun_data();
    void uncheckedRun();
    void clickingPageButtonsSwitchesPages();
    void closingRule_data();
    void closingRule();
    void stepsBeyondTheRowCodes_data();
    void stepsBeyondTheRowCodes();
    void startBeforeThreadRunsIsDeliveredAtThreadStart();
    void exportCountBoxesAreSaved();
    void workersLiveOnTheirThreadsAndResultsReachTheWindow();
    void aResultAfterItsWindowHasGoneIsDropped();

private:
    OwnedWindow makeWindow();
    FakeService service;
    QTemporaryDir folder;
    QString previousFolder;
};

void TestPageProtocol::initTestCase()
{
    QVERIFY(service.start());
    // A folder with a stock list: a window starts no worker of its own.
    previousFolder = QDir::currentPath();
    QVERIFY(folder.isValid() && QDir::setCurrent(folder.path()) && testsupport::writeStockList());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
}

void TestPageProtocol::cleanupTestCase()
{
    Clock::reset();
    QDir::setCurrent(previousFolder);
}

void TestPageProtocol::init()
{
    service.clearRoutes();
    service.route(QStringLiteral("/vrnGetCode/"), {}, REVIEW_INDEX);
    // After the close, so the closing-time rule lets every review page start.
    Clock::setNow(QDateTime(QDate(2024, 1, 10), QTime(17, 0)));
}

void TestPageProtocol::cleanup()
{
    closeMessages();
}

OwnedWindow TestPageProtocol::makeWindow()
{
    OwnedWindow window(new Widget, closeWindow);
    // Page 27 asks for the fund-flow snapshot only while it has none (tst_pages-fundflow).
    window->zlzjtsJson = QJsonObject{{QStringLiteral("600000"), QStringLiteral("x")}};
    closeMessages();
    service.clearRequests();
    return window;
}

void TestPageProtocol::startsWithoutConnectWarnings()
{
    testsupport::LogCapture log;
    auto window = makeWindow();
    QVERIFY2(log.connectWarnings().isEmpty(), qPrintable(log.connectWarnings().join('\n')));
    QVERIFY(window->qiangDuWorker);
    // The constructor starts no thread and emits nothing.
    for (const Widget::WorkerEntry &entry : window->workerEntries)
        QVERIFY(!entry.thread->isRunning());
}

void TestPageProtocol::checkedRun_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("tradingDay");
    for (const PageProtocol &row : protocols()) {
        QTest::newRow(qPrintable(rowName(row.page, "newest day"))) << row.page << NEWEST << true;
        QTest::newRow(qPrintable(rowName(row.page, "older trading day"))) << row.page << OLDER << true;
        QTest::newRow(qPrintable(rowName(row.page, "weekend"))) << row.page << WEEKEND << false;
    }
}

void TestPageProtocol::checkedRun()
{
    QFETCH(int, page);
    QFETCH(QString, date);
    QFETCH(bool, tradingDay);
    const PageProtocol *row = protocolOf(page);
    QVERIFY(row);
    const bool newest = date == NEWEST;
    auto window = makeWindow();
    setDate(*window, date);
    window->stFlag = ST;
    window->kcFlag = KC;
    window->cyFlag = CY;
    window->zhubanFlag = ZHUBAN;
    window->bjFlag = BJ;
    const bool memberBefore = !newest;
    window->jxNew = memberBefore;
    window->pageStack->setCurrentIndex(EMPTY_PAGE);
    window->ui->frame->setHidden(false);
    for (const QString &name : row->clears) {
        QTableWidget *table = window->findChild<QTableWidget *>(name);
        QVERIFY2(table, qPrintable(name));
        table->setRowCount(qMax(1, table->rowCount()));
        table->setColumnCount(qMax(1, table->columnCount()));
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("kept")));
    }
    StartSpies starts(window.get());
    QSignalSpy header(window.get(), &Widget::startQd);

    QVERIFY(invokePageSlot(*window, page, true));

    QCOMPARE(window->pageStack->currentIndex(), page);
    const bool fetches = tradingDay || !row->tradingDayTest;
    if (!fetches) {
        QCOMPARE(starts.total(), 0);
        if (!row->after)
            QVERIFY(runningPageThreads(*window).isEmpty());
        QCOMPARE(window->jxNew, memberBefore);
    } else if (page == 44) {
        // The live fund flow starts only while the member names the newest day, as the last page or header left it.
        QCOMPARE(starts.total() > 0, memberBefore);
    } else if (page == 12) {
        // Each source tests the day itself: a weekend the review index does not list starts neither.
        QCOMPARE(starts.total() > 0, tradingDay);
    } else if (row->start) {
        QVERIFY(starts.total() > 0);
        QVERIFY(!runningPageThreads(*window).isEmpty());
    }
    for (size_t i = 0; i < starts.spies.size(); ++i) {
        const QMetaMethod &m = starts.methods.at(int(i));
        const QList<QByteArray> names = m.parameterNames();
        for (const QList<QVariant> &args : *starts.spies.at(i)) {
            for (int a = 0; a < names.size(); ++a) {
                const QByteArray &name = names.at(a);
                const QVariant value = args.at(a);
                if (name == "ST")
                    QCOMPARE(value.toBool(), ST);
                else if (name == "KC")
                    QCOMPARE(value.toBool(), KC);
                else if (name == "CY")
                    QCOMPARE(value.toBool(), CY);
                else if (name == "ZHUBAN")
                    QCOMPARE(value.toBool(), ZHUBAN);
                else if (name == "BJ")
                    QCOMPARE(value.toBool(), BJ);
                else if (name == "jxNew" && (row->jx == JxNew::Set || row->jx == JxNew::Arg))
                    QCOMPARE(value.toBool(), newest);
                else if (name == "jxNew" && row->jx == JxNew::Keep)
                    QCOMPARE(value.toBool(), memberBefore);
                else if ((name == "dates" || name == "date" || name == "dateNow" || name == "datest")
                         && m.parameterType(a) == QMetaType::QString)
                    QCOMPARE(value.toString(), date);
            }
        }
    }
    if (row->jx == JxNew::Set && fetches && row->start)
        QCOMPARE(window->jxNew, newest);

    // The header follows every checked run; a day that is no trading day gives its own message instead.
    const bool headerRuns = tradingDay || !row->returnOnClosedDay;
    QCOMPARE(header.count(), tradingDay && headerRuns ? 1 : 0);
    QCOMPARE(window->qiangDuThread->isRunning(), tradingDay && headerRuns);
    if (tradingDay) {
        QCOMPARE(header.at(0).at(0).toString(), date);
        QCOMPARE(header.at(0).at(1).toBool(), newest);
    }
    const QStringList messages = shownMessages();
    if (!tradingDay && row->tradingDayTest) {
        QStringList expected;
        if (!row->message.isEmpty())
            expected << row->message;
        if (headerRuns)
            expected << HEADER_MESSAGE;
        expected.sort();
        QCOMPARE(messages, expected);
    } else if (!tradingDay) {
        QVERIFY(messages.contains(HEADER_MESSAGE));
    } else {
        QVERIFY2(!messages.contains(HEADER_MESSAGE), qPrintable(messages.join('|')));
        if (!row->message.isEmpty())
            QVERIFY(!messages.contains(row->message));
    }

    for (const QString &name : row->clears) {
        QTableWidget *table = window->findChild<QTableWidget *>(name);
        QCOMPARE(table->item(0, 0) == nullptr, !fetches);
        QCOMPARE(table->rowCount() > 0, true);
    }
    if (row->prelude != Prelude::P4 && !row->checkedFirst)
        QVERIFY(window->ui->frame->isHidden());
    if (row->prelude == Prelude::P4)
        QVERIFY(!window->ui->frame->isHidden());
}

void TestPageProtocol::uncheckedRun_data()
{
    QTest::addColumn<int>("page");
    for (const PageProtocol &row : protocols())
        QTest::newRow(qPrintable(rowName(row.page, "unchecked"))) << row.page;
}

void TestPageProtocol::uncheckedRun()
{
    QFETCH(int, page);
    const PageProtocol *row = protocolOf(page);
    auto window = makeWindow();
    setDate(*window, NEWEST);
    window->pageStack->setCurrentIndex(EMPTY_PAGE);
    StartSpies starts(window.get());
    QSignalSpy header(window.get(), &Widget::startQd);

    QVERIFY(invokePageSlot(*window, page, false));

    QCOMPARE(starts.total(), 0);
    QVERIFY(runningPageThreads(*window).isEmpty());
    QCOMPARE(header.count(), row->unchecked == Unchecked::Header ? 1 : 0);
    const bool setsPage = row->prelude == Prelude::P1 || row->prelude == Prelude::P2 || row->prelude == Prelude::P3
                          || row->prelude == Prelude::P6;
    QCOMPARE(window->pageStack->currentIndex(), setsPage ? page : EMPTY_PAGE);
}

void TestPageProtocol::clickingPageButtonsSwitchesPages()
{
    auto window = makeWindow();
    window->show();
    setDate(*window, NEWEST);
    StartSpies starts(window.get());
    QSignalSpy header(window.get(), &Widget::startQd);
    const PageProtocol *left = nullptr;
    for (const PageProtocol &row : protocols()) {
        QRadioButton *button = window->findChild<QRadioButton *>(QLatin1String(pageRowAt(row.page)->radio));
        QVERIFY(button);
        const int startsBefore = starts.total();
        header.clear();
        button->click();
        QVERIFY(button->isChecked());
        const QString name = QString::number(row.page);
        QVERIFY2(window->pageStack->currentIndex() == row.page, qPrintable(name));
        if (row.start)
            QVERIFY2(starts.total() > startsBefore, qPrintable(name));
        // The page left behind runs unchecked first; a page of the header kind refreshes the header once more.
        const int expected = 1 + (left && left->unchecked == Unchecked::Header ? 1 : 0);
        QVERIFY2(header.count() == expected, qPrintable(name));
        left = &row;
    }
}

void TestPageProtocol::closingRule_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("starts");
    for (const PageProtocol &row : protocols()) {
        if (row.closingMessage.isEmpty())
            continue;
        QTest::newRow(qPrintable(rowName(row.page, "16:29:59.999"))) << row.page << QTime(16, 29, 59, 999) << false;
        QTest::newRow(qPrintable(rowName(row.page, "16:30:00.000"))) << row.page << QTime(16, 30) << true;
    }
}

void TestPageProtocol::closingRule()
{
    QFETCH(int, page);
    QFETCH(QTime, time);
    QFETCH(bool, starts);
    const PageProtocol *row = protocolOf(page);
    auto window = makeWindow();
    Clock::setNow(QDateTime(QDate(2024, 1, 10), time));
    setDate(*window, NEWEST);
    StartSpies spies(window.get());
    QSignalSpy header(window.get(), &Widget::startQd);

    QVERIFY(invokePageSlot(*window, page, true));

    QCOMPARE(spies.total() > 0, starts && row->start);
    QCOMPARE(shownMessages().contains(row->closingMessage), !starts);
    QCOMPARE(header.count(), 1);
}

void TestPageProtocol::stepsBeyondTheRowCodes_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("returnOnClosedDay");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("checked, trading day")
        << NEWEST << true << false << QStringList{"shown", "checkedFirst", "start " + NEWEST, "after " + NEWEST}
        << QStringList{};
    QTest::newRow("checked, weekend") << WEEKEND << true << false
                                      << QStringList{"shown", "checkedFirst", "after " + WEEKEND}
                                      << QStringList{HEADER_MESSAGE, "page message"};
    QTest::newRow("unchecked") << NEWEST << false << false << QStringList{"shown"} << QStringList{};
    // Page 7's way: its own message only, and neither the header nor the scheduler.
    QTest::newRow("weekend returning at once") << WEEKEND << true << true << QStringList{"shown", "checkedFirst"}
                                               << QStringList{"page message"};
}

void TestPageProtocol::stepsBeyondTheRowCodes()
{
    QFETCH(QString, date);
    QFETCH(bool, checked);
    QFETCH(bool, returnOnClosedDay);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);
    auto window = makeWindow();
    Clock::setNow(QDateTime(QDate(2024, 1, 10), QTime(10, 0)));
    setDate(*window, date);
    window->sxFlag = true;
    window->refreshInterval = 3;
    QSignalSpy header(window.get(), &Widget::startQd);
    steps.clear();
    runRow(*window, madeUpRow(returnOnClosedDay), checked);
    QCOMPARE(steps, expected);
    messages.sort();
    QCOMPARE(shownMessages(), messages);
    const bool headerRuns = checked && !(returnOnClosedDay && date == WEEKEND);
    QCOMPARE(header.count(), headerRuns && date == NEWEST ? 1 : 0);
    // The scheduler ran for the page: live at 10:00 on today's date, not live on the weekend.
    QTimer *timer = window->pageTimers.value(QStringLiteral("todayLongyiRefreshTimer"));
    QCOMPARE(timer != nullptr, headerRuns && date == NEWEST);
}

void TestPageProtocol::startBeforeThreadRunsIsDeliveredAtThreadStart()
{
    service.routeFile(vrn::PATH, {{"a", "DiskReview"}, {"c", "HomeDingPan"}}, "qiangdu/live_review.json");
    service.routeFile(QStringLiteral("/api/getLiveByStrong"), {}, "qiangdu/live_strength.json");
    auto window = makeWindow();
    QSignalSpy done(window->qiangDuWorker, &QiangDu::qdFinished);
    emit window->startQd(QStringLiteral("2024-01-09"), false, QStringLiteral("2024-01-08"));
    emit window->startQd(NEWEST, true, QStringLiteral("2024-01-09"));
    // Nothing can deliver the starts while the worker's thread has not run: no event would end the wait for a start
    // that wrongly runs, so a short margin gives one the chance.
    QCOMPARE(window->qiangDuWorker->thread(), window->qiangDuThread);
    QVERIFY(!window->qiangDuThread->isRunning());
    QTest::qWait(300);
    QVERIFY(service.requestsTo(vrn::PATH).isEmpty());
    QCOMPARE(done.count(), 0);

    window->qiangDuThread->start();
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 20000);
    QStringList reviews;
    for (const RecordedRequest &r : service.requestsTo(vrn::PATH))
        if (r.queryValue("a") == "DiskReview")
            reviews << QString::fromUtf8(r.queryValue("c") + ' ' + r.queryValue("Day"));
    QCOMPARE(reviews, (QStringList{"HisHomeDingPan 2024-01-09", "HomeDingPan "}));
    // The second result reached the header last.
    QTRY_COMPARE(window->ui->label_qiangdu->text(), QStringLiteral("62"));
}

void TestPageProtocol::workersLiveOnTheirThreadsAndResultsReachTheWindow()
{
    auto window = makeWindow();
    QVERIFY(!window->workerEntries.isEmpty());
    QSet<QThread *> threads;
    for (const Widget::WorkerEntry &entry : window->workerEntries) {
        const QString name = QString::fromLatin1(entry.worker->metaObject()->className());
        QVERIFY2(!threads.contains(entry.thread), qPrintable(name + " shares a thread"));
        threads.insert(entry.thread);
        QCOMPARE(entry.worker->thread(), entry.ownThread ? entry.thread : window->thread());
        QVERIFY2(entry.worker->parent() == nullptr, qPrintable(name));
        // Each result signal reaches the window, which lives on the GUI thread, so its slots run there: directly, or
        // through the kept-rows wiring, which reads the run on the worker's side and posts to the window. Checked by
        // taking the connection away: this window is thrown away after the test.
        // The headline page takes each source's answer whole, from the signal that repeats its flashes in one.
        const QHash<QByteArray, QByteArray> reachesAs{{"ttxwFinished", "ttxwAnswered"}};
        const QMetaObject *meta = entry.worker->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            QMetaMethod m = meta->method(i);
            if (m.methodType() != QMetaMethod::Signal || !(m.name().endsWith("Finished") || m.name().endsWith("Finish")))
                continue;
            if (reachesAs.contains(m.name())) {
                const QByteArray as = m.methodSignature().replace(m.name(), reachesAs.value(m.name()));
                m = meta->method(meta->indexOfSignal(as.constData()));
                QVERIFY2(m.isValid(), as.constData());
            }
            QVERIFY2(QObject::disconnect(entry.worker, m, window.get(), QMetaMethod())
                         || QObject::disconnect(entry.worker, m, entry.worker, QMetaMethod()),
                     qPrintable(name + "::" + m.methodSignature()));
        }
    }
    QCOMPARE(window->thread(), QApplication::instance()->thread());
}

// Posted events that the application itself receives: where the results of a window's workers go on their way.
class CallsToTheApplication : public QObject
{
public:
    CallsToTheApplication() { QCoreApplication::instance()->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (receiver == QCoreApplication::instance() && event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};

// A worker made per request (a plate's stocks still on their way as the window closes) ends with its window: the
// window waits for its thread as it goes, so nothing of it reaches the application afterwards.
void TestPageProtocol::aResultAfterItsWindowHasGoneIsDropped()
{
    const QMap<QString, QString> plate{{"a", "ZhiShuStockList_W8"}, {"PlateID", "801001"}};
    service.hang(vrn::PATH, plate);
    // The reply must still be out when the window goes: on a starved machine the request's deadline could pass
    // before the service records it, and the worker's failed result would rightly be on its way then.
    struct DeadlineBack {
        const int ms = requestlimits::workerDeadlineMs();
        ~DeadlineBack() { requestlimits::setWorkerDeadlineMs(ms); }
    } back;
    requestlimits::setWorkerDeadlineMs(600000);
    Widget *window = makeWindow().release();
    window->startPlateStocks(QStringLiteral("801001"));
    const auto asked = [this] {
        const QList<RecordedRequest> requests = service.requestsTo(vrn::PATH);
        return std::count_if(requests.begin(), requests.end(),
                             [](const RecordedRequest &r) { return r.query.contains("PlateID=801001"); });
    };
    QTRY_COMPARE_WITH_TIMEOUT(asked(), 1, 20000);
    CallsToTheApplication calls;
    delete window;
    // The worker's thread has ended with the window; what it sent before its end is delivered now.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(calls.count, 0);
    const quint16 port = service.port();
    service.stop();
    QVERIFY(service.start(port));
}

void TestPageProtocol::exportCountBoxesAreSaved()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        auto window = makeWindow();
        window->ui->spinBox1->setValue(window->ui->spinBox1->value() + 2);
        window->ui->spinBox2->setValue(window->ui->spinBox2->value() + 3);
        const QSettings ini(QStringLiteral("select.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("spinBK")).toInt(), window->ui->spinBox1->value());
        QCOMPARE(ini.value(QStringLiteral("spinGG")).toInt(), window->ui->spinBox2->value());
    }
    QDir::setCurrent(before);
}

QTEST_MAIN(TestPageProtocol)
#include "tst_pageprotocol.moc"
