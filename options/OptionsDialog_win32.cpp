// Replaced by the Win32 dialog; until then the options dialog cannot be shown (counts as closed).
#include <stdexcept>

#include "options/OptionsDialog.h"

namespace FxOptionDlg {

OptionsResult showOptionsDialog(const OptionsDialogRequest &) {
    throw std::runtime_error("the options dialog is not available in this build");
}

} // namespace FxOptionDlg
