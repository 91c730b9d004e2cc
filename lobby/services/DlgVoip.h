#pragma once
// The voice window "语聊" (dialog 351): the lobby's one voice call, shared by all rooms. It drives
// the SIP user-agent control through the call's states (idle, invitation open, logged on, talking,
// ended), answers the signalling the room of the call hands it, and sends its own through the
// control bar. An invitation is taken only with the player's consent (or his standing answer of
// [OptionsVoip] AnswerType); the agent answers only a call from the partner's voice account. The
// voice password stays scrambled as the server sent it, is clear only for the log-on, and is
// zeroed after it.

#include "lobby/core/wire/VoipRecords.h"
#include "lobby/services/VoipAgentCtrl.h"
#include "lobby/services/VoipSignalling.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"

#include <string>

class CDlgVoip : public CSkinDialog, private IVoipAgentEvents {
public:
    static constexpr UINT kTemplateId = 351;
    enum ControlId {
        kStatus = 1297,
        kAnswer = 1292,
        kHangUp = 1293,
        kRefuse = 1222,
        kCancel = 1281,
        kClose = 1300,
        kMix = 1314,
        kAgent = 1290,
    };
    enum State { kIdle = 0, kInvitation = 1, kLoggedOn = 2, kTalking = 3, kEnded = 4 };
    enum Timer { kTimerCallPartner = 1, kTimerAnswer = 2, kTimerHangUp = 3, kTimerCallPhone = 4 };
    static constexpr UINT kTimerMs = 1000;
    static constexpr DWORD kNoServer = 0xFFFFFFFF;
    static constexpr LPCSTR kCodecs = "ilbc g729 gsm g711u g711a";
    static constexpr LPCSTR kProvisioning = "/ext/softphone_provision.html";

    CDlgVoip();
    ~CDlgVoip() override;

    void SetSignalling(IVoipSignalling* signalling) { m_pSignalling = signalling; }
    CVoipAgentCtrl& GetAgentCtrl() { return m_Agent; }

    // Clears the call: flags, state idle, phone number, accounts and password; asks before a close.
    void Reset();
    // Opens the window for a call (the invitation's side, shown or not); 0 while a call is on
    // (with the message box) or when the agent cannot be had.
    BOOL StartSession(BOOL show, BOOL outgoing, BOOL phoneCall);
    // The agent logs on with the voice account; 1 when it started. The password is zeroed.
    BOOL Login();
    void HangUpAgent();

    // An invitation of the partner that the room recorded: shown with answer and refuse, or taken
    // or refused at once by the stored answer type. FALSE when refused (also while a call is on).
    BOOL OnInvited();
    // The room's signalling records (their lengths were checked by the room).
    void OnAnswer(const CMD_GR_VoipAnswer& answer);
    void OnPartnerReady(const CMD_GR_VoipReady& ready);
    void OnRemoteCancel();
    void OnRemoteHangUp();
    void OnInviteStatus(const CMD_GR_VoipInvite& status);

    int GetState() const { return m_nState; }
    BOOL IsOutgoing() const { return m_bOutgoing; }
    BOOL IsRegistered() const { return m_bRegistered; }
    BOOL IsPhoneCall() const { return m_bPhoneCall; }
    LPCSTR GetPartnerAccount() const { return m_szPartnerAccount; }
    BOOL HasVoicePassword() const { return m_szVoicePassword[0] != 0; }
    void SetConfirmOnClose(BOOL confirm) { m_bConfirmOnClose = confirm; }
    // The call's room closes: the window closes without a question (posted WM_CLOSE); without a
    // window the call's data, its room's server id among them, is cleared at once.
    void EndForClosedRoom();

    // The call's data that the control bar and the rooms read and write.
    DWORD m_wVoipServerID = kNoServer; // the server id of the call's room (32 bits, as every server id)
    DWORD m_dwVoipPartnerID = 0;
    std::string m_strVoipPhone;
    std::string m_strVoipPartner;
    char m_szVoipAccount[16] = {};

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnTimer(UINT_PTR id) override;
    void OnClose() override;
    void OnCancel() override { OnClose(); }
    void OnOK() override {}

private:
    void OnAgentState(LONG code, const std::string& text) override;
    void OnAgentNotify(LONG kind, const std::array<std::string, 5>& texts,
                       const std::array<LONG, 6>& numbers) override;

    BOOL CreateAgent();
    void ReadProxy();
    void SetStatus(LPCSTR text);
    void ShowButtons(std::initializer_list<int> shown, std::initializer_list<int> hidden);
    void Flash();
    void StartTimer(Timer timer) { SetTimer(timer, kTimerMs, nullptr); }
    void AnswerIfPartner();
    void CloseWindow();
    void SendAnswer(BYTE accept);
    void SendReady(int flag);
    void SendCancel();
    void SendHangUp();

    CVoipAgentCtrl m_Agent;
    IVoipSignalling* m_pSignalling = nullptr;
    CCoolButtonEx m_btAnswer, m_btHangUp, m_btRefuse, m_btCancel, m_btClose;
    std::string m_strProxy;
    BOOL m_bOutgoing = FALSE;
    BOOL m_bRegistered = FALSE;
    BOOL m_bPartnerReady = FALSE;
    BOOL m_bPartnerCancelled = FALSE;
    BOOL m_bCancelled = FALSE;
    BOOL m_bEnded = FALSE;
    BOOL m_bAutoStarted = FALSE;
    BOOL m_bPhoneCall = FALSE;
    BOOL m_bConfirmOnClose = TRUE;
    BOOL m_bAnswered = FALSE; // the invited side said yes (or its standing answer did)
    int m_nState = kIdle;
    char m_szVoicePassword[64] = {};
    char m_szPartnerAccount[16] = {};
};
