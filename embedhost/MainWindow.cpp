#include "embedhost/MainWindow.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace embedhost {

MainWindow::MainWindow() {
    window_.magic = lumora::platform::kPortableWindowMagic;
    window_.refcon = this;
}

void MainWindow::setAnswers(MainWindowAnswers answers) {
    answers_ = std::move(answers);
    // A function the caller did not give stays null: the plug-in's side fails it.
    window_.chooseMenuItem = answers_.chooseMenuItem ? &MainWindow::chooseMenuItem : nullptr;
    window_.askText = answers_.askText ? &MainWindow::askText : nullptr;
    window_.runDialog = answers_.runDialog ? &MainWindow::runDialog : nullptr;
}

std::vector<std::string> MainWindow::problems() const {
    std::lock_guard lock(mutex_);
    return problems_;
}

void MainWindow::note(const std::string &problem) {
    std::lock_guard lock(mutex_);
    problems_.push_back(problem);
}

std::uint32_t MainWindow::chooseMenuItem(void *refcon, const lumora::platform::PortableMenuItem *items,
                                         std::uint32_t count, std::int32_t x, std::int32_t y) {
    auto *self = static_cast<MainWindow *>(refcon);
    try {
        return self->answers_.chooseMenuItem(menuItemsShown(items, count), PF_Point{x, y});
    } catch (const std::exception &e) {
        self->note(std::string("chooseMenuItem threw: ") + e.what());
        return 0;
    }
}

std::int32_t MainWindow::askText(void *refcon, const char *title, const char *initial, char *text,
                                 std::uint32_t capacity) {
    auto *self = static_cast<MainWindow *>(refcon);
    try {
        const std::optional<std::string> answer = self->answers_.askText(title ? title : "", initial ? initial : "");
        return giveTypedText(answer, text, capacity);
    } catch (const std::exception &e) {
        self->note(std::string("askText threw: ") + e.what());
        return 0;
    }
}

std::int32_t MainWindow::runDialog(void *refcon, std::int32_t templateId, const char *title,
                                   const lumora::platform::PortableDialogItem *items, std::uint32_t count) {
    auto *self = static_cast<MainWindow *>(refcon);
    DialogShown shown{templateId, title ? title : "", {}};
    for (std::uint32_t i = 0; items && i < count; ++i)
        shown.controls.push_back(
            {items[i].id, items[i].text ? items[i].text : "", items[i].enabled != 0, items[i].visible != 0});
    try {
        return self->answers_.runDialog(shown);
    } catch (const std::exception &e) {
        self->note(std::string("runDialog threw: ") + e.what());
        return 0;
    }
}

} // namespace embedhost
