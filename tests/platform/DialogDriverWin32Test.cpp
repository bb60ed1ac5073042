// The dialog driver on Windows against dialog 150 of the built module: what it reports, what it
// presses and the picture it saves. Needs a display.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/DialogBase.h"
#include "platform/DialogDriver.h"
#include "tests/support/HostPath.h"

namespace {

using namespace lumora::platform;
using lumora::test::hostPath;

// OK ends with 1; remembers its frame.
class PromptDialog : public norikDlg::DialogBase {
public:
    using DialogBase::DialogBase;
    RECT frame{};
    INT_PTR onInitDialog(HWND window) override {
        GetWindowRect(window, &frame);
        return 1;
    }
    INT_PTR onCommand(HWND window, int, int id, LPARAM) override {
        if (id == IDOK)
            endDialog(window, 1);
        return id == IDOK;
    }
};

class DialogDriverWin32 : public testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryA(hostPath(LUMORA_MODULE_PATH).c_str());
        ASSERT_NE(module_, nullptr) << GetLastError();
        dialog_ = std::make_unique<PromptDialog>(module_, nullptr, 150);
    }
    void TearDown() override { FreeLibrary(module_); }

    // Runs the prompt under the driver; the driver's report.
    std::string drive(const DialogAction &action, INT_PTR &result) {
        DialogDriver driver(nullptr, action);
        result = dialog_->run();
        return driver.finish();
    }

    HMODULE module_ = nullptr;
    std::unique_ptr<PromptDialog> dialog_;
};

TEST_F(DialogDriverWin32, PressesTheControlOrTheCloseBox) {
    const struct {
        int press;
        INT_PTR result;
        std::string report;
    } cases[] = {{IDOK, 1, ""},
                 {0, 0, ""},
                 {4242, 0, "the dialog has no control 4242"},
                 {1501, 0, "control 1501 is no button and cannot be pressed"}};
    for (const auto &c : cases) {
        INT_PTR result = -1;
        EXPECT_EQ(drive({c.press, "", 5000}, result), c.report) << c.press;
        EXPECT_EQ(result, c.result) << c.press;
    }
}

TEST_F(DialogDriverWin32, SavesAPngOfTheWholeWindow) {
    const std::string path = hostPath(LUMORA_TEST_TMPDIR "/driver-shot.png");
    INT_PTR result = -1;
    EXPECT_EQ(drive({IDOK, path, 5000}, result), "");
    std::ifstream file(path, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto be32 = [&](std::size_t at) {
        return static_cast<long>(
            static_cast<unsigned char>(png[at]) << 24 | static_cast<unsigned char>(png[at + 1]) << 16 |
            static_cast<unsigned char>(png[at + 2]) << 8 | static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_EQ(be32(16), dialog_->frame.right - dialog_->frame.left);
    EXPECT_EQ(be32(20), dialog_->frame.bottom - dialog_->frame.top);
}

TEST_F(DialogDriverWin32, ReportsADialogThatNeverOpens) {
    DialogDriver driver(GetDesktopWindow(), {IDOK, "", 50});
    EXPECT_EQ(driver.finish(), "no dialog opened within 50 ms");
}

} // namespace
