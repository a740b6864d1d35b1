/*
 * Holds the window's start-up steps, from small lookup tables and the hide key to the requests and
 * files the pages rely on. Order matters for the dates: fetchStartupData passes its first reply to
 * fetchReviewHistory, which sets both history lists and toDayDate, and buildTradingDays must run
 * after that because it derives historyDates and recentDates from them. The update check exists in
 * a start-up and a manual form that differ only in the mode passed.
 */
#include "mainwindow/widget.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include "common/clock.h"
#include "common/keypressfilter.h"
#include "common/request.h"
#include "common/settingkeys.h"
#include "common/stockdata.h"
#include "common/tradingdays.h"
#include "common/updatecheck.h"
#include "common/validate.h"
#include "platform/hotkey.h"
#include "platform/urlopener.h"

namespace {
const QString REVIEW_INDEX_PATH = QStringLiteral("/vrnGetCode/");
const QString COMMUNITY_COOKIE_PATH = QStringLiteral("/jcydCookies/");

ApiRequest ownServiceGet(const QString &path)
{
    ApiRequest request;
    request.hostKey = Keys::OWN_SERVICE_HOST;
    request.path = path;
    request.headers = Headers::None;
    return request;
}
}

QJsonObject Widget::makeLadderNames()
{
    const char *const names[] = {"反包", "1板", "2板", "3板", "4板", "5板", "6板", "7板", "妖股", "打开高度", "7板以上"};
    QJsonObject table;
    // Keys are the index as decimal text: "1" gives 1板 and "10" gives 7板以上. The bound 11 must
    // equal the number of names.
    for (int i = 0; i < 11; ++i)
        table.insert(QString::number(i), QString::fromUtf8(names[i]));
    return table;
}

QJsonObject Widget::makeCircledNumbers()
{
    QJsonObject table;
    for (int n = 1; n <= 30; ++n) {
        // ① to ⑳ and ㉑ to ㉚ lie in two Unicode blocks.
        const char16_t code = n <= 20 ? char16_t(0x2460 + n - 1) : char16_t(0x3251 + n - 21);
        // The key is plain digits: "20" maps to 0x2473 (⑳), the last of the first block, and "21"
        // to 0x3251 (㉑), the start of the second.
        table.insert(QString::number(n), QString(QChar(code)));
    }
    return table;
}

QJsonObject Widget::makeHotKeyMap()
{
    QJsonObject table;
    // The values are Windows virtual-key codes, which run on for the function keys: F1 is 112 and
    // F12 is 123.
    for (int n = 1; n <= 12; ++n)
        table.insert(QStringLiteral("F%1").arg(n), 111 + n);
    table.insert(QStringLiteral("ESC"), 27);
    table.insert(QStringLiteral("Q"), 81);
    table.insert(QStringLiteral("W"), 87);
    return table;
}

// The timer has no parent, so the window's destruction does not delete it; the caller owns it.
QTimer *Widget::makeDetachedTimer()
{
    return new QTimer;
}

void Widget::setupHideKey()
{
    readKjjIniData();
    GlobalHotKey *hotKey = Platform::hotKey();
    connect(hotKey, &GlobalHotKey::pressed, this, &Widget::onHideHotKeyPressed);
    // destroyed is emitted when the Widget part is already gone, so the lambda captures the hot
    // key object and not this.
    connect(this, &QObject::destroyed, hotKey, [hotKey] { hotKey->unregisterKey(HIDE_HOT_KEY_ID); });
    // Runs at the first event-loop pass, the wait of the first start-up request.
    QTimer::singleShot(0, this, &Widget::registerHideHotKey);
}

// Names are matched exactly as written: with the table of makeHotKeyMap, "F2" gives 113, while
// "f2" is not found.
void Widget::registerHideHotKey()
{
    // A name outside the table asks for key 0, which gives no usable hot key.
    const int virtualKey = hotKeyMap.value(hideKey).toInt();
    Platform::hotKey()->registerKey(this, HIDE_HOT_KEY_ID, virtualKey);
}

