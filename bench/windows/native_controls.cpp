// The floor of the Windows program: a window of the tool's caption, place and size that creates
// the tool's 25 native controls from the control table, of the same classes and styles, in the
// same places and font, with the same icon and manifest (native_controls.rc), and does nothing
// else: no library, no subclassing, no keyboard handling, no scrolling. What the tool pays beyond
// this at start-up and in memory is its own work.

#include "win32/form_label.h"
#include "win32/form_panel.h"
#include "win32/wide_text.h"
#include "win32/window_class.h"
#include "win32/window_font.h"
#include "window/control_table.h"
#include "window/layout_scaling.h"
#include "window/window_facts.h"

#include <windows.h>

#include <commctrl.h>

namespace win32 = zembra::win32;
namespace window = zembra::window;

namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Closing the window reaches DefWindowProcW, which destroys it. The quit message posted here
    // then makes GetMessageW return 0 and ends the loop in WinMain with exit code 0.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Takes edges and passes CreateWindowExW a position and a size, so place is in the parent's client
// coordinates. For a child window the menu argument carries the control's id.
HWND create(const wchar_t* className, const std::string& text, DWORD style, DWORD extendedStyle,
            const RECT& place, HWND parent, int id, HFONT font) {
    HWND control = CreateWindowExW(extendedStyle, className, win32::toWide(text).c_str(),
                                   WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                                   place.right - place.left, place.bottom - place.top, parent,
                                   HMENU(INT_PTR(id)), nullptr, nullptr);
    SendMessageW(control, WM_SETFONT, WPARAM(font), FALSE);
    return control;
}

// The place is taken by value because its bottom edge is moved here. With ten items, a zero height
// of 13 and a border of 1, the height grows by 10 * 13 + 2 * 1 = 132.
HWND createComboBox(HWND parent, int id, RECT place, const std::vector<std::string>& items,
                    HFONT font) {
    // Made as high as its field and its dropped-down list together, before the items go in.
    place.bottom += win32::zeroHeight(font) * int(items.size()) + 2 * GetSystemMetrics(SM_CYBORDER);
    HWND comboBox =
        create(L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 0, place,
               parent, id, font);
    for (const std::string& item : items)
        SendMessageW(comboBox, CB_ADDSTRING, 0, LPARAM(win32::toWide(item).c_str()));
    // Shows the first item in the field. With an empty list the message fails and nothing is
    // selected.
    SendMessageW(comboBox, CB_SETCURSEL, 0, 0);
    return comboBox;
}

// Makes two sibling windows with the same id but returns only the edit field, so the caller still
// gets one handle for each table entry.
HWND createSpinEdit(HWND parent, int id, const RECT& place, const std::string& text, HFONT font) {
    HWND edit = create(L"EDIT", text, WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                       place, parent, id, font);
    // The arrows at the field's right edge, in the width the control chooses.
    RECT arrows = place;
    // Starts the arrows at the right edge with width 0, which leaves the width to the control. It
    // is measured afterwards.
    arrows.left = arrows.right;
    HWND upDown = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_NOTHOUSANDS,
                                  arrows.left, arrows.top, 0, arrows.bottom - arrows.top, parent,
                                  HMENU(INT_PTR(id)), nullptr, nullptr);
    RECT bounds;
    // These are screen coordinates, but only their difference is used, so they need no mapping to
    // the parent.
    GetWindowRect(upDown, &bounds);
    const int arrowsWidth = bounds.right - bounds.left;
    // For a place from 100 to 160 and arrows 17 wide, the arrows go to 143 and the field keeps 43,
    // so the two together fill the place exactly.
    SetWindowPos(upDown, nullptr, place.right - arrowsWidth, place.top, arrowsWidth,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(edit, nullptr, 0, 0, place.right - place.left - arrowsWidth,
                 place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // No alignment style is set, so pairing the arrows with the field leaves both where they were
    // just put.
    SendMessageW(upDown, UDM_SETBUDDY, WPARAM(edit), 0);
    return edit;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&classes);

    const wchar_t* const className = L"TNativeControls";
    win32::registerFormClass(instance, windowProcedure, className);

    const window::WindowFacts& facts = window::mainWindow();
    // One font serves the controls and stays owned here, since WM_SETFONT doesn't pass ownership.
    // It has to outlive them.
    HFONT font = win32::createWindowFont(win32::displayLogicalDpi());
    HWND form =
        CreateWindowExW(0, className, win32::toWide(facts.caption).c_str(),
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, facts.outer.left, facts.outer.top,
                        facts.outer.width, facts.outer.height, nullptr, nullptr, instance, nullptr);

    const std::vector<window::Control>& table = window::controls();
    const int zero = win32::zeroHeight(font);
    // Runs parallel to the table: created[i] is the window of table[i]. Each case below must
    // therefore push exactly one handle, or later parents and ids would shift.
    std::vector<HWND> created;
    for (const window::Control& entry : table) {
        HWND parent = form;
        // Only earlier entries are searched, so a parent must stand before its children in the
        // table. An entry whose parent isn't found goes directly on the form.
        for (std::size_t i = 0; i < created.size(); ++i)
            if (table[i].name == entry.parent)
                parent = created[i];
        const int id = int(created.size());
        const window::Rect scaled = window::scaledPlace(entry.place, zero, facts);
        const RECT place{scaled.left, scaled.top, scaled.left + scaled.width,
                         scaled.top + scaled.height};
        switch (entry.kind) {
        case window::ControlKind::Label:
            created.push_back(win32::createLabel(parent, id, place, entry.text, font));
            break;
        case window::ControlKind::Button:
            created.push_back(create(L"BUTTON", entry.text, WS_TABSTOP | BS_PUSHBUTTON, 0, place,
                                     parent, id, font));
            break;
        case window::ControlKind::Panel:
            created.push_back(win32::createPanel(parent, id, place));
            break;
        case window::ControlKind::ComboBox:
            created.push_back(createComboBox(parent, id, place, entry.items, font));
            break;
        case window::ControlKind::SpinEdit:
            created.push_back(createSpinEdit(parent, id, place, entry.text, font));
            break;
        }
    }

    // Shown only now, with the controls already in place.
    ShowWindow(form, showCommand);
    UpdateWindow(form);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The loop normally ends after the form and its children are destroyed, so no control still
    // uses the font.
    DeleteObject(font);
    return int(message.wParam);
}
