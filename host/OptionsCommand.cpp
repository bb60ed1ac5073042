#include "host/OptionsCommand.h"

#include "AE_EffectCB.h"
#include "host/kit/HostLanguage.h"
#include "options/OptionsDialog.h"
#include "options/SettingsFile.h"
#include "params/BaseParam.h"
#include "params/ParamGetter.h"
#include "params/ParamRegistry.h"
#include "platform/ModuleHandle.h"
#include "platform/ProcessWindows.h"

namespace AEUtil {

namespace {

constexpr A_long kAfterEffectsApplId = 0x46585443; // 'FXTC'

// Hosts up to After Effects 12.11 keep the settings file out of parameter set-up.
bool settingsActionsAllowed(const PF_InData *in_data) {
    if (in_data->appl_id != kAfterEffectsApplId)
        return true;
    const PF_SpecVersion v = in_data->version;
    return v.major > 12 || (v.major == 12 && v.minor > 11);
}

// The current values from the command's array, written as the user's defaults.
void saveCurrentValues(PF_InData *in_data, PF_ParamDef *params[], const char *path) {
    GetParamFromArray reader(params);
    const A_long last = hostParamCount() - 1;
    for (A_long index = 1; index <= last; ++index)
        if (BaseParam *p = paramAtIndex(index); p && p->read(nullptr, reader) != PF_Err_NONE)
            break;
    for (A_long index = 1; index <= last; ++index)
        if (BaseParam *p = paramAtIndex(index); p && p->release(reader) != PF_Err_NONE)
            break;
    for (A_long index = 1; index <= last; ++index)
        if (BaseParam *p = paramAtIndex(index))
            p->saveDefault(in_data, path);
}

} // namespace

void runOptionsDialog(PF_InData *in_data, PF_ParamDef *params[]) {
    void *mainWindow = nullptr;
    if (in_data->utils->get_platform_data(in_data->effect_ref, PF_PlatData_MAIN_WND, &mainWindow) != PF_Err_NONE)
        mainWindow = nullptr;
    FxOptionDlg::OptionsDialogRequest request;
    request.instance = lumora::platform::moduleHandle();
    request.parent = mainWindow;
    request.language = hostLanguage(in_data);
    request.title = lookupText(kTextEffectName, request.language);
    request.manualUrl = lookupText(kTextManualAddress, request.language);
    request.settingsAllowed = settingsActionsAllowed(in_data);

    FxOptionDlg::OptionsResult result = FxOptionDlg::OptionsResult::Closed;
    const std::vector<void *> disabled = lumora::platform::disableProcessWindows(mainWindow);
    try {
        result = FxOptionDlg::showOptionsDialog(request);
    } catch (...) {
        // A dialog that cannot be shown is one closed without action.
    }
    lumora::platform::enableWindows(disabled);

    if (result == FxOptionDlg::OptionsResult::SaveDefaults)
        saveUserDefaults([&](const char *path) { saveCurrentValues(in_data, params, path); });
    else if (result == FxOptionDlg::OptionsResult::RestoreDefaults)
        restoreInitialDefaults();
}

} // namespace AEUtil
