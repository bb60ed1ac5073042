// The host's application window as PF_PlatData_MAIN_WND hands it out: outside and inside an
// effect panel's event, with and without the caller's answers; on Windows a real window.
#include <gtest/gtest.h>

#include <stdexcept>

#include "embedhost/Host.h"
#include "embedhost/PanelLink.h"
#ifdef _WIN32
#include <windows.h>
#endif

using embedhost::Host;
using embedhost::Plugin;
namespace lp = lumora::platform;

namespace {

PF_Err idleEntry(PF_Cmd, PF_InData *, PF_OutData *, PF_ParamDef *[], PF_LayerDef *, void *) { return PF_Err_NONE; }

void *mainWindowOf(Host &host) {
    void *window = &window;
    EXPECT_EQ(host.utils().get_platform_data(host.effectRef(), PF_PlatData_MAIN_WND, &window), PF_Err_NONE);
    return window;
}

// A panel that is handling an event, as far as the main window is concerned.
class BusyPanel : public embedhost::PanelLink {
public:
    bool owns(PF_ContextH) const override { return false; }
    DRAWBOT_DrawRef drawingReference() const override { return nullptr; }
    PF_Err pickColor(const char *, const PF_PixelFloat &, PF_PixelFloat *) override { return PF_Err_INVALID_CALLBACK; }
    void invalidate(const PF_Rect *) override {}
    PF_Point toScreen(PF_Point p) const override { return p; }
    void *mainWindow() override { return &tag_; }

private:
    int tag_ = 0;
};

#ifndef _WIN32

TEST(MainWindow, OutsideAPanelEventItIsTheHostsOwnInsideThePanels) {
    Host host(Plugin::linked(idleEntry));
    void *outside = mainWindowOf(host);
    ASSERT_EQ(outside, host.mainWindow().handle());
    ASSERT_NE(lp::portableWindow(outside), nullptr);
    BusyPanel panel;
    host.customUi().attach(&panel);
    host.customUi().setActive(&panel);
    EXPECT_EQ(mainWindowOf(host), panel.mainWindow());
    host.customUi().setActive(nullptr);
    EXPECT_EQ(mainWindowOf(host), outside);
    host.customUi().detach(&panel);
}

TEST(MainWindow, UnansweredDialogsAreNotOffered) {
    Host host(Plugin::linked(idleEntry));
    const lp::PortableWindow *window = lp::portableWindow(mainWindowOf(host));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->runDialog, nullptr);
    EXPECT_EQ(window->chooseMenuItem, nullptr);
    EXPECT_EQ(window->askText, nullptr);
    host.mainWindow().setAnswers({.askText = [](const std::string &, const std::string &) { return "x"; }});
    EXPECT_EQ(window->runDialog, nullptr);
    EXPECT_NE(window->askText, nullptr);
}

TEST(MainWindow, TheDialogIsShownAsItCameAndThePressGoesBack) {
    Host host(Plugin::linked(idleEntry));
    embedhost::DialogShown seen;
    host.mainWindow().setAnswers({.runDialog = [&](const embedhost::DialogShown &d) {
        seen = d;
        return 2001;
    }});
    const lp::PortableWindow *window = lp::portableWindow(mainWindowOf(host));
    const lp::PortableDialogItem items[] = {{2001, "Save", 0, 1}, {2060, nullptr, 1, 0}};
    EXPECT_EQ(window->runDialog(window->refcon, 206, "Lumora", items, 2), 2001);
    EXPECT_EQ(seen.templateId, 206);
    EXPECT_EQ(seen.title, "Lumora");
    ASSERT_EQ(seen.controls.size(), 2u);
    EXPECT_EQ(seen.controls[0].text, "Save");
    EXPECT_FALSE(seen.controls[0].enabled);
    EXPECT_TRUE(seen.controls[0].visible);
    EXPECT_EQ(seen.controls[1].text, "");
    EXPECT_FALSE(seen.controls[1].visible);
}

TEST(MainWindow, ThrowingAnswersCloseAndAreRecorded) {
    Host host(Plugin::linked(idleEntry));
    host.mainWindow().setAnswers(
        {.runDialog = [](const embedhost::DialogShown &) -> int { throw std::runtime_error("no person"); },
         .chooseMenuItem = [](const std::vector<embedhost::PanelMenuItem> &, PF_Point) -> std::uint32_t {
             throw std::runtime_error("gone");
         }});
    const lp::PortableWindow *window = lp::portableWindow(mainWindowOf(host));
    const lp::PortableMenuItem item{"A", 7, 0};
    EXPECT_EQ(window->runDialog(window->refcon, 206, "", nullptr, 0), 0);
    EXPECT_EQ(window->chooseMenuItem(window->refcon, &item, 1, 0, 0), 0u);
    EXPECT_EQ(host.mainWindow().problems(),
              (std::vector<std::string>{"runDialog threw: no person", "chooseMenuItem threw: gone"}));
}

#else

TEST(MainWindow, IsARealHiddenWindowOfTheHostEvenInAPanelEvent) {
    HWND kept = nullptr;
    {
        Host host(Plugin::linked(idleEntry));
        const HWND window = static_cast<HWND>(mainWindowOf(host));
        ASSERT_TRUE(IsWindow(window));
        EXPECT_FALSE(IsWindowVisible(window));
        wchar_t cls[64] = {};
        GetClassNameW(window, cls, 64);
        EXPECT_STREQ(cls, L"LumoraEmbeddedHost");
        RECT r{};
        GetWindowRect(window, &r);
        EXPECT_EQ(r.right - r.left, 800);
        EXPECT_EQ(r.bottom - r.top, 600);
        BusyPanel panel;
        host.customUi().attach(&panel);
        host.customUi().setActive(&panel);
        EXPECT_EQ(mainWindowOf(host), window);
        host.customUi().detach(&panel);
        kept = window;
    }
    EXPECT_FALSE(IsWindow(kept)); // gone with the host
    Host again(Plugin::linked(idleEntry));
    EXPECT_TRUE(IsWindow(static_cast<HWND>(mainWindowOf(again)))); // the class is registered once
}

#endif

} // namespace
