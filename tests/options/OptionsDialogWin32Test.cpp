// The options dialog on Windows, from the built module's resources over a parent window: what
// each button gives, its texts in both languages, its layout, placement, link and banner.
// Needs a display (under wine: a virtual X server).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "options/OptionsDialog.h"
#include "options/OptionsDialogWin32.h"
#include "platform/DialogDriver.h"
#include "platform/WindowCapture.h"
#include "tests/platform/ModalLoopDriver.h"
#include "tests/support/HostPath.h"

namespace {

using namespace FxOptionDlg;
using lumora::platform::DialogAction;
using lumora::platform::DialogDriver;
using lumora::test::hostPath;
using lumora::test::ModalLoopDriver;

std::wstring textOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::string g_opened;
void recordOpen(const std::string &url) { g_opened += url + ";"; }

class OptionsDialogWin32 : public testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA(hostPath(LUMORA_MODULE_PATH).c_str());
        ASSERT_NE(module_, nullptr) << GetLastError();
        placeParent({100, 80, 1000, 780});
        request_.instance = module_;
        request_.title = "Lumora";
        request_.manualUrl = "https://lumora.example/manual";
        setManualOpener(recordOpen);
        g_opened.clear();
    }
    void TearDown() override {
        setManualOpener(nullptr);
        if (parent_)
            DestroyWindow(parent_);
        FreeLibrary(module_);
    }

    void placeParent(RECT frame) {
        if (parent_)
            DestroyWindow(parent_);
        parent_ =
            CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, frame.left, frame.top,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent_, nullptr) << GetLastError();
        request_.parent = parent_;
    }

    // Runs the dialog with `press` done by the driver; the result and the driver's report.
    OptionsResult press(int control, std::string &report) {
        DialogDriver driver(parent_, DialogAction{control, "", 5000});
        const OptionsResult result = showOptionsDialog(request_);
        report = driver.finish();
        return result;
    }

    // Runs the dialog, lets `look` examine it while it is open, then closes it.
    void inspect(const std::function<void(HWND)> &look) {
        const ModalLoopDriver driver([&] {
            HWND dialog = lumora::test::threadDialog();
            if (!dialog || !IsWindowVisible(dialog))
                return false;
            UpdateWindow(dialog);
            look(dialog);
            PostMessageW(dialog, WM_CLOSE, 0, 0);
            return true;
        });
        EXPECT_EQ(showOptionsDialog(request_), OptionsResult::Closed);
        EXPECT_FALSE(driver.timedOut());
    }

    HMODULE module_ = nullptr;
    HWND parent_ = nullptr;
    OptionsDialogRequest request_;
};

TEST_F(OptionsDialogWin32, EachWayOutGivesItsResult) {
    const struct {
        int press;
        OptionsResult result;
    } cases[] = {{kControlOk, OptionsResult::Closed},
                 {0, OptionsResult::Closed},
                 {kControlSaveDefaults, OptionsResult::SaveDefaults},
                 {kControlRestoreDefaults, OptionsResult::RestoreDefaults}};
    for (const auto &c : cases) {
        std::string report;
        EXPECT_EQ(press(c.press, report), c.result) << c.press;
        EXPECT_EQ(report, "") << c.press;
    }
}

TEST_F(OptionsDialogWin32, SettingsButtonsAreGreyedWhenNotAllowed) {
    request_.settingsAllowed = false;
    for (const int control : {kControlSaveDefaults, kControlRestoreDefaults}) {
        std::string report;
        EXPECT_EQ(press(control, report), OptionsResult::Closed);
        EXPECT_EQ(report, "control " + std::to_string(control) + " is disabled");
    }
}

TEST_F(OptionsDialogWin32, TextsInTheRequestedLanguage) {
    const struct {
        int language;
        std::wstring group, save, restore, link;
    } cases[] = {
        {1, L"Settings (Valid from next start-up)", L"Set current parameter values to default",
         L"Restore initial default parameter values", L"<a>Online Manual</a>"},
        {0, L"設定 （次回起動から有効になります）", L"現在のパラメータ設定をデフォルト値として記憶する",
         L"パラメータのデフォルト値設定を初期状態に復帰する", L"<a>オンラインマニュアル</a>"},
    };
    for (const auto &c : cases) {
        request_.language = c.language;
        request_.title = c.language ? "Lumora" : "Lumora \xE5\x85\x89"; // 光
        inspect([&](HWND dialog) {
            EXPECT_EQ(textOf(dialog), c.language ? L"Lumora" : L"Lumora 光");
            EXPECT_EQ(textOf(GetDlgItem(dialog, kControlSettingsGroup)), c.group);
            EXPECT_EQ(textOf(GetDlgItem(dialog, kControlSaveDefaults)), c.save);
            EXPECT_EQ(textOf(GetDlgItem(dialog, kControlRestoreDefaults)), c.restore);
            // SysLink keeps its markup in the window text.
            EXPECT_EQ(textOf(GetDlgItem(dialog, kControlManualLink)), c.link);
        });
    }
}

TEST_F(OptionsDialogWin32, TheLinkOpensTheManualAndIsHiddenWithoutAnAddress) {
    inspect([&](HWND dialog) {
        HWND link = GetDlgItem(dialog, kControlManualLink);
        EXPECT_TRUE(IsWindowVisible(link));
        NMHDR click{link, static_cast<UINT_PTR>(kControlManualLink), NM_CLICK};
        NMHDR other{link, static_cast<UINT_PTR>(kControlManualLink), NM_RETURN};
        SendMessageW(dialog, WM_NOTIFY, kControlManualLink, reinterpret_cast<LPARAM>(&other));
        SendMessageW(dialog, WM_NOTIFY, kControlManualLink, reinterpret_cast<LPARAM>(&click));
    });
    EXPECT_EQ(g_opened, "https://lumora.example/manual;");

    request_.manualUrl.clear();
    inspect([](HWND dialog) {
        HWND link = GetDlgItem(dialog, kControlManualLink);
        EXPECT_FALSE(IsWindowVisible(link));
        EXPECT_FALSE(IsWindowEnabled(link));
    });
}

