#pragma once

#include <QString>

class Widget;

// What needs the stock list (the whole-market scans, the hot-money details) asks here first.
namespace stocklistgate {

// Shown in place of a scan when there is no list: the scan would walk a market of nothing.
extern const QString EMPTY_LIST;
// The box a scan waits in while the list is being made.
extern const QString WAITING;

// True when the window holds a list. While the list is being made, waits for it in a box that says so (modal;
// cancelling it gives false); with no list, says so and gives false.
bool ready(Widget &window);

}
