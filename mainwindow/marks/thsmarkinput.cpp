/*
 * Enters marks into Tonghuashun stock by stock with simulated keys, the clipboard and a mouse
 * click. start() stores the lists and queues beginStock, which links the next code, picks the
 * windows and puts that stock's timed steps at the head of the queue, with itself as the last one.
 * runNext carries the steps out and returns to the event loop during the waits, so Escape can
 * cancel. A run ends in stop(), which restores the clipboard text and emits finished, with an
 * empty message on success.
 */
#include "thsmarkinput.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>

#include "common/validate.h"
#include "mainwindow/linkage/terminallinker.h"

namespace {
const QString NOT_FOUND = QString::fromUtf8("未找到同花顺窗口,标记已停止!");
const QString NOT_IN_FRONT = QString::fromUtf8("同花顺窗口不在最前,标记已停止!");
const QString CANCELLED = QString::fromUtf8("同花顺标记已取消!");
}

ThsMarkInput::ThsMarkInput(TerminalLinker &linker, QObject *parent) : QObject(parent), linker(linker) {}

QPoint ThsMarkInput::readClickPoint(const QString &path)
{
    int x = 0;
    int y = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QPoint();
    // Only the first line counts: "x=812 y=433" gives (812, 433). A missing or non-numeric part
    // gives 0, which clickPoint then replaces.
    const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
    for (const QString &part : line.split(QLatin1Char(' '))) {
        if (part.startsWith(QLatin1String("x=")))
            x = part.mid(2).toInt();
        if (part.startsWith(QLatin1String("y=")))
            y = part.mid(2).toInt();
    }
    return QPoint(x, y);
}

QPoint ThsMarkInput::clickPoint(const QPoint &saved, const QSize &screen)
{
    // Both values must exceed 100, so (812, 90) is rejected as a whole. The default for a 1366 x
    // 768 screen is (717, 440), with fractions cut off.
    if (saved.x() > 100 && saved.y() > 100)
        return saved;
    return QPoint(static_cast<int>(screen.width() * 0.525), static_cast<int>(screen.height() * 0.574));
}

void ThsMarkInput::start(const QStringList &codeList, const QStringList &textList, const QPoint &point)
{
    if (running)
        return;
    // Code and text belong together by index; a surplus at the end of the longer list is dropped.
    const int n = qMin(codeList.size(), textList.size());
    codes = codeList.mid(0, n);
    texts = textList.mid(0, n);
    click = point;
    next = 0;
    queue.clear();
    stopMessage.clear();
    running = true;
    ++generation;
    // Must be saved before the first step, as the steps overwrite the clipboard.
    savedClipboard = linker.platform().clipboardText();
    qApp->installEventFilter(this);
    queue.append({[this] { return beginStock(); }, 0});
    // Runs the first step at once: with no valid code in the list, finished is emitted before
    // start() returns.
    runNext();
}

void ThsMarkInput::cancel()
{
    if (running)
        stop(CANCELLED);
}

