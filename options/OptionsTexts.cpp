// The options dialog's texts, Japanese and English, in UTF-8 (shown through the wide APIs).
#include "host/kit/HostLanguage.h"
#include "options/OptionsDialog.h"

namespace FxOptionDlg {

namespace {

constexpr AEUtil::TextEntry kTexts[] = {
    {0, "設定 （次回起動から有効になります）", "Settings (Valid from next start-up)"},
    {1, "現在のパラメータ設定をデフォルト値として記憶する", "Set current parameter values to default"},
    {2, "パラメータのデフォルト値設定を初期状態に復帰する", "Restore initial default parameter values"},
    {4, "<a>オンラインマニュアル</a>", "<a>Online Manual</a>"},
};

} // namespace

const char *optionsText(int key, int language) noexcept { return AEUtil::lookupTextIn(kTexts, key, language); }

} // namespace FxOptionDlg
