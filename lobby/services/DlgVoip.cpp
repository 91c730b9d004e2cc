/*
 * Runs a voice call from invitation to hang-up by joining two event sources: signalling records
 * from the call's room and state changes from the SIP agent. StartSession opens the invitation,
 * OnAnswer brings the voice account and starts the log-on, and the agent's registration leads to
 * the exchange of readiness. The inviting side then places the call and the invited side checks
 * the caller before it answers. m_nState decides which events still count, and one-second timers
 * separate an agent event from the reaction to it. Closing sends what the other side must know,
 * stops the agent and resets the data for the next session.
 */
#include "lobby/services/DlgVoip.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/DlgOptionVoip.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/user/Attention.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

constexpr LPCSTR kCaption = "语聊";
constexpr LPCSTR kBusy = "您正在进行语音聊天中,不能进行新的请求";
constexpr LPCSTR kLoggingOn = "正在登录语聊服务器...";

// The answer record's fields past the two user ids.
constexpr std::size_t kAnswerAccount = 8;
// OnAnswer reads at most 16 bytes of account from offset 8, that is 8 to 23, so the password
// starts right behind it.
constexpr std::size_t kAnswerPassword = 24;
constexpr std::size_t kAnswerAutoStart = 89;

// The static initializer runs once, so the template is registered a single time however many
// dialogs are constructed.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgVoip::kTemplateId;
        t.caption = "语音聊天";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = 200;
        t.cy = 90;
        // Without WS_VISIBLE the buttons start hidden until ShowButtons picks some. Cancel, hang
        // up and close lie on the same spot, so showing one of them means hiding the other two.
        const DWORD button = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
        t.controls = {
            {CDlgVoip::kStatus, "Static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 12, 30, 176, 24},
            {CDlgVoip::kAnswer, "Button", "接听", button, 40, 64, 50, 16},
            {CDlgVoip::kRefuse, "Button", "拒绝", button, 110, 64, 50, 16},
            {CDlgVoip::kCancel, "Button", "取消", button, 75, 64, 50, 16},
            {CDlgVoip::kHangUp, "Button", "挂机", button, 75, 64, 50, 16},
            {CDlgVoip::kClose, "Button", "关闭", button, 75, 64, 50, 16},
            {CDlgVoip::kMix, "Button", "混音", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 12, 56, 40, 10},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CDlgVoip::CDlgVoip() : CSkinDialog(kTemplateId, nullptr) {
    RegisterTemplate();
    Reset();
}

CDlgVoip::~CDlgVoip() {
    if (ISipAgent* agent = m_Agent.GetAgent()) {
        agent->Logoff();
    }
    // The agent is logged off but the password may still be here if no log-on used it up.
    platform::WipeSecret(m_szVoicePassword, sizeof m_szVoicePassword);
}

// Leaves the partner's id and name and the server id alone: StartSession calls this first and then
// still shows the partner's name. Code that ends a call must clear those itself. The phone number
// is cleared, so for a phone call it has to be set after StartSession.
void CDlgVoip::Reset() {
    m_bOutgoing = m_bRegistered = m_bPartnerReady = m_bPartnerCancelled = FALSE;
    m_bCancelled = m_bEnded = m_bAutoStarted = m_bPhoneCall = m_bAnswered = FALSE;
    m_nState = kIdle;
    m_strVoipPhone.clear();
    std::memset(m_szVoipAccount, 0, sizeof m_szVoipAccount);
    platform::WipeSecret(m_szVoicePassword, sizeof m_szVoicePassword);
    std::memset(m_szPartnerAccount, 0, sizeof m_szPartnerAccount);
    m_bConfirmOnClose = TRUE;
}

BOOL CDlgVoip::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    m_btAnswer.SubclassDlgItem(kAnswer, this);
    m_btHangUp.SubclassDlgItem(kHangUp, this);
    m_btRefuse.SubclassDlgItem(kRefuse, this);
    m_btCancel.SubclassDlgItem(kCancel, this);
    m_btClose.SubclassDlgItem(kClose, this);
    return TRUE;
}

// Once the control and its agent exist they serve later sessions too, so codecs and levels are set
// only on creation. The dialog's window must exist first, as it is the control's parent.
BOOL CDlgVoip::CreateAgent() {
    if (m_Agent.GetSafeHwnd() != nullptr && m_Agent.GetAgent() != nullptr) {
        return TRUE;
    }
    if (!m_Agent.CreateAgent(this, kAgent, this)) {
        return FALSE;
    }
    ISipAgent* agent = m_Agent.GetAgent();
    if (agent == nullptr || agent->Initialize() != 0) {
        return FALSE;
    }
    agent->SetCodecs(kCodecs);
    agent->SetOption14(1);
    agent->SetOption16(1);
    agent->SetLevel18(70);
    agent->SetLevel17(70);
    return TRUE;
}

// A missing or empty entry gives length 0 and keeps the proxy read earlier. The buffer holds 63
// characters and the terminator; a longer entry is cut.
void CDlgVoip::ReadProxy() {
    char proxy[64] = {};
    const std::string file = std::string(g_GlobalSettings.m_szProgramFolder) + "VoipBuddy.ini";
    if (GetPrivateProfileString("settings", "proxy", "", proxy, sizeof proxy, file.c_str()) > 0) {
        m_strProxy = proxy;
    }
}

BOOL CDlgVoip::StartSession(BOOL show, BOOL outgoing, BOOL phoneCall) {
    // Idle and ended both let a new session in, so a finished call whose window is still open does
    // not block the next one.
    if (m_nState == kInvitation || m_nState == kLoggedOn || m_nState == kTalking) {
        ::MessageBox(m_hWnd, kBusy, kCaption, MB_OK);
        return FALSE;
    }
    // Reset clears this flag, but the status text below still needs it when the partner cancelled
    // before the window opened.
    const BOOL partnerCancelled = m_bPartnerCancelled;
    Reset();
    if (m_hWnd == nullptr && !Create(kTemplateId, nullptr)) {
        return FALSE;
    }
    if (!CreateAgent()) {
        return FALSE;
    }
    ReadProxy();
    m_bOutgoing = outgoing;
    if (outgoing) {
        SetStatus("邀请已发出,正在等待对方回应...");
        ShowButtons({kCancel}, {kRefuse, kAnswer, kClose, kHangUp});
    } else {
        SetStatus(partnerCancelled
                      ? "对方已取消了语聊邀请..."
                      : platform::FormatString("用户 %s 邀请你进行语聊", m_strVoipPartner.c_str()).c_str());
        ShowButtons({kRefuse, kAnswer}, {kCancel, kClose, kHangUp});
    }
    if (show) {
        ShowWindow(SW_SHOW);
        CenterWindow();
    }
    // Set only after window and agent are there, so a failed start stays idle and does not make
    // the next attempt look busy.
    m_nState = kInvitation;
    m_bPhoneCall = phoneCall;
    return TRUE;
}

// The busy test comes before StartSession so that an invitation during a call raises no message
// box. In that case no answer is sent and the partner's data stays as it is.
BOOL CDlgVoip::OnInvited() {
    const int answerType = CDlgOptionVoip::ReadAnswerType();
    if (m_nState == kInvitation || m_nState == kLoggedOn || m_nState == kTalking) {
        return FALSE;
    }
    if (answerType == CDlgOptionVoip::kRefuseAll || !StartSession(TRUE, FALSE, FALSE)) {
        // Sent while the partner and server ids still stand, since the call itself names no
        // receiver.
        SendAnswer(0);
        // Refused: the inviter is no partner any more, so no later answer of the server's can
        // start a call that was never agreed to.
        m_dwVoipPartnerID = 0;
        m_wVoipServerID = kNoServer;
        m_strVoipPartner.clear();
        return FALSE;
    }
    if (answerType == CDlgOptionVoip::kTakeAny) {
        // A simulated click takes the same path as the player's own, including m_bAnswered,
        // without which OnAnswer would drop an automatic start.
        OnCommand(MAKEWPARAM(kAnswer, BN_CLICKED), 0);
    }
    return TRUE;
}

// Works once for each password received, because the stored one is wiped before the log-on is
// tried. TRUE means only that the log-on has begun; its success arrives later as
// SIP_STATE_REGISTERED in OnAgentState.
BOOL CDlgVoip::Login() {
    ISipAgent* agent = m_Agent.GetAgent();
    if (agent == nullptr) {
        return FALSE;
    }
    std::string password = CGlobalSettings::UnscrambleText(m_szVoicePassword);
    platform::WipeSecret(m_szVoicePassword, sizeof m_szVoicePassword);
    const SHORT result = agent->Logon(m_szVoipAccount, password.c_str(), m_strProxy.c_str(), kProvisioning);
    platform::WipeSecret(password);
    return result == 0;
}

// Touches the agent alone: it neither changes m_nState nor tells the partner, so callers do both
// where needed. Without an agent it does nothing.
void CDlgVoip::HangUpAgent() {
    if (ISipAgent* agent = m_Agent.GetAgent()) {
        agent->HangUp();
        agent->Logoff();
    }
}

// Handles two kinds of record, told apart by the byte at kAnswerAutoStart: an automatic start by
// the server, and the partner's yes or no. Both are taken only in an open invitation, so a late
// record cannot replace the account of a call already logged on.
void CDlgVoip::OnAnswer(const CMD_GR_VoipAnswer& answer) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&answer);
    char account[16] = {};
    platform::CopyGbk(account,
                      std::string(reinterpret_cast<const char*>(bytes + kAnswerAccount),
                                  strnlen(reinterpret_cast<const char*>(bytes + kAnswerAccount), 16)));
    // Runs only after the state checks, so a dropped record leaves the stored account and password
    // untouched. The copy stops at 63 of the 64 bytes and the rest is zeroed, so the password
    // stays terminated even if the record's field is not.
    const auto keep = [&] {
        platform::CopyGbk(m_szVoipAccount, account);
        const char* secret = reinterpret_cast<const char*>(bytes + kAnswerPassword);
        std::memset(m_szVoicePassword, 0, sizeof m_szVoicePassword);
        std::memcpy(m_szVoicePassword, secret, strnlen(secret, sizeof m_szVoicePassword - 1));
    };
    if (bytes[kAnswerAutoStart] != 0) {
        // The server starts the call only in a session the player agreed to: his own invitation,
        // or one he answered. It logs on in that session, as it is; anything else is dropped.
        if (m_nState == kInvitation && (m_bOutgoing || m_bAnswered) && !m_bCancelled &&
            !m_bPartnerCancelled) {
            keep();
            Login();
            // Makes the registration report readiness with 1 instead of 0.
            m_bAutoStarted = TRUE;
        }
        return;
    }
    if (m_nState != kInvitation) {
        return;
    }
    keep();
    if (answer.cbAccept != 0) {
        Login();
        SetStatus(kLoggingOn);
        ShowButtons({}, {kClose});
    } else {
        // A refusal leads to no log-on, so Login will not wipe the password that was just stored.
        platform::WipeSecret(m_szVoicePassword, sizeof m_szVoicePassword);
        if (m_bOutgoing) {
            SetStatus("对方拒绝了您的语聊邀请");
        }
        ShowButtons({kClose}, {});
    }
    // Finishes both branches: after a yes no button is left while the log-on runs, after a no only
    // the close button.
    ShowButtons({}, {kRefuse, kAnswer, kCancel, kHangUp});
    Flash();
}

