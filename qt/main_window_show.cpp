#include "qt/main_window_show.h"

#include "qt/maintest.h"
#include "qt/outside_destroy_watch.h"
#include "qt/window_class.h"
#include "window/window_facts.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace zembra::qt {

namespace {

// A window manager frames a top-level window only after it is mapped, and announces the frame's
// extents then; until that moment the window's frame geometry is its client geometry. This
// watches the window from its start until its frame is first known, calls back once, and then
// goes away, so that later moves and resizes by the user stand. Without a window manager, or
// with one that draws no frame, it never calls back.
class FrameExtentsWatch : public QObject {
    Q_OBJECT
public:
    FrameExtentsWatch(QWidget& window, std::function<void()> frameKnown)
        : QObject(&window), window_(window), frameKnown_(std::move(frameKnown)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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
        const std::function<void()> frameKnown = std::move(frameKnown_);
        frameKnown_ = nullptr;
        deleteLater();
        frameKnown();
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> frameKnown_;
};

// Gives the window the outer size of the window facts, frame included, and their place, unless it
// is maximised, minimised or full screen.
void giveOuterSize(QWidget& window) {
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const window::Rect& outer = window::mainWindow().outer;
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    window.resize(outer.width - frame.width(), outer.height - frame.height());
    window.move(outer.left, outer.top);
}

} // namespace

void showMainWindow(TForm1& window) {
    nameWindowClass(window);
    endWhenDestroyedFromOutside(window);
    // Nothing here starts a program maximised or minimised, as Windows' start-up information can.
    window.show();
    giveOuterSize(window);
    // A window manager adds its frame only once the window is mapped; the watch belongs to the
    // window and goes away once it has called back.
    new FrameExtentsWatch(window, [&window] { giveOuterSize(window); });
}

void placeMainWindow(QWidget& window) {
    const window::Rect& outer = window::mainWindow().outer;
    window.move(outer.left, outer.top);
    window.resize(outer.width, outer.height);
}

} // namespace zembra::qt

#include "main_window_show.moc"
