// The voice window headless against a recording agent and a recording signalling: both sides of a
// call through every state (invitation, log-on, talking, ended), the partner's readiness before
// and after the own log-on, refusal, cancel, hang-up from either side, the close questions, the
// standing answer types, the auto-started call, a telephone call, and the keypad.

#include "lobby/services/DlgVoip.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/DlgPhoneNum.h"
#include "platform/base/Gbk.h"
#include "platform/controls/EditTypes.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/user/User.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records every operation by the control's dispatch id, with its text where it has one.
class RecordingAgent : public ISipAgent {
public:
    BOOL IsReady() override { return TRUE; }
    void Release() override {}
    // The comma operator records the call first and then yields the result, because Log itself
    // returns nothing. A test can set m_nInitResult to a non-zero value to play an agent that
    // fails to start.
    SHORT Initialize() override { return Log("1"), m_nInitResult; }
    SHORT SetCodecs(LPCSTR codecs) override { return Log(std::string("15 ") + codecs), 0; }
    void SetOption14(SHORT v) override { Log("14 " + std::to_string(v)); }
    void SetOption16(SHORT v) override { Log("16 " + std::to_string(v)); }
    SHORT SetLevel18(SHORT v) override { return Log("18 " + std::to_string(v)), 0; }
    SHORT SetLevel17(SHORT v) override { return Log("17 " + std::to_string(v)), 0; }
    SHORT Logon(LPCSTR account, LPCSTR password, LPCSTR proxy, LPCSTR path) override {
        return Log(std::string("19 ") + account + " " + password + " " + proxy + " " + path), 0;
    }
    SHORT PlaceCall(LPCSTR target, LPCSTR extra) override {
        return Log(std::string("5 ") + target + extra), 0;
    }
    SHORT CallStartedPartner(LPCSTR target) override { return Log(std::string("25 ") + target), 0; }
    LONG Answer() override { return Log("4"), 0; }
    SHORT HangUp() override { return Log("6"), 0; }
    SHORT Logoff() override { return Log("11"), 0; }
    SHORT PartnerHungUp() override { return Log("30"), 0; }
    void GetRemoteParty(char* party, int size) override {
        Log("13");
        // The copy is bounded by the caller's own buffer size. The party handed out is whatever
        // the test last put in m_strRemote, so a test chooses who seems to be calling.
        platform::CopyGbk(party, static_cast<std::size_t>(size), m_strRemote);
    }
    // The operations since the last look.
    std::vector<std::string> Take() { return std::exchange(m_Calls, {}); }

    SHORT m_nInitResult = 0;
    std::string m_strRemote;

private:
    void Log(const std::string& call) { m_Calls.push_back(call); }
    std::vector<std::string> m_Calls;
};

class RecordingSignalling : public IVoipSignalling {
public:
    BOOL VoipSendAnswer(BYTE accept) override { return Log("answer " + std::to_string(accept)); }
    BOOL VoipSendReady(int flag) override { return Log("ready " + std::to_string(flag)); }
    BOOL VoipSendCancel() override { return Log("cancel"); }
    BOOL VoipSendHangUp(int reason) override { return Log("hangup " + std::to_string(reason)); }
    std::vector<std::string> Take() { return std::exchange(m_Sent, {}); }

private:
    // Log returns TRUE so that each override can record and report a successful send in one
    // expression. The window under test therefore sees a connection that accepts everything.
    BOOL Log(const std::string& sent) {
        m_Sent.push_back(sent);
        return TRUE;
    }
    std::vector<std::string> m_Sent;
};

using Calls = std::vector<std::string>;
// What the first StartSession on a window asks of the agent, in order: the initialisation, the
// codec list, the two options and the two levels. The list is compared as a whole, so a changed
// order fails as well as a changed value.
const Calls kSetUp = {"1", "15 ilbc g729 gsm g711u g711a", "14 1", "16 1", "18 70", "17 70"};

