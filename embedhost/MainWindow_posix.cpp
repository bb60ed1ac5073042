// The main window where there is no Win32: the PortableWindow itself.
#include "embedhost/MainWindow.h"

namespace embedhost {

MainWindow::~MainWindow() = default;

void *MainWindow::handle() { return &window_; }

} // namespace embedhost
