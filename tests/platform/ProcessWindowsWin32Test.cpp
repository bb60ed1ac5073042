// Keeping the process's other windows from input during a modal dialog: exactly the visible,
// enabled ones but the main window are disabled, and exactly those are enabled again.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "platform/ProcessWindows.h"

namespace {

HWND topLevel(bool visible, bool enabled) {
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | (visible ? WS_VISIBLE : 0), 0, 0, 50, 50, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (w && !enabled)
        EnableWindow(w, FALSE);
    return w;
}

TEST(ProcessWindowsWin32, OnlyTheEnabledVisibleOthersAreDisabledAndEnabledAgain) {
    HWND main = topLevel(true, true), other = topLevel(true, true), greyed = topLevel(true, false),
         hidden = topLevel(false, true);
    ASSERT_TRUE(main && other && greyed && hidden);

    const std::vector<void *> disabled = lumora::platform::disableProcessWindows(main);
    EXPECT_EQ(std::count(disabled.begin(), disabled.end(), other), 1);
    for (HWND w : {main, greyed, hidden})
        EXPECT_EQ(std::count(disabled.begin(), disabled.end(), w), 0);
    EXPECT_FALSE(IsWindowEnabled(other));
    EXPECT_TRUE(IsWindowEnabled(main));

    lumora::platform::enableWindows(disabled);
    EXPECT_TRUE(IsWindowEnabled(other));
    EXPECT_FALSE(IsWindowEnabled(greyed)); // it was greyed before the dialog
    EXPECT_TRUE(IsWindowEnabled(hidden));
    for (HWND w : {main, other, greyed, hidden})
        DestroyWindow(w);
}

} // namespace