// Our registration and the partner's readiness can come in either order. If we are registered
// first, the inviting side calls from here; otherwise m_bPartnerReady is remembered and
// OnAgentState starts the call on registration. The invited side just keeps the account, which
// AnswerIfPartner compares with the caller.
void CDlgVoip::OnPartnerReady(const CMD_GR_VoipReady& ready) {
    platform::CopyGbk(
        m_szPartnerAccount,
        std::string(ready.szVoiceAccount, strnlen(ready.szVoiceAccount, sizeof ready.szVoiceAccount)));
    ISipAgent* agent = m_Agent.GetAgent();
    if (ready.cbFlag == 0) {
        if (m_bOutgoing && m_bRegistered && agent != nullptr) {
            agent->PlaceCall(m_szPartnerAccount, "");
        }
        m_bPartnerReady = TRUE;
    } else if (m_bRegistered && m_bOutgoing && agent != nullptr) {
        agent->CallStartedPartner(m_szPartnerAccount);
    }
}

// The state stays as it is; the flag does the work. It stops an automatic start in OnAnswer and
// keeps OnClose from refusing an invitation that is already withdrawn. It is set without a window
// too, for StartSession to read.
void CDlgVoip::OnRemoteCancel() {
    m_bPartnerCancelled = TRUE;
    if (m_hWnd != nullptr) {
        SetStatus("对方取消了语聊邀请...");
        ShowButtons({kClose}, {kHangUp, kRefuse, kAnswer, kCancel});
        Flash();
    }
}

