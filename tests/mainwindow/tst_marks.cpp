/*
 * Checks how stock marks get into two terminals: for Tdx by rewriting its mark.dat, for Ths by
 * typing codes and pasting mark texts into its window. One Widget is built for the run and works
 * against a FakeTerminal, a temporary folder and a hook that answers its questions. init()
 * rebuilds the Tdx folder and clears the stock data, a test loads rows and calls a menu entry or
 * slot, and the outcome is read from the file bytes, the timed messages or the log of injected
 * input. Ths runs go on in the event loop, so their tests wait for the finished signal.
 */
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "common/failurenotifier.h"
#include "fakeservice.h"
#include "mainwindow/marks/thsmarkinput.h"
#include "mainwindow/ui_widget.h"
#include "mainwindow/widget.h"
#include "platform/fake/faketerminal.h"
#include "support/testsupport.h"

namespace {
const WindowId TDX = 0x100;
const WindowId THS = 0x200;
const WindowId CLASSIC = 0x300;

TopLevelWindow topLevel(WindowId id, const QString &className, const QString &title, ProcessId pid)
{
    TopLevelWindow w;
    w.id = id;
    w.className = className;
    w.title = title;
    w.processId = pid;
    w.visible = true;
    w.enabled = true;
    return w;
}

QByteArray gbk(const QString &text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// Every line, the last one included, ends in CR LF and the text is GBK, so results can be compared
// byte for byte with a mark file.
QByteArray crlf(const QStringList &lines)
{
    return gbk(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Finds a menu entry by a path of captions such as 覆盖标记/连板标记, one recursion per slash. The first
// action with a matching caption decides: if it has no submenu for the rest of the path, the
// result is null and later actions are not tried.
QAction *entry(QMenu *menu, const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    for (QAction *action : menu->actions()) {
        if (action->text() != parts.first())
            continue;
        if (parts.size() == 1)
            return action;
        return action->menu() ? entry(action->menu(), parts.mid(1).join(QLatin1Char('/'))) : nullptr;
    }
    return nullptr;
}

// Writes a menu as text: a submenu as caption(entry,entry), a disabled leaf with [greyed] behind
// it. A disabled submenu gets no such mark.
QStringList captions(QMenu *menu)
{
    QStringList out;
    for (QAction *action : menu->actions()) {
        QString text = action->text();
        if (action->menu())
            text += QLatin1Char('(') + captions(action->menu()).join(QLatin1Char(',')) + QLatin1Char(')');
        else if (!action->isEnabled())
            text += QStringLiteral("[greyed]");
        out.append(text);
    }
    return out;
}

// The injected input of a run: what reaches the desktop, without the look-ups.
QStringList injected(const QStringList &calls)
{
    static const QStringList kinds {"setForegroundWindow", "scanCode ", "virtualKey", "setClipboardText",
                                    "moveCursor", "leftButton", "sleep", "sendMessage"};
    QStringList out;
    for (const QString &call : calls)
        for (const QString &kind : kinds)
            if (call.startsWith(kind))
                out.append(call);
    return out;
}

// The expected log of one stock code typed into a window. The scan codes of the digit keys run
// from 2 for the key 1 to 0xa for 9, with 0 last at 0xb, so 6 gives 0x7. For 600519 that is 6 * 3
// entries, and with two before and two after it comes to 22.
QStringList typed(const QString &window, const QString &code)
{
    QStringList out {"setForegroundWindow " + window, "sleep 100"};
    for (const QChar digit : code) {
        const int scan = digit == QLatin1Char('0') ? 0x0b : digit.digitValue() + 1;
        const QString hex = QStringLiteral("0x") + QString::number(scan, 16);
        out << "scanCode " + hex + " down" << "scanCode " + hex + " up" << "sleep 120";
    }
    out << "virtualKey 0xd down" << "virtualKey 0xd up";
    return out;
}

// The expected log after the code is typed: Ctrl+I, the mark text pasted through the clipboard
// with Ctrl+V, then a left click at the point. The pauses are part of the comparison, so a changed
// pause in the runner has to be changed here too.
QStringList markKeysAndClick(const QString &text, const QPoint &point)
{
    return {"sleep 800", "virtualKey 0x11 down", "virtualKey 0x49 down", "virtualKey 0x49 up",
            "virtualKey 0x11 up", "sleep 600", "setClipboardText " + text, "sleep 1000", "virtualKey 0x11 down",
            "virtualKey 0x56 down", "virtualKey 0x56 up", "virtualKey 0x11 up", "sleep 1300",
            QStringLiteral("moveCursor %1 %2").arg(point.x()).arg(point.y()), "leftButton down", "leftButton up",
            "sleep 800"};
}
}

class TestMarks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void menusInOrder();
    void menuOpensBelowItsButton();
    void entriesRouted_data();
    void entriesRouted();
    void overKeepsTheTerminalsMarksAndBacksUp();
    void markFileRefused_data();
    void markFileRefused();
    void unreadableFileAborts();
    void wholeMarketAsksFirst();
    void clearAsksAndDeletes();
    void thsSequence_data();
    void thsSequence();
    void thsStops_data();
    void thsStops();
    void escCancels();
    void clickPoints_data();
    void clickPoints();
    void clickPointSaved();

private:
    QString tdxDir() const { return folder.path() + QStringLiteral("/tdx"); }
    QString markPath() const { return tdxDir() + QStringLiteral("/T0002/mark.dat"); }
    void loadCls();
    QStringList runThs(const QString &slot);

    FakeService service;
    QTemporaryDir folder;
    FakeTerminal fake;
    Widget *window = nullptr;
    testsupport::LogCapture *log = nullptr;
    QStringList questions;
    bool answer = true;
};

// The current folder is the temporary one because dataTHS.txt is used by relative path. The hook
// set at the end notes each question and returns answer, so a test plays the user; it captures
// this, which outlives the window deleted in cleanupTestCase().
void TestMarks::initTestCase()
{
    QVERIFY(service.start());
    testsupport::useFakeHosts(service);
    FailureNotifier::setPresenter([](const QString &, int) {});
    QVERIFY(QDir::setCurrent(folder.path()));
    Platform::setTerminal(&fake);
    log = new testsupport::LogCapture;
    window = new Widget;
    window->confirmMarks = [this](const QString &question) {
        questions.append(question);
        return answer;
    };
}

void TestMarks::cleanupTestCase()
{
    delete window;
    Platform::setTerminal(nullptr);
    const QStringList warnings = log->connectWarnings();
    delete log;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

// Starts each test and data row with one running Tdx: window TDX belongs to process 41, whose
// image lies in tdxDir(), and the mark file has its place in T0002 beside it.
void TestMarks::init()
{
    fake = FakeTerminal();
    fake.windows << topLevel(TDX, "TdxW_MainFrame_Class", QString::fromUtf8("通达信金融终端"), 41);
    fake.processes << FakeTerminal::Process {41, "TdxW.exe", tdxDir() + "/TdxW.exe"};
    // Removes the mark file, backup or link that the last row left, so each row starts with an
    // empty T0002.
    QDir(tdxDir()).removeRecursively();
    QVERIFY(QDir().mkpath(tdxDir() + "/T0002"));
    QFile::remove("dataTHS.txt");
    TerminalLinker &linker = window->terminalLinker;
    linker.tdxWindowHandle = linker.thsWindowHandle = linker.thsClassicWindowHandle = 0;
    window->limitUpSource.clear();
    window->ztbLtgData = QJsonObject();
    window->agztyyRows.clear();
    window->markDatDocument = markfile::Document();
    // The date comes out in the [TIME] lines as 20240517, and the screen size decides the fallback
    // click point.
    window->ui->dateEdit->setDate(QDate(2024, 5, 17));
    window->screenWidth = 1920;
    window->screenHeight = 1080;
    questions.clear();
    answer = true;
}

// Runs after a failed test too; a message left open would be counted by the next test's
// timedMessages().
void TestMarks::cleanup()
{
    testsupport::closeTimedMessages();
}

void TestMarks::loadCls()
{
    window->limitUpSource = QStringLiteral("cls");
    // Column 0 holds the code, 6 the board count, 7 the reason word and 8 the longer reason. 首板
    // counts as 1, so the first marking mode writes 2白酒 and 1锂电. ztbLtgData knows 600519 alone,
    // which gives 龙一+白酒 against a bare +锂电.
    window->clsztRows = {{"600519", "贵州茅台", "1700", "10%", "09:30", "2万亿", "2", "白酒", "业绩"},
                         {"300750", "宁德时代", "200", "20%", "10:00", "1万亿", "首板", "锂电", "储能"}};
    window->ztbLtgData = QJsonObject {{"600519", QString::fromUtf8("龙一")}};
}

void TestMarks::menusInOrder()
{
    QScopedPointer<QMenu> tdx(window->buildTdxMarkMenu());
    QCOMPARE(captions(tdx.data()),
             (QStringList {"覆盖标记(连板标记,龙头标记,正常标记)", "清空标记", "A股涨停标记",
                           "标记颜色设置" + QString(window->markMenuToCome().contains("handleOptionBJYS()")
                                                   ? "[greyed]" : "")}));
    QScopedPointer<QMenu> ths(window->buildThsMarkMenu());
    QCOMPARE(captions(ths.data()).mid(0, 2), (QStringList {"覆盖标记(连板标记,龙头标记,正常标记)", "定位坐标"}));
    QVERIFY(captions(ths.data()).at(2).startsWith(QString::fromUtf8("同花顺标记教程")));
    QCOMPARE(captions(ths.data()).size(), 3);
    // An entry greyed for a slot to come names a slot that does not exist yet.
    for (const QString &slot : Widget::markMenuToCome())
        QVERIFY2(window->metaObject()->indexOfSlot(slot.toLatin1().constData()) < 0, qPrintable(slot));
}

void TestMarks::menuOpensBelowItsButton()
{
    for (QPushButton *button : {window->ui->pushButton_bjtdx, window->ui->pushButton_bjths}) {
        window->markDatDocument = markfile::parse("[MARK]\r\n01600519=7\r\n");
        QPoint shownAt;
        QPoint expected;
        QString firstEntry;
        // click() does not return while the menu is open, so the checks are queued beforehand and
        // run inside the menu's event loop; closing the menu there lets click() return.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            shownAt = menu->pos();
            // A menu that would leave the screen is moved left onto it.
            const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
            const QRect screen = menu->screen()->geometry();
            // right() is the last column of the screen, so right() + 1 - width is the furthest
            // left edge that still fits: on a screen 1920 wide that begins at 0, a menu of 200 may
            // start at 1720.
            expected = QPoint(qMin(corner.x(), screen.right() + 1 - menu->width()), corner.y());
            firstEntry = menu->actions().value(0)->text();
            menu->close();
        });
        button->click();
        QCOMPARE(shownAt, expected);
        QCOMPARE(firstEntry, QString::fromUtf8("覆盖标记"));
        // Marks read at an earlier opening are not carried over.
        QVERIFY(window->markDatDocument.isEmpty());
    }
}

// In tipWord a | stands for a line break. 600519 is written with the prefix 01 and 300750 with 00.
// The last two rows hold no =, which is how entriesRouted() knows them for messages.
void TestMarks::entriesRouted_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("tipWord"); // the [TIPWORD] lines written, or the message shown
    QTest::newRow("连板") << "tdx" << "覆盖标记/连板标记" << "01600519=2白酒|00300750=1锂电";
    QTest::newRow("龙头") << "tdx" << "覆盖标记/龙头标记" << "01600519=龙一+白酒|00300750=+锂电";
    QTest::newRow("正常") << "tdx" << "覆盖标记/正常标记" << "01600519=白酒|00300750=锂电";
    QTest::newRow("清空") << "tdx" << "清空标记" << "清除成功!";
    QTest::newRow("A股") << "tdx" << "A股涨停标记" << "先切换到A股涨停原因页面加载完数据!";
}

