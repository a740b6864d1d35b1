#pragma once

#include <QByteArray>
#include <QRect>

// Where the window was when it closed, as QWidget::saveGeometry() keeps it.
namespace windowplacement {
struct Saved
{
    bool valid = false;
    // The frame's rectangle, title bar and borders included, and the window's own (the normal one when maximized).
    QRect frame;
    QRect normal;
    bool maximized = false;
};
// Reads the head of the saved geometry; anything else (empty, another format) is not valid.
Saved readSaved(const QByteArray &geometry);
}
