#include "main_window_show.h"

#include "frame_extents_watch.h"
#include "maintest.h"
#include "outside_destroy_watch.h"
#include "start_show_state.h"
#include "window_chrome.h"
#include "window_class.h"

void showMainWindow(TForm1& window) {
    nameWindowClass(window);
    endWhenDestroyedFromOutside(window);
    showAsStarted(window);
    giveOuterSize(window);
    // A window manager adds its frame only once the window is mapped; the watch belongs to the
    // window and goes away once it has called back.
    new FrameExtentsWatch(window, [&window] { giveOuterSize(window); });
}