void CDlgVoip::OnRemoteHangUp() {
    ISipAgent* agent = m_Agent.GetAgent();
    if (m_bOutgoing && agent != nullptr) {
        agent->PartnerHungUp();
    }
    HangUpAgent();
    m_bEnded = TRUE;
    Reset();
    // Reset does not touch the ids, so they are released here. The window stays open.
    m_wVoipServerID = kNoServer;
    m_dwVoipPartnerID = 0;
}

// The text may fill the whole field without a terminator, so its length is bounded by the field's
// size.
void CDlgVoip::OnInviteStatus(const CMD_GR_VoipInvite& status) {
    SetStatus(std::string(reinterpret_cast<const char*>(status.cbRest),
                          strnlen(reinterpret_cast<const char*>(status.cbRest), sizeof status.cbRest))
                  .c_str());
    ShowButtons({kClose}, {kRefuse, kAnswer, kCancel, kHangUp});
    HangUpAgent();
}

void CDlgVoip::OnAgentState(LONG code, const std::string&) {
    switch (code) {
    case SIP_STATE_REGISTERED:
        // Only a call's own log-on counts: one that ends after the window closed starts nothing.
        if (m_nState != kInvitation) {
            return;
        }
        m_bRegistered = TRUE;
        m_nState = kLoggedOn;
        // A phone call has no partner in the lobby to report to, so it goes straight to dialling
        // m_strVoipPhone after the timer.
        if (m_bPhoneCall) {
            StartTimer(kTimerCallPhone);
        } else if (m_bAutoStarted) {
            SendReady(1);
        } else if (!m_bOutgoing) {
            SendReady(0);
        } else {
            // The invited side answers only the account it was told: tell it ours.
            SendReady(0);
            if (m_bPartnerReady) {
                StartTimer(kTimerCallPartner);
            }
        }
        return;
    case SIP_STATE_INCOMING:
        // Only the invited side takes calls, and not while one is running. The timer leaves time
        // for the partner's account to arrive before AnswerIfPartner compares it.
        if (m_nState < kTalking && !m_bOutgoing && m_bRegistered) {
            StartTimer(kTimerAnswer);
        }
        return;
    case SIP_STATE_TALKING:
        if (m_nState < kTalking) {
            ShowButtons({kHangUp}, {kCancel, kRefuse, kAnswer, kClose});
            SetStatus("通话中...");
            m_nState = kTalking;
        }
        return;
    case SIP_STATE_DISCONNECTED:
        // The state becomes kEnded only when the timer fires. Until then a repeated event just
        // restarts the same timer, and afterwards it is ignored.
        if (m_nState < kEnded) {
            SetStatus("对方已挂机,通话已结束");
            ShowButtons({kClose}, {kHangUp, kCancel, kRefuse, kAnswer});
            StartTimer(kTimerHangUp);
        }
        return;
    case SIP_STATE_RINGING:
        SetStatus("等待对方摘机");
        ShowButtons({kHangUp}, {});
        return;
    case SIP_STATE_UNREGISTERED:
        // From here OnPartnerReady places no call and an incoming one is ignored; m_nState is
        // kept.
        m_bRegistered = FALSE;
        return;
    default:
        return;
    }
}

