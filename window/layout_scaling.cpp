/*
 * Scales places by the ratio of the actual to the design height of "0", with all rounding done in
 * mulDiv.
 */
#include "window/layout_scaling.h"

#include <algorithm>
#include <cstdint>

namespace zembra::window {

int mulDiv(int a, int b, int c) {
    // Widened first, so that the product can't overflow int. The divisor c must not be 0.
    const std::int64_t product = std::int64_t(a) * b;
    // Half the divisor takes the sign of the quotient, as division truncates towards zero: -7 * 1
    // / 2 becomes (-7 - 1) / 2 = -4.
    const std::int64_t half = (product < 0) == (c < 0) ? c / 2 : -(c / 2);
    return int((product + half) / c);
}

int scaledFontPixels(const WindowFacts& window, int logicalDpi) {
    return mulDiv(window.fontPixelHeight, logicalDpi, window.designDpi);
}

Rect scaledRect(const Rect& place, int numerator, int denominator) {
    // At 5 / 4, left 39 and width 94 give edges 49 and 166, so the width is 117, though 94 alone
    // would scale to 118.
    const int left = mulDiv(place.left, numerator, denominator);
    const int top = mulDiv(place.top, numerator, denominator);
    return {left, top, mulDiv(place.left + place.width, numerator, denominator) - left,
            mulDiv(place.top + place.height, numerator, denominator) - top};
}

Rect scaledPlace(const Rect& place, int zeroHeight, const WindowFacts& window) {
    return scaledRect(place, zeroHeight, window.designZeroHeight);
}

Extent clientExtent(const std::vector<Control>& controls, int zeroHeight,
                    const WindowFacts& window) {
    Extent extent{0, 0};
    for (const Control& control : controls) {
        // Places on a panel are relative to that panel and can't be compared with the window's
        // edges.
        if (!control.parent.empty())
            continue;
        const Rect place = scaledPlace(control.place, zeroHeight, window);
        extent.width = std::max(extent.width, place.left + place.width);
        extent.height = std::max(extent.height, place.top + place.height);
    }
    return extent;
}

} // namespace zembra::window