bool ThsMarkInput::eventFilter(QObject *watched, QEvent *event)
{
    if (running && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cancel();
        // Swallows the key, so that Escape does not also close a dialog of the application.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ThsMarkInput::runNext()
{
    while (running && !queue.isEmpty()) {
        // Taken off the queue before it runs, because beginStock rebuilds the queue from inside
        // its step.
        const Timed timed = queue.takeFirst();
        if (!timed.step()) {
            stop(stopMessage);
            return;
        }
        if (timed.waitMs > 0) {
            // stop() and start() both raise generation. A wait left over from a cancelled run then
            // finds another number and does not touch the new run's queue.
            const int run = generation;
            linker.platform().sleepThen(timed.waitMs, this, [this, run] {
                if (run == generation)
                    runNext();
            });
            return;
        }
    }
    if (running)
        stop(QString());
}

void ThsMarkInput::stop(const QString &message)
{
    // The state is settled before finished is emitted, so a receiver can start the next run
    // straight away.
    running = false;
    queue.clear();
    ++generation;
    qApp->removeEventFilter(this);
    linker.platform().setClipboardText(savedClipboard);
    emit finished(message);
}

bool ThsMarkInput::targetInFront()
{
    if (linker.platform().foregroundWindow() == target)
        return true;
    // runNext hands this text to stop() when the step returns false.
    stopMessage = NOT_IN_FRONT;
    return false;
}

// Types nothing itself but appends steps that do. Unlike sendKeysToWindow, it has the front window
// checked before each key and leaves the waits to the event loop.
void ThsMarkInput::queueTyping(quintptr window, const QString &code, QList<Timed> &steps)
{
    // The steps keep a reference to this platform, so it must outlive the run.
    TerminalPlatform &p = linker.platform();
    steps.append({[&p, window] {
                      p.setForegroundWindow(window);
                      return true;
                  },
                  TerminalLinker::FRONT_WAIT_MS});
    for (const QChar digit : code) {
        const int key = digit.toLatin1();
        steps.append({[this, &p, window, key] {
                          if (p.foregroundWindow() != window) {
                              stopMessage = NOT_IN_FRONT;
                              return false;
                          }
                          const int scan = p.scanCodeOf(key);
                          p.sendScanCode(scan, false);
                          p.sendScanCode(scan, true);
                          return true;
                      },
                      TerminalLinker::KEY_PAUSE_MS});
    }
    steps.append({[this, &p, window] {
                      if (p.foregroundWindow() != window) {
                          stopMessage = NOT_IN_FRONT;
                          return false;
                      }
                      p.sendVirtualKey(TerminalPlatform::VK_RETURN, false);
                      p.sendVirtualKey(TerminalPlatform::VK_RETURN, true);
                      return true;
                  },
                  0});
}

bool ThsMarkInput::beginStock()
{
    // Codes that are no stock code are passed over, as the links pass them.
    while (next < codes.size() && !validate::isStockCode(codes.at(next)))
        ++next;
    // Nothing is queued any more, so runNext finds the queue empty and ends the run as a success.
    if (next >= codes.size())
        return true;
    const QString code = codes.at(next);
    const QString text = texts.at(next);
    ++next;
    TerminalPlatform &p = linker.platform();

    // Comes before the windows are chosen, because it sets thsClassicWindowHandle, which is read
    // below.
    linker.linkTHS(code, QString());
    WindowId &ths = linker.thsWindowHandle;
    if (ths && !p.isWindow(ths))
        ths = 0;
    if (!ths)
        linker.findWindow(Terminal::Ths);
    WindowId classic = linker.thsClassicWindowHandle;
    // linkTHS keeps the old handle when it cannot open the process, so it may be stale. This is a
    // copy: clearing it leaves the linker's own value alone.
    if (classic && !p.isWindow(classic))
        classic = 0;
    target = classic ? classic : ths;
    if (!target) {
        stopMessage = NOT_FOUND;
        return false;
    }

    QList<Timed> steps;
    if (ths)
        queueTyping(ths, code, steps);
    // The target is typed into last, so that it is the window in front when the mark keys follow.
    queueTyping(target, code, steps);
    // The last step is Enter, queued without a wait; the window gets time to show the stock before
    // Ctrl+I.
    steps.last().waitMs = SHOW_WAIT_MS;
    steps.append({[this, &p] {
                      if (!targetInFront())
                          return false;
                      p.sendVirtualKey(VK_CONTROL, false);
                      p.sendVirtualKey(VK_I, false);
                      p.sendVirtualKey(VK_I, true);
                      p.sendVirtualKey(VK_CONTROL, true);
                      return true;
                  },
                  MARK_KEY_WAIT_MS});
    // Needs no check of the front window, since it sends no input.
    steps.append({[&p, text] {
                      p.setClipboardText(text);
                      return true;
                  },
                  CLIPBOARD_WAIT_MS});
    steps.append({[this, &p] {
                      if (!targetInFront())
                          return false;
                      p.sendVirtualKey(VK_CONTROL, false);
                      p.sendVirtualKey(VK_V, false);
                      p.sendVirtualKey(VK_V, true);
                      p.sendVirtualKey(VK_CONTROL, true);
                      return true;
                  },
                  PASTE_WAIT_MS});
    steps.append({[this, &p] {
                      if (!targetInFront())
                          return false;
                      p.moveCursor(click);
                      p.sendLeftButton(false);
                      p.sendLeftButton(true);
                      return true;
                  },
                  CLICK_WAIT_MS});
    // Queued instead of called, so the next stock starts only after the click's wait, and long
    // lists do not nest calls.
    steps.append({[this] { return beginStock(); }, 0});
    queue = steps + queue;
    return true;
}
