// The window at 144 pixels per inch: a 17-pixel font whose "0" is 20 pixels high. The scaled
// controls no longer fit the window's unchanged size.

#include "tests/qt/window_scaling.h"

int main(int argc, char** argv) {
    // Button1 (20, 44, 109, 30) has its edges at 20/16: 25, 55, 161.25, 92.5.
    return runScalingTest(argc, argv, {144, 17, 20, QRect(25, 55, 136, 38), false});
}
