// A small framework for modal dialogs from a module's templates (Windows only): one dialog
// procedure for all of them finds the object behind a window and routes each message to one of
// its virtual handlers. Texts are UTF-8 and shown through the wide functions.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace norikDlg {

class DialogBase {
public:
    DialogBase(HINSTANCE instance, HWND parent, int templateId) noexcept
        : instance_(instance), parent_(parent), templateId_(templateId) {}
    DialogBase(const DialogBase &) = delete;
    DialogBase &operator=(const DialogBase &) = delete;

    // The handlers return 0 for "not handled" unless said otherwise; their order is fixed.
    virtual ~DialogBase();
    // Shows the dialog modally over the parent; the result given to endDialog, 0 when the
    // dialog could not be created.
    virtual INT_PTR run();
    // Sees every message first; a non-zero result is returned at once.
    virtual INT_PTR preview(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR onInitDialog(HWND window);
    virtual INT_PTR onCommand(HWND window, int notifyCode, int controlId, LPARAM lParam);
    // Every message without a handler of its own.
    virtual INT_PTR onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual INT_PTR onNotify(HWND window, int controlId, NMHDR *header);
    virtual INT_PTR onPaint(HWND window);
    virtual INT_PTR onDrawItem(HWND window, int controlId, DRAWITEMSTRUCT *item);
    // Ends the dialog with 0 and returns 1.
    virtual INT_PTR onClose(HWND window);
    virtual INT_PTR onDestroy(HWND window);
    // Centres the window on the parent (else on the monitor under the cursor), its left and top
    // edges at least 32 pixels inside that rectangle's; the size is kept.
    virtual void centreWindow(HWND window);
    virtual void setText(HWND window, const std::string &text);
    virtual void setText(HWND window, const char *text);
    virtual void endDialog(HWND window, INT_PTR result);

    HWND window() const noexcept { return window_; }
    HWND parent() const noexcept { return parent_; }
    HINSTANCE instance() const noexcept { return instance_; }

    // The object showing `window`, if any.
    static DialogBase *fromWindow(HWND window) noexcept;
    static std::size_t openDialogCount() noexcept;
    // Forgets every window (module detach: their objects are gone with the module).
    static void forgetAllWindows() noexcept;

protected:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_;
    HWND parent_;
    HWND window_ = nullptr; // set at WM_INITDIALOG
    int templateId_;
};

} // namespace norikDlg
