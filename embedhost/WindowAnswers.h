// What a person at the host sees of the menus, prompts and modal dialogs a plug-in opens over a
// host window (PortableWindow.h), in the form the host's caller answers them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PortableWindow.h"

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

// The menu items a plug-in passed, as the caller is shown them.
std::vector<PanelMenuItem> menuItemsShown(const lumora::platform::PortableMenuItem *items, std::uint32_t count);

// A prompt's answer handed back into the plug-in's buffer (cut to capacity - 1 bytes): 1 for OK,
// 0 for Cancel or for nowhere to put it.
std::int32_t giveTypedText(const std::optional<std::string> &answer, char *text, std::uint32_t capacity);

} // namespace embedhost
