/*
 * Filters the window's own events and compares its frame size with its client size; the first
 * difference ends the watch and runs the callback.
 */
#include "frame_extents_watch.h"

#include <QEvent>
#include <QWidget>

#include <utility>

FrameExtentsWatch::FrameExtentsWatch(QWidget& window, std::function<void()> frameKnown)
    : QObject(&window), window_(window), frameKnown_(std::move(frameKnown)) {
    window.installEventFilter(this);
}

bool FrameExtentsWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || !frameKnown_)
        return false;
    // Reparenting into the frame moves the client area; the extents are asked for afresh then.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowActivate:
        break;
    default:
        return false;
    }
    if (window_.frameGeometry().size() == window_.geometry().size())
        return false;
    window_.removeEventFilter(this);
    // Moved out and cleared before the call, because the callback may resize the window and this
    // object lives on until deleteLater takes effect.
    const std::function<void()> frameKnown = std::move(frameKnown_);
    frameKnown_ = nullptr;
    deleteLater();
    frameKnown();
    return false;
}
