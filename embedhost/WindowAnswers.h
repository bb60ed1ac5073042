// What a person at the host sees of the menus, prompts and modal dialogs a plug-in opens over a
// host window (PortableWindow.h), in the form the host's caller answers them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace embedhost {

struct PanelMenuItem {
    std::string label;
    std::uint32_t command = 0;
    bool checked = false;
};

// One control of a modal dialog.
struct DialogControl {
    int id = 0;
    std::string text; // UTF-8; empty for images
    bool enabled = true;
    bool visible = true;
};

struct DialogShown {
    int templateId = 0;
    std::string title;
    std::vector<DialogControl> controls;
};

} // namespace embedhost
