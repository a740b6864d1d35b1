/*
 * Gives tests their waits, table readers, settings, log capture and process controls. The waits
 * rest on waitUntil, which polls a condition while the event loop runs; runsEnded and settleRuns
 * feed it the count of runs under way and then let late results or requests arrive. Log captures
 * share one list, one count and the replaced message handler, guarded by a mutex because workers
 * log from their own threads. The stock file helpers use relative paths, so the working folder
 * must be set before they are called.
 */
#include "testsupport.h"

#include <cerrno>
#include <malloc.h>
#include <sched.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSaveFile>
#include <QMessageBox>
#include <QMutex>
#include <QPair>
#include <QTableWidget>
#include <QTcpServer>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "common/serialruns.h"
#include "common/services.h"
#include "common/settingkeys.h"
#include "fakeservice.h"

namespace testsupport {

// The spy's size is compared rather than a signal awaited, so a count reached before the call
// returns true at once.
bool received(QSignalSpy &spy, int timeoutMs, int count)
{
    return waitUntil([&spy, count] { return spy.size() >= count; }, timeoutMs);
}

// The condition is read before the deadline, so one that already holds succeeds even with a
// timeout of 0. It runs on the calling thread between turns of the event loop, about every 10 ms,
// so it should be cheap and bear being called many times.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // The step of the polling, not a wait for something: the condition is read again after each.
        QTest::qWait(10);
    }
    return true;
}

bool pastTimerOf(int ms, int timeoutMs)
{
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    QSignalSpy shot(&marker, &QTimer::timeout);
    // For ms = 1000 the marker is due at 1100, while a coarse timer of 1000 may come as late as
    // 1050. The marker itself is precise, so its own lateness does not blur that gap.
    marker.start(ms + ms / 10);
    if (!received(shot, timeoutMs))
        return false;
    // What the earlier timer's slot posted may still be queued when the marker shoots; it is
    // delivered here, before the caller checks.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return true;
}

bool runsEnded(int timeoutMs)
{
    if (!waitUntil([] { return SerialRuns::underWay() == 0; }, timeoutMs))
        return false;
    // A run emits its result before it ends: the result is posted to this thread, maybe not yet delivered.
    QCoreApplication::sendPostedEvents();
    // Delivering a result can set off further events on this thread, and these get a turn before
    // the caller looks.
    QCoreApplication::processEvents();
    return true;
}

namespace {
// Guards the three variables below. It is not recursive, so nothing that may log should run while
// it is held, apart from the handler's own short append.
QMutex logMutex;
QStringList captured;
QtMessageHandler previous = nullptr;
// Number of LogCapture objects alive: the first installs the handler and the last puts the
// previous one back.
int captures = 0;

// Called on whichever thread logs. The line is stored first and the list's lock released before
// forwarding, so that a previous handler which logs again can enter here without a deadlock.
void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&logMutex);
        captured.append(message);
    }
    // The test library's own handler is not safe for two threads at once: workers that fail together (a deadline
    // they share) log together. Recursive: a handler may log again.
    static QRecursiveMutex forwarding;
    QMutexLocker lock(&forwarding);
    if (previous)
        previous(type, context, message);
}
}

