/*
 * Builds the real main window against a local fake service and checks what it asks for, what it
 * reads from disk and what it tells the user while starting. Files, routes and the clock have to
 * be in place before openWindow, because the window reads its settings and finishes or gives up
 * its start-up requests inside its constructor. Notices, the hot key registration and the dark
 * sheet come later from the event loop, so those checks wait. Each test runs in an empty temporary
 * folder made the current directory. Hosts, clock, deadline and notice presenter are shared by the
 * whole process, so a test that changes one relies on a reset before the next.
 */
#include <algorithm>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "common/clock.h"
#include "common/failurenotifier.h"
#include "common/request.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "common/tradingdays.h"
#include "fakeservice.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/fake/fakehotkey.h"
#include "support/testsupport.h"
#include "support/windowfixture.h"

namespace {
// pointHostsAt writes one address to each key listed here. A host key left out would keep the
// address init gave it, and the offline test would no longer be offline for that host.
const QStringList HOST_KEYS{Keys::VRN_LIVE_HOST,   Keys::VRN_LIVE_HOST2,        Keys::VRN_LIVE_HOST3,
                            Keys::VRN_HISTORY_HOST, Keys::VRN_DRAGON_TIGER_HOST, Keys::VRN_ARTICLE_HOST,
                            Keys::XGB_FLASH_HOST,   Keys::XGB_POOL_HOST,         Keys::OWN_SERVICE_HOST,
                            Keys::UPDATE_HOST,      Keys::CLS_HOST,              Keys::EASTMONEY_PUSH_HOST,
                            Keys::COMMUNITY_HOST,   Keys::THS_DATA_HOST};

// A relative name lands in the test's own folder, since init made that the current directory. The
// file is closed when the function returns, so the content is on disk before a window is built.
// Opening for writing truncates, so a second call with the same name replaces the content.
void writeFile(const QString &name, const QByteArray &content)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
}

// Qt Test runs init and cleanup around each data row, not just around each function, so every row
// starts with its own folder, log and cleared service. A slot ending in _data supplies the rows
// for the slot of the same name.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void emptyFolderOffline();
    void startupRequestsAndLists();
    void communityCookie_data();
    void communityCookie();
    void hungServiceDoesNotKeepTheWindowShut_data();
    void hungServiceDoesNotKeepTheWindowShut();
    void startupFailureShowsOnceTheWindowIsUp();
    void refusedSettingsAreToldOnceTheWindowIsUp();
    void failedIndexWorksOnTheExchangesToday_data();
    void failedIndexWorksOnTheExchangesToday();
    void hideKeyRegistration_data();
    void hideKeyRegistration();
    void hotKeyHidesAndShows();
    void settingsReadAtStart();
    void slotsWriteSettingsBack();
    void stockDataFile_data();
    void stockDataFile();
    void lookupTables();
    void collatorOrdersNumbersInText();

private:
    // The caller owns the window; dropping the pointer destroys it, which hideKeyRegistration uses
    // on purpose.
    std::unique_ptr<Widget> openWindow(qint64 *elapsedMs = nullptr);
    void pointHostsAt(const QString &base);
    // One service runs for all tests, so its routes and recorded requests are emptied by init.
    FakeService service;
    // The platform layer is given this object's address, so it has to outlive the windows; as a
    // member of the test object it does.
    FakeHotKey hotKey;
    // Held by pointer so that cleanup can choose the moment of removal, after the current
    // directory has moved out of it.
    QTemporaryDir *folder = nullptr;
    QString previous;
    // Capturing starts in init, so messages logged while the window is being built are included.
    testsupport::LogCapture *log = nullptr;
};

// The empty presenter keeps notices off the screen in tests that do not look at them. A test that
// counts notices installs its own presenter and puts an empty one back at its end.
void TestStartup::initTestCase()
{
    QVERIFY(service.start());
    FailureNotifier::setPresenter([](const QString &, int) {});
    Platform::setHotKey(&hotKey);
}

// The update route is added after clearRoutes, which would otherwise remove it, so that the update
// request has an answer unless a test replaces it with a fault.
void TestStartup::init()
{
    previous = QDir::currentPath();
    folder = new QTemporaryDir;
    QVERIFY(folder->isValid());
    QVERIFY(QDir::setCurrent(folder->path()));
    testsupport::useFakeHosts(service);
    service.clearRoutes();
    service.clearRequests();
    service.routeFile("/update.json", {}, "startup/update_same.json");
    // The fake key lives through all tests. Left uncleared, the registrations of earlier windows
    // would break the checks that expect exactly one.
    hotKey.registrations.clear();
    log = new testsupport::LogCapture;
}

