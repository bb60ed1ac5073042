#include "embedhost/WindowAnswers.h"

#include <algorithm>
#include <cstring>

namespace embedhost {

std::vector<PanelMenuItem> menuItemsShown(const lumora::platform::PortableMenuItem *items, std::uint32_t count) {
    std::vector<PanelMenuItem> shown;
    for (std::uint32_t i = 0; items && i < count; ++i)
        shown.push_back(PanelMenuItem{items[i].label ? items[i].label : "", items[i].command, items[i].checked != 0});
    return shown;
}

std::int32_t giveTypedText(const std::optional<std::string> &answer, char *text, std::uint32_t capacity) {
    if (!answer || !text || capacity == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(answer->size(), capacity - 1);
    std::memcpy(text, answer->data(), n);
    text[n] = '\0';
    return 1;
}

} // namespace embedhost
