#pragma once
// The lobby's message dialog (template 154): a text with OK, or with Yes and No; with a countdown
// the OK button, or the No button, shows the seconds left, and the dialog ends when they run out
// (never with Yes).

#include "platform/mfc/Dialog.h"

#include <string>

class CDlgMessage : public CDialog {
public:
    CDlgMessage(BOOL countdown, int seconds, BOOL yesNo, CWnd* parent);
    ~CDlgMessage() override;

    // The text, set before the modal run.
    void SetMessage(LPCSTR text);
    // "否(%d)" in the yes/no form, "确定(%d)" otherwise.
    static std::string CountdownCaption(BOOL yesNo, int seconds);

    static constexpr UINT kTemplateId = 154;
    static constexpr int kTextId = 1001;
    static constexpr UINT_PTR kCountdownTimer = 1;

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    void ShowCountdown();

    BOOL m_bCountdown;
    int m_nSeconds;
    BOOL m_bYesNo;
    std::string m_text;
};
