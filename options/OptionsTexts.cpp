// The options dialog's texts, Japanese and English, in UTF-8 (shown through the wide APIs).
#include "options/OptionsDialog.h"

namespace FxOptionDlg {

namespace {

struct OptionsText {
    int key;
    const char *japanese;
    const char *english;
};

constexpr OptionsText kTexts[] = {
    {0, "設定 （次回起動から有効になります）", "Settings (Valid from next start-up)"},
    {1, "現在のパラメータ設定をデフォルト値として記憶する", "Set current parameter values to default"},
    {2, "パラメータのデフォルト値設定を初期状態に復帰する", "Restore initial default parameter values"},
    {4, "<a>オンラインマニュアル</a>", "<a>Online Manual</a>"},
};

} // namespace

const char *optionsText(int key, int language) noexcept {
    for (const OptionsText &t : kTexts) {
        if (t.key != key)
            continue;
        const char *wanted = language == 0 ? t.japanese : t.english;
        const char *other = language == 0 ? t.english : t.japanese;
        return wanted && *wanted ? wanted : other ? other : "";
    }
    return "";
}

} // namespace FxOptionDlg
