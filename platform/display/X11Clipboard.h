#pragma once
// The desktop's clipboard on X11 (the CLIPBOARD selection): text the program copies is offered to
// other programs as UTF-8 (and Latin-1 for those that ask only for that); text another program
// holds is asked for and waited for, a second at most.

#include <optional>
#include <string>

struct _XDisplay;
union _XEvent;

namespace platform::display {

class X11Clipboard {
public:
    X11Clipboard(_XDisplay* display, unsigned long root);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // The program's text (GBK) becomes the desktop's; nothing: the program's clipboard is empty.
    void Offer(const std::optional<std::string>& gbk);
    // True when another program holds the clipboard, with its text in GBK (nothing when it has none).
    bool Foreign(std::optional<std::string>& gbk);
    // True when the event was the clipboard's (a request for the text, or its loss).
    bool Handle(_XEvent& event);

private:
    std::optional<std::string> Receive();

    _XDisplay* m_display;
    unsigned long m_window;
    unsigned long m_clipboard, m_targets, m_utf8String, m_text, m_incoming;
    std::string m_utf8;
};

} // namespace platform::display
