#include <stdexcept>

#include "platform/DialogDriver.h"

namespace lumora::platform {

struct DialogDriver::State {};

DialogDriver::DialogDriver(void *, DialogAction) {
    throw std::runtime_error("a dialog can be pressed or pictured only on Windows; here the host answers it");
}
DialogDriver::~DialogDriver() = default;
std::string DialogDriver::finish() { return {}; }

} // namespace lumora::platform
