/*
 * Routes message boxes through one replaceable presenter, which prints to stderr until another is
 * set.
 */
#include "frame/core/FrameMessageBox.h"

#include "platform/base/TerminalText.h"

#include <cstdio>

namespace frame {
namespace {

BoxAnswer PrintBox(HWND, const std::string& text, const std::string& caption, BoxKind kind) {
    std::fprintf(stderr, "[%s] %s\n", platform::GbkToTerminal(caption).c_str(),
                 platform::GbkToTerminal(text).c_str());
    // Nobody can answer a printed box, so a yes/no question counts as declined.
    return kind == BoxKind::ErrorYesNo ? BoxAnswer::No : BoxAnswer::Ok;
}

MessageBoxPresenter& Presenter() {
    // Created on first use, so it is ready even for calls made during static initialisation.
    static MessageBoxPresenter presenter = PrintBox;
    return presenter;
}

} // namespace

BoxAnswer ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, BoxKind kind) {
    return Presenter()(owner, text, caption, kind);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    // An empty presenter brings back printing, so ShowMessageBox always has something to call.
    Presenter() = presenter ? std::move(presenter) : MessageBoxPresenter(PrintBox);
}

} // namespace frame
