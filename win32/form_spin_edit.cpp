#include "win32/form_spin_edit.h"

#include "win32/error_box.h"
#include "win32/wide_text.h"
#include "window/spin_edit_rules.h"

#include <commctrl.h>

#include <algorithm>

namespace zembra::win32 {

namespace {

struct SpinState {
    HWND field;
    HWND arrows;
    window::SpinRange range;
    char32_t decimalSeparator;
    int repeatSteps = 0; // +1 or -1 while an arrow is held
    int holders = 2;     // the two subclasses; the last one gone deletes the state
};

void release(SpinState* state) {
    if (--state->holders == 0)
        delete state;
}

const UINT_PTR fieldSubclassId = 1;
const UINT_PTR arrowsSubclassId = 2;

char32_t localeDecimalSeparator() {
    wchar_t separator[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) < 2)
        return U'.';
    return char32_t(separator[0]);
}

void step(const SpinState& state, int steps) {
    const std::wstring text =
        toWide(window::spinStepped(windowText(state.field), steps, state.range));
    SetWindowTextW(state.field, text.c_str());
    SendMessageW(state.field, EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
}

void leave(const SpinState& state) {
    if (auto text = window::spinTextOnLeaving(windowText(state.field), state.range))
        setWindowText(state.field, *text);
}

// Whether a typed character gets into the field. Control characters (Backspace and the
// shortcuts) are the edit's own business, except Enter, which is refused.
bool takes(const SpinState& state, WPARAM character) {
    if (character == L'\r' || character == L'\n')
        return false;
    if (character < 0x20 || character == 0x7F)
        return true;
    // Characters beyond the basic plane arrive as two halves; none of them is taken.
    if (character >= 0xD800 && character <= 0xDFFF)
        return false;
    return window::spinAcceptsTyped(char32_t(character), state.decimalSeparator);
}

LRESULT CALLBACK fieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR data) {
    auto* state = reinterpret_cast<SpinState*>(data);
    switch (message) {
    case WM_CHAR:
        if (!takes(*state, wParam)) {
            // A character's second half gets no beep of its own.
            if (!(wParam >= 0xDC00 && wParam <= 0xDFFF))
                MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN) {
            runGuarded(field, [state, wParam] { step(*state, wParam == VK_UP ? 1 : -1); });
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        runGuarded(field, [state] { leave(*state); });
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(field, fieldProcedure, fieldSubclassId);
        release(state);
        break;
    default:
        break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

// +1 over the upper arrow, -1 over the lower one, 0 off the control.
int stepsAt(HWND arrows, POINT point) {
    RECT bounds;
    GetClientRect(arrows, &bounds);
    if (!PtInRect(&bounds, point))
        return 0;
    return point.y < (bounds.bottom - bounds.top) / 2 ? 1 : -1;
}

int stepsUnderPointer(HWND arrows) {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(arrows, &point);
    return stepsAt(arrows, point);
}

void stopRepeat(SpinState& state) {
    state.repeatSteps = 0;
    KillTimer(state.arrows, spinRepeatTimerId);
}

LRESULT CALLBACK arrowsProcedure(HWND arrows, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
    auto* state = reinterpret_cast<SpinState*>(data);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The control draws itself pressed and captures the mouse; its own steps are refused.
        if (GetFocus() != state->field)
            SetFocus(state->field);
        const LRESULT result = DefSubclassProc(arrows, message, wParam, lParam);
        const int steps = stepsAt(arrows, {short(LOWORD(lParam)), short(HIWORD(lParam))});
        if (steps != 0) {
            state->repeatSteps = steps;
            runGuarded(arrows, [state, steps] { step(*state, steps); });
            SetTimer(arrows, spinRepeatTimerId, window::spinRepeatDelayMs, nullptr);
        }
        return result;
    }
    case WM_TIMER:
        if (wParam == spinRepeatTimerId) {
            // Repeats while the arrow is held and the pointer stays on it.
            if (state->repeatSteps != 0 && GetCapture() == arrows) {
                if (stepsUnderPointer(arrows) == state->repeatSteps)
                    runGuarded(arrows, [state] { step(*state, state->repeatSteps); });
                SetTimer(arrows, spinRepeatTimerId, window::spinRepeatIntervalMs, nullptr);
            } else {
                stopRepeat(*state);
            }
            return 0;
        }
        break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        stopRepeat(*state);
        break;
    case WM_NCDESTROY:
        stopRepeat(*state);
        RemoveWindowSubclass(arrows, arrowsProcedure, arrowsSubclassId);
        release(state);
        break;
    default:
        break;
    }
    return DefSubclassProc(arrows, message, wParam, lParam);
}

} // namespace

HWND createSpinEdit(HWND parent, int id, const RECT& place, const std::string& startText,
                    const window::SpinRange& range, HFONT font) {
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    HWND field =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", toWide(startText).c_str(),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, place.left,
                        place.top, width, height, parent, HMENU(INT_PTR(id)), nullptr, nullptr);
    SendMessageW(field, WM_SETFONT, WPARAM(font), FALSE);

    // At the field's right edge, in the width the control chooses, the two together filling the
    // place. It steps nothing itself: no buddy integer, no arrow keys of its own. A range far
    // wider than the field's keeps both arrows live whatever the field holds.
    HWND arrows =
        CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_NOTHOUSANDS, place.right,
                        place.top, 0, height, parent, HMENU(INT_PTR(id)), nullptr, nullptr);
    RECT arrowsBounds;
    GetWindowRect(arrows, &arrowsBounds);
    const int arrowsWidth = std::min(int(arrowsBounds.right - arrowsBounds.left), width / 2);
    SetWindowPos(arrows, nullptr, place.right - arrowsWidth, place.top, arrowsWidth, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(field, nullptr, 0, 0, width - arrowsWidth, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(arrows, UDM_SETBUDDY, WPARAM(field), 0);
    SendMessageW(arrows, UDM_SETRANGE32, WPARAM(-0x40000000), LPARAM(0x40000000));
    SendMessageW(arrows, UDM_SETPOS32, 0, 0);

    auto* state = new SpinState{field, arrows, range, localeDecimalSeparator()};
    SetWindowSubclass(field, fieldProcedure, fieldSubclassId, DWORD_PTR(state));
    SetWindowSubclass(arrows, arrowsProcedure, arrowsSubclassId, DWORD_PTR(state));
    return field;
}

bool isUpDownStep(const NMHDR& notification) {
    return notification.code == UDN_DELTAPOS;
}

} // namespace zembra::win32