// Qt reports a signal and slot that do not match at run time only as a logged warning. Checking
// for such warnings here turns a broken connection into a failure in whichever test built the
// window.
void TestStartup::cleanup()
{
    QVERIFY2(log->connectWarnings().isEmpty(), qPrintable(log->connectWarnings().join('\n')));
    delete log;
    log = nullptr;
    Clock::reset();
    // The directory is left before the folder is deleted, because some systems refuse to remove
    // the current directory of a running process.
    QDir::setCurrent(previous);
    delete folder;
    folder = nullptr;
}

// Has to run before openWindow, since the first requests go out during construction. Nothing is
// restored here: init points the hosts at the fake service again for the next test.
void TestStartup::pointHostsAt(const QString &base)
{
    for (const QString &key : HOST_KEYS)
        Services::setValue(key, base);
}

// The measured time covers the constructor and show(), not the moment the window appears on
// screen. Tests that need it on screen wait for the exposure themselves.
std::unique_ptr<Widget> TestStartup::openWindow(qint64 *elapsedMs)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<Widget> window(new Widget);
    window->show();
    if (elapsedMs)
        *elapsedMs = timer.elapsed();
    return window;
}

// The baseline for a first start: no settings files, no stock list and no service that answers.
// The window must still open, with a usable value in each field checked.
void TestStartup::emptyFolderOffline()
{
    pointHostsAt(testsupport::closedPortUrl());
    // Refused requests end at once: the window opens long before a start-up deadline made long.
    constexpr int DEADLINE_MS = 60000;
    requestlimits::setStartupDeadlineMs(DEADLINE_MS);
    qint64 elapsed = 0;
    auto window = openWindow(&elapsed);
    // Put back before the first check, because a failing check returns from the test at once and
    // the long deadline would then stay for the tests after it.
    requestlimits::reset();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY2(elapsed < DEADLINE_MS / 2, qPrintable(QString::number(elapsed)));

    // A missing key gives false, 0 or empty text, not the construction value.
    QCOMPARE(window->stFlag, false);
    QVERIFY(!window->kcFlag && !window->bjFlag && !window->cyFlag && !window->zhubanFlag);
    QCOMPARE(window->markColor, QString());
    QCOMPARE(window->zxgColor, QString());
    QCOMPARE(window->zbkCode, QString());
    QCOMPARE(window->otherCode, QString());
    QCOMPARE(window->styleIndex, 0);
    QCOMPARE(window->contactTdxFlag, false);
    QVERIFY(!window->contactThsFlag && !window->contactZnzFlag && !window->contactDfcfFlag);
    // With no 配置.ini the exports go to the program's folder under the default name.
    QCOMPARE(window->exportFolder, QCoreApplication::applicationDirPath());
    QCOMPARE(window->exportName, QStringLiteral("ZXG"));
    // Without 快捷键.ini the hide key is F4, the same fallback that an empty value gets in
    // hideKeyRegistration_data.
    QCOMPARE(window->hideKey, QStringLiteral("F4"));
    QVERIFY(!window->gjEnabled && !window->jjhslEnabled);
    QCOMPARE(window->gjValue, QStringLiteral("0"));
    // Without the index the pages work on the exchange's today (failedIndexWorksOnTheExchangesToday).
    const QString today = tradingdays::newestDayWithoutIndex(Clock::today());
    QCOMPARE(window->toDayDate, today);
    QVERIFY(window->allhistoryData1.isEmpty() && window->allhistoryData2.isEmpty());
    QVERIFY(window->historyZtfpDate.isEmpty());
    QVERIFY(window->historyDates.isEmpty());
    // The day list is not left empty like the history lists: it holds today alone, so a page still
    // has one day to work on.
    QCOMPARE(window->recentDates, QStringList{today});
    QCOMPARE(window->jcydCookies, QString());
    QVERIFY(window->stockDataJson.isEmpty());
    QVERIFY(window->jxRows.isEmpty() && window->ztbRows.isEmpty() && window->zxgRows.isEmpty());
    QVERIFY(window->windowShown);
    QVERIFY(log->contains(QStringLiteral("无法打开文件:stock-data.json")));
}