QString closedPortUrl()
{
    QTcpServer server;
    // With no port given the system picks a free one. It has to be read before close(), after
    // which the server reports 0.
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void useFakeHosts(const FakeService &service) { useFakeHosts(service.baseUrl()); }

void useFakeHosts(const QString &base)
{
    for (const QString &key : {Keys::VRN_LIVE_HOST, Keys::VRN_LIVE_HOST2, Keys::VRN_LIVE_HOST3, Keys::VRN_HISTORY_HOST,
                               Keys::VRN_DRAGON_TIGER_HOST, Keys::VRN_ARTICLE_HOST, Keys::XGB_FLASH_HOST,
                               Keys::OWN_SERVICE_HOST, Keys::UPDATE_HOST, Keys::CLS_HOST, Keys::EASTMONEY_PUSH_HOST,
                               Keys::COMMUNITY_HOST, Keys::THS_DATA_HOST, Keys::XGB_POOL_HOST,
                               Keys::COMMUNITY_WEB_HOST, Keys::SHORT_LINE_HOST, Keys::SHORT_LINE_DATA_HOST,
                               Keys::TENCENT_MINUTE_HOST, Keys::TENCENT_QUOTE_HOST,
                               Keys::THS_MARKET_HOST, Keys::TDX_HOT_HOST, Keys::THS_HOT_HOST, Keys::TGB_HOST,
                               Keys::EASTMONEY_RANK_HOST, Keys::EASTMONEY_QUOTE_HOST, Keys::THS_NEWS_HOST,
                               Keys::EASTMONEY_NEWS_HOST, Keys::TDX_SENTIMENT_HOST, Keys::LHB_APP_HOST,
                               Keys::EASTMONEY_SMART_HOST, Keys::THS_WENCAI_HOST, Keys::TDX_WEB_CALL_HOST})
        Services::setValue(key, base);
    // Each account gets values that carry its number, so a request shows which account it was made
    // for: account 3 has the id "1000003" and a token starting with "tok3".
    for (int n = 1; n <= 10; ++n) {
        Services::setValue(Keys::accountUserIdKey(n), QStringLiteral("100000%1").arg(n));
        Services::setValue(Keys::accountTokenKey(n), testToken(n));
    }
    for (int n = 1; n <= 4; ++n)
        Services::setValue(Keys::deviceIdKey(n), QStringLiteral("dev%1-0000-0000-0000-000000000000").arg(n));
    Services::setValue(Keys::LHB_APP_DEVICE, QStringLiteral("lhb00000-0000-0000-0000-000000000000"));
    Services::setValue(Keys::LHB_APP_SIGN, QStringLiteral("5151515151515151515151515151515a"));
}

// row(4, {{0, "600000"}, {2, "5"}}) gives "600000", "0", "5", "0". Each index must be below
// columns, since the list is not grown for it; where an index is given twice, the later cell wins.
QStringList row(int columns, std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList out;
    for (int i = 0; i < columns; ++i)
        out.append(QStringLiteral("0"));
    for (const auto &cell : cells)
        out[cell.first] = cell.second;
    return out;
}

bool hasAnyItem(const QTableWidget *table)
{
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->item(r, c))
                return true;
    return false;
}

// The result has one entry for each row, so an index in the list is the row's number in the table.
QStringList column(const QTableWidget *table, int c)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts.append(table->item(r, c) ? table->item(r, c)->text() : QString());
    return texts;
}

QStringList headerLabels(const QTableWidget *table)
{
    QStringList labels;
    for (int c = 0; c < table->columnCount(); ++c)
        labels.append(table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return labels;
}

QList<int> columnWidths(const QTableWidget *table)
{
    QList<int> widths;
    for (int c = 0; c < table->columnCount(); ++c)
        widths.append(table->columnWidth(c));
    return widths;
}

QStringList codesOf(const QList<QStringList> &rows)
{
    QStringList codes;
    // value(0) yields an empty string for a row without cells, which keeps the codes in step with
    // the rows.
    for (const QStringList &row : rows)
        codes.append(row.value(0));
    return codes;
}

QColor foreground(const QTableWidget *table, int r, int c)
{
    const QTableWidgetItem *item = table->item(r, c);
    if (!item)
        return QColor();
    const QBrush brush = item->foreground();
    // An item whose colour was never set has a brush of style NoBrush, yet that brush still
    // reports black. The style is what tells "none of its own" from a real black.
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

QStringList timedMessages()
{
    QStringList texts;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget))
            if (box->objectName() == QLatin1String("timedMessageBox") && box->isVisible())
                texts.append(box->text());
    return texts;
}

ShownMessages::ShownMessages()
{
    // A filter on the application object sees the events of the main thread's objects before they
    // do, so a box need not be known beforehand. The application must therefore exist first; Qt
    // drops the filter when this object is destroyed.
    QCoreApplication::instance()->installEventFilter(this);
}