// Builds the server's answer as the window receives it. The account, the password and the two last
// flags are written by byte offset into a zeroed structure, so bytes that are not written stay
// zero and end the texts.
CMD_GR_VoipAnswer Answer(DWORD from, BOOL accepted, BOOL outgoing, const std::string& password,
                         BOOL autoStart = FALSE) {
    CMD_GR_VoipAnswer answer{};
    answer.dwUserID = from;
    BYTE* bytes = reinterpret_cast<BYTE*>(&answer);
    std::memcpy(bytes + 8, "9000001", 7);
    // The password travels scrambled. The tests later expect the plain text in the agent's log-on,
    // which shows that the window undid the scrambling on its way there.
    const std::string secret = CGlobalSettings::ScrambleText(password.c_str());
    // At most 63 bytes are copied from offset 24, so the last one written is byte 86 and byte 87
    // keeps its zero as terminator. A longer secret is cut instead of running into the flags
    // behind it.
    std::memcpy(bytes + 24, secret.data(), std::min<std::size_t>(secret.size(), 63));
    answer.cbAccept = accepted ? 1 : 0;
    bytes[89] = autoStart ? 1 : 0;
    bytes[90] = outgoing ? 1 : 0;
    return answer;
}

CMD_GR_VoipReady Ready(DWORD from, LPCSTR account, BYTE flag) {
    CMD_GR_VoipReady ready{};
    ready.dwUserID = from;
    platform::CopyGbk(ready.szVoiceAccount, account);
    ready.cbFlag = flag;
    return ready;
}

class DlgVoipTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        m_Folders.Write("program/VoipBuddy.ini", "[settings]\r\nproxy=127.0.0.1:5060\r\n");
        // Writing a small file is what makes the data folder exist before settings are stored in
        // it.
        m_Folders.Write("data/.keep", "");
        platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, m_Folders.Windows("program") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_Folders.Windows("data") + "\\");
        // The settings object is given its folders here, so both paths must be filled in first.
        // The AnswerType values written by the tests then land in this test's temporary folders.
        g_SettingsFiles.SetFolders(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
        // The answer is read from m_nAnswer when a box opens and not when the responder is
        // installed, so a test can switch between Yes and No in mid-course. Each text is kept,
        // which lets a test prove that no question was asked.
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return m_nAnswer;
        });
        m_Voip.GetAgentCtrl().UseAgent(&m_Agent);
        m_Voip.SetSignalling(&m_Signals);
    }
    void TearDown() override {
        // The responder captures this fixture and writes to m_Boxes, which is destroyed before
        // m_Voip because it is declared after it. Taking the responder away here keeps a box
        // raised during the window's destruction from reaching a dead vector.
        platform::SetMessageBoxResponder({});
        g_GlobalSettings.m_szProgramFolder[0] = 0;
        g_GlobalSettings.m_szDataFolder[0] = 0;
    }
    // An agent event, as the agent's thread gives it, once the window's thread has it.
    void Event(LONG code) {
        // The sink only queues the event for the window's thread. Without the pumping that
        // follows, the checks after Event would still see the old state.
        m_Voip.GetAgentCtrl().GetSink()->OnAgentState(code, "");
        test::PumpPending();
    }
    std::string Status() {
        char text[128] = {};
        m_Voip.GetDlgItemText(CDlgVoip::kStatus, text, sizeof text);
        return text;
    }
    // The buttons shown, in the order answer, hang up, refuse, cancel, close.
    std::string Shown() {
        std::string shown;
        for (int id :
             {CDlgVoip::kAnswer, CDlgVoip::kHangUp, CDlgVoip::kRefuse, CDlgVoip::kCancel, CDlgVoip::kClose}) {
            // The button's own WS_VISIBLE bit is read, since IsWindowVisible would also depend on
            // the parent being shown. With hang up alone visible the result is "01000"; with
            // answer and refuse it is "10100".
            CWnd* button = m_Voip.GetDlgItem(id);
            shown += button != nullptr && (button->GetStyle() & WS_VISIBLE) != 0 ? '1' : '0';
        }
        return shown;
    }
    void Click(int id) { m_Voip.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The window's state once a timer has fired.
    bool WaitState(int state) {
        // Messages are pumped while waiting, because a timer's message has to be dispatched before
        // the state can change. The limit turns a state that is not reached into a failed
        // assertion instead of a hang.
        return test::PumpUntil([&] { return m_Voip.GetState() == state; }, 5000);
    }
    // A call placed to a partner that accepted, its agent logged on; the agent is set up once.
    void CallAccepted(bool first = true) {
        // The partner's number must be the one the answer below comes from. CallAccepted does the
        // work of the caller's code here, which names partner and server before it starts a
        // session.
        m_Voip.m_dwVoipPartnerID = 20102;
        m_Voip.m_wVoipServerID = 7;
        ASSERT_TRUE(m_Voip.StartSession(TRUE, TRUE, FALSE));
        // One window sets its agent up once, so a second session on it records nothing here. The
        // recorder must be empty on entry, or older calls would be mixed into this comparison.
        EXPECT_EQ(m_Agent.Take(), first ? kSetUp : Calls{});
        m_Voip.OnAnswer(Answer(20102, TRUE, TRUE, "pw123456"));
        // One comparison covers three sources: account and unscrambled password from the answer,
        // and the proxy from the VoipBuddy.ini that SetUp wrote.
        EXPECT_EQ(m_Agent.Take(),
                  (Calls{"19 9000001 pw123456 127.0.0.1:5060 /ext/softphone_provision.html"}));
        EXPECT_FALSE(m_Voip.HasVoicePassword()) << "zeroed after the log-on";
    }

    test::TempFolders m_Folders;
    RecordingAgent m_Agent;
    RecordingSignalling m_Signals;
    // Declared after the agent and the signalling it points to, so it is destroyed before them and
    // can still call both while it closes.
    CDlgVoip m_Voip;
    std::vector<std::string> m_Boxes;
    int m_nAnswer = IDYES;
};

