#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include <functional>

class TerminalLinker;

// Enters Tonghuashun marks by simulated input, one stock after another: show the stock, Ctrl+I, paste the mark
// text, click the mark box's point. Timer-driven through the platform's waits, so the window stays responsive;
// Esc cancels. Keys go out only while the target window is in front; the user's clipboard is put back at the end.
class ThsMarkInput final : public QObject
{
    Q_OBJECT
public:
    explicit ThsMarkInput(TerminalLinker &linker, QObject *parent = nullptr);

    static constexpr int SHOW_WAIT_MS = 800;
    static constexpr int MARK_KEY_WAIT_MS = 600;
    static constexpr int CLIPBOARD_WAIT_MS = 1000;
    static constexpr int PASTE_WAIT_MS = 1300;
    static constexpr int CLICK_WAIT_MS = 800;
    static constexpr int VK_CONTROL = 0x11;
    static constexpr int VK_I = 0x49;
    static constexpr int VK_V = 0x56;

    // The point saved in dataTHS.txt ("x=<x> y=<y>" on the first line); 0 for a coordinate missing or no number.
    static QPoint readClickPoint(const QString &path);
    // The saved point when both coordinates exceed 100, else the point of the mark box on a common layout.
    static QPoint clickPoint(const QPoint &saved, const QSize &screen);

    // Codes and their mark texts (circled numbers already replaced), walked as far as the shorter list.
    void start(const QStringList &codes, const QStringList &texts, const QPoint &click);
    void cancel();
    bool isRunning() const { return running; }

signals:
    // Once per start: the empty text when every stock was entered, else why the input stopped.
    void finished(QString message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Step = std::function<bool()>; // false: stop (message set)
    struct Timed
    {
        Step step;
        int waitMs;
    };
    void runNext();
    void stop(const QString &message);
    bool beginStock();
    void queueTyping(quintptr window, const QString &code, QList<Timed> &steps);
    bool targetInFront();

    TerminalLinker &linker;
    QList<Timed> queue;
    QStringList codes;
    QStringList texts;
    QPoint click;
    int next = 0;
    quintptr target = 0;
    QString savedClipboard;
    QString stopMessage;
    bool running = false;
    // Tells a wait that fires after a cancel and a new start that it belongs to the old run.
    int generation = 0;
};
