// The embedded host's application window: what PF_PlatData_MAIN_WND hands out outside an
// effect panel's event. On Windows a real top-level window of the host (class
// "LumoraEmbeddedHost", hidden, 800 x 600 at 100, 100), made on the thread that first asks and
// destroyed with the host; plug-in dialogs are system dialogs over it. Elsewhere a PortableWindow
// whose menus, prompts and modal dialogs the host's caller answers (MainWindowAnswers), as a
// person at the host would.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AE_Effect.h"
#include "embedhost/WindowAnswers.h"
#include "platform/PortableWindow.h"

namespace embedhost {

// Each is required for what it answers: without it the window offers no such function and the
// plug-in's side fails as it would over a window that cannot. A throw is recorded in
// MainWindow::problems() and counts as dismissing (menu, prompt) or closing (dialog).
struct MainWindowAnswers {
    // The id of the control pressed, 0 for the window's close box.
    std::function<int(const DialogShown &dialog)> runDialog{};
    // The command of the item picked, 0 when dismissed; at = screen point.
    std::function<std::uint32_t(const std::vector<PanelMenuItem> &items, PF_Point at)> chooseMenuItem{};
    // The text typed, or nullopt for Cancel.
    std::function<std::optional<std::string>(const std::string &title, const std::string &initial)> askText{};
};

class MainWindow {
public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow &) = delete;
    MainWindow &operator=(const MainWindow &) = delete;

    // Not while the plug-in is in a command that may open something over the window.
    void setAnswers(MainWindowAnswers answers);
    // The HWND on Windows (null when the system refuses the window), else the PortableWindow.
    void *handle();
    // Throwing answers, oldest first.
    std::vector<std::string> problems() const;

private:
    static std::uint32_t chooseMenuItem(void *refcon, const lumora::platform::PortableMenuItem *items,
                                        std::uint32_t count, std::int32_t x, std::int32_t y);
    static std::int32_t askText(void *refcon, const char *title, const char *initial, char *text,
                                std::uint32_t capacity);
    static std::int32_t runDialog(void *refcon, std::int32_t templateId, const char *title,
                                  const lumora::platform::PortableDialogItem *items, std::uint32_t count);
    void note(const std::string &problem);

    MainWindowAnswers answers_;
    lumora::platform::PortableWindow window_{};
    mutable std::mutex mutex_;
    std::vector<std::string> problems_;
#ifdef _WIN32
    void *native_ = nullptr;         // HWND
    unsigned long nativeThread_ = 0; // the thread that made it (and must destroy it)
#endif
};

} // namespace embedhost