// With both replies in place, start-up sends exactly two requests of its own, and the date lists
// and the cookie are filled by the time the constructor returns.
void TestStartup::startupRequestsAndLists()
{
    service.routeFile("/vrnGetCode/", {}, "startup/review_index.json");
    service.routeFile("/jcydCookies/", {}, "startup/cookie.json");
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QList<RecordedRequest> own;
    // Without a stock file the list is made beside the start-up, not among its requests (tst_stocklist-window).
    for (const RecordedRequest &r : service.requests())
        if (r.path != "/update.json" && r.path != "/api/qt/clist/get")
            own.append(r);
    QCOMPARE(own.size(), 2);
    // Sent together under one deadline: they may arrive in either order.
    std::sort(own.begin(), own.end(), [](const RecordedRequest &a, const RecordedRequest &b) {
        // Descending order puts /vrnGetCode/ before /jcydCookies/, since v sorts after j. That
        // matches the order of the paths array below, whichever request arrived first.
        return a.target > b.target;
    });
    const QByteArray paths[] = {"/vrnGetCode/", "/jcydCookies/"};
    for (int i = 0; i < 2; ++i) {
        const RecordedRequest &r = own.at(i);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.target, paths[i]);
        QVERIFY2(!r.hasHeader("content-type"), r.target.constData());
        // Qt adds its own "Mozilla/5.0" agent to a request without one; the mobile agent is not sent.
        QVERIFY2(r.header("user-agent") != MOBILE_USER_AGENT, r.target.constData());
    }

    QCOMPARE(window->toDayDate, QStringLiteral("2024-01-05"));
    QCOMPARE(window->allhistoryData1, (QStringList{"2024-01-03", "2024-01-02"}));
    QCOMPARE(window->allhistoryData2, (QStringList{"2024-01-04", "2024-01-02"}));
    QCOMPARE(window->historyZtfpDate, (QList<QStringList>{{"2024-01-04", "9001"}, {"2024-01-03", "9000"}}));
    // Newest first, each date once, although 2024-01-02 stands in both history lists above. The
    // recent dates run the other way, oldest first, and end with today's 2024-01-05.
    QCOMPARE(window->historyDates, (QStringList{"2024-01-04", "2024-01-03", "2024-01-02"}));
    QCOMPARE(window->recentDates, (QStringList{"2024-01-02", "2024-01-03", "2024-01-04", "2024-01-05"}));
    QCOMPARE(window->jcydCookies, QStringLiteral("SESSION=abc123; Hm_lvt=1700000000"));
    // The cookie stands for a session, so its text must not be readable in the log even when all
    // went well.
    QVERIFY2(!log->contains("abc123"), "the cookie text reached the log");
}

void TestStartup::communityCookie_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("stored");
    QTest::newRow("text kept unchanged") << QByteArray(R"({"data":" a=1;  b=2 ; "})") << " a=1;  b=2 ; ";
    // The number is not turned into the text 42; only a JSON string counts as a cookie.
    QTest::newRow("number gives empty") << QByteArray(R"({"data":42})") << "";
    QTest::newRow("no data") << QByteArray("{}") << "";
    QTest::newRow("body no JSON") << QByteArray("SESSION=x") << "";
    // In a raw string the \r\n stays as escape characters until the JSON parser decodes it, so the
    // window sees a real line break. In a request header that would end the cookie line and make
    // X-Evil a header of its own. The whole value is dropped, not cut at the break.
    QTest::newRow("line break would start a header") << QByteArray(R"({"data":"a=1\r\nX-Evil: 1"})") << "";
    QTest::newRow("lone line feed") << QByteArray(R"({"data":"a=1\nb=2"})") << "";
}

// The field is read straight after openWindow without waiting, because the cookie request has
// ended or been given up before the constructor returns.
void TestStartup::communityCookie()
{
    QFETCH(QByteArray, reply);
    service.route("/jcydCookies/", {}, reply);
    auto window = openWindow();
    QTEST(window->jcydCookies, "stored");
}

