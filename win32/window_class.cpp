/*
 * Describes one window class to Windows and registers it, taking a name that is already registered
 * as success and any other refusal as an exception.
 */
#include "win32/window_class.h"

#include "win32/resource_ids.h"

#include <stdexcept>

namespace zembra::win32 {

void registerFormClass(HINSTANCE instance, WNDPROC procedure, const wchar_t* className) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(ZEMBRA_PROGRAM_ICON));
    windowClass.hIconSm =
        HICON(LoadImageW(instance, MAKEINTRESOURCEW(ZEMBRA_PROGRAM_ICON), IMAGE_ICON,
                         GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus one takes the place of a brush handle, so there is no brush to
    // create or delete.
    windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("cannot register the window class");
}

} // namespace zembra::win32