TEST_F(DlgVoipTest, TheCallingSideLogsOnCallsTalksAndEndsOnThePartnersHangUp) {
    CallAccepted();
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kInvitation);
    EXPECT_EQ(Status(), "正在登录语聊服务器...");
    // No button is offered while the log-on runs: the invitation can no longer be cancelled by
    // button and there is no call to hang up yet.
    EXPECT_EQ(Shown(), "00000");
    Event(SIP_STATE_REGISTERED);
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kLoggedOn);
    EXPECT_EQ(m_Signals.Take(), Calls{"ready 0"}) << "the invited side learns whom to answer";
    m_Voip.OnPartnerReady(Ready(20102, "9000002", 0));
    EXPECT_EQ(m_Agent.Take(), Calls{"5 9000002"}) << "logged on already: called at once";
    Event(SIP_STATE_RINGING);
    EXPECT_EQ(Status(), "等待对方摘机");
    Event(SIP_STATE_TALKING);
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kTalking);
    EXPECT_EQ(Status(), "通话中...");
    EXPECT_EQ(Shown(), "01000");
    m_Voip.OnRemoteHangUp();
    // The partner's hang-up is passed to the agent first, then the own call is ended and the agent
    // logged off. Server and partner are cleared in the same step, before the agent reports the
    // disconnection.
    EXPECT_EQ(m_Agent.Take(), (Calls{"30", "6", "11"}));
    EXPECT_EQ(m_Voip.m_wVoipServerID, CDlgVoip::kNoServer);
    EXPECT_EQ(m_Voip.m_dwVoipPartnerID, 0u);
    Event(SIP_STATE_DISCONNECTED);
    EXPECT_EQ(Status(), "对方已挂机,通话已结束");
    EXPECT_EQ(Shown(), "00001");
    // The disconnection changes the text and the buttons at once, while the state kEnded follows
    // later through the message loop. Reaching it hangs up and logs off a second time, which is
    // why the same pair is expected again.
    ASSERT_TRUE(WaitState(CDlgVoip::kEnded));
    EXPECT_EQ(m_Agent.Take(), (Calls{"6", "11"}));
    EXPECT_TRUE(m_Signals.Take().empty()) << "no hang-up back for a voice call";
}