void TestMarks::entriesRouted()
{
    QFETCH(QString, menu);
    QFETCH(QString, path);
    QFETCH(QString, tipWord);
    loadCls();
    QScopedPointer<QMenu> built(window->buildTdxMarkMenu());
    QAction *action = entry(built.data(), path);
    QVERIFY(action);
    action->trigger();
    if (!tipWord.contains(QLatin1Char('='))) {
        QCOMPARE(testsupport::timedMessages(), QStringList {tipWord});
        return;
    }
    const QByteArray file = readAll(markPath());
    // The header is 9 characters and its line break 2, hence 11. The cut ends at the next section
    // header, so just the [TIPWORD] lines are compared.
    const int from = file.indexOf("[TIPWORD]\r\n") + 11;
    const QByteArray lines = file.mid(from, file.indexOf("[TIPCOLOR]") - from);
    QCOMPARE(QTextCodec::codecForName("GBK")->toUnicode(lines), tipWord.replace('|', "\r\n") + "\r\n");
    QCOMPARE(testsupport::timedMessages(), QStringList {"标记成功,请重新载入或者重启通达信!"});
}

// Marks for 600519 and 300750 are merged into a file that knows 600519 and 000001. The known code
// keeps its place and gets the new texts, the new one is appended to each section, and 000001 and
// the section [OWN] stay as they were. The backup holds the bytes from before the merge.
void TestMarks::overKeepsTheTerminalsMarksAndBacksUp()
{
    const QByteArray before = crlf({"[MARK]", "01600519=7", "00000001=7", "[TIP]", "00000001=旧", "[TIPWORD]",
                                    "01600519=旧原因", "00000001=银行", "[TIPCOLOR]", "[TIME]", "[OWN]", "k=v"});
    QVERIFY(writeAll(markPath(), before));
    loadCls();
    window->handleOptionFGBJ_NORMAL();
    QCOMPARE(readAll(markPath()),
             crlf({"[MARK]", "01600519=7", "00000001=7", "00300750=7", "[TIP]", "00000001=旧", "01600519=业绩",
                   "00300750=储能", "[TIPWORD]", "01600519=白酒", "00000001=银行", "00300750=锂电", "[TIPCOLOR]",
                   "01600519=16048642", "00300750=16048642", "[TIME]", "01600519=20240517", "00300750=20240517",
                   "[OWN]", "k=v"}));
    QCOMPARE(readAll(markPath() + ".bak"), before);
}

