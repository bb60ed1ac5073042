#include <windows.h>

#include "platform/ProcessWindows.h"

namespace lumora::platform {

namespace {

struct Collect {
    HWND except;
    std::vector<void *> windows;
};

BOOL CALLBACK collectWindow(HWND hwnd, LPARAM lParam) {
    auto *c = reinterpret_cast<Collect *>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (hwnd != c->except && process == GetCurrentProcessId() && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
        c->windows.push_back(hwnd);
    return TRUE;
}

} // namespace

std::vector<void *> disableProcessWindows(void *except) {
    Collect c{static_cast<HWND>(except), {}};
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&c));
    for (void *w : c.windows)
        EnableWindow(static_cast<HWND>(w), FALSE);
    return std::move(c.windows);
}

void enableWindows(const std::vector<void *> &windows) {
    for (void *w : windows)
        EnableWindow(static_cast<HWND>(w), TRUE);
}

} // namespace lumora::platform
