/*
 * Holds the rules for a message box's buttons and answers boxes that are not shown. The button
 * list derived from the flags is the base for the default and cancel answers and for checking a
 * responder's choice. The responder is one per process, and a mutex guards each access to it.
 */
#include "platform/mfc/MessageBoxResponder.h"

#include "platform/base/TerminalText.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/Presenter.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex& ResponderMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers must hold ResponderMutex while they use the reference.
MessageBoxResponder& Responder() {
    static MessageBoxResponder responder;
    return responder;
}

// What nobody sees and nobody answers goes to standard error, where a terminal may show it: the
// text may come from a server, so it is made safe for a terminal first.
void PrintUnseen(const MessageBoxRequest& request) {
    std::fprintf(stderr, "[message box] %s: %s\n", GbkToTerminal(request.caption).c_str(),
                 GbkToTerminal(request.text).c_str());
}

} // namespace

MessageBoxResponder SetMessageBoxResponder(MessageBoxResponder responder) {
    std::lock_guard lock(ResponderMutex());
    // After the swap the parameter holds the former responder, which is what gets returned.
    std::swap(Responder(), responder);
    return responder;
}

bool HasMessageBoxResponder() {
    std::lock_guard lock(ResponderMutex());
    return static_cast<bool>(Responder());
}

std::vector<int> MessageBoxButtons(UINT flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    // MB_OK and unknown types both get OK alone, so the list is never empty and front() is valid
    // for the callers.
    default:
        return {IDOK};
    }
}

int MessageBoxDefaultButton(UINT flags) {
    const std::vector<int> buttons = MessageBoxButtons(flags);
    // The default's number sits in the bits from 8 up: MB_DEFBUTTON2 is 0x100, giving index 1,
    // which is IDCANCEL in an OK/Cancel box. In a box with OK alone index 1 is out of range, and
    // IDOK is used.
    const std::size_t index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int MessageBoxCancelButton(UINT flags) {
    const std::vector<int> buttons = MessageBoxButtons(flags);
    if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end()) {
        return IDCANCEL;
    }
    return buttons.size() == 1 ? buttons.front() : 0;
}

bool IsMessageBoxUnseen() {
    return HasMessageBoxResponder() || platform::user::IsScreenUnseen();
}

int AnswerUnseenMessageBox(const MessageBoxRequest& request) {
    MessageBoxResponder responder;
    {
        std::lock_guard lock(ResponderMutex());
        // Copied under the lock and called after it is released, so a responder may itself replace
        // the responder or raise another box without a deadlock.
        responder = Responder();
    }
    if (!request.buttons.empty()) {
        const int count = static_cast<int>(request.buttons.size());
        int answer = 0;
        if (responder) {
            answer = responder(request);
        } else {
            PrintUnseen(request);
        }
        // With three buttons, 1 to 3 pass; 4 or -1 becomes 0, as does a box without a responder.
        return answer >= 1 && answer <= count ? answer : 0;
    }
    if (responder) {
        const int answer = responder(request);
        const std::vector<int> buttons = MessageBoxButtons(request.flags);
        if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end()) {
            return answer;
        }
        return MessageBoxDefaultButton(request.flags);
    }
    PrintUnseen(request);
    return MessageBoxDefaultButton(request.flags);
}

} // namespace platform
