// Filled in with the Windows dialog work; until then driving a dialog reports itself unavailable.
#include <stdexcept>

#include "platform/DialogDriver.h"

namespace lumora::platform {

struct DialogDriver::State {};

DialogDriver::DialogDriver(void *, DialogAction) {
    throw std::runtime_error("driving a dialog is not available in this build");
}
DialogDriver::~DialogDriver() = default;
std::string DialogDriver::finish() { return {}; }

} // namespace lumora::platform
