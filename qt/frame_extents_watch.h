#pragma once

#include <QObject>

#include <functional>

class QWidget;

// A window manager frames a top-level window only after it is mapped, and announces the frame's
// extents then; until that moment the window's frame geometry is its client geometry. This
// watches the window from its start until its frame is first known, calls back once, and then
// goes away, so that later moves and resizes by the user stand. Without a window manager, or
// with one that draws no frame, it never calls back.
class FrameExtentsWatch : public QObject {
    Q_OBJECT
public:
    FrameExtentsWatch(QWidget& window, std::function<void()> frameKnown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::function<void()> frameKnown_;
};