void CDlgVoip::OnAgentNotify(LONG kind, const std::array<std::string, 5>&,
                             const std::array<LONG, 6>& numbers) {
    if (kind == SIP_NOTIFY_CALL_STATE && numbers[0] == SIP_STATE_TALKING) {
        m_nState = kTalking;
    }
}

// Waits in steps of one second for the partner's account: each run without it starts the timer
// again, until the account arrives, the call is talking or ended, or closing kills the timer.
// After hanging up on a stranger no timer runs, and the next incoming call starts a new check.
void CDlgVoip::AnswerIfPartner() {
    ISipAgent* agent = m_Agent.GetAgent();
    if (agent == nullptr || m_nState >= kTalking || m_bEnded) {
        return;
    }
    char party[64] = {};
    agent->GetRemoteParty(party, sizeof party);
    if (m_szPartnerAccount[0] == 0) {
        StartTimer(kTimerAnswer); // the partner's readiness, with its account, is on its way
    } else if (std::strcmp(party, m_szPartnerAccount) == 0) {
        agent->Answer();
    } else {
        agent->HangUp(); // a call from anybody but the partner is not taken
    }
}

void CDlgVoip::OnTimer(UINT_PTR id) {
    // Windows timers repeat, so this makes each of ours fire once. It must come before the switch,
    // because AnswerIfPartner may start the same timer again and a later kill would stop that
    // wait.
    KillTimer(id);
    ISipAgent* agent = m_Agent.GetAgent();
    switch (id) {
    case kTimerCallPartner:
        if (agent != nullptr) {
            agent->PlaceCall(m_szPartnerAccount, "");
        }
        break;
    case kTimerAnswer:
        AnswerIfPartner();
        break;
    case kTimerHangUp:
        HangUpAgent();
        if (m_bPhoneCall) {
            SendHangUp();
        }
        // Lets a new session start, and OnClose then neither asks nor sends anything for this
        // call.
        m_nState = kEnded;
        Flash();
        break;
    case kTimerCallPhone:
        if (agent != nullptr) {
            agent->PlaceCall(m_strVoipPhone.c_str(), "");
        }
        break;
    default:
        CSkinDialog::OnTimer(id);
        break;
    }
}