void TestMarks::markFileRefused_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no terminal") << "no window" << "通达信未打开!";
    QTest::newRow("other program") << "other exe" << "找到的窗口不是通达信程序,未标记!";
    QTest::newRow("no T0002") << "no folder" << "通达信文件路径获取失败";
    QTest::newRow("T0002 a link") << "folder link" << "通达信T0002文件夹是链接,未标记!";
    QTest::newRow("mark.dat a link") << "file link" << "通达信标记文件是链接,未标记!";
}

// The link cases point at a mark file outside the terminal's folder. It must come out unchanged
// and without a backup beside it, which shows that no write followed the link.
void TestMarks::markFileRefused()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const QString elsewhere = folder.path() + "/elsewhere";
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(writeAll(elsewhere + "/mark.dat", "[MARK]\r\n"));
    if (fault == "no window")
        fake.windows.clear();
    if (fault == "other exe")
        fake.processes[0].imagePath = tdxDir() + "/notepad.exe";
    if (fault == "no folder" || fault == "folder link")
        QVERIFY(QDir(tdxDir() + "/T0002").removeRecursively());
    if (fault == "folder link")
        QVERIFY(QFile::link(elsewhere, tdxDir() + "/T0002"));
    if (fault == "file link")
        QVERIFY(QFile::link(elsewhere + "/mark.dat", markPath()));
    loadCls();
    window->handleOptionFGBJ();
    QCOMPARE(testsupport::timedMessages(), QStringList {message});
    testsupport::closeTimedMessages();
    window->handleOptionCLEAR();
    QCOMPARE(testsupport::timedMessages(), QStringList {message});
    // The file is checked before the question is put, so a refused clear asks nothing.
    QVERIFY(questions.isEmpty());
    QCOMPARE(readAll(elsewhere + "/mark.dat"), QByteArray("[MARK]\r\n"));
    QVERIFY(!QFile::exists(elsewhere + "/mark.dat.bak"));
}