void TestStartup::hungServiceDoesNotKeepTheWindowShut_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("never answers") << int(Fault::Hang);
    // Here bytes keep arriving, so a timeout that restarts with each byte would never fire. Only a
    // limit on the total time ends this request.
    QTest::newRow("drips a byte at a time") << int(Fault::Drip);
}

void TestStartup::hungServiceDoesNotKeepTheWindowShut()
{
    QFETCH(int, fault);
    // The shipped deadline is 5 s; a shorter one keeps the test quick and shows the same bound.
    constexpr int DEADLINE_MS = 3000;
    requestlimits::setStartupDeadlineMs(DEADLINE_MS);
    // One byte every 200 ms makes about 15 bytes within the 3000 ms deadline, so the connection is
    // plainly alive when it is given up.
    service.setDripIntervalMs(200);
    service.fault("/vrnGetCode/", {}, Fault(fault));
    service.fault("/jcydCookies/", {}, Fault(fault));
    service.fault("/update.json", {}, Fault(fault));
    qint64 elapsed = 0;
    auto window = openWindow(&elapsed);
    requestlimits::reset();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // One shared wait for both requests: both reached the service within one deadline of each other (one after the
    // other, the second would leave only when the first gave up). Arrival times do not depend on how busy the
    // machine is; the time to build the window does, so it is bounded only loosely.
    const auto sent = service.requests();
    // Zero means that no arrival has been seen yet.
    qint64 first = 0, last = 0;
    for (const auto &request : sent) {
        if (request.path != "/vrnGetCode/" && request.path != "/jcydCookies/")
            continue;
        // The first arrival has to replace the zero, as qMin would keep it for good. With arrivals
        // at 40 and 55, first becomes 40 and last 55, a gap of 15.
        first = first ? qMin(first, request.receivedMs) : request.receivedMs;
        last = qMax(last, request.receivedMs);
    }
    // Had neither request arrived, both values would be 0 and the gap check below would pass on
    // nothing.
    QVERIFY(first > 0);
    // The bound is 1500 ms. Requests sent one after the other would lie about a whole deadline,
    // 3000 ms, apart.
    QVERIFY2(last - first < DEADLINE_MS / 2, qPrintable(QString::number(last - first)));
    // Timers may fire a little early.
    QVERIFY2(elapsed >= DEADLINE_MS - 100, qPrintable(QString::number(elapsed)));
    // Not held for the hang itself (the service would keep the connection far longer).
    QVERIFY2(elapsed < DEADLINE_MS + 30000, qPrintable(QString::number(elapsed)));
    // Giving up at the deadline leaves the same state as a failed index: today as the only day,
    // and no cookie.
    QCOMPARE(window->recentDates, QStringList{tradingdays::newestDayWithoutIndex(Clock::today())});
    QCOMPARE(window->jcydCookies, QString());
}

// The review index fails while the window is built: the notice waits for the window, then shows once above it.
void TestStartup::startupFailureShowsOnceTheWindowIsUp()
{
    // The cookie gets a valid reply without data and the update route comes from init, so the
    // index is left as the one start-up request that fails.
    service.route(QStringLiteral("/jcydCookies/"), {}, "{}");
    // Stays null until the constructor has returned. A notice shown during construction is
    // therefore recorded as false, not as shown over the window.
    Widget *window = nullptr;
    QList<bool> shownOverWindow;
    FailureNotifier::resetThrottle();
    FailureNotifier::setPresenter([&](const QString &text, int ms) {
        QCOMPARE(text, QStringLiteral("网络请求失败"));
        QCOMPARE(ms, FailureNotifier::SHOW_MS);
        shownOverWindow << (window && window->isVisible());
    });
    std::unique_ptr<Widget> owned(new Widget);
    window = owned.get();
    // What the window started as it was built has ended and told what it would.
    QVERIFY(testsupport::startsAnswered(window));
    // The failure has already happened here, so an empty list means that the notice is being held
    // back until the window is shown.
    QCOMPARE(shownOverWindow, QList<bool>{});
    window->show();
    QTRY_COMPARE(shownOverWindow, QList<bool>{true});
    // The wait above ends with the first notice. Letting the remaining work finish and comparing
    // again is what proves that no second one follows.
    QVERIFY(testsupport::runsEnded());
    QCOMPARE(shownOverWindow, QList<bool>{true});
    // The presenter refers to local variables of this function, so it has to be replaced before
    // they go out of scope.
    FailureNotifier::setPresenter([](const QString &, int) {});
    FailureNotifier::resetThrottle();
}