TEST_F(DlgVoipTest, APartnerReadyBeforeTheLogOnIsCalledByTimerAndAStartedOneByItsOwnCall) {
    CallAccepted();
    m_Voip.OnPartnerReady(Ready(20102, "9000002", 0));
    EXPECT_TRUE(m_Agent.Take().empty()) << "not logged on yet";
    Event(SIP_STATE_REGISTERED);
    // The partner's account is known and the log-on is done, yet no call is placed within the
    // event itself. It comes later from the timer, so the next line has to pump for it.
    EXPECT_TRUE(m_Agent.Take().empty());
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Agent.Take().empty(); }, 5000)) << "timer 1 calls";
    // The flag in the partner's message chooses the operation: 0 leads to an ordinary call (5), 1
    // to the call for a started partner (25). The latter goes out at once, as the own log-on is
    // already complete.
    m_Voip.OnPartnerReady(Ready(20102, "9000003", 1));
    EXPECT_EQ(m_Agent.Take(), Calls{"25 9000003"});
}

TEST_F(DlgVoipTest, ARefusalShowsOnlyOnTheCallingSideWithTheCloseButton) {
    for (const BOOL outgoing : {TRUE, FALSE}) {
        ASSERT_TRUE(m_Voip.StartSession(TRUE, outgoing, FALSE));
        m_Voip.OnAnswer(Answer(20102, FALSE, outgoing, ""));
        // The refused text belongs to the calling side. On the invited side the invitation text
        // stays, and it shows two spaces because the partner's name between them is empty in this
        // test.
        EXPECT_EQ(Status(), outgoing ? "对方拒绝了您的语聊邀请" : "用户  邀请你进行语聊");
        EXPECT_EQ(Shown(), "00001");
        Click(CDlgVoip::kClose);
        // The return to idle is also what makes the second pass possible, since StartSession
        // refuses while a session is on.
        EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kIdle);
        EXPECT_FALSE(m_Voip.IsWindowVisible());
    }
    EXPECT_TRUE(m_Signals.Take().empty());
    EXPECT_TRUE(m_Boxes.empty()) << "the close button asks nothing";
}

TEST_F(DlgVoipTest, TheInvitedSideAnswersWithConsentAndOnlyThePartnersCall) {
    m_Voip.m_dwVoipPartnerID = 20101;
    m_Voip.m_strVoipPartner = "玩家1";
    ASSERT_TRUE(m_Voip.OnInvited());
    EXPECT_TRUE(m_Voip.IsWindowVisible());
    EXPECT_EQ(Status(), "用户 玩家1 邀请你进行语聊");
    EXPECT_EQ(Shown(), "10100");
    EXPECT_TRUE(m_Signals.Take().empty()) << "asked first (answer type 1)";
    Click(CDlgVoip::kAnswer);
    EXPECT_EQ(m_Signals.Take(), Calls{"answer 1"});
    EXPECT_EQ(Shown(), "00000");
    // OnInvited has already set the agent up. Dropping those calls leaves the log-on as the single
    // entry counted below.
    m_Agent.Take();
    m_Voip.OnAnswer(Answer(20101, TRUE, FALSE, "pw123456"));
    EXPECT_EQ(m_Agent.Take().size(), 1u) << "the log-on";
    Event(SIP_STATE_REGISTERED);
    EXPECT_EQ(m_Signals.Take(), Calls{"ready 0"});
    // A call before the partner's account is known waits for it; a stranger's is not taken.
    m_Agent.m_strRemote = "9000666";
    Event(SIP_STATE_INCOMING);
    // The first look at the caller is awaited here, and its recording is thrown away by the
    // polling. The partner's account is still unknown at this point, so the call stays pending
    // until OnPartnerReady supplies it.
    ASSERT_TRUE(test::PumpUntil([&] { return !m_Agent.Take().empty(); }, 5000));
    m_Voip.OnPartnerReady(Ready(20101, "9000002", 0));
    EXPECT_TRUE(m_Agent.Take().empty()) << "the invited side places no call";
    // Each poll takes the whole batch, so a lone "13" from a look that decided nothing is
    // discarded and the wait goes on. The condition holds when asking for the caller and hanging
    // up on him arrive together, as 9000666 is not the partner's 9000002.
    ASSERT_TRUE(test::PumpUntil([&] { return m_Agent.Take() == Calls{"13", "6"}; }, 5000)) << "refused";
    m_Agent.m_strRemote = "9000002";
    Event(SIP_STATE_INCOMING);
    ASSERT_TRUE(test::PumpUntil([&] { return m_Agent.Take() == Calls{"13", "4"}; }, 5000)) << "answered";
    Event(SIP_STATE_TALKING);
    // Closing while talking asks; No keeps the call, Yes hangs up.
    m_nAnswer = IDNO;
    m_Voip.SendMessage(WM_CLOSE);
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kTalking);
    m_nAnswer = IDYES;
    m_Voip.SendMessage(WM_CLOSE);
    EXPECT_EQ(m_Boxes,
              (Calls{"关闭此窗口将结束语聊通话,确实要关闭吗?", "关闭此窗口将结束语聊通话,确实要关闭吗?"}));
    EXPECT_EQ(m_Signals.Take(), Calls{"hangup 1"});
    EXPECT_EQ(m_Agent.Take(), (Calls{"6", "11"}));
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kIdle);
}

