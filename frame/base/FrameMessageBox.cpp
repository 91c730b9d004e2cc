#include "frame/base/FrameMessageBox.h"

#include "platform/base/TerminalText.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/MessageBoxResponder.h"

#include <cstdio>

namespace frame {
namespace {

UINT BoxFlags(BoxKind kind) {
    switch (kind) {
    case BoxKind::Error:
        return MB_OK | MB_ICONERROR;
    case BoxKind::ErrorYesNo:
        return MB_YESNO | MB_ICONERROR;
    case BoxKind::Information:
        return MB_OK | MB_ICONINFORMATION;
    case BoxKind::InformationYesNo:
        return MB_YESNO | MB_ICONINFORMATION;
    case BoxKind::Warning:
        return MB_OK | MB_ICONWARNING;
    case BoxKind::WarningYesNo:
        return MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;
    }
    return MB_OK;
}

// Nobody can see the box and no test answers it: the text goes to standard error and the answer is
// the safe choice (OK, or No to a Yes/No question), so that a headless run never starts a download.
BoxAnswer PrintBox(const std::string& text, const std::string& caption, BoxKind kind) {
    // The text may come from the room or a server: made safe for a terminal first.
    std::fprintf(stderr, "[%s] %s\n", platform::GbkToTerminal(caption).c_str(),
                 platform::GbkToTerminal(text).c_str());
    const bool question =
        kind == BoxKind::ErrorYesNo || kind == BoxKind::InformationYesNo || kind == BoxKind::WarningYesNo;
    return question ? BoxAnswer::No : BoxAnswer::Ok;
}

// On a display the box is the platform's own; a test's responder answers it in its place.
BoxAnswer PlatformBox(HWND owner, const std::string& text, const std::string& caption, BoxKind kind) {
    if (platform::IsMessageBoxUnseen() && !platform::HasMessageBoxResponder()) {
        return PrintBox(text, caption, kind);
    }
    switch (::MessageBox(owner, text.c_str(), caption.c_str(), BoxFlags(kind))) {
    case IDYES:
        return BoxAnswer::Yes;
    case IDNO:
        return BoxAnswer::No;
    default:
        return BoxAnswer::Ok;
    }
}

MessageBoxPresenter& Presenter() {
    static MessageBoxPresenter presenter = PlatformBox;
    return presenter;
}

} // namespace

BoxAnswer ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, BoxKind kind) {
    return Presenter()(owner, text, caption, kind);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    Presenter() = presenter ? std::move(presenter) : MessageBoxPresenter(PlatformBox);
}

} // namespace frame