// Settings refused as the file is read: told once the window is shown, by key and file, never by value.
void TestStartup::refusedSettingsAreToldOnceTheWindowIsUp()
{
    const QString ini = QDir(folder->path()).filePath(QStringLiteral("services.ini"));
    // globalId is the counterexample: its value is accepted, so it must be missing from the
    // refused keys below. The other three values are each refused.
    writeFile(ini, "[eastmoney]\nquoteUt=secret-not-hex\nglobalId=abc-123\n"
                   "[community]\ncookie=\"a=1; b c=2\"\n"
                   "[ok]\nxgbPoolHost=bad host name\n");
    Services::load(ini);
    // Loading a file can change the host settings, so the fake addresses are set again after each
    // load and before a window sends anything.
    testsupport::useFakeHosts(service);
    // The keys come sorted, not in file order: community stands first although the file begins
    // with eastmoney.
    QCOMPARE(Services::refusedAtLoad(), (QStringList{"community/cookie", "eastmoney/quoteUt", "ok/xgbPoolHost"}));
    testsupport::ShownMessages shown;
    std::unique_ptr<Widget> window(new Widget);
    QVERIFY(testsupport::startsAnswered(window.get()));
    // Nothing while the window is built.
    QCOMPARE(shown.texts(), QStringList());
    window->show();
    const QString told = QStringLiteral("设置文件 %1 中 community/cookie、eastmoney/quoteUt、ok/xgbPoolHost "
                                        "的值格式不对，未被采用；需要它的请求不会发出")
                             .arg(QDir::toNativeSeparators(ini));
    QVERIFY(testsupport::waitUntil([&] { return shown.texts().contains(told); }, 20000));
    QVERIFY(testsupport::runsEnded());
    // Other messages may be shown as well, so only those that begin like this one are counted, and
    // there must be exactly one.
    QCOMPARE(shown.texts().filter(QStringLiteral("设置文件")), QStringList{told});
    // A refused value may be a mistyped secret. Each message shown is searched, not just the
    // expected one, for parts of the three refused values.
    for (const QString &text : shown.texts())
        QVERIFY2(!text.contains("secret") && !text.contains("bad host") && !text.contains("b c=2"), qPrintable(text));
    testsupport::closeTimedMessages();

    // A file without a refused value tells nothing.
    writeFile(ini, "[eastmoney]\nquoteUt=0123abcd\n");
    Services::load(ini);
    testsupport::useFakeHosts(service);
    // The new window is built before reset destroys the old one, so for a moment both exist.
    window.reset(new Widget);
    window->show();
    // Told, if at all, from the event loop just after the show.
    QVERIFY(testsupport::startsAnswered(window.get()));
    // The record of messages was not emptied in between, so the one entry is still that of the
    // first window; a second entry would come from this one.
    QCOMPARE(shown.texts().filter(QStringLiteral("设置文件")), QStringList{told});
    // No file of this name was written, so the values of this test's settings file do not carry
    // over into later tests.
    Services::load(QDir(folder->path()).filePath(QStringLiteral("none.ini")));
    testsupport::useFakeHosts(service);
}

// 2024-05-16 is a Thursday and stays as it is; Saturday and Sunday both go back to Friday the
// 17th. In the last row 17:00 UTC is 01:00 on Monday the 20th at UTC+8, so the day follows the
// exchange's clock and not the UTC date.
void TestStartup::failedIndexWorksOnTheExchangesToday_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("day");
    QTest::newRow("weekday") << QDateTime(QDate(2024, 5, 16), QTime(10, 0)) << "2024-05-16";
    QTest::newRow("Saturday") << QDateTime(QDate(2024, 5, 18), QTime(10, 0)) << "2024-05-17";
    QTest::newRow("Sunday") << QDateTime(QDate(2024, 5, 19), QTime(23, 0)) << "2024-05-17";
    // Sunday evening in UTC is Monday morning at the exchange.
    QTest::newRow("exchange's Monday") << QDateTime(QDate(2024, 5, 19), QTime(17, 0), Qt::UTC) << "2024-05-20";
}