void TestMarks::unreadableFileAborts()
{
    // A folder in the file's place exists and cannot be read as a file.
    QVERIFY(QDir().mkpath(markPath()));
    loadCls();
    window->handleOptionFGBJ();
    QCOMPARE(testsupport::timedMessages(), QStringList {"通达信标记文件读取失败,未标记!"});
    // The folder must still be there: a failed read must not end in a new file.
    QVERIFY(QFileInfo(markPath()).isDir());
}

// Three rows with 600519 twice make the 2 of the question. On yes the file is replaced, not
// merged: 600000 is gone, and the doubled stock has one line per section.
void TestMarks::wholeMarketAsksFirst()
{
    QVERIFY(writeAll(markPath(), crlf({"[MARK]", "01600000=7"})));
    window->agztyyRows = {{"600519", "贵州茅台", "白酒", "业绩"}, {"000001", "平安银行", "银行", "低估"},
                          {"600519", "贵州茅台", "白酒", "业绩"}};
    answer = false;
    window->handleOptionALL();
    QCOMPARE(questions, QStringList {"确定用2只A股涨停股票的标记替换通达信现有的全部标记吗?"});
    QCOMPARE(readAll(markPath()), crlf({"[MARK]", "01600000=7"}));
    answer = true;
    window->handleOptionALL();
    QCOMPARE(readAll(markPath()),
             crlf({"[MARK]", "01600519=7", "00000001=7", "[TIP]", "01600519=业绩", "00000001=低估", "[TIPWORD]",
                   "01600519=白酒", "00000001=银行", "[TIPCOLOR]", "01600519=16048642", "00000001=16048642",
                   "[TIME]", "01600519=20240517", "00000001=20240517"}));
}

