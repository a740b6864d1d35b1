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

    static constexpr int SHOW_MS = 2000;
    static constexpr int MIN_INTERVAL_MS = 10000;
};