bool ShownMessages::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("timedMessageBox"))
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            // The text is taken as the box is shown, so it outlives the box; a text set later is
            // not recorded.
            shown.append(box->text());
            withTitles.append(box->windowTitle() + QStringLiteral(": ") + box->text());
        }
    // False lets the event go on, so the box is shown as usual.
    return false;
}

void closeTimedMessages()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("timedMessageBox"))
            widget->close();
}

// useFakeHosts stores the same text, so a test can compare a request's token with testToken(n).
QString testToken(int account)
{
    return QStringLiteral("tok%1abcdef0123456789abcdef01234").arg(account);
}

LogCapture::LogCapture()
{
    QMutexLocker lock(&logMutex);
    // A capture begun while another lives joins it: the list is not cleared and the handler is not
    // installed twice, which would make the handler its own predecessor and forward without end.
    // The inner capture thus also sees lines logged before it began.
    if (captures++ == 0) {
        captured.clear();
        previous = qInstallMessageHandler(handler);
    }
}

LogCapture::~LogCapture()
{
    QMutexLocker lock(&logMutex);
    if (--captures == 0)
        qInstallMessageHandler(previous);
}

// Returns a copy made under the lock, so callers can walk it while workers go on logging.
QStringList LogCapture::lines() const
{
    QMutexLocker lock(&logMutex);
    return captured;
}

bool LogCapture::contains(const QString &text) const
{
    for (const QString &line : lines())
        if (line.contains(text))
            return true;
    return false;
}

bool settleRuns(const FakeService &service, int timeoutMs)
{
    // No request count equals -1, so the runs are waited for at least once. If 12 requests were
    // heard when the runs ended and 14 after the margin, another turn follows; the loop ends when
    // a margin passes with the count unchanged. timeoutMs applies to each turn's wait, not to the
    // sum.
    int heard = -1;
    while (heard != service.requests().size()) {
        if (!waitUntil([] { return SerialRuns::underWay() == 0; }, timeoutMs))
            return false;
        heard = service.requests().size();
        // A margin after the runs' end, for the few requests made outside a run (a picture, a lookup a result sets
        // off); a run begun meanwhile is waited for in the next turn.
        QTest::qWait(300);
    }
    return true;
}

// The key includes its colon. From "VmRSS:   12345 kB" the rest is trimmed, cut at the space and
// multiplied by 1024, which gives 12641280 bytes.
qint64 memoryFigure(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

qint64 heldMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    return memoryFigure("VmRSS:");
}

bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

namespace {
// Sets the mask on every thread of the process; a thread that ended since the list was read needs none.
bool setEveryThread(const cpu_set_t &mask)
{
    // Linux lists each thread of the process as a folder named by its id. A failure is noted but
    // the walk goes on, so the other threads still get the mask.
    bool all = true;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (sched_setaffinity(pid_t(task.toInt()), sizeof(mask), &mask) != 0 && errno != ESRCH)
            all = false;
    return all;
}
}

namespace {
// Part k of n as {k, n}; {1, 1} for a program run whole.
QPair<int, int> thisPart()
{
    // An unset variable splits into a single empty entry, so the size check gives {1, 1}. A
    // malformed text or a k outside 1 to n, such as "3/2", also means the whole program.
    const QList<QByteArray> part = qgetenv("TEST_PART").split('/');
    const int k = part.value(0).toInt();
    const int n = part.value(1).toInt();
    if (part.size() != 2 || n < 1 || k < 1 || k > n)
        return {1, 1};
    return {k, n};
}
}

bool inThisPart(int row)
{
    const QPair<int, int> part = thisPart();
    // For "2/3" the rows 1, 4, 7 and so on run here. With {1, 1} the remainder is 0 for each row,
    // so all of them run.
    return row % part.second == part.first - 1;
}

