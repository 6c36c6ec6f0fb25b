#pragma once

namespace zembra::window {

// A control's place in pixels: its top-left corner relative to the parent's client area, and its
// size.
struct Rect {
    int left;
    int top;
    int width;
    int height;

    bool operator==(const Rect& other) const {
        return left == other.left && top == other.top && width == other.width &&
               height == other.height;
    }
};

// The size of an area in pixels.
struct Extent {
    int width;
    int height;

    bool operator==(const Extent& other) const {
        return width == other.width && height == other.height;
    }
};

} // namespace zembra::window