TEST_F(DlgVoipTest, TheStandingAnswerTypesAndClosingAnInvitation) {
    // Answer type 2 refuses without showing anything, 0 accepts at once and 1 asks the player. The
    // value is read anew for each invitation, so the test can change it between calls on the same
    // window.
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "OptionsVoip", "AnswerType", 2);
    EXPECT_FALSE(m_Voip.OnInvited());
    EXPECT_EQ(m_Signals.Take(), Calls{"answer 0"});
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kIdle);
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "OptionsVoip", "AnswerType", 0);
    ASSERT_TRUE(m_Voip.OnInvited());
    EXPECT_EQ(m_Signals.Take(), Calls{"answer 1"}) << "taken at once";
    // The session from the line before is still open. A second invitation is turned down by the
    // return value alone: no answer is sent, so the running session is not disturbed.
    EXPECT_FALSE(m_Voip.OnInvited()) << "busy";
    EXPECT_TRUE(m_Signals.Take().empty());
    m_Voip.SendMessage(WM_CLOSE);
    EXPECT_TRUE(m_Signals.Take().empty()) << "answered already: nothing more to say";
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "OptionsVoip", "AnswerType", 1);
    ASSERT_TRUE(m_Voip.OnInvited());
    m_Voip.SendMessage(WM_CLOSE);
    EXPECT_EQ(m_Signals.Take(), Calls{"answer 0"}) << "an unanswered invitation closed is refused";
    EXPECT_TRUE(m_Boxes.empty());
    // This succeeds because closing the window above brought it back to idle. Refusing by button
    // and closing unanswered send the same single answer.
    ASSERT_TRUE(m_Voip.OnInvited());
    Click(CDlgVoip::kRefuse);
    EXPECT_EQ(m_Signals.Take(), Calls{"answer 0"});
}

// Events the agent's thread posted that the window never read are freed when it goes, in the
// window's end and in the control's (the leak check of the run sees either).
TEST_F(DlgVoipTest, AgentEventsStillQueuedWhenTheWindowGoesAreFreed) {
    const char* const texts[5] = {"a", "b", "c", "d", "e"};
    const LONG numbers[6] = {1, 2, 3, 4, 5, 6};
    // The first pass destroys the control's window ahead of the voice window, the second lets the
    // voice window go with the control still alive. Together they take both ways by which queued
    // events can be left over.
    for (const bool destroyFirst : {true, false}) {
        auto voice = std::make_unique<CDlgVoip>();
        voice->GetAgentCtrl().UseAgent(&m_Agent);
        voice->SetSignalling(&m_Signals);
        ASSERT_TRUE(voice->StartSession(TRUE, TRUE, FALSE));
        // Nothing is pumped between these two events and the destruction, so both are still
        // waiting when the window goes. One pump in between would deliver them and leave the test
        // without its subject.
        voice->GetAgentCtrl().GetSink()->OnAgentState(3, "queued");
        voice->GetAgentCtrl().GetSink()->OnAgentNotify(1, texts, numbers);
        if (destroyFirst) {
            voice->GetAgentCtrl().DestroyWindow();
        }
        // With the close question switched off, ending an open session here raises no message box.
        voice->SetConfirmOnClose(FALSE);
        voice.reset();
        test::PumpPending();
    }
    m_Agent.Take();
    m_Signals.Take();
}

