// `lumora defaults path|show|save [--set NAME=VALUE ...]|reset`: the user settings file from
// which new effect instances take their defaults.
#pragma once

#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/UserDefaults.h"

namespace lumora::cli {

Command defaultsPathCommand();
Command defaultsShowCommand();
Command defaultsSaveCommand();
Command defaultsResetCommand();

// One `--set NAME=VALUE` added to `overrides`: UsageError when it is not of that form or names
// a key given before (the verbs that take --set share this).
void addSetOption(std::vector<DefaultOverride> &overrides, const std::string &text);

} // namespace lumora::cli
