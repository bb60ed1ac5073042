// The options dialog on Windows: a modal system dialog from template 206 of the module, its
// texts set at run time in the host's language, the SysLink control from common controls 6.
#include "options/OptionsDialogWin32.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <mutex>

#include "options/OptionsDialog.h"
#include "platform/Win32Text.h"

namespace FxOptionDlg {

namespace {

// Resource 2 of type RT_MANIFEST: asks for common controls 6, which alone has SysLink.
constexpr int kCommonControlsManifest = 2;

void shellOpen(const std::string &url) {
    ShellExecuteW(nullptr, L"open", lumora::platform::wideFromUtf8(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

ManualOpener g_opener = shellOpen;

// At most 255 bytes, never cutting a UTF-8 sequence in two.
std::string limited(const std::string &text) {
    std::size_t end = std::min<std::size_t>(text.size(), 255);
    if (end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
    return text.substr(0, end);
}

// The module's manifest made current while the dialog is created and runs, so its controls come
// from common controls 6 whatever the host's own manifest says. Without one nothing changes.
class ManifestScope {
public:
    explicit ManifestScope(HINSTANCE module) {
        wchar_t path[MAX_PATH] = {};
        if (!module || !GetModuleFileNameW(module, path, MAX_PATH))
            return;
        ACTCTXW context{};
        context.cbSize = sizeof context;
        context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        context.hModule = module;
        context.lpSource = path;
        context.lpResourceName = MAKEINTRESOURCEW(kCommonControlsManifest);
        context_ = CreateActCtxW(&context);
        if (context_ != INVALID_HANDLE_VALUE && !ActivateActCtx(context_, &cookie_)) {
            ReleaseActCtx(context_);
            context_ = INVALID_HANDLE_VALUE;
        }
    }
    ~ManifestScope() {
        if (context_ == INVALID_HANDLE_VALUE)
            return;
        DeactivateActCtx(0, cookie_);
        ReleaseActCtx(context_);
    }
    ManifestScope(const ManifestScope &) = delete;
    ManifestScope &operator=(const ManifestScope &) = delete;

private:
    HANDLE context_ = INVALID_HANDLE_VALUE;
    ULONG_PTR cookie_ = 0;
};

} // namespace

void setManualOpener(ManualOpener opener) noexcept { g_opener = opener ? opener : shellOpen; }

AEFxOptionDialog::AEFxOptionDialog(HINSTANCE instance, HWND parent, const std::string &title,
                                   const std::string &manualUrl, bool settingsAllowed, int language)
    : DialogBase(instance, parent, kOptionsDialog), title_(limited(title)), manualUrl_(limited(manualUrl)),
      settingsAllowed_(settingsAllowed), language_(language),
      banner_(static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(kBannerBitmap), IMAGE_BITMAP, 0, 0, 0))) {}

AEFxOptionDialog::~AEFxOptionDialog() {
    if (banner_)
        DeleteObject(banner_);
}

INT_PTR AEFxOptionDialog::run() {
    const ManifestScope manifest(instance_);
    static std::once_flag commonControls;
    std::call_once(commonControls, [] {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LINK_CLASS};
        InitCommonControlsEx(&classes);
    });
    return DialogBase::run();
}

INT_PTR AEFxOptionDialog::onInitDialog(HWND window) {
    setText(window, title_);
    centreWindow(window);
    const struct {
        int control, key;
    } texts[] = {
        {kControlSettingsGroup, 0}, {kControlSaveDefaults, 1}, {kControlRestoreDefaults, 2}, {kControlManualLink, 4}};
    for (const auto &t : texts)
        if (HWND control = GetDlgItem(window, t.control))
            setText(control, optionsText(t.key, language_));
    if (!settingsAllowed_) {
        EnableWindow(GetDlgItem(window, kControlSaveDefaults), FALSE);
        EnableWindow(GetDlgItem(window, kControlRestoreDefaults), FALSE);
    }
    if (manualUrl_.empty()) {
        HWND link = GetDlgItem(window, kControlManualLink);
        EnableWindow(link, FALSE);
        ShowWindow(link, SW_HIDE);
    }
    return 1;
}

INT_PTR AEFxOptionDialog::onCommand(HWND window, int, int controlId, LPARAM) {
    switch (controlId) {
    case kControlOk:
    case kControlCancel: endDialog(window, 0); return 1;
    case kControlSaveDefaults: endDialog(window, 1); return 1;
    case kControlRestoreDefaults: endDialog(window, 2); return 1;
    default: return 0;
    }
}

INT_PTR AEFxOptionDialog::onNotify(HWND, int controlId, NMHDR *header) {
    if (controlId != kControlManualLink || !header || header->code != NM_CLICK)
        return 0;
    g_opener(manualUrl_);
    return 1;
}

INT_PTR AEFxOptionDialog::onDrawItem(HWND, int controlId, DRAWITEMSTRUCT *item) {
    if (controlId != kControlBanner || !item || !banner_)
        return 0;
    BITMAP size{};
    GetObjectW(banner_, sizeof size, &size);
    HDC memory = CreateCompatibleDC(item->hDC);
    if (!memory)
        return 0;
    HGDIOBJ old = SelectObject(memory, banner_);
    const RECT &r = item->rcItem;
    SetStretchBltMode(item->hDC, HALFTONE);
    SetBrushOrgEx(item->hDC, 0, 0, nullptr); // HALFTONE wants the brush origin reset
    StretchBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, size.bmWidth, size.bmHeight,
               SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    return 1;
}

OptionsResult showOptionsDialog(const OptionsDialogRequest &request) {
    AEFxOptionDialog dialog(static_cast<HINSTANCE>(request.instance), static_cast<HWND>(request.parent), request.title,
                            request.manualUrl, request.settingsAllowed, request.language);
    switch (dialog.run()) {
    case 1: return OptionsResult::SaveDefaults;
    case 2: return OptionsResult::RestoreDefaults;
    default: return OptionsResult::Closed;
    }
}

} // namespace FxOptionDlg