TEST_F(DlgVoipTest, TheCallersCloseQuestionCancelBusyCancelledAndStatus) {
    ASSERT_TRUE(m_Voip.StartSession(TRUE, TRUE, FALSE));
    EXPECT_EQ(Status(), "邀请已发出,正在等待对方回应...");
    EXPECT_EQ(Shown(), "00010");
    // A session is on, so the second request fails and tells the player why. That box is the first
    // of the three counted further down.
    EXPECT_FALSE(m_Voip.StartSession(TRUE, TRUE, FALSE));
    EXPECT_EQ(m_Boxes, Calls{"您正在进行语音聊天中,不能进行新的请求"});
    m_nAnswer = IDNO;
    m_Voip.SendMessage(WM_CLOSE);
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kInvitation) << "No keeps the window";
    m_nAnswer = IDYES;
    m_Voip.SendMessage(WM_CLOSE);
    EXPECT_EQ(m_Signals.Take(), Calls{"cancel"});
    // Before the talk the question speaks of cancelling the call, whereas during a talk it speaks
    // of ending it. The signal differs likewise: "cancel" here, "hangup 1" there.
    EXPECT_EQ(m_Boxes.back(), "关闭此窗口将取消语聊通话,确实要关闭吗?");
    ASSERT_TRUE(m_Voip.StartSession(TRUE, TRUE, FALSE));
    Click(CDlgVoip::kCancel);
    EXPECT_EQ(m_Signals.Take(), Calls{"cancel"});
    EXPECT_EQ(m_Boxes.size(), 3u) << "the cancel button asks nothing";
    // The partner withdraws an invitation; the server tells a status.
    ASSERT_TRUE(m_Voip.StartSession(TRUE, FALSE, FALSE));
    m_Voip.OnRemoteCancel();
    EXPECT_EQ(Status(), "对方取消了语聊邀请...");
    EXPECT_EQ(Shown(), "00001");
    Click(CDlgVoip::kClose);
    ASSERT_TRUE(m_Voip.StartSession(TRUE, TRUE, FALSE));
    CMD_GR_VoipInvite status{};
    // The server's message carries its text as GBK bytes in cbRest, and the window shows that text
    // as it comes.
    platform::CopyGbk(reinterpret_cast<char*>(status.cbRest), sizeof status.cbRest,
                      "对方不在线,无法进行语聊");
    // Earlier sessions in this test have left calls in the recorder. They are dropped so that the
    // comparison below shows just what the status message causes: hang up, then log off.
    m_Agent.Take();
    m_Voip.OnInviteStatus(status);
    EXPECT_EQ(Status(), "对方不在线,无法进行语聊");
    EXPECT_EQ(Shown(), "00001");
    EXPECT_EQ(m_Agent.Take(), (Calls{"6", "11"}));
    Click(CDlgVoip::kClose);
    // A log-on under way when the window closes ends with it; its late event starts nothing.
    m_Agent.Take();
    CallAccepted(false);
    m_Voip.SendMessage(WM_CLOSE);
    EXPECT_EQ(m_Signals.Take(), Calls{"cancel"});
    EXPECT_EQ(m_Agent.Take(), (Calls{"6", "11"}));
    // The log-on's success arrives after the session was closed. In an open session it would send
    // "ready"; here the window must stay idle and send nothing.
    Event(SIP_STATE_REGISTERED);
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kIdle);
    EXPECT_TRUE(m_Signals.Take().empty());
    // The agent is declared before the window that uses it and so outlives it. Its non-zero
    // initialisation result must make StartSession fail.
    RecordingAgent broken;
    CDlgVoip fresh;
    broken.m_nInitResult = 1;
    fresh.GetAgentCtrl().UseAgent(&broken);
    EXPECT_FALSE(fresh.StartSession(TRUE, TRUE, FALSE)) << "an agent that cannot start: no invitation";
}

