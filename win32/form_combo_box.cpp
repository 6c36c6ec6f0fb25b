#include "win32/form_combo_box.h"

#include "win32/error_box.h"
#include "win32/wide_text.h"
#include "window/combo_completion.h"

#include <commctrl.h>

namespace zembra::win32 {

namespace {

// What the two subclasses of one combo box share; owned by the combo box's subclass.
struct ComboState {
    std::vector<std::string> items;
    HWND field = nullptr;  // the edit child
    HWND list = nullptr;   // the drop-down list
    bool typing = false;   // a typed character is reaching the field
    bool applying = false; // the field is being rewritten here
};

const UINT_PTR comboSubclassId = 1;
const UINT_PTR fieldSubclassId = 2;

// The length in UTF-16 units of a UTF-8 text's first bytes.
int wideLength(const std::string& text, std::size_t bytes) {
    return int(toWide(text.substr(0, bytes)).size());
}

void apply(ComboState& state, const window::ComboField& field) {
    state.applying = true;
    if (windowText(state.field) != field.text)
        setWindowText(state.field, field.text);
    // Set on the list itself: the combo box's own selecting would rewrite or empty the field.
    SendMessageW(state.list, LB_SETCURSEL, WPARAM(field.selectedIndex), 0);
    if (field.highlightLength > 0) {
        const int start = wideLength(field.text, field.highlightStart);
        const int end = wideLength(field.text, field.highlightStart + field.highlightLength);
        SendMessageW(state.field, EM_SETSEL, WPARAM(start), LPARAM(end));
    }
    state.applying = false;
}

// The field's text changed: complete it when the change was a typed character.
void fieldChanged(ComboState& state) {
    const std::string text = windowText(state.field);
    apply(state,
          state.typing ? window::afterTyping(state.items, text) : window::afterOtherEdit(text));
}

bool isTypedCharacter(WPARAM character) {
    return character >= 0x20 && character != 0x7F;
}

LRESULT CALLBACK fieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
    auto& state = *reinterpret_cast<ComboState*>(data);
    switch (message) {
    case WM_CHAR:
        // Enter does nothing in a combo box's field; with the list open, the field passes it to
        // the list, which closes and keeps the item chosen.
        if ((wParam == L'\r' || wParam == L'\n') &&
            !SendMessageW(GetParent(field), CB_GETDROPPEDSTATE, 0, 0))
            return 0;
        if (isTypedCharacter(wParam)) {
            state.typing = true;
            const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
            state.typing = false;
            return result;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(field, fieldProcedure, fieldSubclassId);
        break;
    default:
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

LRESULT CALLBACK comboProcedure(HWND comboBox, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
    auto* state = reinterpret_cast<ComboState*>(data);
    switch (message) {
    case WM_COMMAND:
        if (HWND(lParam) == state->field && HIWORD(wParam) == EN_CHANGE) {
            const LRESULT result = DefSubclassProc(comboBox, message, wParam, lParam);
            if (!state->applying)
                runGuarded(comboBox, [state] { fieldChanged(*state); });
            return result;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(comboBox, comboProcedure, comboSubclassId);
        delete state;
        break;
    default:
        break;
    }
    return DefSubclassProc(comboBox, message, wParam, lParam);
}

int outerHeight(HWND window) {
    RECT bounds;
    GetWindowRect(window, &bounds);
    return bounds.bottom - bounds.top;
}

// Makes the closed field exactly as high as its place: its height follows the font otherwise.
// Each pixel more of the selection field makes the box one pixel higher, but what the field's
// height counts differs (Wine adds a border to the height set that the height read back had
// included), so the height is set again by what is still missing, measured each time.
void fitFieldHeight(HWND comboBox, int height) {
    const LRESULT itemHeight = SendMessageW(comboBox, CB_GETITEMHEIGHT, WPARAM(-1), 0);
    if (itemHeight == CB_ERR)
        return;
    LRESULT asked = itemHeight;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int difference = height - outerHeight(comboBox);
        if (difference == 0 || asked + difference <= 0)
            return;
        asked += difference;
        SendMessageW(comboBox, CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(asked));
    }
}

} // namespace

HWND createComboBox(HWND parent, int id, const RECT& place, const std::vector<std::string>& items,
                    HFONT font) {
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    // The height given is that of the field and its dropped-down list together, set once the font
    // gives the items' height.
    HWND comboBox = CreateWindowExW(
        0, L"COMBOBOX", L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
        place.left, place.top, width, height, parent, HMENU(INT_PTR(id)), nullptr, nullptr);
    SendMessageW(comboBox, WM_SETFONT, WPARAM(font), FALSE);
    fitFieldHeight(comboBox, height);

    // The list gets its room before the items go in: a list too short for them would show and
    // hide its scroll bar as they arrive, each time reshaping the drop-down window, which is
    // slow where that window is a top-level one of the display (Wine).
    const LRESULT itemHeight = SendMessageW(comboBox, CB_GETITEMHEIGHT, 0, 0);
    const int listHeight = int(itemHeight) * int(items.size()) + 2 * GetSystemMetrics(SM_CYBORDER);
    SetWindowPos(comboBox, nullptr, 0, 0, width, height + listHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const std::string& item : items)
        SendMessageW(comboBox, CB_ADDSTRING, 0, LPARAM(toWide(item).c_str()));
    SendMessageW(comboBox, CB_SETCURSEL, 0, 0);

    COMBOBOXINFO parts{};
    parts.cbSize = sizeof(parts);
    GetComboBoxInfo(comboBox, &parts);
    auto* state = new ComboState{items, parts.hwndItem, parts.hwndList};
    SetWindowSubclass(comboBox, comboProcedure, comboSubclassId, DWORD_PTR(state));
    SetWindowSubclass(parts.hwndItem, fieldProcedure, fieldSubclassId, DWORD_PTR(state));
    return comboBox;
}

std::int32_t comboSelectionIndex(HWND comboBox) {
    return std::int32_t(SendMessageW(comboBox, CB_GETCURSEL, 0, 0));
}

} // namespace zembra::win32
