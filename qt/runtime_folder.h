#pragma once

namespace zembra::qt {

// Where XDG_RUNTIME_DIR is not set, as in a root shell or a session begun without a login
// manager, Qt warns on standard error at every start and then uses <temp>/runtime-<user>. This
// makes that folder as Qt would, private to the user, and names it in XDG_RUNTIME_DIR, so that
// such a start is quiet. Called before the application object exists. When the folder can't be
// made, or is not the user's own, nothing is set and Qt says what it says.
void nameRuntimeFolder();

} // namespace zembra::qt
