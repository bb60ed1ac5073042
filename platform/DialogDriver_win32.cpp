// The dialog driver on Windows: a watcher thread polls for the dialog, pictures it and presses
// its control through the window messages a click would send.
#include "platform/DialogDriver.h"

#include <windows.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/WindowCapture.h"

namespace lumora::platform {

namespace {

struct Search {
    HWND owner;
    HWND found = nullptr;
};

BOOL CALLBACK findDialog(HWND window, LPARAM param) {
    auto *search = reinterpret_cast<Search *>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[16] = {};
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner &&
        GetClassNameW(window, className, 16) && std::wstring_view(className) == L"#32770") {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Lets the dialog's thread finish what it has queued (painting included) before we look.
void settle(HWND dialog) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_BLOCK, 2000, &ignored);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_BLOCK, 2000, &ignored);
}

bool isButton(HWND item) {
    wchar_t className[16] = {};
    return GetClassNameW(item, className, 16) && CompareStringOrdinal(className, -1, L"Button", -1, TRUE) == CSTR_EQUAL;
}

// Presses `control` of `dialog`; an error closes the dialog instead, so its caller is not left
// waiting for a person.
std::string press(HWND dialog, int control) {
    std::string error;
    if (control != 0) {
        HWND item = GetDlgItem(dialog, control);
        if (!item)
            error = "the dialog has no control " + std::to_string(control);
        else if (!IsWindowVisible(item))
            error = "control " + std::to_string(control) + " is hidden";
        else if (!IsWindowEnabled(item))
            error = "control " + std::to_string(control) + " is disabled";
        else if (!isButton(item))
            error = "control " + std::to_string(control) + " is no button and cannot be pressed";
        else {
            DWORD_PTR ignored = 0;
            if (!SendMessageTimeoutW(item, BM_CLICK, 0, 0, SMTO_BLOCK, 5000, &ignored))
                error = "control " + std::to_string(control) + " did not answer the click";
        }
    }
    if (control == 0 || !error.empty())
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    return error;
}

std::string watch(HWND owner, const DialogAction &action) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(action.timeoutMs);
    Search search{owner};
    for (;;) {
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            break;
        if (std::chrono::steady_clock::now() >= deadline)
            return "no dialog opened within " + std::to_string(action.timeoutMs) + " ms";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    settle(search.found);
    std::string pictureError;
    if (!action.screenshotPath.empty()) {
        try {
            savePng(captureWindow(search.found), action.screenshotPath);
        } catch (const std::exception &e) {
            pictureError = e.what();
        }
    }
    const std::string pressError = press(search.found, action.press);
    return pressError.empty() ? pictureError : pressError;
}

} // namespace

struct DialogDriver::State {
    std::thread watcher;
    std::string error;
};

DialogDriver::DialogDriver(void *owner, DialogAction action) : state_(std::make_unique<State>()) {
    if (action.timeoutMs < 0)
        throw std::runtime_error("the dialog driver's timeout must not be negative");
    State *state = state_.get();
    state->watcher = std::thread([state, owner, action = std::move(action)] {
        try {
            state->error = watch(static_cast<HWND>(owner), action);
        } catch (const std::exception &e) {
            state->error = e.what();
        }
    });
}

DialogDriver::~DialogDriver() {
    if (state_->watcher.joinable())
        state_->watcher.join();
}

std::string DialogDriver::finish() {
    if (state_->watcher.joinable())
        state_->watcher.join();
    return state_->error;
}

} // namespace lumora::platform
