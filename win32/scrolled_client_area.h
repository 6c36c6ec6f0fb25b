#pragma once

#include <windows.h>

namespace zembra::win32 {

// The window's scroll bars: shown while the client area is smaller than its controls need, and
// moving all the controls with the content when scrolled.
class ScrolledArea {
public:
    // The room the controls need, from the client area's origin.
    void setExtent(HWND window, SIZE extent);

    // The client area changed size: bars shown or hidden, positions kept in range.
    void onSize(HWND window);

    // How far the content is scrolled: the content's point shown at the client area's origin.
    POINT position() const { return {horizontal_.position, vertical_.position}; }

    // A scroll bar request (WM_HSCROLL, WM_VSCROLL, or a wheel turned into one).
    void onScroll(HWND window, int bar, int request);

private:
    struct Axis {
        int extent = 0;
        int position = 0;
    };

    Axis& axis(int bar) { return bar == SB_HORZ ? horizontal_ : vertical_; }
    void update(HWND window, int bar);
    void scrollTo(HWND window, int bar, int position);

    Axis horizontal_;
    Axis vertical_;
};

} // namespace zembra::win32
