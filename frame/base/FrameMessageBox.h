#pragma once
// The frame's plain message boxes, shown through a replaceable presenter. By default a box is the
// platform's message box on a display (or the test responder's, when one is installed); headless with
// no responder it writes caption and text to the error stream and answers as a user who takes the
// safe choice (OK, or No to a Yes/No question). Tests may install a presenter of their own.

#include "platform/base/Types.h"

#include <functional>
#include <string>

namespace frame {

// A Yes/No warning offers No as its default.
enum class BoxKind { Error, ErrorYesNo, Information, InformationYesNo, Warning, WarningYesNo };
enum class BoxAnswer { Ok, Yes, No };

// The application title, the caption of the boxes that name none.
inline constexpr char kApplicationTitle[] = "Client";
inline constexpr char kErrorCaption[] = "错误";

using MessageBoxPresenter =
    std::function<BoxAnswer(HWND owner, const std::string& text, const std::string& caption, BoxKind kind)>;

BoxAnswer ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, BoxKind kind);
// Installs a presenter; an empty one restores the default.
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

} // namespace frame
