#pragma once
// The lobby-wide notice pop-up: notices queue up and show one after the other at the bottom right
// of the screen, each for its time; a new-mail notice (any kind but 0) shows its text as a link.

#include "platform/mfc/Dialog.h"

#include <deque>
#include <string>

class CDlgGlobalMessage : public CDialog {
public:
    CDlgGlobalMessage();
    ~CDlgGlobalMessage() override;

    // Queues a notice shown for `milliseconds` plus 10000 (at least 1000 of its own); it shows at
    // once when no notice is on screen. Returns 1.
    int AddMessage(LPCSTR text, int milliseconds, int kind);
    // Empties the queue, stops the timer and hides the pop-up. Returns 1.
    int ClearMessages();

    // What is on screen: the text and kind of the notice shown, empty when none.
    const std::string& ShownText() const { return m_shownText; }
    int ShownKind() const { return m_shownKind; }
    std::size_t QueuedCount() const { return m_queue.size(); }

    static constexpr UINT_PTR kHideTimer = 1;
    static constexpr int kTextId = 1001;

    void OnTimer(UINT_PTR nIDEvent) override;

    DECLARE_MESSAGE_MAP()

private:
    struct Notice {
        std::string text;
        UINT milliseconds;
        int kind;
    };
    void ShowNext();

    std::deque<Notice> m_queue;
    std::string m_shownText;
    int m_shownKind = 0;
};