BOOL CDlgVoip::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED) {
        return CSkinDialog::OnCommand(wParam, lParam);
    }
    switch (LOWORD(wParam)) {
    case kAnswer:
        // Records the consent that OnAnswer demands on the invited side. No log-on starts here:
        // the account comes with the server's record, and the state stays kInvitation until then.
        m_bAnswered = TRUE;
        SendAnswer(1);
        SetStatus(kLoggingOn);
        if (!m_bOutgoing) {
            ShowButtons({}, {kAnswer, kHangUp, kRefuse, kCancel, kClose});
        }
        return TRUE;
    case kRefuse:
        SendAnswer(0);
        // Without this OnClose would send a second refusal for the same invitation. Cancel and
        // hang up clear it for the same reason: their message has already gone out.
        m_bConfirmOnClose = FALSE;
        CloseWindow();
        return TRUE;
    case kCancel:
        SendCancel();
        m_bCancelled = TRUE;
        m_bConfirmOnClose = FALSE;
        CloseWindow();
        return TRUE;
    case kHangUp:
        HangUpAgent();
        SendHangUp();
        m_bEnded = TRUE;
        m_bConfirmOnClose = FALSE;
        CloseWindow();
        return TRUE;
    case kClose:
        m_bConfirmOnClose = FALSE;
        CloseWindow();
        return TRUE;
    default:
        return CSkinDialog::OnCommand(wParam, lParam);
    }
}

