// Plays the person at a modal dialog of this process, for the command line and tests (never the
// plug-in): waits for the dialog that opens over `owner`, optionally saves a picture of its
// window, then presses one of its controls. Windows only; elsewhere dialogs are answered
// through the host's PortableWindow.
#pragma once

#include <memory>
#include <string>

namespace lumora::platform {

struct DialogAction {
    int press = 0;              // the control clicked; 0 closes the dialog with its close box
    std::string screenshotPath; // a PNG of the dialog's window before pressing; empty: none
    int timeoutMs = 10000;      // how long to wait for the dialog to open
};

class DialogDriver {
public:
    // Starts watching for a dialog over `owner` (an HWND). Throws std::runtime_error where
    // there are no Win32 dialogs.
    DialogDriver(void *owner, DialogAction action);
    ~DialogDriver();
    DialogDriver(const DialogDriver &) = delete;
    DialogDriver &operator=(const DialogDriver &) = delete;

    // Waits for the watcher to end; empty when the dialog was seen and the action done, else
    // what went wrong (no dialog opened, the control is missing or disabled, the picture failed).
    // A control that cannot be pressed closes the dialog instead, so its caller is not left waiting.
    std::string finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace lumora::platform
