// Keeping the host's other windows from taking input while a modal dialog of ours is open.
#pragma once

#include <vector>

namespace lumora::platform {

// Disables every visible, enabled top-level window of this process but `except` and returns
// them (EnumWindows on Windows; elsewhere there are none).
std::vector<void *> disableProcessWindows(void *except);
// Enables the windows disableProcessWindows returned.
void enableWindows(const std::vector<void *> &windows);

} // namespace lumora::platform