// The index fails: the window opens on the exchange's today (a weekend's Friday), tells once, and the pages work.
void TestStartup::failedIndexWorksOnTheExchangesToday()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, day);
    const QString pool = QStringLiteral("/dataapi/limit_up/limit_up_pool");
    // Set before the window is built, since the day is chosen during construction. cleanup puts
    // the real clock back.
    Clock::setNow(now);
    service.route("/vrnGetCode/", {}, "<html>busy</html>", 500);
    service.route("/jcydCookies/", {}, "{}");
    service.routeFile(pool, {}, "ztb/pool_empty.json");
    int notices = 0;
    FailureNotifier::resetThrottle();
    FailureNotifier::setPresenter([&notices](const QString &, int) { ++notices; });
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->ui->dateEdit->text(), day);
    QCOMPARE(window->recentDates, QStringList{day});
    QTRY_COMPARE_WITH_TIMEOUT(notices, 1, 20000);

    // Page 8 asks its pool for that day, the newest one.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "on_radioButton_ztb_toggled", Q_ARG(bool, true)));
    QTRY_VERIFY_WITH_TIMEOUT(!service.targetsTo(pool).isEmpty(), 20000);
    // The service takes the date without dashes: 2024-05-16 is sent as date=20240516. The
    // ampersands on both sides make sure the whole value matched. The day is copied first because
    // remove() changes the string it is called on.
    QVERIFY2(service.targetsTo(pool).first().contains("&date=" + QString(day).remove('-') + "&"),
             qPrintable(service.targetsTo(pool).first()));
    QVERIFY(window->jxNew);
    QCOMPARE(window->pageStack->currentIndex(), 8);
    // Still the one notice of the index: opening a page on the fallback day adds no failure of its
    // own.
    QCOMPARE(notices, 1);
    FailureNotifier::setPresenter([](const QString &, int) {});
    FailureNotifier::resetThrottle();
}

void TestStartup::hideKeyRegistration_data()
{
    QTest::addColumn<QByteArray>("file"); // content of 快捷键.ini, empty for none
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("virtualKey");
    QTest::newRow("F7") << QByteArray("[General]\nhide=F7\n") << "F7" << 118;
    QTest::newRow("Q") << QByteArray("[General]\nhide=Q\n") << "Q" << 81;
    QTest::newRow("ESC") << QByteArray("[General]\nhide=ESC\n") << "ESC" << 27;
    QTest::newRow("no file") << QByteArray() << "F4" << 115;
    QTest::newRow("empty value") << QByteArray("[General]\nhide=\n") << "F4" << 115;
    // The name is kept as the file gives it, but it has no code and so registers as 0. Only a
    // missing or empty name falls back to F4.
    QTest::newRow("name outside the table") << QByteArray("[General]\nhide=F13\n") << "F13" << 0;
}

void TestStartup::hideKeyRegistration()
{
    QFETCH(QByteArray, file);
    if (!file.isEmpty())
        writeFile(QStringLiteral("快捷键.ini"), file);
    auto window = openWindow();
    QTEST(window->hideKey, "name");
    // The key is registered from the event loop after the window is built, so the test waits for
    // it.
    QTRY_COMPARE(hotKey.registrations.size(), 1);
    QCOMPARE(hotKey.registrations.at(0).window, window.get());
    QCOMPARE(hotKey.registrations.at(0).id, Widget::HIDE_HOT_KEY_ID);
    QTEST(hotKey.registrations.at(0).virtualKey, "virtualKey");
    // Destroying the window has to release the key; otherwise the id would stay taken for a window
    // that is gone.
    window.reset();
    QVERIFY(!hotKey.active.contains(Widget::HIDE_HOT_KEY_ID));
}

// One key does both: the first press hides the window, the second shows it again, and windowShown
// has to follow the real visibility each time.
void TestStartup::hotKeyHidesAndShows()
{
    auto window = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(hotKey.registrations.size(), 1);
    hotKey.press(Widget::HIDE_HOT_KEY_ID);
    QVERIFY(window->isHidden());
    QCOMPARE(window->windowShown, false);
    hotKey.press(Widget::HIDE_HOT_KEY_ID);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowShown, true);
    // Another id is not this window's key.
    window->onHideHotKeyPressed(2);
    QVERIFY(window->isVisible());
}

