#pragma once
// The password-card window (dialog 349): shows the card coordinates the log-on server asked for
// and takes the number found there. Only OK with an answer accepts; the close box and Escape
// refuse.

#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"

#include <string>

constexpr UINT IDD_PSWCARD = 349;
constexpr int IDC_PSWCARD_LABEL = 1282;
constexpr int IDC_PSWCARD_ANSWER = 1240;

class CDlgPswCard : public CSkinDialog {
    DECLARE_DYNAMIC(CDlgPswCard)

public:
    CDlgPswCard();
    ~CDlgPswCard() override;

    // Stores the challenge (at most 31 characters) and its display form; 0 for no text.
    BOOL SetChallenge(LPCSTR text);
    // The challenge with a blank before every capital letter but the first.
    static std::string DisplayForm(LPCSTR challenge);

    LPCSTR GetChallenge() const { return m_szChallenge; }
    LPCSTR GetAnswer() const { return m_szAnswer; }
    LPCSTR GetDisplayChallenge() const { return m_szDisplay; }
    BOOL IsAccepted() const { return m_bAccepted != 0; }
    BOOL IsShowing() const { return m_bShowing != 0; }
    // Ends a running card as refused (the link closed under it).
    void EndRefused();
    // Forgets the challenge and the answer (log-out).
    void Clear();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()

protected:
    void OnClose() override;

private:
    char m_szDisplay[64]{};
    char m_szChallenge[32]{};
    char m_szAnswer[32]{};
    int m_bAccepted = 0;
    int m_bShowing = 0;
    CCoolButtonEx m_OkButton;
};