TEST_F(DlgVoipTest, TheServerStartsACallOnlyInASessionThePlayerAgreedTo) {
    // From idle: no hidden log-on, no window.
    m_Voip.OnAnswer(Answer(20101, TRUE, FALSE, "pw123456", TRUE));
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kIdle);
    EXPECT_TRUE(m_Agent.Take().empty()) << "nothing logs on unasked";
    EXPECT_FALSE(m_Voip.IsWindowVisible());
    // A standing "refuse all", and an agent that cannot start, leave no partner armed.
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "OptionsVoip", "AnswerType", 2);
    m_Voip.m_dwVoipPartnerID = 20101;
    m_Voip.m_wVoipServerID = 7;
    EXPECT_FALSE(m_Voip.OnInvited());
    EXPECT_EQ(m_Signals.Take(), Calls{"answer 0"});
    // A partner left in place after a refusal could let a later answer from the server match a
    // session that the player did not accept, so both fields must return to their empty values.
    EXPECT_EQ(m_Voip.m_dwVoipPartnerID, 0u);
    EXPECT_EQ(m_Voip.m_wVoipServerID, CDlgVoip::kNoServer);
    g_SettingsFiles.WriteIniInt(INI_KIND_USER, "OptionsVoip", "AnswerType", 1);
    {
        RecordingAgent broken;
        broken.m_nInitResult = 1;
        CDlgVoip fresh;
        fresh.GetAgentCtrl().UseAgent(&broken);
        fresh.SetSignalling(&m_Signals);
        fresh.m_dwVoipPartnerID = 20101;
        fresh.m_wVoipServerID = 7;
        // The refusal is sent on the player's behalf: without a working agent the call could not
        // be taken, and the inviting side would otherwise wait for an answer.
        EXPECT_FALSE(fresh.OnInvited());
        EXPECT_EQ(m_Signals.Take(), Calls{"answer 0"});
        EXPECT_EQ(fresh.m_dwVoipPartnerID, 0u);
        EXPECT_EQ(fresh.m_wVoipServerID, CDlgVoip::kNoServer);
    }
    // Shown but not answered yet: still nothing, and no busy box.
    m_Voip.m_dwVoipPartnerID = 20101;
    m_Voip.m_wVoipServerID = 7;
    ASSERT_TRUE(m_Voip.OnInvited());
    // The invitation has set up the agent. Clearing the record lets the next check prove that the
    // server's early start caused no log-on.
    m_Agent.Take();
    m_Voip.OnAnswer(Answer(20101, TRUE, FALSE, "pw123456", TRUE));
    EXPECT_TRUE(m_Agent.Take().empty()) << "not answered yet";
    // Answered: the server's start logs on in this session, as it is.
    Click(CDlgVoip::kAnswer);
    EXPECT_EQ(m_Signals.Take(), Calls{"answer 1"});
    m_Voip.OnAnswer(Answer(20101, TRUE, FALSE, "pw123456", TRUE));
    // The same message that was ignored a moment ago now works, because the player has pressed
    // answer in between. A single log-on is recorded, with no second set-up of the agent.
    EXPECT_EQ(m_Agent.Take(), (Calls{"19 9000001 pw123456 127.0.0.1:5060 /ext/softphone_provision.html"}));
    EXPECT_TRUE(m_Boxes.empty()) << "the session on is this one: no busy box";
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kInvitation);
    EXPECT_TRUE(m_Voip.IsWindowVisible());
    Event(SIP_STATE_REGISTERED);
    // A session started by the server announces itself with flag 1, where the ordinary invitation
    // sends 0. The receiving side picks its operation by that flag.
    EXPECT_EQ(m_Signals.Take(), Calls{"ready 1"});
    Event(SIP_STATE_TALKING);
    EXPECT_EQ(m_Voip.GetState(), CDlgVoip::kTalking);
    // The close question is answered Yes here, so the talk is over before the fixture is torn
    // down. The check for no boxes therefore has to stand before this line.
    m_Voip.SendMessage(WM_CLOSE);
}

