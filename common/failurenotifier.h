#pragma once

#include <functional>

#include <QString>

// One notifier on the GUI thread for failed requests: "网络请求失败" for 2000 ms, at most once every 10 s.
// notify() may be called from any thread.
class FailureNotifier
{
public:
    static void notify();
    // Replaces what is shown (tests count calls instead of showing a box); an empty function restores the box.
    static void setPresenter(std::function<void(const QString &, int)> presenter);
    // Forgets when the message was last shown.
    static void resetThrottle();
    // From the main window's construction until it is shown, a failure waits and is shown once the window is up:
    // a box shown before the window would end up beneath it. A window closed unshown drops what waits.
    static void holdUntilWindowShown();
    // A notice of start-up (settings refused) waits for the window as a failure does and is then shown once, in a
    // box of its own, not throttled; without a window held it is shown at once.
    static void tellOnceShown(const QString &text, int ms);
    static void windowShown();
    // From the main window's close nothing is told until a window is held again: the program is ending.
    static void windowClosed();
    static void windowGone();

    static constexpr int SHOW_MS = 2000;
    static constexpr int MIN_INTERVAL_MS = 10000;
};
