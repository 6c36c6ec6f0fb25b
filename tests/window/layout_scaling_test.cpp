// The layout's scaling arithmetic and the client area it needs.

#include "window/control_table.h"
#include "window/layout_scaling.h"
#include "window/window_facts.h"

#include <gtest/gtest.h>

namespace zembra::window {
namespace {

// Halves move away from zero on both sides, and the sign of the divisor counts too: 5 * 3 / -2 is
// -7.5 and gives -8. Truncating division alone would give -7.
TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero) {
    const struct {
        int a, b, c, result;
    } cases[] = {
        {44, 20, 16, 55},               // exact
        {14, 96, 120, 11},              // 11.2
        {14, 144, 120, 17},             // 16.8
        {1, 1, 2, 1},                   // 0.5
        {3, 1, 2, 2},                   // 1.5
        {-1, 1, 2, -1},                 // -0.5
        {5, 3, -2, -8},                 // -7.5
        {-5, 3, -2, 8},                 // 7.5
        {2000000000, 3, 4, 1500000000}, // the product needs more than 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.result) << c.a << " * " << c.b << " / " << c.c;
}

TEST(ScaledFontPixels, ScalesTheFontToTheResolution) {
    // The sizes follow 14 * dpi / 120: 96 gives 11.2, so 11, and 192 gives 22.4, so 22.
    const std::pair<int, int> cases[] = {{96, 11}, {120, 14}, {144, 17}, {192, 22}};
    for (const auto& [dpi, pixels] : cases)
        EXPECT_EQ(scaledFontPixels(mainWindow(), dpi), pixels) << dpi;
}

// The edges are scaled and rounded, and the size is the difference between them. In the last case
// the width is 81 - 6 = 75, whereas scaling the width 93 by 13/16 directly would give 75.56, so
// 76.
TEST(ScaledPlace, ScalesEdgesByTheHeightOfZeroAgainstTheDesignHeight) {
    const WindowFacts& window = mainWindow();
    const Rect button{20, 44, 109, 30};
    EXPECT_EQ(scaledPlace(button, window.designZeroHeight, window), button);
    // Edges 20, 44, 129, 74 become 25, 55, 161.25, 92.5.
    EXPECT_EQ(scaledPlace(button, 20, window), (Rect{25, 55, 136, 38}));
    // Edges 7, 138, 100, 169 become 5.69, 112.13, 81.25, 137.31.
    EXPECT_EQ(scaledPlace({7, 138, 93, 31}, 13, window), (Rect{6, 112, 75, 25}));
}

TEST(ScaledRect, NeighboursThatTouchStillTouchAtEveryRatio) {
    const Rect left{10, 10, 93, 31};
    // Its left edge 103 is 10 + 93 and its top 41 is 10 + 31, so the two share a corner. Equal
    // edges round equally, which keeps them touching without a gap or overlap.
    const Rect right{103, 41, 37, 29};
    for (int height = 10; height <= 32; ++height) {
        const Rect a = scaledRect(left, height, 16);
        const Rect b = scaledRect(right, height, 16);
        EXPECT_EQ(a.left + a.width, b.left) << height;
        EXPECT_EQ(a.top + a.height, b.top) << height;
    }
}

TEST(ClientExtent, HoldsEveryTopLevelControlAtTheScaledSize) {
    const WindowFacts& window = mainWindow();
    // Button11 and Button12 reach 569 to the right, Label1 365 down; panel children don't count.
    EXPECT_EQ(clientExtent(controls(), window.designZeroHeight, window), (Extent{569, 365}));
    // At 20/16 the far edges become 711.25 and 456.25, rounded to nearest.
    EXPECT_EQ(clientExtent(controls(), 20, window), (Extent{711, 456}));
    const std::vector<Control> inPanelOnly{
        {"Box", ControlKind::Panel, "", {0, 0, 10, 10}, 0, "", {}, {}, {}},
        {"Far", ControlKind::Button, "Box", {500, 500, 10, 10}, 0, "", {}, {}, {}},
    };
    // The button lies far outside its panel, so counting it would give an extent well beyond 10.
    EXPECT_EQ(clientExtent(inPanelOnly, 16, window), (Extent{10, 10}));
}

} // namespace
} // namespace zembra::window
