#pragma once
// What a message box does when nobody can see it. A test installs a responder that sees each box
// and chooses the answer; without one a box that cannot be shown answers with its default button
// and writes its text to standard error, so that no run ever waits on an unseen box.

#include "platform/base/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::string caption; // GBK
    std::string text;    // GBK
    UINT flags = 0;
    // A box with buttons of its own (GBK captions, left to right) in place of the flags' buttons:
    // its answers are the buttons' numbers from 1, and 0 when none was chosen.
    std::vector<std::string> buttons;
};

// Returns the id of the button to press; an id the box has no button for counts as its default.
using MessageBoxResponder = std::function<int(const MessageBoxRequest&)>;

// Installs (or, with an empty function, removes) the responder of the process; returns the one
// it replaces.
MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder);
bool HasMessageBoxResponder();

// The button ids a box of these flags shows, left to right.
std::vector<int> MessageBoxButtons(UINT flags);
// The id of the box's default button (MB_DEFBUTTONn, the first button when there is no n-th).
int MessageBoxDefaultButton(UINT flags);
// The id Esc and the close box give: Cancel when the box has one, OK for a box with OK alone,
// otherwise none (0).
int MessageBoxCancelButton(UINT flags);

// Whether a box is answered without being shown: a responder is installed, or nobody can see it
// (platform::user::IsScreenUnseen).
bool IsMessageBoxUnseen();

// Answers a box without showing it: through the responder when there is one, else its default
// button after writing caption and text to standard error. A box with buttons of its own answers
// the number the responder chose when the box has it, else 0.
int AnswerUnseenMessageBox(const MessageBoxRequest& request);

} // namespace platform