void TestMarks::clearAsksAndDeletes()
{
    const QByteArray before = crlf({"[MARK]", "01600519=7", "00000001=7", "01600519=7"});
    QVERIFY(writeAll(markPath(), before));
    answer = false;
    window->handleOptionCLEAR();
    // Two stocks from three lines, as 600519 is listed twice. After a no the file has to stay.
    QCOMPARE(questions, QStringList {"确定清空通达信标记吗? 将删除2只股票的标记."});
    QVERIFY(QFile::exists(markPath()));
    answer = true;
    window->handleOptionCLEAR();
    QVERIFY(!QFile::exists(markPath()));
    QCOMPARE(readAll(markPath() + ".bak"), before);
    QCOMPARE(testsupport::timedMessages(), QStringList {"清除成功!"});
    // After clearing, an "over" writes only the given codes.
    loadCls();
    window->handleOptionFGBJ();
    QVERIFY(readAll(markPath()).startsWith("[MARK]\r\n01600519=7\r\n00300750=7\r\n[TIP]"));
}

// Starts a marking slot by name and returns the message of the finished signal, which is empty
// when the run went through. Texts in angle brackets stand for a run that did not start or did not
// end within 20 seconds.
QStringList TestMarks::runThs(const QString &slot)
{
    ThsMarkInput *runner = window->thsMarkRunner();
    // The spy is connected before the start, because a run that fails at once may send finished
    // before invokeMethod() returns; isRunning() is then false and the wait is skipped.
    QSignalSpy done(runner, &ThsMarkInput::finished);
    fake.calls.clear();
    QMetaObject::invokeMethod(window, slot.toLatin1().constData());
    if (runner->isRunning() && !testsupport::received(done, 20000))
        return {"<not finished>"};
    return done.isEmpty() ? QStringList {"<no run>"} : QStringList {done.first().first().toString()};
}

