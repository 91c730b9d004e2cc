#pragma once
// The lobby's plain modal box for a server's text (dialog 154): the text with OK, or with Yes and
// No, sized to the text, and a countdown that answers by itself (OK, or No) when it runs out. The
// lobby update question, the room's prop question and the game server's system dialog use it.

#include "platform/mfc/Static.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"

#include <cstddef>
#include <string>

constexpr UINT IDD_MESSAGE = 154;
constexpr int IDC_MESSAGE_TEXT = 1257;
constexpr int IDC_MESSAGE_NO = 1222;
constexpr UINT_PTR IDT_MESSAGE_COUNTDOWN = 10;

class CDlgMessage : public CSkinDialog {
    DECLARE_DYNAMIC(CDlgMessage)

public:
    CDlgMessage(BOOL countdown, int seconds, BOOL yesNo, CWnd* parent);
    ~CDlgMessage() override;

    // The text, set before the modal run.
    void SetMessage(LPCSTR text);

    // The text's size for the font's average character width and height: lines of 450 / (width + 1)
    // bytes; as wide as the bytes at (width - 1) each, at most 450; 0 x 0 for no text.
    static SIZE TextSize(int averageCharWidth, int charHeight, std::size_t textBytes);

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    void Layout();

    BOOL m_bCountdown;
    int m_nSeconds;
    BOOL m_bYesNo;
    CStatic m_stText;
    CCoolButtonEx m_btnOK;
    CCoolButtonEx m_btnNo;
    std::string m_strText;
};