TEST_F(OptionsDialogWin32, ControlsSitWhereTheTemplatePutsThem) {
    // x, y, width and height in dialog units, as the template has them: each is scaled on its own.
    const struct {
        int control;
        RECT units;
    } cases[] = {{kControlOk, {180, 144, 36, 18}},          {kControlSettingsGroup, {6, 6, 222, 76}},
                 {kControlSaveDefaults, {36, 30, 162, 15}}, {kControlRestoreDefaults, {36, 50, 162, 15}},
                 {kControlBanner, {13, 90, 209, 43}},       {kControlManualLink, {11, 147, 142, 15}}};
    inspect([&](HWND dialog) {
        RECT client{0, 0, 235, 170}, mapped{};
        MapDialogRect(dialog, &client);
        GetClientRect(dialog, &mapped);
        EXPECT_EQ(mapped.right, client.right);
        EXPECT_EQ(mapped.bottom, client.bottom);
        std::printf("client area %ld x %ld px\n", mapped.right, mapped.bottom);
        for (const auto &c : cases) {
            RECT expected = c.units, actual{};
            MapDialogRect(dialog, &expected);
            GetWindowRect(GetDlgItem(dialog, c.control), &actual);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&actual), 2);
            EXPECT_EQ(actual.left, expected.left) << c.control;
            EXPECT_EQ(actual.top, expected.top) << c.control;
            EXPECT_EQ(actual.right - actual.left, expected.right) << c.control;
            EXPECT_EQ(actual.bottom - actual.top, expected.bottom) << c.control;
        }
    });
}

TEST_F(OptionsDialogWin32, CentredOnTheParentButNotTooCloseToItsCorner) {
    const struct {
        RECT parent;
        bool clamped;
    } cases[] = {{{100, 80, 1000, 780}, false}, {{0, 0, 120, 90}, true}, {{50, 40, 351, 237}, true}};
    for (const auto &c : cases) {
        placeParent(c.parent);
        RECT frame{};
        inspect([&](HWND dialog) { GetWindowRect(dialog, &frame); });
        const LONG width = frame.right - frame.left, height = frame.bottom - frame.top;
        const RECT &p = c.parent;
        const LONG left = c.clamped ? p.left + 32 : p.left + (p.right - p.left - width) / 2;
        const LONG top = c.clamped ? p.top + 32 : p.top + (p.bottom - p.top - height) / 2;
        EXPECT_EQ(frame.left, left) << p.right;
        EXPECT_EQ(frame.top, top) << p.right;
    }
}

TEST_F(OptionsDialogWin32, TheBannerIsTheBitmapStretchedIntoItsPlace) {
    inspect([&](HWND dialog) {
        const lumora::platform::WindowImage shot = lumora::platform::captureWindow(dialog);
        RECT frame{}, place{};
        GetWindowRect(dialog, &frame);
        GetWindowRect(GetDlgItem(dialog, kControlBanner), &place);
        const int width = place.right - place.left, height = place.bottom - place.top;

        // What the banner should look like: the module's bitmap stretched the same way.
        HBITMAP banner =
            static_cast<HBITMAP>(LoadImageW(module_, MAKEINTRESOURCEW(kBannerBitmap), IMAGE_BITMAP, 0, 0, 0));
        ASSERT_NE(banner, nullptr);
        BITMAP size{};
        GetObjectW(banner, sizeof size, &size);
        EXPECT_EQ(size.bmWidth, 418);
        EXPECT_EQ(size.bmHeight, 86);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void *bits = nullptr;
        HDC screen = GetDC(nullptr);
        HDC source = CreateCompatibleDC(screen), target = CreateCompatibleDC(screen);
        HBITMAP expected = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(source, banner);
        SelectObject(target, expected);
        SetStretchBltMode(target, HALFTONE);
        StretchBlt(target, 0, 0, width, height, source, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        GdiFlush();

        // Samples across the word and the dark ground, away from the edges.
        int bright = 0;
        for (const auto &[fx, fy] :
             {std::pair{0.5, 0.5}, {0.3, 0.45}, {0.7, 0.55}, {0.1, 0.5}, {0.9, 0.2}, {0.42, 0.6}}) {
            const int x = static_cast<int>(fx * width), y = static_cast<int>(fy * height);
            const std::uint32_t want = static_cast<const std::uint32_t *>(bits)[y * width + x];
            const std::uint32_t got = shot.at(place.left - frame.left + x, place.top - frame.top + y);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(want >> shift & 0xFF), 12)
                    << fx << "," << fy << " channel " << shift;
            bright += (want >> 16 & 0xFF) > 128;
        }
        EXPECT_GT(bright, 0) << "some samples fall on the glowing word";
        std::printf("banner %d x %d px in a %d x %d window\n", width, height, shot.width, shot.height);
        DeleteDC(source);
        DeleteDC(target);
        DeleteObject(expected);
        DeleteObject(banner);
        ReleaseDC(nullptr, screen);
    });
}

TEST_F(OptionsDialogWin32, AModuleWithoutTheDialogCountsAsClosed) {
    request_.instance = GetModuleHandleW(nullptr);
    EXPECT_EQ(showOptionsDialog(request_), OptionsResult::Closed);
}

} // namespace
