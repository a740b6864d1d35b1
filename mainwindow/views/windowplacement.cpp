#include <QDataStream>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "mainwindow/settings/settingsfiles.h"
#include "mainwindow/widget.h"

namespace {
// The frame a window manager adds, until the shown window has its own: a title bar and thin borders.
const QMargins ASSUMED_FRAME(4, 30, 4, 4);
// The head of QWidget::saveGeometry() in every format Qt 5 writes.
constexpr quint32 GEOMETRY_MAGIC = 0x1D9D0CB;

// Where the window was when it closed, as QWidget::saveGeometry() keeps it: the frame's rectangle, title bar and
// borders included, and the window's own (its normal one when maximized).
struct Saved
{
    bool valid = false;
    QRect frame;
    QRect normal;
    bool maximized = false;
};

// Reads the head of the saved geometry; anything else (empty, another format) is not valid.
Saved readSaved(const QByteArray &geometry)
{
    Saved saved;
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    qint32 screenNumber = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> magic >> major >> minor >> saved.frame >> saved.normal >> screenNumber >> maximized >> fullScreen;
    saved.maximized = maximized != 0;
    saved.valid = stream.status() == QDataStream::Ok && magic == GEOMETRY_MAGIC && major >= 1
                  && saved.frame.isValid() && saved.normal.isValid();
    return saved;
}

// The present screen whose free area holds the saved window: for a maximized one, the screen of its normal place.
QScreen *screenHolding(const Saved &saved)
{
    if (saved.maximized)
        return QGuiApplication::screenAt(saved.normal.center());
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(saved.frame))
            return screen;
    return nullptr;
}
}

QMargins Widget::windowFrame() const
{
    if (!isVisible())
        return ASSUMED_FRAME;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QMargins Widget::currentFrame() const
{
    // The frame the window manager gave, once it framed the window; the one fitted with until then (or without one).
    const QMargins shown = isVisible() ? windowFrame() : QMargins();
    return shown.isNull() ? fitFrame : shown;
}

void Widget::placeWithin(const QRect &area, const QMargins &frame)
{
    fitArea = area;
    fitFrame = frame;
    // A window not shown yet is placed by the window manager: a position given before the show reaches X as the
    // client's, with the title bar above it off the area. Once framed it is checked (keepOnScreen).
    if (isVisible())
        moveOnto(area, currentFrame());
}

void Widget::placeWindow()
{
    const QByteArray geometry = settingsfiles::readWindowGeometry();
    const Saved saved = readSaved(geometry);
    QScreen *home = saved.valid ? screenHolding(saved) : nullptr;
    if (!home) {
        // A first start, or a place no screen has now: fitted to the screen the window opens on.
        QScreen *on = saved.valid ? QGuiApplication::primaryScreen() : screen();
        if (on)
            fitToScreen(on->availableGeometry(), windowFrame());
        if (saved.valid && saved.maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    fitToScreen(home->availableGeometry(), windowFrame());
    restoreGeometry(geometry);
    if (saved.maximized)
        return;
    // Qt moved the hidden window; the frame goes to its place once the manager framed it. The size is given again
    // then: before the style sheet the bars' minimum is wider than the window was.
    setAttribute(Qt::WA_Moved, false);
    pendingPlace = QRect(saved.frame.topLeft(), saved.normal.size());
    placePending = true;
}

void Widget::saveWindowPlacement()
{
    if (!settingsfiles::writeWindowGeometry(saveGeometry()))
        qWarning("could not keep the window's place in %s", qPrintable(settingsfiles::SELECT_INI));
}

void Widget::moveOnto(const QRect &area, const QMargins &frame)
{
    // A window placed partly off the area moves onto it; one placed within it stays.
    const QRect outer(pos(), size().grownBy(frame));
    if (!area.contains(outer))
        move(qBound(area.left(), outer.left(), qMax(area.left(), area.right() + 1 - outer.width())),
             qBound(area.top(), outer.top(), qMax(area.top(), area.bottom() + 1 - outer.height())));
}

void Widget::keepOnScreen()
{
    if (fitArea.isEmpty() || !isVisible() || isMaximized() || isFullScreen())
        return;
    const QMargins frame = currentFrame();
    // A window within its area stays as the user left it.
    if (fitArea.contains(QRect(pos(), size().grownBy(frame))))
        return;
    // The bars' minimum was measured before the window was shown and styled, when their hints were wider.
    resize(size().boundedTo(fitArea.size().shrunkBy(frame)).expandedTo(minimumSize()));
    moveOnto(fitArea, frame);
}

void Widget::fitWindowTo(const QRect &area)
{
    if (area.isEmpty())
        return;
    const QMargins frame = currentFrame();
    if (isMaximized() || isFullScreen() || area.contains(QRect(pos(), size().grownBy(frame)))) {
        // Never shrunk or moved where it lies within its screen; the bars are laid out for that screen.
        fitArea = area;
        fitFrame = frame;
        fitWidth = area.marginsRemoved(frame).width();
        applyWidthLimits();
        return;
    }
    fitToScreen(area, frame);
}

void Widget::followScreen(QScreen *screen)
{
    QObject::disconnect(screenAreaWatch);
    if (!screen)
        return;
    screenAreaWatch = connect(screen, &QScreen::availableGeometryChanged, this, &Widget::fitWindowTo);
    fitWindowTo(screen->availableGeometry());
}

void Widget::watchScreen()
{
    QWindow *handle = windowHandle();
    if (!handle || screenWatched)
        return;
    screenWatched = true;
    connect(handle, &QWindow::screenChanged, this, &Widget::followScreen);
    screenAreaWatch = connect(handle->screen(), &QScreen::availableGeometryChanged, this, &Widget::fitWindowTo);
}

void Widget::placeShownWindow()
{
    awaitingFrame = false;
    if (placePending && !isMaximized()) {
        resize(pendingPlace.size());
        move(pendingPlace.topLeft());
    }
    placePending = false;
    keepOnScreen();
}

bool Widget::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        watchScreen();
        awaitingFrame = true;
        break;
    // The manager's move that frames the window comes before its first paint; a window nobody frames is painted
    // without one.
    case QEvent::Move:
        if (awaitingFrame && !windowFrame().isNull())
            placeShownWindow();
        break;
    case QEvent::Paint:
        if (awaitingFrame)
            placeShownWindow();
        break;
    // The window's layout has just taken its new minimum: a page shown, a bar's control shown or hidden, a style.
    case QEvent::LayoutRequest:
        keepOnScreen();
        break;
    default:
        break;
    }
    return done;
}
