// `lumora options` in process on the built module: the press round trip against what
// `lumora defaults` writes, what it prints, and the input it refuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "platform/Environment.h"
#include "tests/support/TestFolders.h"

namespace {

using lumora::test::exists;
using lumora::test::readText;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class OptionsCommandTest : public ::testing::Test {
protected:
    Outcome lumora(std::vector<std::string> args) {
        std::ostringstream out, err;
        Outcome run;
        run.status = lumora::cli::runCommandLine(args, lumora::cli::allCommands(), out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    lumora::test::ScratchFolder folder{std::string("options-cli-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string appData = folder / "AppData";
    std::string file = folder / "AppData/NORIK/Vantu/Lumora.ini";
    lumora::test::ScopedEnv redirect{lumora::platform::kAppDataDirVariable, appData};
    lumora::test::ScopedEnv cLocale{"LC_ALL", std::string("C")};
};

// On Windows the system dialog opens over the host's window and the command presses its buttons.
TEST_F(OptionsCommandTest, SaveWritesWhatDefaultsSaveWritesAndRestoreRemovesIt) {
    const std::vector<std::string> sets = {"--set", "Glow Radius=25", "--set", "Blend Mode=screen"};
    std::vector<std::string> args = {"defaults", "save"};
    args.insert(args.end(), sets.begin(), sets.end());
    ASSERT_EQ(lumora(args).status, 0);
    const std::string expected = readText(file);
    ASSERT_EQ(lumora({"defaults", "reset"}).status, 0);

    args = {"options", "--press", "save"};
    args.insert(args.end(), sets.begin(), sets.end());
    Outcome run = lumora(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readText(file), expected);
    EXPECT_NE(run.out.find("Saved the current values as defaults to "), std::string::npos) << run.out;
#ifndef _WIN32
    EXPECT_NE(run.out.find("2001 \"Set current parameter values to default\"\n"), std::string::npos) << run.out;
#endif

    // The next press starts from the saved values, as a restarted host would.
    run = lumora({"options", "--press", "ok"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readText(file), expected);
    EXPECT_NE(run.out.find("Nothing changed\n"), std::string::npos);

    run = lumora({"options", "--press", "restore"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(exists(folder / "AppData/NORIK"));
    EXPECT_NE(run.out.find("Restored the initial defaults: removed "), std::string::npos);
}

#ifndef _WIN32

TEST_F(OptionsCommandTest, JapaneseHostShowsJapaneseTexts) {
    const Outcome run = lumora({"options", "--language", "ja_JP", "--press", "close"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("dialog 206 \"Lumora\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2002 \"パラメータのデフォルト値設定を初期状態に復帰する\"\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Nothing changed"), std::string::npos);
}

TEST_F(OptionsCommandTest, ScreenshotIsRefusedOffWindowsBeforeAnything) {
    const Outcome run = lumora({"options", "--press", "save", "--screenshot", folder / "dialog.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("only on Windows"), std::string::npos) << run.err;
    EXPECT_FALSE(exists(appData));
    EXPECT_FALSE(exists(folder / "dialog.png"));
}

#endif

TEST_F(OptionsCommandTest, BadInputIsRefusedAndWritesNothing) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string says;
    } cases[] = {
        {{"--press", "apply"}, 2, "apply"},
        {{"--press"}, 2, "--press"},
        {{"--press", "save", "--set", "Glow Radiance=5"}, 1, "Glow Radiance"},
        {{"--press", "save", "--set", "Opacity=101"}, 1, "Opacity"},
        {{"--press", "save", "--set", "Opacity=5", "--set", "opacity=6"}, 2, "twice"},
        {{"--press", "save", "--language", "japanese"}, 2, "japanese"},
        {{"--press", "save", "extra"}, 2, "extra"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = {"options"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome run = lumora(args);
        EXPECT_EQ(run.status, c.status) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(exists(appData)) << c.says;
    }
}

} // namespace
