/*
 * Finds controls of the hidden window and drives them with synthetic key messages, all on the
 * test's own thread. Names become ids through their position in the control table, and ids become
 * windows by searching the window's descendants. A key press sets the thread's keyboard state,
 * then sends key down and key up through the form's own key handling before normal dispatch.
 * Tabbing repeats such presses and reads the focus back as a table name.
 */
#include "tests/win32/hidden_window.h"

#include "window/control_table.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <stdexcept>

namespace zembra::testing {

namespace {

struct Search {
    int id;
    HWND found = nullptr;
};

BOOL CALLBACK matchId(HWND child, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    // The spin edit's arrows carry its id too.
    if (GetDlgCtrlID(child) != search.id || std::wcscmp(className, UPDOWN_CLASSW) == 0)
        return TRUE;
    search.found = child;
    return FALSE;
}

} // namespace

HWND HiddenWindowTest::control(const std::string& name) const {
    const std::vector<window::Control>& table = window::controls();
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [&name](const window::Control& c) { return c.name == name; });
    if (entry == table.end())
        throw std::out_of_range("no control named " + name);
    // The third table entry is searched as id 2; if no window carries the id, the result is null,
    // whereas an unknown name throws.
    Search search{int(entry - table.begin())};
    EnumChildWindows(window(), matchId, LPARAM(&search));
    return search.found;
}

bool HiddenWindowTest::press(UINT key, bool shift) {
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE held[256];
    std::copy(std::begin(keys), std::end(keys), std::begin(held));
    // TranslateMessage and key state queries read this table, so Shift must be in place before
    // delivery.
    held[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(held);
    const LPARAM scanCode = LPARAM(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    const bool usedUp = deliver({GetFocus(), WM_KEYDOWN, key, scanCode | 1, 0, {}});
    // The focus is read again because the key down may have moved it, as Tab does.
    if (HWND focus = GetFocus())
        deliver({focus, WM_KEYUP, key, scanCode | LPARAM(0xC0000001), 0, {}});
    SetKeyboardState(keys);
    return usedUp;
}

// One key message as the program's message loop handles it, then what it posted (the
// character the key gives).
bool HiddenWindowTest::deliver(const MSG& key) {
    const auto handle = [this](const MSG& message) {
        if (form_->preTranslate(message))
            return true;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        return false;
    };
    const bool usedUp = handle(key);
    MSG posted;
    // Drained before returning, so the character takes effect before the key up is sent.
    while (PeekMessageW(&posted, nullptr, 0, 0, PM_REMOVE))
        handle(posted);
    return usedUp;
}

std::string HiddenWindowTest::focusName() const {
    const std::vector<window::Control>& table = window::controls();
    // Focus in a combo box's inner field climbs to the combo box, whose id is in the table.
    for (HWND part = GetFocus(); part && part != window(); part = GetParent(part)) {
        const int id = GetDlgCtrlID(part);
        if (id >= 0 && std::size_t(id) < table.size() && control(table[id].name) == part)
            return table[id].name;
    }
    return "(none)";
}

void HiddenWindowTest::tabTo(const std::string& name) {
    // The table's size bounds the presses, so an unreachable name fails the assertion instead of
    // looping forever.
    for (std::size_t tabs = 0; tabs < window::controls().size() && focusName() != name; ++tabs)
        press(VK_TAB);
    ASSERT_EQ(focusName(), name);
}

} // namespace zembra::testing