void CDlgVoip::EndForClosedRoom() {
    SetConfirmOnClose(FALSE);
    if (m_hWnd != nullptr) {
        // Posted, so the call's data still stands when this returns and is cleared once the
        // message is handled.
        PostMessage(WM_CLOSE, 0, 0);
    } else {
        OnClose();
    }
}

// Sent, not posted: OnClose has run and the call's data is already reset when this returns.
void CDlgVoip::CloseWindow() {
    SendMessage(WM_CLOSE);
}

// The order matters: the messages to the partner and the test for a running agent need the state
// and ids, so Reset and the clearing come after them. Answering no to a question returns before
// anything of the call has changed.
void CDlgVoip::OnClose() {
    if (m_bConfirmOnClose) {
        if ((m_nState == kInvitation || m_nState == kLoggedOn) && m_bOutgoing && !m_bCancelled) {
            if (::MessageBox(m_hWnd, "关闭此窗口将取消语聊通话,确实要关闭吗?", kCaption, MB_YESNO) != IDYES) {
                return;
            }
            SendCancel();
        } else if (m_nState == kTalking && !m_bEnded) {
            if (::MessageBox(m_hWnd, "关闭此窗口将结束语聊通话,确实要关闭吗?", kCaption, MB_YESNO) != IDYES) {
                return;
            }
            SendHangUp();
        } else if (m_nState == kInvitation && !m_bOutgoing && !m_bAnswered && !m_bPartnerCancelled) {
            // Closing an invitation without an answer refuses it: the inviter does not wait on.
            SendAnswer(0);
        }
    }
    // A log-on still under way (state 1) ends too, so the agent does not come back to a closed call.
    if (m_nState == kInvitation || m_nState == kLoggedOn || m_nState == kTalking) {
        HangUpAgent();
    }
    // Without a window there are no timers of its own; a null window would name the thread's.
    if (m_hWnd != nullptr) {
        KillTimer(kTimerCallPartner);
        KillTimer(kTimerAnswer);
        KillTimer(kTimerHangUp);
        KillTimer(kTimerCallPhone);
    }
    // Also turns the question on close back on for the next session.
    Reset();
    m_wVoipServerID = kNoServer;
    m_dwVoipPartnerID = 0;
    m_strVoipPartner.clear();
    if (m_hWnd != nullptr) {
        // The window is hidden, not destroyed, so the next StartSession finds it and its agent
        // ready.
        ShowWindow(SW_HIDE);
    }
}

void CDlgVoip::SetStatus(LPCSTR text) {
    if (m_hWnd != nullptr) {
        SetDlgItemText(kStatus, text);
    }
}

// Buttons in neither list stay as they are. Hiding comes first, so an id in both lists ends up
// visible.
void CDlgVoip::ShowButtons(std::initializer_list<int> shown, std::initializer_list<int> hidden) {
    if (m_hWnd == nullptr) {
        return;
    }
    for (int id : hidden) {
        if (CWnd* button = GetDlgItem(id)) {
            button->ShowWindow(SW_HIDE);
        }
    }
    for (int id : shown) {
        if (CWnd* button = GetDlgItem(id)) {
            button->ShowWindow(SW_SHOW);
        }
    }
}

void CDlgVoip::Flash() {
    if (m_hWnd != nullptr) {
        FlashWindow(m_hWnd, TRUE);
    }
}

// With no signalling set, this and the other senders drop the message and the call goes on
// locally.
void CDlgVoip::SendAnswer(BYTE accept) {
    if (m_pSignalling != nullptr) {
        m_pSignalling->VoipSendAnswer(accept);
    }
}

void CDlgVoip::SendReady(int flag) {
    if (m_pSignalling != nullptr) {
        m_pSignalling->VoipSendReady(flag);
    }
}

void CDlgVoip::SendCancel() {
    if (m_pSignalling != nullptr) {
        m_pSignalling->VoipSendCancel();
    }
}

void CDlgVoip::SendHangUp() {
    if (m_pSignalling != nullptr) {
        m_pSignalling->VoipSendHangUp(1);
    }
}
