#include "win32/form_accessibility.h"

#include "win32/wide_text.h"

#include <commctrl.h>
#include <oleacc.h>

#include <new>

namespace zembra::win32 {

namespace {

const UINT_PTR nameSubclassId = 0x4e41; // beside the controls' own subclasses

// The functions of the accessibility and COM libraries, looked up when first needed.
struct Accessibility {
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
    bool ready = false;
};

template <typename Function> void find(Function& function, HMODULE library, const char* name) {
    function =
        library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
                : nullptr;
}

const Accessibility& accessibility() {
    static const Accessibility found = [] {
        Accessibility functions;
        HMODULE com = LoadLibraryW(L"ole32.dll");
        HMODULE active = LoadLibraryW(L"oleacc.dll");
        HMODULE automation = LoadLibraryW(L"oleaut32.dll");
        decltype(&CoInitializeEx) initialize = nullptr;
        find(initialize, com, "CoInitializeEx");
        find(functions.createStandard, active, "CreateStdAccessibleObject");
        find(functions.resultFromObject, active, "LresultFromObject");
        find(functions.allocString, automation, "SysAllocString");
        // The window's thread becomes a single-threaded apartment, so that calls from the screen
        // reader arrive as messages of its loop.
        functions.ready = initialize && functions.createStandard && functions.resultFromObject &&
                          functions.allocString &&
                          SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
        return functions;
    }();
    return found;
}

bool isSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's client object of a control with another name; everything else is the system's.
class NamedAccessible final : public IAccessible {
public:
    NamedAccessible(IAccessible* standard, std::wstring name)
        : standard_(standard), name_(std::move(name)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
            IsEqualIID(id, IID_IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The window and the children, as the system's object gives them.
        if (IsEqualIID(id, IID_IOleWindow) || IsEqualIID(id, IID_IEnumVARIANT))
            return standard_->QueryInterface(id, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception,
                                 argumentError);
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!isSelf(child))
            return standard_->get_accName(child, name);
        if (!name)
            return E_POINTER;
        *name = accessibility().allocString(name_.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override {
        return standard_->accSelect(how, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    ~NamedAccessible() { standard_->Release(); }

    IAccessible* standard_;
    std::wstring name_;
    LONG references_ = 1;
};

// The control's client object, named; 0 when there is none to give (the system's answer then).
LRESULT namedClientObject(HWND control, WPARAM flags, const std::wstring& name) {
    const Accessibility& functions = accessibility();
    if (!functions.ready)
        return 0;
    IAccessible* standard = nullptr;
    if (FAILED(functions.createStandard(control, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    auto* named = new (std::nothrow) NamedAccessible(standard, name);
    if (!named) {
        standard->Release();
        return 0;
    }
    const LRESULT result = functions.resultFromObject(IID_IAccessible, flags, named);
    named->Release(); // the result holds its own reference
    return SUCCEEDED(HRESULT(result)) ? result : 0;
}

LRESULT CALLBACK nameProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
    const auto* name = reinterpret_cast<const std::wstring*>(data);
    if (message == WM_GETOBJECT && LONG(lParam) == LONG(OBJID_CLIENT)) {
        if (const LRESULT result = namedClientObject(control, wParam, *name))
            return result;
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, nameProcedure, nameSubclassId);
        delete name;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

void name(HWND control, const std::wstring& text) {
    SetWindowSubclass(control, nameProcedure, nameSubclassId, DWORD_PTR(new std::wstring(text)));
}

} // namespace

void setScreenReaderName(HWND control, const std::string& text) {
    const std::wstring wide = toWide(text);
    name(control, wide);
    wchar_t kind[16] = {};
    GetClassNameW(control, kind, 16);
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof(parts);
    if (lstrcmpiW(kind, L"ComboBox") == 0 && GetComboBoxInfo(control, &parts) && parts.hwndItem)
        name(parts.hwndItem, wide);
}

} // namespace zembra::win32
