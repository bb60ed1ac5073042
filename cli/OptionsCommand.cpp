#include "cli/OptionsCommand.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "cli/ArgScanner.h"
#include "cli/DefaultsCommand.h"
#include "cli/EffectModule.h"
#include "cli/UserDefaults.h"
#include "options/OptionsDialog.h"
#include "platform/DialogDriver.h"

namespace lumora::cli {

namespace {

struct Press {
    std::string_view word;
    int control;
};

constexpr Press kPresses[] = {{"save", FxOptionDlg::kControlSaveDefaults},
                              {"restore", FxOptionDlg::kControlRestoreDefaults},
                              {"ok", FxOptionDlg::kControlOk},
                              {"close", 0}};

struct OptionsArgs {
    std::optional<int> press; // none: a person presses (Windows) or OK
    std::string module;
    std::vector<DefaultOverride> overrides;
    std::string language;
    std::string screenshot;
};

int pressNamed(const std::string &word) {
    for (const Press &p : kPresses)
        if (p.word == word)
            return p.control;
    throw UsageError("option '--press' takes save, restore, ok or close, not '" + word + "'");
}

// "ja_JP", "en": two letters, optionally '_' and two more, as the host's language tags go.
bool languageTag(const std::string &tag) {
    const auto letters = [&](std::size_t from) {
        return std::isalpha(static_cast<unsigned char>(tag[from])) &&
               std::isalpha(static_cast<unsigned char>(tag[from + 1]));
    };
    return (tag.size() == 2 && letters(0)) || (tag.size() == 5 && letters(0) && tag[2] == '_' && letters(3));
}

OptionsArgs parseOptionsArgs(std::span<const std::string> args) {
    OptionsArgs a;
    ArgScanner scan(args, {"--set"});
    while (const std::optional<std::string> name = scan.next()) {
        if (*name == "--press")
            a.press = pressNamed(scan.value("save|restore|ok|close"));
        else if (*name == "--module")
            a.module = scan.value("PATH");
        else if (*name == "--set")
            addSetOption(a.overrides, scan.value("NAME=VALUE"));
        else if (*name == "--language") {
            a.language = scan.value("TAG");
            if (!languageTag(a.language))
                throw UsageError("option '--language' needs a tag such as ja_JP or en_US, not '" + a.language + "'");
        } else if (*name == "--screenshot")
            a.screenshot = scan.value("FILE.png");
        else
            throw UsageError("unknown option '" + *name + "'");
    }
    if (!scan.positionals().empty())
        throw UsageError("unexpected argument '" + scan.positionals().front() + "'");
    return a;
}

// The settings file as it was: absent, or its bytes.
std::optional<std::string> fileState(const std::string &path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (!in.is_open() || in.bad())
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

std::string describe(const embedhost::DialogShown &dialog) {
    std::ostringstream text;
    text << "dialog " << dialog.templateId << " \"" << dialog.title << "\"\n";
    for (const embedhost::DialogControl &c : dialog.controls) {
        text << "  " << c.id << " \"" << (c.text.empty() ? "(image)" : c.text) << '"';
        if (!c.visible)
            text << " hidden";
        else if (!c.enabled)
            text << " disabled";
        text << '\n';
    }
    return text.str();
}

#ifndef _WIN32
// Answers the dialog with `press` where the host's window is portable; what it showed goes to
// `shown`, a press nobody could make to `refused` (the dialog is then closed).
void answerWith(embedhost::Host &host, int press, std::optional<embedhost::DialogShown> &shown, std::string &refused) {
    host.mainWindow().setAnswers({.runDialog = [&, press](const embedhost::DialogShown &dialog) {
        shown = dialog;
        if (press == 0)
            return 0;
        for (const embedhost::DialogControl &c : dialog.controls)
            if (c.id == press) {
                if (c.enabled && c.visible)
                    return press;
                refused = "the control " + std::to_string(press) + " \"" + c.text + "\" is " +
                          (c.visible ? "disabled" : "hidden") + " and cannot be pressed";
                return 0;
            }
        refused = "the dialog has no control " + std::to_string(press);
        return 0;
    }});
}
#endif

std::string outcome(const std::optional<int> &press, const std::string &path, const std::optional<std::string> &before,
                    const std::optional<std::string> &after) {
    const bool saved = press ? *press == FxOptionDlg::kControlSaveDefaults : after && after != before;
    const bool restored = press ? *press == FxOptionDlg::kControlRestoreDefaults : before && !after;
    if (saved) {
        if (!after)
            throw std::runtime_error("the plug-in wrote no settings file at " + path);
        return "Saved the current values as defaults to " + path;
    }
    if (restored) {
        if (after)
            throw std::runtime_error("the plug-in left the settings file " + path + " in place");
        return "Restored the initial defaults: removed " + path;
    }
    return "Nothing changed";
}

constexpr std::string_view kOptionsSummary =
    "Press the effect's options button (built with lumora, or --module PATH) with the current\n"
    "      values from the user settings file, each --set NAME=VALUE replacing one, and press\n"
    "      a control of the dialog: save (the values become the user defaults), restore (the\n"
    "      settings file is removed), ok or close (default ok; on Windows without --press a person\n"
    "      presses). --language TAG is the host's (ja_JP: Japanese texts); --screenshot FILE.png\n"
    "      saves the dialog's picture first (Windows only).";

int runOptions(std::span<const std::string> args, std::ostream &out) {
    const OptionsArgs a = parseOptionsArgs(args);
#ifndef _WIN32
    if (!a.screenshot.empty())
        throw std::runtime_error("option '--screenshot' works only on Windows, where the options dialog is a system "
                                 "window; elsewhere the dialog's texts are printed");
#endif
    const std::string path = userSettingsPath();
    embedhost::HostProfile profile;
    if (!a.language.empty())
        profile.language = a.language;
    embedhost::Host host(effectPlugin(a.module), profile);
    checkCommand(host.setUp(), "set-up");
    if (!(host.effect().outFlags & PF_OutFlag_I_DO_DIALOG))
        throw std::runtime_error("the effect has no options dialog (no PF_OutFlag_I_DO_DIALOG)");
    applyOverrides(host.params(), a.overrides);

    const std::optional<std::string> before = fileState(path);
    std::optional<embedhost::DialogShown> shown;
    std::string refused;
    std::optional<int> pressed = a.press;
#ifdef _WIN32
    std::optional<platform::DialogDriver> driver;
    if (a.press || !a.screenshot.empty()) {
        pressed = a.press.value_or(FxOptionDlg::kControlOk);
        void *owner = host.mainWindow().handle();
        if (!owner)
            throw std::runtime_error("the host's main window cannot be made");
        platform::DialogAction action;
        action.press = *pressed;
        action.screenshotPath = a.screenshot;
        driver.emplace(owner, action);
    }
#else
    pressed = a.press.value_or(FxOptionDlg::kControlOk);
    answerWith(host, *pressed, shown, refused);
#endif
    checkCommand(host.command(PF_Cmd_DO_DIALOG), "the options dialog (PF_Cmd_DO_DIALOG)");
#ifdef _WIN32
    if (driver)
        if (const std::string failed = driver->finish(); !failed.empty())
            throw std::runtime_error("the options dialog: " + failed);
#else
    if (!shown)
        throw std::runtime_error("the plug-in opened no dialog over the host's main window");
#endif
    if (!refused.empty())
        throw std::runtime_error("the options dialog: " + refused);
    if (const std::vector<std::string> problems = host.mainWindow().problems(); !problems.empty())
        throw std::runtime_error("the options dialog: " + problems.front());
    checkCommand(host.tearDown(), "set-down");

    std::string text = shown ? describe(*shown) : std::string();
    if (!a.screenshot.empty())
        text += "saved a picture of the dialog to " + a.screenshot + "\n";
    if (pressed)
        for (const Press &p : kPresses)
            if (p.control == *pressed)
                text += "pressed " + std::string(p.word) + "\n";
    text += outcome(pressed, path, before, fileState(path)) + "\n";
    out << text;
    return 0;
}

} // namespace

Command optionsCommand() {
    return {{"options"},
            "[--press save|restore|ok|close] [--module PATH] [--set NAME=VALUE ...] [--language TAG] "
            "[--screenshot FILE.png]",
            kOptionsSummary,
            &runOptions};
}

} // namespace lumora::cli
