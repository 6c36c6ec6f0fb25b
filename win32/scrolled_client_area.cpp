#include "win32/scrolled_client_area.h"

#include <algorithm>

namespace zembra::win32 {

namespace {

const int lineStep = 16;

int clientLength(HWND window, int bar) {
    RECT client;
    GetClientRect(window, &client);
    return bar == SB_HORZ ? client.right - client.left : client.bottom - client.top;
}

} // namespace

void ScrolledArea::setExtent(HWND window, SIZE extent) {
    horizontal_.extent = extent.cx;
    vertical_.extent = extent.cy;
    onSize(window);
}

void ScrolledArea::onSize(HWND window) {
    update(window, SB_HORZ);
    update(window, SB_VERT);
}

void ScrolledArea::update(HWND window, int bar) {
    Axis& along = axis(bar);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = along.extent - 1;
    info.nPage = UINT(std::max(0, clientLength(window, bar)));
    info.nPos = along.position;
    // Shows or hides the bar, which may change the client area and come back here.
    SetScrollInfo(window, bar, &info, TRUE);
    const int page = clientLength(window, bar);
    scrollTo(window, bar, std::min(along.position, std::max(0, along.extent - page)));
}

void ScrolledArea::onScroll(HWND window, int bar, int request) {
    const Axis& along = axis(bar);
    const int page = clientLength(window, bar);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(window, bar, &info);
    int position = along.position;
    switch (request) {
    case SB_LINEUP:
        position -= lineStep;
        break;
    case SB_LINEDOWN:
        position += lineStep;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = along.extent;
        break;
    default:
        return;
    }
    scrollTo(window, bar, std::clamp(position, 0, std::max(0, along.extent - page)));
}

void ScrolledArea::scrollTo(HWND window, int bar, int position) {
    Axis& along = axis(bar);
    if (position == along.position)
        return;
    const int distance = along.position - position;
    along.position = position;
    SetScrollPos(window, bar, position, TRUE);
    ScrollWindowEx(window, bar == SB_HORZ ? distance : 0, bar == SB_VERT ? distance : 0, nullptr,
                   nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

} // namespace zembra::win32
