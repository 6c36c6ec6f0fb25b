/*
 * Scales the stored font height and control places by a ratio, rounding through mulDiv.
 */
#include "layout_scaling.h"

#include <cstdint>

namespace zembra::layout {

int mulDiv(int a, int b, int c) {
    const std::int64_t product = std::int64_t(a) * b;
    // Division truncates toward zero, so half of c is added with the quotient's sign: 5 / 2
    // becomes 6 / 2 = 3, and -5 / 2 becomes -6 / 2 = -3. c must not be zero.
    const std::int64_t half = (product < 0) == (c < 0) ? c / 2 : -(c / 2);
    return int((product + half) / c);
}

int scaledFontPixels(const WindowSpec& window, int logicalDpi) {
    return mulDiv(window.fontPixelHeight, logicalDpi, window.designDpi);
}

Rect scaledRect(const Rect& place, int numerator, int denominator) {
    const int left = mulDiv(place.left, numerator, denominator);
    const int top = mulDiv(place.top, numerator, denominator);
    // The width is the distance between the rounded edges. At 18 / 16, left 20 and width 109 give
    // edges 23 and 145, so a width of 122, where scaling the width alone would give 123.
    return {left, top, mulDiv(place.left + place.width, numerator, denominator) - left,
            mulDiv(place.top + place.height, numerator, denominator) - top};
}

} // namespace zembra::layout
