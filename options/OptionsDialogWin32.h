// The options dialog on Windows: dialog 206 on the dialog framework. Declared for tests, which
// replace the opener of the manual so that no browser starts.
#pragma once

#include <windows.h>

#include <string>

#include "platform/DialogBase.h"

namespace FxOptionDlg {

class AEFxOptionDialog : public norikDlg::DialogBase {
public:
    // Title and address in UTF-8, each cut to 255 bytes; language 0 Japanese, 1 English.
    AEFxOptionDialog(HINSTANCE instance, HWND parent, const std::string &title, const std::string &manualUrl,
                     bool settingsAllowed, int language);
    ~AEFxOptionDialog() override;

    INT_PTR run() override;
    INT_PTR onInitDialog(HWND window) override;
    INT_PTR onCommand(HWND window, int notifyCode, int controlId, LPARAM lParam) override;
    INT_PTR onNotify(HWND window, int controlId, NMHDR *header) override;
    INT_PTR onDrawItem(HWND window, int controlId, DRAWITEMSTRUCT *item) override;

private:
    std::string title_;
    std::string manualUrl_;
    bool settingsAllowed_;
    int language_;
    HBITMAP banner_; // bitmap 203 of the module; none: the banner's place stays blank
};

// Opens the manual's address (UTF-8); the shell's "open" unless replaced. nullptr restores it.
using ManualOpener = void (*)(const std::string &url);
void setManualOpener(ManualOpener opener) noexcept;

} // namespace FxOptionDlg
