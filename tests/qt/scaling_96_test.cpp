// The window at 96 pixels per inch: an 11-pixel font whose "0" is 13 pixels high.

#include "tests/qt/window_scaling.h"

int main(int argc, char** argv) {
    // Button1 (20, 44, 109, 30) has its edges at 13/16: 16.25, 35.75, 104.81, 60.13.
    return runScalingTest(argc, argv, {96, 11, 13, QRect(16, 36, 89, 24), true});
}