void TestStartup::settingsReadAtStart()
{
    // spinGG is set to 5000 to go past its box's upper bound and is expected back as 3000, while
    // the 7 of spinBK is within range and stays.
    writeFile("select.ini", "[General]\ncheckBox_st=1\ncheckBox_kc=0\ncheckBox_bjs=1\ncheckBox_cyb=1\n"
                            "checkBox_zhuban=1\nstyle=1\ndefaultBJYS=255\ndefaultZXGColor=65280\nzbkCode=801085\n"
                            "otherCode=801002\nspinBK=7\nspinGG=5000\n");
    writeFile("contact.ini", "[General]\ncontactZnzFlag=1\n");
    QVERIFY(QDir().mkdir("out"));
    const QString out = QDir::current().absoluteFilePath("out");
    writeFile("配置.ini", "[General]\nfolder=" + out.toUtf8() + "\nname=mine\n");
    // The ztwm keys are left out on purpose, so the checks below see the defaults, off and "0",
    // beside values that were read.
    writeFile("jjxg.ini", "[General]\ncheckBox_gj=1\ncheckBox_jjhsl=1\ngj=12.5\njjhsl2=20\n");
    auto window = openWindow();
    QVERIFY(window->stFlag && !window->kcFlag && window->bjFlag && window->cyFlag && window->zhubanFlag);
    // The boxes show what was read; a stored count beyond its box's range shows the bound.
    QVERIFY(window->ui->checkBox_st->isChecked() && !window->ui->checkBox_kc->isChecked());
    QVERIFY(window->ui->checkBox_bjs->isChecked() && window->ui->checkBox_cyb->isChecked());
    QVERIFY(window->ui->checkBox_zhuban->isChecked());
    QCOMPARE(window->ui->spinBox1->value(), 7);
    QCOMPARE(window->ui->spinBox2->value(), 3000);
    QCOMPARE(window->styleIndex, 1);
    QCOMPARE(window->markColor, QStringLiteral("255"));
    QCOMPARE(window->zxgColor, QStringLiteral("65280"));
    QCOMPARE(window->otherCode, QStringLiteral("801002"));
    QVERIFY(!window->contactTdxFlag && !window->contactThsFlag && window->contactZnzFlag && !window->contactDfcfFlag);
    QCOMPARE(window->exportFolder, out);
    QCOMPARE(window->exportName, QStringLiteral("mine"));
    QVERIFY(window->gjEnabled && window->jjhslEnabled && !window->ztwmEnabled);
    QCOMPARE(window->gjValue, QStringLiteral("12.5"));
    QCOMPARE(window->jjhsl2Value, QStringLiteral("20"));
    QCOMPARE(window->ztwmValue, QStringLiteral("0"));
    // The dark sheet lands once the window is built.
    QTRY_VERIFY(!window->styleSheet().isEmpty());
    QFile dark(":/darkblack.css");
    QVERIFY(dark.open(QIODevice::ReadOnly));
    QCOMPARE(window->styleSheet(), QString::fromUtf8(dark.readAll()));
}

// Changes fields directly, calls the saving methods as the controls would, and then reads the
// files through fresh QSettings objects. Within one process these see values written through
// another QSettings on the same file, even before they reach the disk.
void TestStartup::slotsWriteSettingsBack()
{
    writeFile("select.ini", "[General]\nspinBK=5\nspinGG=9\n");
    auto window = openWindow();
    window->stFlag = true;
    window->zxgColor = "16048642";
    window->dmqxVisible = false;
    window->saveSettings();
    window->saveBkNumSettings(6);
    window->onCheckBox_ZNZ_StateChanged(Qt::Checked);
    window->onCheckBox_TDX_StateChanged(Qt::PartiallyChecked);

    const QSettings select("select.ini", QSettings::IniFormat);
    QCOMPARE(select.value("checkBox_st").toString(), QStringLiteral("1"));
    QCOMPARE(select.value("checkBox_kc").toString(), QStringLiteral("0"));
    QCOMPARE(select.value("defaultZXGColor").toString(), QStringLiteral("16048642"));
    QCOMPARE(select.value("checkBox_dmqx").toString(), QStringLiteral("0"));
    // A switch the file did not hold was read as off at start-up, as the mood page reads it.
    QCOMPARE(select.value("checkBox_szbl").toString(), QStringLiteral("0"));
    QCOMPARE(select.value("spinBK").toInt(), 6);
    // Saving 6 replaces the 5 of spinBK and leaves the neighbouring count as the file had it.
    QCOMPARE(select.value("spinGG").toInt(), 9);
    const QSettings contact("contact.ini", QSettings::IniFormat);
    QCOMPARE(contact.value("contactZnzFlag").toString(), QStringLiteral("1"));
    // Only a fully checked box links.
    QCOMPARE(contact.value("contactTdxFlag").toString(), QStringLiteral("0"));
    // A missing key would compare as empty text, so "0" proves that this switch is written too
    // although its box was never touched.
    QCOMPARE(contact.value("contactThsFlag").toString(), QStringLiteral("0"));
}