void Widget::onHideHotKeyPressed(int id)
{
    if (id != HIDE_HOT_KEY_ID)
        return;
    // The state comes from windowShown, not from isVisible(), so code that shows or hides the
    // window elsewhere has to keep the flag in step.
    if (windowShown) {
        hide();
    } else {
        show();
        activateWindow();
    }
    windowShown = !windowShown;
}

void Widget::setupCollator()
{
    collator.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Runs of digits compare by value, so a text starting with 2 sorts before one starting with
    // 10.
    collator.setNumericMode(true);
}

void Widget::startUpdateCheck()
{
    checkUpdateAtStartup();
}

void Widget::checkUpdateAtStartup()
{
    auto *checker = new UpdateChecker(this, UpdateChecker::Mode::Startup, currentVersion);
    // Connected before start(), so that an early finish is not missed. deleteLater waits until the
    // signal has been handled, where a plain delete would destroy the checker while it is still
    // emitting.
    connect(checker, &UpdateChecker::finished, checker, &QObject::deleteLater);
    checker->setLinkOpener([](const QUrl &url) { openWebPage(url); });
    checker->start();
}

void Widget::handleOptiongx()
{
    auto *checker = new UpdateChecker(this, UpdateChecker::Mode::Manual, currentVersion);
    connect(checker, &UpdateChecker::finished, checker, &QObject::deleteLater);
    checker->setLinkOpener([](const QUrl &url) { openWebPage(url); });
    checker->start();
}

void Widget::setupKeyboardFilter()
{
    keyPressFilter = new KEYPRESSFILTER;
    if (auto *table = findChild<QTableWidget *>(QStringLiteral("tableWidget3"))) {
        table->installEventFilter(keyPressFilter);
        // Without tracking, mouse moves are reported only while a button is held down.
        table->setMouseTracking(true);
    }
}

void Widget::readScreenSize()
{
    // Without a primary screen both sizes keep the values they had.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        screenWidth = screen->geometry().width();
        screenHeight = screen->geometry().height();
    }
}

void Widget::readStartupSettings()
{
    readIniData();
    readSettings();
    readContactWith();
}

void Widget::fetchStartupData()
{
    // Sent together under one deadline, so the window opens in time also offline or when the service never answers.
    QNetworkAccessManager manager;
    const QList<QJsonObject> replies =
        fetchJsonTogether(&manager, {ownServiceGet(REVIEW_INDEX_PATH), ownServiceGet(COMMUNITY_COOKIE_PATH)},
                          requestlimits::startupDeadlineMs());
    // Replies are read in the order of the requests. value() gives an empty object for a missing
    // one, so both handlers run after a failure too and can set their fallbacks.
    fetchReviewHistory(replies.value(0));
    fetchJcydCookies(replies.value(1));
}

void Widget::fetchReviewHistory(const QJsonObject &reply)
{
    allhistoryData1.clear();
    allhistoryData2.clear();
    historyZtfpDate.clear();
    const ReviewIndex index = tradingdays::parseReviewIndex(reply);
    // Without a newest day (offline, or the index failed) the pages work on the exchange's today.
    toDayDate = validate::isDate(index.toDayDate) ? index.toDayDate
                                                  : tradingdays::newestDayWithoutIndex(Clock::today());
    allhistoryData1 = index.allhistoryData1;
    allhistoryData2 = index.allhistoryData2;
    historyZtfpDate = index.historyZtfpDate;
}

void Widget::fetchJcydCookies(const QJsonObject &reply)
{
    // The cookie goes into a header line later; a text that could end the line or start another is not used.
    const QString text = reply.value(QStringLiteral("data")).toString();
    if (validate::isCookieText(text)) {
        jcydCookies = text;
    } else {
        // Drops a cookie from an earlier fetch as well, so a refused text does not leave the old
        // one in use.
        jcydCookies.clear();
        qWarning() << "community cookie text holds control characters; not used";
    }
}

void Widget::readDataFiles()
{
    readStockDataJson();
    readJjxgIniData();
}

void Widget::readStockDataJson()
{
    stockDataJson = stockdata::readStockData();
}

void Widget::buildTradingDays()
{
    // Must come first, since recentDays takes its days from historyDates.
    historyDates = tradingdays::mergeHistory(allhistoryData1, allhistoryData2);
    recentDates = tradingdays::recentDays(historyDates, toDayDate);
}
