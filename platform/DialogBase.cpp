#include "platform/DialogBase.h"

#include <algorithm>
#include <map>

#include "platform/Win32Text.h"

namespace norikDlg {

namespace {

// Every open dialog of the framework by its window. Dialogs run on the host's main thread only,
// so the map needs no lock.
std::map<HWND, DialogBase *> &openDialogs() {
    static auto *dialogs = new std::map<HWND, DialogBase *>; // outlives static destruction
    return *dialogs;
}

BOOL CALLBACK firstMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM found) {
    *reinterpret_cast<HMONITOR *>(found) = monitor;
    return FALSE;
}

// The full rectangle of the monitor under the cursor; the primary screen when that fails.
RECT monitorUnderCursor() {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    POINT cursor{};
    if (!GetCursorPos(&cursor))
        return area;
    const RECT spot{cursor.x, cursor.y, cursor.x + 1, cursor.y + 1};
    HMONITOR monitor = nullptr;
    EnumDisplayMonitors(nullptr, &spot, firstMonitor, reinterpret_cast<LPARAM>(&monitor));
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoW(monitor, &info))
        area = info.rcMonitor;
    return area;
}

} // namespace

DialogBase::~DialogBase() = default;

INT_PTR DialogBase::run() {
    // The wide function, so the dialog's texts show whatever the ANSI code page.
    const INT_PTR result =
        DialogBoxParamW(instance_, MAKEINTRESOURCEW(templateId_), parent_, dialogProc, reinterpret_cast<LPARAM>(this));
    return result == -1 ? 0 : result;
}

INT_PTR DialogBase::preview(HWND, UINT, WPARAM, LPARAM) { return 0; }
INT_PTR DialogBase::onInitDialog(HWND) { return 0; }
INT_PTR DialogBase::onCommand(HWND, int, int, LPARAM) { return 0; }
INT_PTR DialogBase::onMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
INT_PTR DialogBase::onNotify(HWND, int, NMHDR *) { return 0; }
INT_PTR DialogBase::onPaint(HWND) { return 0; }
INT_PTR DialogBase::onDrawItem(HWND, int, DRAWITEMSTRUCT *) { return 0; }
INT_PTR DialogBase::onDestroy(HWND) { return 0; }

INT_PTR DialogBase::onClose(HWND window) {
    endDialog(window, 0);
    return 1;
}

void DialogBase::centreWindow(HWND window) {
    RECT frame{}, reference{};
    if (!GetWindowRect(window, &frame))
        return;
    if (!parent_ || !GetWindowRect(parent_, &reference))
        reference = monitorUnderCursor();
    const LONG width = frame.right - frame.left, height = frame.bottom - frame.top;
    // Never further up or left than 32 pixels inside the reference, so a small parent near the
    // screen's corner does not push the caption off the screen.
    const LONG left = std::max(reference.left + (reference.right - reference.left - width) / 2, reference.left + 32);
    const LONG top = std::max(reference.top + (reference.bottom - reference.top - height) / 2, reference.top + 32);
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogBase::setText(HWND window, const std::string &text) {
    SetWindowTextW(window, lumora::platform::wideFromUtf8(text).c_str());
}

void DialogBase::setText(HWND window, const char *text) { setText(window, std::string(text ? text : "")); }

void DialogBase::endDialog(HWND window, INT_PTR result) { EndDialog(window, result); }

DialogBase *DialogBase::fromWindow(HWND window) noexcept {
    const auto found = openDialogs().find(window);
    return found == openDialogs().end() ? nullptr : found->second;
}

std::size_t DialogBase::openDialogCount() noexcept { return openDialogs().size(); }

void DialogBase::forgetAllWindows() noexcept { openDialogs().clear(); }

INT_PTR CALLBACK DialogBase::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Nothing may unwind through the system's dispatch: a failure is a message not handled.
    try {
        DialogBase *self = nullptr;
        if (message == WM_INITDIALOG) {
            self = reinterpret_cast<DialogBase *>(lParam);
            openDialogs()[window] = self;
            self->window_ = window;
        } else if (!(self = fromWindow(window))) {
            return 0;
        }
        if (message == WM_DESTROY)
            openDialogs().erase(window);

        if (const INT_PTR previewed = self->preview(window, message, wParam, lParam))
            return previewed;
        switch (message) {
        case WM_INITDIALOG: return self->onInitDialog(window);
        case WM_COMMAND: return self->onCommand(window, HIWORD(wParam), LOWORD(wParam), lParam);
        case WM_NOTIFY: return self->onNotify(window, static_cast<int>(wParam), reinterpret_cast<NMHDR *>(lParam));
        case WM_PAINT: return self->onPaint(window);
        case WM_DRAWITEM:
            return self->onDrawItem(window, static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT *>(lParam));
        case WM_CLOSE: return self->onClose(window);
        case WM_DESTROY: return self->onDestroy(window);
        default: return self->onMessage(window, message, wParam, lParam);
        }
    } catch (...) {
        return 0;
    }
}

} // namespace norikDlg