void TestStartup::stockDataFile_data()
{
    QTest::addColumn<QByteArray>("file"); // empty for none
    QTest::addColumn<int>("stocks");
    QTest::addColumn<QString>("warning");
    QTest::newRow("object") << QByteArray(R"({"平安银行":"000001","浦发银行":"600000"})") << 2 << "";
    QTest::newRow("no file") << QByteArray() << 0 << "无法打开文件:stock-data.json";
    // Only the fixed beginning of the message is given, as the log is searched for text that
    // contains it and the parser's own words may follow.
    QTest::newRow("syntax error") << QByteArray(R"({"平安银行":)") << 0 << "JSON 解析错误:";
    QTest::newRow("array") << QByteArray(R"(["000001"])") << 0 << "JSON 数据不是一个对象";
    // Loading checks only that the outermost value is an object. The types of the entries are not
    // checked, so a number counts as a stock here.
    QTest::newRow("number value kept") << QByteArray(R"({"平安银行":1})") << 1 << "";
}

void TestStartup::stockDataFile()
{
    QFETCH(QByteArray, file);
    QFETCH(int, stocks);
    QFETCH(QString, warning);
    if (!file.isEmpty())
        writeFile("stock-data.json", file);
    auto window = openWindow();
    QCOMPARE(window->stockDataJson.size(), stocks);
    // An empty warning column means that the log is not examined, not that it has to be empty.
    if (!warning.isEmpty())
        QVERIFY2(log->contains(warning), qPrintable(log->lines().join('\n')));
    if (stocks == 2)
        QCOMPARE(window->stockDataJson.value("浦发银行").toString(), QStringLiteral("600000"));
}

void TestStartup::lookupTables()
{
    const QJsonObject ladder = Widget::makeLadderNames();
    QCOMPARE(ladder.size(), 11);
    QCOMPARE(ladder.value("0").toString(), QStringLiteral("反包"));
    QCOMPARE(ladder.value("8").toString(), QStringLiteral("妖股"));
    QCOMPARE(ladder.value("10").toString(), QStringLiteral("7板以上"));

    const QJsonObject circled = Widget::makeCircledNumbers();
    QCOMPARE(circled.size(), 30);
    // The samples sit at the ends of the two Unicode ranges: ① to ⑳ are consecutive, while ㉑
    // begins another range far away. An offset carried on from 20 to 21 would give the wrong sign.
    const struct
    {
        const char *key;
        const char *text;
    } numbers[] = {{"1", "①"}, {"20", "⑳"}, {"21", "㉑"}, {"30", "㉚"}};
    for (const auto &n : numbers)
        QVERIFY2(circled.value(n.key).toString() == QString::fromUtf8(n.text), n.key);

    const QJsonObject keys = Widget::makeHotKeyMap();
    QCOMPARE(keys.size(), 15);
    // Function keys are consecutive, so F12 is 112 + 11 = 123, and letters have the code of their
    // capital. A name missing from the table would read as 0, which is how F13 ends up as 0 in
    // hideKeyRegistration_data.
    const struct
    {
        const char *name;
        int code;
    } codes[] = {{"F1", 112}, {"F4", 115}, {"F12", 123}, {"ESC", 27}, {"Q", 81}, {"W", 87}};
    for (const auto &c : codes)
        QVERIFY2(keys.value(c.name).toInt() == c.code, c.name);
}

// Plain text order would put 10板 before 2板, because 1 sorts before 2. The window's collator has to
// compare the digits as numbers, 2 before 10.
void TestStartup::collatorOrdersNumbersInText()
{
    auto window = openWindow();
    QVERIFY(window->collator.compare("2板", "10板") < 0);
    QCOMPARE(window->collator.locale().language(), QLocale::Chinese);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included below.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
