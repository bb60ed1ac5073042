// `lumora options`: the effect's options button pressed in the embedded host, the dialog
// answered (a chosen control, or on Windows a person) and what the press did to the user
// settings file.
#pragma once

#include "cli/CommandLine.h"

namespace lumora::cli {

Command optionsCommand();

} // namespace lumora::cli
