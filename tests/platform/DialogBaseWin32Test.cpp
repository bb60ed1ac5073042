// The dialog framework on Windows: routing of messages to the handlers, the window map, the
// close box and placement without a parent. Uses dialog 150 of the built module; needs a display.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/DialogBase.h"
#include "tests/platform/ModalLoopDriver.h"
#include "tests/support/HostPath.h"

namespace {

using lumora::test::hostPath;
using lumora::test::ModalLoopDriver;
using norikDlg::DialogBase;

// Writes down which handler saw what; OK ends with 7.
class RecordingDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::vector<std::string> log;
    bool swallowCancel = false;
    bool centre = false;
    RECT placed{};

    INT_PTR preview(HWND, UINT message, WPARAM wParam, LPARAM) override {
        return swallowCancel && message == WM_COMMAND && LOWORD(wParam) == IDCANCEL;
    }
    INT_PTR onInitDialog(HWND window) override {
        log.push_back(DialogBase::fromWindow(window) == this && this->window() == window ? "init" : "init unknown");
        if (centre)
            centreWindow(window);
        GetWindowRect(window, &placed);
        return 1;
    }
    INT_PTR onCommand(HWND window, int notifyCode, int id, LPARAM) override {
        if (notifyCode != BN_CLICKED) // the edit field's own notices
            return 0;
        log.push_back("command " + std::to_string(id));
        if (id == IDOK)
            endDialog(window, 7);
        return 1;
    }
    INT_PTR onNotify(HWND, int id, NMHDR *header) override {
        log.push_back("notify " + std::to_string(id) + " " + std::to_string(header->code));
        return 1;
    }
    INT_PTR onMessage(HWND, UINT message, WPARAM, LPARAM) override {
        if (message == WM_APP + 5)
            log.push_back("app");
        return 0;
    }
    INT_PTR onDestroy(HWND) override {
        log.push_back(DialogBase::fromWindow(window()) ? "destroy still mapped" : "destroy");
        return 0;
    }
};

class DialogBaseWin32 : public testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA(hostPath(LUMORA_MODULE_PATH).c_str());
        ASSERT_NE(module_, nullptr) << GetLastError();
    }
    void TearDown() override { FreeLibrary(module_); }

    // Runs `dialog`, doing `step` on its window once it shows.
    INT_PTR run(RecordingDialog &dialog, std::function<void(HWND)> step) {
        const ModalLoopDriver driver([&] {
            HWND window = lumora::test::threadDialog();
            if (window)
                step(window);
            return window != nullptr;
        });
        const INT_PTR result = dialog.run();
        EXPECT_FALSE(driver.timedOut());
        return result;
    }

    HMODULE module_ = nullptr;
};

TEST_F(DialogBaseWin32, RoutesEachMessageToItsHandlerAndForgetsTheWindowAtTheEnd) {
    RecordingDialog dialog(module_, nullptr, 150);
    NMHDR header{nullptr, 42, 123};
    const INT_PTR result = run(dialog, [&](HWND window) {
        EXPECT_EQ(DialogBase::openDialogCount(), 1u);
        SendMessageW(window, WM_NOTIFY, 42, reinterpret_cast<LPARAM>(&header));
        SendMessageW(window, WM_APP + 5, 0, 0);
        PostMessageW(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "notify 42 123", "app", "command 1", "destroy"}));
    EXPECT_EQ(DialogBase::fromWindow(dialog.window()), nullptr);
    EXPECT_EQ(DialogBase::openDialogCount(), 0u);
}

TEST_F(DialogBaseWin32, PreviewComesFirstAndTheCloseBoxEndsWithZero) {
    RecordingDialog dialog(module_, nullptr, 150);
    dialog.swallowCancel = true;
    const INT_PTR result = run(dialog, [](HWND window) {
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init", "destroy"}));
}

TEST_F(DialogBaseWin32, AForgottenWindowIsNoLongerRouted) {
    RecordingDialog dialog(module_, nullptr, 150);
    const INT_PTR result = run(dialog, [](HWND window) {
        DialogBase::forgetAllWindows();
        SendMessageW(window, WM_COMMAND, IDOK, 0);
        EndDialog(window, 3);
    });
    EXPECT_EQ(result, 3);
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"init"}));
}

TEST_F(DialogBaseWin32, WithoutAParentCentresOnTheMonitorUnderTheCursor) {
    ASSERT_TRUE(SetCursorPos(20, 20));
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{20, 20}, MONITOR_DEFAULTTONEAREST), &monitor));
    RecordingDialog dialog(module_, nullptr, 150);
    dialog.centre = true;
    run(dialog, [](HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); });
    const RECT &m = monitor.rcMonitor, &d = dialog.placed;
    EXPECT_EQ(d.left, m.left + (m.right - m.left - (d.right - d.left)) / 2);
    EXPECT_EQ(d.top, m.top + (m.bottom - m.top - (d.bottom - d.top)) / 2);
}

TEST_F(DialogBaseWin32, AMissingTemplateGivesZero) {
    RecordingDialog dialog(module_, nullptr, 4321);
    EXPECT_EQ(dialog.run(), 0);
    EXPECT_TRUE(dialog.log.empty());
}

} // namespace