void TestMarks::thsSequence_data()
{
    QTest::addColumn<bool>("classic");
    QTest::newRow("Tonghuashun window only") << false;
    QTest::newRow("classic window known") << true;
}

void TestMarks::thsSequence()
{
    QFETCH(bool, classic);
    fake.windows << topLevel(THS, "", QString::fromUtf8("同花顺远航版"), 51);
    if (classic) {
        fake.processes << FakeTerminal::Process {61, "hexin.exe", "C:/ths/hexin.exe"};
        fake.windows << topLevel(CLASSIC, "", QString::fromUtf8("同花顺"), 61);
    }
    fake.clipboard = QStringLiteral("user text");
    window->limitUpSource = QStringLiteral("ths");
    QStringList first, second;
    for (int i = 0; i < 15; ++i)
        first << QString(), second << QString();
    // Columns 0, 4 and 9 of the 15 hold the code, the reason and the board count. The circled ⑫
    // must be pasted as 12, giving 12AI.
    first[0] = "600519";
    first[4] = QString::fromUtf8("⑫AI");
    first[9] = QString::fromUtf8("首板");
    second[0] = "000001";
    second[4] = QString::fromUtf8("银行");
    second[9] = QString::fromUtf8("2天2板");
    window->thsztjjRows = {first, second};

    QCOMPARE(runThs("handleOptionthsNORMAL"), QStringList {""});
    const QString target = classic ? "0x300" : "0x200";
    const QPoint fallback(1008, 619);
    QStringList expected;
    // For each stock the code is typed into 0x200 and then into the target. With a classic window
    // the target is 0x300 and a message to it comes first; without one the same window gets the
    // code twice.
    for (int i = 0; i < 2; ++i) {
        const QString code = i == 0 ? "600519" : "000001";
        if (classic)
            expected << QStringLiteral("sendMessage 0x300 1168 0 0x%1 1000ms")
                            .arg(QString::number(FakeTerminal::addressOf(i), 16));
        expected << typed("0x200", code) << typed(target, code)
                 << markKeysAndClick(i == 0 ? "12AI" : QString::fromUtf8("银行"), fallback);
    }
    expected << "setClipboardText user text";
    QCOMPARE(injected(fake.calls), expected);
    QCOMPARE(fake.clipboard, QStringLiteral("user text"));
}

void TestMarks::thsStops_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no window") << "no window" << "未找到同花顺窗口,标记已停止!";
    QTest::newRow("window kept behind") << "behind" << "同花顺窗口不在最前,标记已停止!";
}

void TestMarks::thsStops()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    if (fault != "no window")
        fake.windows << topLevel(THS, "", QString::fromUtf8("同花顺金融大师"), 51);
    fake.foregroundRefused = fault == "behind";
    fake.clipboard = QStringLiteral("user text");
    loadCls();
    QCOMPARE(runThs("handleOptionthsLBBJ"), QStringList {message});
    QCOMPARE(testsupport::timedMessages(), QStringList {message});
    const QStringList sent = injected(fake.calls);
    QVERIFY2(!sent.join(' ').contains("virtualKey 0x49") && !sent.join(' ').contains("scanCode"),
             qPrintable(sent.join('\n')));
    QCOMPARE(fake.clipboard, QStringLiteral("user text"));
}

