// The click handlers: each runs its button's action from the control table.

#include "qt/maintest.h"

namespace zembra::qt {

#define ZEMBRA_CLICK_HANDLER(kind, name)                                                           \
    ZEMBRA_IF_BUTTON(                                                                              \
        kind, void TForm1::name##Click(QObject*) { runAction(*name); })
ZEMBRA_FORM_CONTROLS(ZEMBRA_CLICK_HANDLER)
#undef ZEMBRA_CLICK_HANDLER

} // namespace zembra::qt
