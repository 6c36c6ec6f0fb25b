#pragma once

namespace misbehaving {

// What a vendor's library does while it waits for its hardware: it runs the thread's message
// loop itself, so the window that called it goes on receiving input from inside the call.

// Shows a message box of its own, owned by no window, and waits for its OK (on Windows; a box
// elsewhere would need a toolkit, so there it runs the loop for a while instead, as
// pumpMessages(300, false) does).
void showOwnMessageBox();

// Runs the thread's message loop for the given milliseconds: on Windows PeekMessage and
// DispatchMessage, a WM_QUIT put back for the caller's loop unless eatQuit says to drop it, as
// a careless library does; on Linux the process's GLib main context, which Qt's event
// dispatcher uses, found at run time so that the library links no toolkit (without GLib in the
// process it just waits).
void pumpMessages(int milliseconds, bool eatQuit);

} // namespace misbehaving