void TestMarks::escCancels()
{
    fake.windows << topLevel(THS, "", QString::fromUtf8("同花顺远航版"), 51);
    fake.clipboard = QStringLiteral("user text");
    loadCls();
    ThsMarkInput *runner = window->thsMarkRunner();
    QSignalSpy done(runner, &ThsMarkInput::finished);
    window->handleOptionthsLYBJ();
    QVERIFY(runner->isRunning());
    // The key is delivered within keyClick(), so the run must have ended by the next line, without
    // another turn of the event loop.
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().first().toString(), QString::fromUtf8("同花顺标记已取消!"));
    const int sentAtCancel = fake.calls.size();
    // The fake's pauses are timers of 0 ms: the step the cancel cut short would have come by a later one's shot.
    QVERIFY(testsupport::pastTimerOf(0));
    QCOMPARE(fake.calls.size(), sentAtCancel);
    QCOMPARE(fake.clipboard, QStringLiteral("user text"));
    // Esc now reaches the window again.
    QVERIFY(!runner->isRunning());
}

// A coordinate of 100 or a line that cannot be read drops the whole point, even if its other half
// is good. The fallback follows the screen: 1008 of 1920 and 717 of 1366 are both about 0.525 of
// the width, 619 of 1080 and 440 of 768 about 0.573 of the height.
void TestMarks::clickPoints_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("point");
    QTest::newRow("saved 500 300") << QByteArray("x=500 y=300\n") << QSize(1920, 1080) << QPoint(500, 300);
    QTest::newRow("x 100") << QByteArray("x=100 y=300\n") << QSize(1920, 1080) << QPoint(1008, 619);
    QTest::newRow("y 100") << QByteArray("x=500 y=100\n") << QSize(1920, 1080) << QPoint(1008, 619);
    QTest::newRow("no y") << QByteArray("x=500\n") << QSize(1920, 1080) << QPoint(1008, 619);
    QTest::newRow("space after x=") << QByteArray("x= 500 y=300\n") << QSize(1920, 1080) << QPoint(1008, 619);
    QTest::newRow("no file, 1366 x 768") << QByteArray() << QSize(1366, 768) << QPoint(717, 440);
}

void TestMarks::clickPoints()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, screen);
    QFETCH(QPoint, point);
    if (!file.isEmpty())
        QVERIFY(writeAll("dataTHS.txt", file));
    QCOMPARE(ThsMarkInput::clickPoint(ThsMarkInput::readClickPoint("dataTHS.txt"), screen), point);
}

void TestMarks::clickPointSaved()
{
    QString title;
    // The open dialog keeps handleOptionCLEARTHS() from returning, so the input is queued first
    // and ends with reject(). Without that last step the call would go on waiting.
    auto fill = [&](const QString &x, const QString &y) {
        QTimer::singleShot(0, [&, x, y] {
            auto *dialog = window->findChild<QDialog *>("thsClickPointDialog");
            QVERIFY(dialog);
            title = dialog->windowTitle();
            window->thsXEdit->setText(x);
            window->thsYEdit->setText(y);
            window->thsSaveButton->click();
            dialog->reject();
        });
        window->handleOptionCLEARTHS();
    };
    fill("1200", "650");
    QCOMPARE(title, QString::fromUtf8("同花顺定位标记"));
    QCOMPARE(readAll("dataTHS.txt"), QByteArray("x=1200 y=650\n"));
    QCOMPARE(testsupport::timedMessages(), QStringList {"保存生效!"});
    testsupport::closeTimedMessages();
    // With y empty nothing may be written: the file keeps 1200 and 650 from the first call.
    fill("1300", "");
    QCOMPARE(readAll("dataTHS.txt"), QByteArray("x=1200 y=650\n"));
    QCOMPARE(testsupport::timedMessages(), QStringList {"请填写横坐标和纵坐标!"});
}

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"
