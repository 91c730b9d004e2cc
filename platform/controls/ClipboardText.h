#pragma once
// The clipboard's text (CF_TEXT, GBK), shared by the program's windows.

#include <optional>
#include <string>

namespace platform {

void SetClipboardText(const std::string& gbk);
// Nothing when the clipboard holds no text.
std::optional<std::string> GetClipboardText();
void EmptyClipboardText();

} // namespace platform
