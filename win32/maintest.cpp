#include "win32/maintest.h"

#include "win32/error_box.h"
#include "win32/form_accessibility.h"
#include "win32/form_combo_box.h"
#include "win32/form_label.h"
#include "win32/form_panel.h"
#include "win32/form_spin_edit.h"
#include "win32/wide_text.h"
#include "win32/window_class.h"
#include "win32/window_font.h"
#include "window/accessible_name.h"
#include "window/button_dispatch.h"
#include "window/control_table.h"
#include "window/focus_chain.h"
#include "window/layout_scaling.h"
#include "window/spin_value.h"
#include "window/window_facts.h"

#include <algorithm>
#include <stdexcept>

namespace zembra::win32 {

namespace {

const wchar_t* const formClass = L"TForm1";

RECT toRect(const window::Rect& place) {
    return {place.left, place.top, place.left + place.width, place.top + place.height};
}

HWND createButton(HWND parent, int id, const RECT& place, const std::string& caption, HFONT font) {
    HWND button = CreateWindowExW(0, L"BUTTON", toWide(caption).c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top,
                                  parent, HMENU(INT_PTR(id)), nullptr, nullptr);
    SendMessageW(button, WM_SETFONT, WPARAM(font), FALSE);
    return button;
}

// Each field of the window by its control's id.
struct ListedField {
    window::ControlId id;
    HWND TForm1::*field;
};

const ListedField listedFields[] = {
#define ZEMBRA_FIELD(kind, name) {window::ControlId::name, &TForm1::name},
    ZEMBRA_FORM_CONTROLS(ZEMBRA_FIELD)
#undef ZEMBRA_FIELD
};

std::size_t tableIndex(const std::string& name) {
    const std::vector<window::Control>& table = window::controls();
    for (std::size_t index = 0; index < table.size(); ++index)
        if (table[index].name == name)
            return index;
    throw std::out_of_range("no control named " + name);
}

} // namespace

TForm1::TForm1(HINSTANCE instance, device::Programmer& programmer) : programmer_(programmer) {
    registerFormClass(instance, procedure, formClass);
    const window::WindowFacts& facts = window::mainWindow();
    font_ = createWindowFont(displayLogicalDpi());
    // The window keeps its place and outer size; only what is inside scales with the font.
    window_ =
        CreateWindowExW(0, formClass, toWide(facts.caption).c_str(),
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, facts.outer.left, facts.outer.top,
                        facts.outer.width, facts.outer.height, nullptr, nullptr, instance, this);
    if (!window_)
        throw std::runtime_error("cannot create the window");
    createControls();
}

TForm1::~TForm1() {
    if (window_)
        DestroyWindow(window_);
    DeleteObject(font_);
}

void TForm1::createControls() {
    const window::WindowFacts& facts = window::mainWindow();
    const std::vector<window::Control>& table = window::controls();
    const int zero = zeroHeight(font_);
    controls_.reserve(table.size());
    for (const window::Control& entry : table) {
        HWND parent = entry.parent.empty() ? window_ : control(entry.parent);
        const int id = int(controls_.size());
        const RECT place = toRect(window::scaledPlace(entry.place, zero, facts));
        HWND created = nullptr;
        switch (entry.kind) {
        case window::ControlKind::Label:
            created = createLabel(parent, id, place, entry.text, font_);
            break;
        case window::ControlKind::Button:
            created = createButton(parent, id, place, entry.text, font_);
            break;
        case window::ControlKind::Panel:
            created = createPanel(parent, id, place);
            break;
        case window::ControlKind::ComboBox:
            created = createComboBox(parent, id, place, entry.items, font_);
            break;
        case window::ControlKind::SpinEdit:
            created = createSpinEdit(parent, id, place, entry.text, entry.range.value(), font_);
            break;
        }
        if (!created)
            throw std::runtime_error("cannot create the control " + entry.name);
        // A field's own text is a value: the system would name it by that, or by the label
        // before it.
        if (entry.kind == window::ControlKind::ComboBox ||
            entry.kind == window::ControlKind::SpinEdit)
            setScreenReaderName(created, window::accessibleName(entry));
        controls_.push_back(created);
    }

    const window::Extent extent = window::clientExtent(table, zero, facts);
    tableExtent_ = {extent.width, extent.height};
    fitExtent();

    std::vector<HWND> chain;
    for (const std::string& name : window::focusChain(table))
        chain.push_back(control(name));
    keyboard_ = std::make_unique<KeyboardNavigation>(window_, chain);
    lastFocus_ = control(window::firstFocus(table));
    bindFields();
    bindHandlers();
}

// The fields and the table are made from one list of controls, so each field has its control.
void TForm1::bindFields() {
    for (const ListedField& entry : listedFields)
        this->*entry.field = control(entry.id);
}

void TForm1::fitExtent() {
    SIZE extent = tableExtent_;
    const POINT scrolled = scrolled_.position();
    const std::vector<window::Control>& table = window::controls();
    for (std::size_t index = 0; index < table.size(); ++index) {
        if (table[index].kind != window::ControlKind::Label || !table[index].parent.empty())
            continue;
        RECT bounds;
        GetWindowRect(controls_[index], &bounds);
        MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&bounds), 2);
        extent.cx = std::max(extent.cx, LONG(bounds.right + scrolled.x));
        extent.cy = std::max(extent.cy, LONG(bounds.bottom + scrolled.y));
    }
    scrolled_.setExtent(window_, extent);
}

