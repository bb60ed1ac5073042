// The options button (PF_Cmd_DO_DIALOG) of the built module in the embedded host, the dialog
// answered through the host's main window: what it shows, and what each button does to the
// user settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "embedhost/Host.h"
#include "tests/support/TestFolders.h"

namespace {

using embedhost::DialogShown;
using embedhost::Host;
using embedhost::HostProfile;
using Lines = std::vector<std::string>;

constexpr PF_ParamIndex kGlowRadius = 11;

// What the file holds after saving the built-in defaults with Glow Radius at 25.
const Lines kSavedFile = {
    "[Version=1.0]",
    "View=1",
    "Blend Mode=3",
    "Opacity=100.000000",
    "Glow Type=1",
    "Input Channel=1",
    "Threshold=60.000000",
    "Threshold Soft=10.000000",
    "Glow Radius=25.000000",
    "Glow Aspect=0.000000",
    "Glow Intensity=0.000000",
    "Enable Depth Effects=0",
    "Center Position=50.000000",
    "Depth Bias=0.000000",
    "Depth Tint.r=255",
    "Depth Tint.g=255",
    "Depth Tint.b=255",
    "Depth Tint.a=255",
    "Depth Radius=10.000000",
    "Depth Intensity=0.000000",
};

class OptionsDialogTest : public ::testing::Test {
protected:
    // Sets the effect up on that host, presses `control` in its options dialog and returns what
    // the dialog showed (nothing when it never opened).
    std::optional<DialogShown> press(int control, HostProfile profile = {}, bool answered = true) {
        Host host(embedhost::Plugin::loadFreshCopy(LUMORA_MODULE_PATH, LUMORA_TEST_TMPDIR), profile);
        EXPECT_EQ(host.setUp().err, PF_Err_NONE);
        EXPECT_TRUE(host.effect().outFlags & PF_OutFlag_I_DO_DIALOG);
        host.params().setValue(kGlowRadius, embedhost::ParamValue::floatSlider(25.0));
        std::optional<DialogShown> shown;
        if (answered)
            host.mainWindow().setAnswers({.runDialog = [&](const DialogShown &d) {
                shown = d;
                return control;
            }});
        EXPECT_EQ(host.command(PF_Cmd_DO_DIALOG).err, PF_Err_NONE);
        EXPECT_EQ(host.tearDown().err, PF_Err_NONE);
        return shown;
    }

    static const embedhost::DialogControl &control(const DialogShown &d, int id) {
        for (const embedhost::DialogControl &c : d.controls)
            if (c.id == id)
                return c;
        throw std::runtime_error("no control " + std::to_string(id));
    }

    void writeOldFile() {
        std::filesystem::create_directories(folder / "AppData/NORIK/Vantu");
        lumora::test::writeText(file, "[Version=1.0]\r\nGlow Radius=7\r\nForeign=kept\r\n");
    }

    lumora::test::ScratchFolder folder{std::string("options-dialog-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string appData = folder / "AppData";
    std::string file = folder / "AppData/NORIK/Vantu/Lumora.ini";
    lumora::test::ScopedEnv redirect{"LUMORA_APPDATA_DIR", appData};
    lumora::test::ScopedEnv cLocale{"LC_ALL", std::string("C")};
};

TEST_F(OptionsDialogTest, SaveWritesTheCurrentValuesInHostOrder) {
    ASSERT_TRUE(press(2001));
    EXPECT_EQ(lumora::test::readLines(file), kSavedFile);
}

TEST_F(OptionsDialogTest, SaveOverwritesItsEntriesAndKeepsOthers) {
    writeOldFile();
    ASSERT_TRUE(press(2001));
    const Lines lines = lumora::test::readLines(file);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Glow Radius=25.000000");
    EXPECT_EQ(lines[2], "Foreign=kept");
}

TEST_F(OptionsDialogTest, RestoreRemovesTheFileAndTheFoldersItLeavesEmpty) {
    writeOldFile();
    ASSERT_TRUE(press(2002));
    EXPECT_FALSE(lumora::test::exists(folder / "AppData/NORIK"));
    EXPECT_TRUE(lumora::test::exists(appData));
}

TEST_F(OptionsDialogTest, OkCloseAndAnUnansweredDialogChangeNothing) {
    writeOldFile();
    const std::string before = lumora::test::readText(file);
    EXPECT_TRUE(press(1));
    EXPECT_TRUE(press(0));
    EXPECT_FALSE(press(2001, {}, false)); // nobody to show it to: closed without action
    EXPECT_EQ(lumora::test::readText(file), before);
}

TEST_F(OptionsDialogTest, APressOnADisabledButtonIsRefused) {
    HostProfile old;
    old.version = {12, 11};
    ASSERT_TRUE(press(2001, old));
    EXPECT_FALSE(lumora::test::exists(file));
}

TEST_F(OptionsDialogTest, SettingsButtonsAreGreyedOnAfterEffects12_11AndOlder) {
    const struct {
        PF_SpecVersion version;
        bool enabled;
    } cases[] = {{{12, 0}, false}, {{12, 11}, false}, {{12, 12}, true}, {{13, 0}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.version.major) + "." + std::to_string(c.version.minor));
        HostProfile profile; // After Effects
        profile.version = c.version;
        const std::optional<DialogShown> d = press(0, profile);
        ASSERT_TRUE(d);
        EXPECT_EQ(control(*d, 2001).enabled, c.enabled);
        EXPECT_EQ(control(*d, 2002).enabled, c.enabled);
        EXPECT_TRUE(control(*d, 1).enabled);
    }
}

TEST_F(OptionsDialogTest, TextsFollowTheHostsLanguage) {
    HostProfile japanese;
    japanese.language = "ja_JP";
    const std::optional<DialogShown> ja = press(0, japanese), en = press(0);
    ASSERT_TRUE(ja && en);
    EXPECT_EQ(ja->templateId, 206);
    EXPECT_EQ(ja->title, "Lumora");
    EXPECT_EQ(control(*ja, 2001).text, "現在のパラメータ設定をデフォルト値として記憶する");
    EXPECT_EQ(control(*en, 2001).text, "Set current parameter values to default");
    EXPECT_EQ(control(*en, 2000).text, "Settings (Valid from next start-up)");
    EXPECT_TRUE(control(*en, 2060).visible); // the module has a manual address
}

} // namespace
