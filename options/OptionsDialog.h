// The options dialog, opened from the effect's options button: dialog 206 of the module with
// the two settings actions and the manual link. On Windows a modal system dialog over the
// host's main window; elsewhere the host's PortableWindow answers which button a person presses.
#pragma once

#include <string>

namespace FxOptionDlg {

inline constexpr int kOptionsDialog = 206; // the dialog template
inline constexpr int kBannerBitmap = 203;  // the banner shown in control 2059

// Controls of dialog 206.
enum OptionsControl : int {
    kControlOk = 1,
    kControlCancel = 2,
    kControlSettingsGroup = 2000,
    kControlSaveDefaults = 2001,
    kControlRestoreDefaults = 2002,
    kControlBanner = 2059,
    kControlManualLink = 2060
};

// What the dialog ended with.
enum class OptionsResult : int { Closed = 0, SaveDefaults = 1, RestoreDefaults = 2 };

struct OptionsDialogRequest {
    void *instance = nullptr; // the module whose resources hold the dialog and the banner
    void *parent = nullptr;   // the host's main window (HWND; elsewhere its PortableWindow)
    std::string title;        // the window caption: the effect's name
    std::string manualUrl;    // empty: the link is hidden
    bool settingsAllowed = true;
    int language = 1; // 0 Japanese, 1 English
};

// Texts of the dialog by key (0 the group caption, 1 and 2 the buttons, 4 the link) in
// `language`, else in the other language, else empty. UTF-8.
const char *optionsText(int key, int language) noexcept;

// Shows the dialog modally and returns how it ended; a dialog that cannot be shown counts as
// closed. Elsewhere than Windows, a parent that is no PortableWindow able to answer dialogs
// throws std::runtime_error: nobody could press a button.
OptionsResult showOptionsDialog(const OptionsDialogRequest &request);

} // namespace FxOptionDlg
