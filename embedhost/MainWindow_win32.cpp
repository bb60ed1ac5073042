// The main window on Windows: a real, hidden top-level window of the host process, so that
// dialogs the plug-in opens over it are owned and centred as in the compositing host.
#include "embedhost/MainWindow.h"

#include <windows.h>

namespace embedhost {

namespace {

constexpr wchar_t kClassName[] = L"LumoraEmbeddedHost";

bool registerClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    // A second host in the process finds the class already there.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

MainWindow::~MainWindow() {
    std::lock_guard lock(mutex_);
    if (!native_)
        return;
    // Only the making thread may destroy a window; any other asks it to close itself.
    if (GetCurrentThreadId() == nativeThread_)
        DestroyWindow(static_cast<HWND>(native_));
    else
        PostMessageW(static_cast<HWND>(native_), WM_CLOSE, 0, 0);
}

void *MainWindow::handle() {
    std::lock_guard lock(mutex_);
    if (native_ && IsWindow(static_cast<HWND>(native_)))
        return native_;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!registerClass(instance))
        return nullptr;
    native_ = CreateWindowExW(0, kClassName, L"Lumora embedded host", WS_OVERLAPPEDWINDOW, 100, 100, 800, 600, nullptr,
                              nullptr, instance, nullptr);
    nativeThread_ = native_ ? GetCurrentThreadId() : 0;
    return native_;
}

} // namespace embedhost
