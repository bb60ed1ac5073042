// The options dialog where there is no Win32: the host's PortableWindow is shown the dialog's
// controls as a person would see them and says which button is pressed.
#include <stdexcept>
#include <vector>

#include "options/OptionsDialog.h"
#include "platform/PortableWindow.h"

namespace FxOptionDlg {

OptionsResult showOptionsDialog(const OptionsDialogRequest &request) {
    const lumora::platform::PortableWindow *window = lumora::platform::portableWindow(request.parent);
    if (!window || !window->runDialog)
        throw std::runtime_error("no window to show the options dialog over");
    const auto item = [](int id, const char *text, bool enabled, bool visible) {
        return lumora::platform::PortableDialogItem{id, text, static_cast<std::uint8_t>(enabled),
                                                    static_cast<std::uint8_t>(visible)};
    };
    const bool link = !request.manualUrl.empty();
    const std::vector<lumora::platform::PortableDialogItem> items = {
        item(kControlSettingsGroup, optionsText(0, request.language), true, true),
        item(kControlSaveDefaults, optionsText(1, request.language), request.settingsAllowed, true),
        item(kControlRestoreDefaults, optionsText(2, request.language), request.settingsAllowed, true),
        item(kControlBanner, "", true, true),
        item(kControlManualLink, optionsText(4, request.language), link, link),
        item(kControlOk, "OK", true, true),
    };
    const std::int32_t pressed = window->runDialog(window->refcon, kOptionsDialog, request.title.c_str(), items.data(),
                                                   static_cast<std::uint32_t>(items.size()));
    for (const auto &i : items)
        if (i.id == pressed && (!i.enabled || !i.visible))
            throw std::runtime_error("the options dialog's control " + std::to_string(pressed) +
                                     " cannot be pressed: it is disabled or hidden");
    switch (pressed) {
    case kControlSaveDefaults: return OptionsResult::SaveDefaults;
    case kControlRestoreDefaults: return OptionsResult::RestoreDefaults;
    case 0:
    case kControlOk:
    case kControlCancel: return OptionsResult::Closed;
    default: throw std::runtime_error("the options dialog has no button " + std::to_string(pressed));
    }
}

} // namespace FxOptionDlg
