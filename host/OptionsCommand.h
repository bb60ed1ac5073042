// PF_Cmd_DO_DIALOG: the options dialog over the host's main window, and the settings action the
// user chose in it.
#pragma once

#include "AE_Effect.h"

namespace AEUtil {

// Served outside the handler table; its outcome never reaches the host.
void runOptionsDialog(PF_InData *in_data, PF_ParamDef *params[]);

} // namespace AEUtil