OneProcessor::OneProcessor()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof(mask), &mask) != 0)
        return;
    // Kept as raw bytes so that the header needs no cpu_set_t. It stays empty when the mask could
    // not be read, and the destructor then restores nothing.
    before = QByteArray(reinterpret_cast<const char *>(&mask), sizeof(mask));
    QList<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &mask))
            allowed.append(cpu);
    // With processors 0 to 3 allowed, part 1 takes 3 and part 2 takes 2; part 5 wraps round to 3
    // again.
    const int last = allowed.isEmpty() ? -1 : allowed.at(allowed.size() - 1 - (thisPart().first - 1) % allowed.size());
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(last, &one);
    isConfined = last >= 0 && setEveryThread(one);
}

OneProcessor::~OneProcessor()
{
    if (!before.isEmpty())
        setEveryThread(*reinterpret_cast<const cpu_set_t *>(before.constData()));
}

void useDemoHosts(const FakeService &service) { useDemoHosts(service.baseUrl()); }

// useFakeHosts comes first because it sets the second live host to the plain base, which the next
// line then replaces.
void useDemoHosts(const QString &base)
{
    useFakeHosts(base);
    Services::setValue(Keys::VRN_LIVE_HOST2, base + QStringLiteral("/quote2"));
    Services::setValue(Keys::DOCUMENT_PICTURE_HOSTS, QStringLiteral("127.0.0.1"));
}

bool copyDemoFiles()
{
    const QString demo = FakeService::demoDir() + QStringLiteral("/demo/");
    // The demo's list takes the place of one the folder was given.
    QFile::remove(QStringLiteral("stock-data.json"));
    // QFile::copy does not overwrite: the stock list was removed above for that reason, and a
    // watch list already in the folder makes this return false.
    return QFile::copy(demo + QStringLiteral("stock-data.json"), QStringLiteral("stock-data.json"))
           && QFile::copy(demo + QStringLiteral("myZxg.txt"), QStringLiteral("myZxg.txt"));
}

// QSaveFile writes to a temporary file and puts it in place at commit(), so an existing list is
// replaced whole or left as it was.
bool writeStockList()
{
    QSaveFile file(QStringLiteral("stock-data.json"));
    return file.open(QIODevice::WriteOnly)
           && file.write(u8"{\"浦发银行\": \"600000\", \"平安银行\": \"000001\", \"宁德时代\": \"300750\"}\n") > 0
           && file.commit();
}

// Qt reports a failed string-based connection as a warning that starts with this text; it does not
// stop the program, so the log is where a test can notice it.
QStringList LogCapture::connectWarnings() const
{
    QStringList out;
    for (const QString &line : lines())
        if (line.contains(QLatin1String("QObject::connect")))
            out.append(line);
    return out;
}

// A linear congruential generator modulo 2^32, whose higher bits pick the letter since its low
// bits repeat quickly. Seed 'a' (97) gives x = 3961776006; shifted by 16 that is 60451, which
// leaves 1 when divided by 26, so the text starts with 'b'.
QByteArray variedText(int size, char seed)
{
    QByteArray text;
    quint32 x = quint32(seed);
    while (text.size() < size) {
        x = x * 1103515245u + 12345u;
        text += char('a' + (x >> 16) % 26);
    }
    return text;
}

QString differingPixels(const QImage &a, const QImage &b, int *count)
{
    *count = -1;
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    // Both are brought to one 32-bit format, so that pictures stored differently can be compared
    // pixel by pixel as QRgb.
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    *count = 0;
    QRect box;
    for (int y = 0; y < first.height(); ++y) {
        const auto *left = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        const auto *right = reinterpret_cast<const QRgb *>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            if (left[x] != right[x]) {
                ++*count;
                // Uniting with the empty box yields the pixel itself, and each further one widens
                // it: differences at 2,3 and 5,4 give 4x2 at 2,3. Equal pictures end with 0 pixels
                // in 0x0 at 0,0.
                box |= QRect(x, y, 1, 1);
            }
    }
    return QStringLiteral("%1 pixels differ in %2x%3 at %4,%5")
        .arg(*count)
        .arg(box.width())
        .arg(box.height())
        .arg(box.x())
        .arg(box.y());
}

}

#include "app/metatypes.h"
// Every test registers the cross-thread types as the program does.
Q_CONSTRUCTOR_FUNCTION(registerMetaTypes)