TEST_F(DlgVoipTest, ATelephoneCall) {
    // A telephone call: the number is dialled a second after the log-on; its end says so.
    ASSERT_TRUE(m_Voip.StartSession(TRUE, TRUE, TRUE));
    m_Voip.m_strVoipPhone = "13800138000";
    m_Voip.OnAnswer(Answer(0, TRUE, TRUE, "pw123456"));
    Event(SIP_STATE_REGISTERED);
    EXPECT_TRUE(m_Signals.Take().empty());
    ASSERT_TRUE(test::PumpUntil(
        [&] {
            const Calls calls = m_Agent.Take();
            // The recorder still holds the set-up and the log-on, so the number is searched for in
            // the batch instead of comparing the whole. Polls before the timer fires simply empty
            // it.
            return std::find(calls.begin(), calls.end(), "5 13800138000") != calls.end();
        },
        5000));
    Event(SIP_STATE_TALKING);
    Event(SIP_STATE_DISCONNECTED);
    ASSERT_TRUE(WaitState(CDlgVoip::kEnded));
    // In contrast to a voice call ended by the partner, the end of a telephone call is reported to
    // the server, since no signalling message announced it.
    EXPECT_EQ(m_Signals.Take(), Calls{"hangup 1"});
}

TEST(DlgPhoneNumTest, TheKeypadTakesFifteenDigitsAndGivesThemBack) {
    platform::display::InstallPresenter();
    CDlgPhoneNum keypad;
    ASSERT_TRUE(keypad.Create(CDlgPhoneNum::kTemplateId, nullptr));
    auto click = [&](int id) { keypad.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
    auto text = [&] {
        char number[32] = {};
        keypad.GetDlgItemText(CDlgPhoneNum::kNumber, number, sizeof number);
        return std::string(number);
    };
    for (int i = 0; i < 17; ++i) {
        // The digits run 1 to 9, then 0, then 1 again: i = 8 presses kOne + 8, i = 9 presses
        // kZero, i = 10 presses kOne. This relies on the ids of the keys one to nine being
        // consecutive.
        click(i % 10 == 9 ? CDlgPhoneNum::kZero : CDlgPhoneNum::kOne + i % 10);
    }
    EXPECT_EQ(text(), "123456789012345") << "the sixteenth and later are ignored";
    click(CDlgPhoneNum::kBack);
    click(CDlgPhoneNum::kBack);
    EXPECT_EQ(text(), "1234567890123");
    keypad.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(keypad.GetPhoneNumber(), "1234567890123");
    // Thirteen digits are left and sixteen are taken back, so the last three presses meet an empty
    // field.
    for (int i = 0; i < 16; ++i) {
        click(CDlgPhoneNum::kBack);
    }
    EXPECT_EQ(text(), "") << "taking back an empty number does nothing";
    // Text set by the program passes the edit control's digit style and length limit, which act on
    // typing. The letters and the dash therefore reach the OK handler, which must filter them
    // itself: "12a3-4" becomes "1234".
    keypad.SetDlgItemText(CDlgPhoneNum::kNumber, "12a3-4");
    keypad.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(keypad.GetPhoneNumber(), "1234") << "only digits count";
    EXPECT_EQ(keypad.SendDlgItemMessage(CDlgPhoneNum::kNumber, EM_GETLIMITTEXT), 15);
    EXPECT_NE(keypad.GetDlgItem(CDlgPhoneNum::kNumber)->GetStyle() & ES_NUMBER, 0u);
}

} // namespace