HWND TForm1::control(const std::string& name) const {
    return controls_.at(tableIndex(name));
}

HWND TForm1::control(window::ControlId id) const {
    return controls_.at(window::tableIndex(id));
}

void TForm1::show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

bool TForm1::preTranslate(const MSG& message) const {
    return keyboard_->handle(message);
}

std::int32_t
TForm1::selectionIndex(window::ControlName<window::ControlKind::ComboBox> comboBox) const {
    return comboSelectionIndex(control(comboBox.id));
}

std::int32_t TForm1::spinValue(window::ControlName<window::ControlKind::SpinEdit> spinEdit) const {
    return window::spinValue(windowText(control(spinEdit.id)),
                             window::control(spinEdit.id).range.value());
}

void TForm1::runButton(window::ControlName<window::ControlKind::Button> button) {
    const std::optional<window::LabelUpdate> update =
        window::clickButton(button, programmer_, *this);
    if (update) {
        setLabelText(control(update->label), update->text, font_);
        fitExtent();
    }
}

LRESULT CALLBACK TForm1::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handleMessage(message, wParam, lParam);
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        // The control's id is its place in the table, which picks its handler.
        const std::size_t index = LOWORD(wParam);
        if (HIWORD(wParam) == BN_CLICKED && index < controls_.size() &&
            HWND(lParam) == controls_[index] && handlers_[index]) {
            const Handler handler = handlers_[index];
            HWND sender = controls_[index];
            const window::CallGate::Click click = gate_.click([this, handler, sender] {
                runGuarded(window_, [this, handler, sender] { (this->*handler)(sender); });
            });
            if (click == window::CallGate::Click::ranThenClose)
                SendMessageW(window_, WM_CLOSE, 0, 0);
        }
        return 0;
    }
    case WM_CLOSE:
        // The system menu, Alt+F4 and the taskbar come here too.
        return gate_.mayClose() ? DefWindowProcW(window_, message, wParam, lParam) : 0;
    case WM_NOTIFY:
        // The spin edit steps by itself; the up-down control's own step is refused.
        return isUpDownStep(*reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window_, focus))
                lastFocus_ = focus;
        } else if (!HIWORD(wParam) && lastFocus_) {
            SetFocus(lastFocus_);
        }
        return 0;
    case WM_SETFOCUS:
        if (lastFocus_)
            SetFocus(lastFocus_);
        return 0;
    case WM_SIZE:
        scrolled_.onSize(window_);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam == 0)
            scrolled_.onScroll(window_, message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        scrolled_.onScroll(window_, SB_VERT,
                           GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

} // namespace zembra::win32
