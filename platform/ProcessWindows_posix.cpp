#include "platform/ProcessWindows.h"

namespace lumora::platform {

// The portable host's windows are answered by its caller, never by a person's input.
std::vector<void *> disableProcessWindows(void *) { return {}; }
void enableWindows(const std::vector<void *> &) {}

} // namespace lumora::platform
