#pragma once

#include <QString>

class QWidget;

// The narrowest a timed message box gets: its title bar shows "提示" and its buttons beside a short message.
constexpr int TIMED_MESSAGE_MIN_WIDTH = 260;

// A message box titled "提示" that closes itself after ms milliseconds; returns at once. GUI thread only.
void showTimedMessage(const QString &message, int ms);

// Says that no browser could open a web address, with the address selectable to copy; returns at once. The box is
// not modal and stays above the window it belongs to (none: a box of its own); an address whose box still stands is
// not told again.
void showManualAddress(const QString &address, QWidget *window = nullptr);

// The program ends with its main window: from its close the boxes above close and no new one opens, until a window
// is made again (allowMessageBoxes).
void closeMessageBoxes();
void allowMessageBoxes();
