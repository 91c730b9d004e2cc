/*
 * Builds a dialog strip from a template registered in code, lays out its buttons and turns their
 * clicks into calls on the panel's sink. The constructor registers the template, OnInitDialog
 * attaches the button members to its controls, and OnSize places the visible ones from the skin's
 * measures. Clicks arrive in OnCommand, which checks the sink before Invite and OpenPage use it.
 * The on/off switches are pairs of buttons in one place, of which the visible one shows the
 * current state; ShowSwitches sets them from the sink and a click swaps them.
 */
#include "frame/panels/FuncButtonArea.h"

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FramePaint.h"
#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewSink.h"
#include "frame/base/SkinDefs.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr char kErrorCaption[] = "错误";
constexpr char kNotSeated[] = "对不起,由于没有联机或者您没有做到椅子上,所以此功能无效!";
constexpr char kBusy[] = "对不起,由于您目前正在游戏或者旁观,所以此次邀请失败!";
constexpr char kTableFull[] = "对不起,由于现在桌子已经没有空位,所以此次邀请失败!";
constexpr char kInvitationsUsed[] = "对不起,您的邀请次数已满,如果要继续邀请,请离开桌子再进入!";
// The video button's command, which the core does not act on.
constexpr int kSinkVideo = 4;
constexpr char kGoldPage[] = "/CorvaneJump/Gold/Introduction/";
constexpr char kForumPage[] = "/MyGames/Hall/bbs.asp";

enum : int {
    kSettings = 1013,
    kExit = 1015,
    kCallAdmin = 1062,
    kHelp = 1012,
    kLobby = 1014,
    kVideo = 1022,
    kMember = 1194,
    kInvite = 1065,
    kLookon = 1066,
    kSnapshot = 1059,
    kSoundOn = 1093,
    kSoundOff = 1003,
    kUserInOutOn = 1094,
    kUserInOutOff = 1095,
    kProps = 1092,
    kGold = 1057,
    kGoldToo = 1096,
    kForum = 1077,
    kCommand17 = 1058,
    kCommand18 = 1060,
};

// The image buttons in member order: control, skin file (none: the resource alone), resource.
// The size of an image button, in dialog units.
constexpr short kSwitchCX = 20;
constexpr short kSwitchCY = 13;

struct CoolButton {
    int id;
    const char* file;
    UINT resource;
};
// The position in this table is also the index into m_btCool, so the two must keep the same
// length. A resource of 0 means that OnInitDialog sets no image.
constexpr std::array<CoolButton, 17> kCoolButtons = {{
    {kHelp, nullptr, 0},
    {kLobby, "功能窗口返回大厅.bmp", 199},
    {kVideo, "功能窗口视频.bmp", 264},
    {kMember, "会员按钮.bmp", 393},
    {kInvite, "功能窗口邀请玩家.bmp", 203},
    {kLookon, "功能窗口旁观.bmp", 248},
    {kSnapshot, "功能窗口拍照.bmp", 247},
    {kSoundOn, "功能窗口声音打开.bmp", 249},
    {kSoundOff, "功能窗口声音关闭.bmp", 250},
    {kUserInOutOn, "功能窗口显示用户进出打开.bmp", 252},
    {kUserInOutOff, "功能窗口显示用户进出关闭.bmp", 251},
    {kProps, "道具按钮.bmp", 246},
    {kGold, "功能窗口金币.bmp", 254},
    {kGoldToo, nullptr, 270},
    {kForum, "功能窗口论坛.bmp", 253},
    {kCommand17, nullptr, 0},
    {kCommand18, nullptr, 0},
}};

struct Tip {
    int id;
    int number;
    const char* text;
};
// The text tells what a click will do, not the present state: kSoundOn is visible while sound is
// on, so its tip offers to turn it off.
constexpr Tip kTips[] = {
    {kExit, 1, "退出游戏"},
    {kSettings, 2, "游戏设置"},
    {kHelp, 3, "查看帮助页面"},
    {kMember, 4, "会员"},
    {kVideo, 5, "打开视频"},
    {kSnapshot, 6, "游戏截图"},
    {kLookon, 7, "设置旁观选项"},
    {kProps, 8, "道具"},
    {kSoundOff, 9, "打开声音效果"},
    {kSoundOn, 10, "关闭声音效果"},
    {kUserInOutOff, 11, "显示用户进出消息"},
    {kUserInOutOn, 12, "不显示用户进出消息"},
    {kInvite, 13, "随机邀请玩家进来游戏"},
    {kCallAdmin, 14, "呼叫网管"},
    {kGold, 15, "金币"},
    {kForum, 16, "登陆论坛"},
};

// The static initializer runs once for the whole process, so further areas reuse the registered
// template.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CFuncButtonArea::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 160;
        t.cy = 22;
        t.controls = {
            {kSettings, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 4, 3, 40, 16},
            {kCallAdmin, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 60, 3, 40, 16},
            {kExit, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 116, 3, 40, 16},
        };
        // The image buttons wait hidden in one row; games that want one show it. The two switches
        // the area always shows get their places at each size (OnSize).
        short x = 0;
        // Leaving out WS_VISIBLE keeps these hidden. Each starts 8 units after the last but is 20
        // wide, so neighbours overlap; the last of the 17 starts at 128 and ends at 148, inside
        // the template's 160.
        for (const CoolButton& button : kCoolButtons) {
            t.controls.push_back(
                {button.id, "Button", "", WS_CHILD | BS_OWNERDRAW, x, 3, kSwitchCX, kSwitchCY});
            x = static_cast<short>(x + 8);
        }
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// Read anew at each call, so a sink set or cleared later is noticed.
IRightViewSink* Sink() {
    return g_pRightViewSink;
}

} // namespace

CFuncButtonArea::CFuncButtonArea(CWnd* parent) : CDialog(kTemplateId, parent) {
    RegisterTemplate();
}

// Three buttons leave four gaps, two between them and one at each end. A width of 400 with buttons
// of 80 gives (400 - 240) / 4 = 40. At width 250 the quarter is only 2, so the gap is 5 and the
// row takes 260, more than the area has.
int CFuncButtonArea::ButtonGap(int width, int buttonWidth) {
    return std::max((width - 3 * buttonWidth) / 4, 5);
}

// Each switch is centred in the gap at its end of the row and then held inside the area. With
// width 400, gap 40 and a switch 30 wide, the left edges are 5 and 365. With gap 5 the centred
// places would be -12 and 383, so the limits give 0 and 370, and the switches reach over the row's
// buttons.
CFuncButtonArea::SwitchPlaces CFuncButtonArea::PlaceSwitches(int width, int gap, SIZE size) {
    const int y = (g_SkinDefs.FuncAreaHeight - size.cy) / 2;
    const int left = std::max((gap - size.cx) / 2, 0);
    const int right = std::min(width - gap + (gap - size.cx) / 2, width - size.cx);
    return {{left, y, left + size.cx, y + size.cy}, {right, y, right + size.cx, y + size.cy}};
}

// The sound button stands for all four switches, which share one template size. Measuring the
// window gives that size in pixels, whereas the template holds dialog units. The rectangle is in
// screen coordinates, so only its differences are of use.
SIZE CFuncButtonArea::SwitchSize() const {
    // The template's size, which the area never changes.
    RECT rect{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, kSoundOn), &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

BOOL CFuncButtonArea::OnInitDialog() {
    CDialog::OnInitDialog();
    const struct {
        CRgnButton* button;
        int id;
        const char* file;
    } shaped[] = {{&m_btSettings, kSettings, "功能窗口设置.bmp"},
                  {&m_btExit, kExit, "退出按钮.bmp"},
                  {&m_btCallAdmin, kCallAdmin, "网管按钮.bmp"}};
    for (const auto& entry : shaped) {
        entry.button->SubclassDlgItem(static_cast<UINT>(entry.id), this);
        entry.button->LoadRgnImage(frame::SkinFile(entry.file).c_str(), kKey);
    }
    for (std::size_t i = 0; i < kCoolButtons.size(); ++i) {
        const CoolButton& button = kCoolButtons[i];
        m_btCool[i].SubclassDlgItem(static_cast<UINT>(button.id), this);
        if (button.resource != 0) {
            // The string is held in a local so that the pointer from c_str() stays valid during
            // SetImage.
            const std::string file = button.file != nullptr ? frame::SkinFile(button.file) : std::string();
            m_btCool[i].SetImage(button.file != nullptr ? file.c_str() : nullptr, button.resource, nullptr);
        }
    }
    m_ToolTip.Create(m_hWnd);
    // Hidden buttons get their tips here too, so a game that shows one later need not add it.
    for (const Tip& tip : kTips) {
        m_ToolTip.AddTool(::GetDlgItem(m_hWnd, tip.id), static_cast<UINT>(tip.number), tip.text);
    }
    m_ToolTip.Activate(TRUE);
    return TRUE;
}

void CFuncButtonArea::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // A size message can arrive before the template's controls exist; the lobby button is taken as
    // the sign that they do.
    if (::GetDlgItem(m_hWnd, kLobby) == nullptr) {
        return;
    }
    const int width = g_SkinDefs.FuncButtonCX;
    const int height = g_SkinDefs.FuncButtonCY;
    const int gap = ButtonGap(cx, width);
    const int y = (g_SkinDefs.FuncAreaHeight - height) / 2;
    // Seven windows move: the three buttons of the row and the four switches. Each DeferWindowPos
    // may return a different handle, so the result must replace `batch` before the next call.
    HDWP batch = BeginDeferWindowPos(7);
    const UINT flags = SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER;
    // With cx 400, width 80 and gap 40 the three left edges are 40, 160 and 280, which leaves 40
    // free at the right end.
    batch = DeferWindowPos(batch, m_btSettings.GetSafeHwnd(), nullptr, gap, y, width, height, flags);
    batch =
        DeferWindowPos(batch, m_btCallAdmin.GetSafeHwnd(), nullptr, width + 2 * gap, y, width, height, flags);
    batch =
        DeferWindowPos(batch, m_btExit.GetSafeHwnd(), nullptr, 2 * width + 3 * gap, y, width, height, flags);
    // The sound and the user in/out switches, one of each pair shown, in the gaps outside the row:
    // in the template's one row they covered each other.
    const SwitchPlaces places = PlaceSwitches(cx, gap, SwitchSize());
    // Both buttons of a pair get the same rectangle, so swapping which one is visible needs no new
    // layout.
    for (const auto& [id, rect] :
         {std::pair{kSoundOn, places.sound}, std::pair{kSoundOff, places.sound},
          std::pair{kUserInOutOn, places.userInOut}, std::pair{kUserInOutOff, places.userInOut}}) {
        batch = DeferWindowPos(batch, ::GetDlgItem(m_hWnd, id), nullptr, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, flags);
    }
    EndDeferWindowPos(batch);
    // The moves were made with SWP_NOREDRAW, so the area has to be repainted here; OnPaint then
    // passes the repaint on to the buttons.
    Invalidate(FALSE);
}

// The skin's background is loaded at each paint and stretched from its own size to the client
// area. The children are invalidated afterwards so that they draw again over the new background.
void CFuncButtonArea::OnPaint() {
    frame::PaintBuffered(m_hWnd, [](HDC memory, const RECT& client) {
        CImageEx background;
        background.LoadImage(frame::SkinFile("功能窗口背景.bmp").c_str());
        CDC dc(memory);
        background.DrawImage(&dc, 0, 0, client.right, client.bottom, 0, 0, background.GetWidth(),
                             background.GetHeight());
    });
    frame::InvalidateChildren(m_hWnd);
}

// OnPaint covers the whole client area, so erasing first would only flicker.
BOOL CFuncButtonArea::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// Takes both states from the sink, where any nonzero option means on, and copies them to the start
// values and m_nUserInOut. Without a sink or a window the buttons and the copies stay as they
// were.
void CFuncButtonArea::ShowSwitches() {
    IRightViewSink* sink = Sink();
    if (sink == nullptr || m_hWnd == nullptr) {
        return;
    }
    const bool sound = sink->vtbl->GetOption(sink, kOptionSound, nullptr) != 0;
    frame::StartValues().soundOn = sound;
    m_nUserInOut = sink->vtbl->GetOption(sink, kOptionShowUserInOut, nullptr) != 0 ? 1 : 0;
    sound ? frame::ShowOneOf(m_hWnd, kSoundOn, kSoundOff) : frame::ShowOneOf(m_hWnd, kSoundOff, kSoundOn);
    m_nUserInOut ? frame::ShowOneOf(m_hWnd, kUserInOutOn, kUserInOutOff)
                 : frame::ShowOneOf(m_hWnd, kUserInOutOff, kUserInOutOn);
}

// Clearing the count goes together with enabling the invite button again, which Invite disables at
// the limit. The button is enabled only for a user whose status is 0; with no core or no user it
// is disabled.
void CFuncButtonArea::RefreshButtons() {
    IRightViewSink* sink = Sink();
    if (sink == nullptr) {
        return;
    }
    ShowSwitches();
    m_nInvitations = 0;
    IClientUserInfo* me = nullptr;
    const bool idle = g_pFrameCore != nullptr && g_pFrameCore->vtbl->GetMyUserInfo(g_pFrameCore, &me) &&
                      me != nullptr && me->vtbl->GetUserStatus(me) == 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, kInvite), idle);
}

// The checks run in order and the first that fails shows its message and ends the call, so a
// refused invitation is not counted. The sink is used unchecked, so the caller must have made sure
// that one is set, as OnCommand does.
void CFuncButtonArea::Invite() {
    IClientUserInfo* me = nullptr;
    if (g_pFrameCore == nullptr || !g_pFrameCore->vtbl->GetMyUserInfo(g_pFrameCore, &me) || me == nullptr) {
        frame::ShowMessageBox(m_hWnd, kNotSeated, kErrorCaption, frame::BoxKind::Error);
        return;
    }
    const int status = me->vtbl->GetUserStatus(me);
    // Status 1 is accepted here as well, although RefreshButtons enables the button only for
    // status 0.
    if (status != 0 && status != 1) {
        frame::ShowMessageBox(m_hWnd, kBusy, kErrorCaption, frame::BoxKind::Error);
        return;
    }
    if (g_pFrameCore->vtbl->GetSeatedCount(g_pFrameCore) >= g_nChairCount) {
        frame::ShowMessageBox(m_hWnd, kTableFull, kErrorCaption, frame::BoxKind::Error);
        return;
    }
    if (m_nInvitations >= kInvitationLimit) {
        frame::ShowMessageBox(m_hWnd, kInvitationsUsed, kErrorCaption, frame::BoxKind::Error);
        return;
    }
    Sink()->vtbl->DoCommand(Sink(), kSinkInvite);
    // Counted after the command is sent: the third invitation brings the count to 3 and disables
    // the button until RefreshButtons starts again from 0.
    if (++m_nInvitations == kInvitationLimit) {
        ::EnableWindow(::GetDlgItem(m_hWnd, kInvite), FALSE);
    }
}

// The buffer starts zeroed and at most 259 bytes are copied, so the address is always terminated
// and a longer one is cut. It lives on the stack, so the pointer passed as INT_PTR is good only
// during the DoUserCommand call. As in Invite, a sink must be set.
void CFuncButtonArea::OpenPage(const char* path) {
    char address[260] = {};
    const std::string page = frame::StartValues().webSite + path;
    std::strncpy(address, page.c_str(), sizeof(address) - 1);
    Sink()->vtbl->DoUserCommand(Sink(), kUserOpenPage, reinterpret_cast<INT_PTR>(address), 0);
}

BOOL CFuncButtonArea::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    IRightViewSink* sink = Sink();
    // Notifications other than a click, and any command while no sink is set, go to the base
    // class, so the cases below can use the sink freely.
    if (HIWORD(wParam) != BN_CLICKED || sink == nullptr) {
        return CDialog::OnCommand(wParam, lParam);
    }
    const auto command = [sink](int code) { sink->vtbl->DoCommand(sink, code); };
    const auto userCommand = [sink](int code, INT_PTR a) { sink->vtbl->DoUserCommand(sink, code, a, 0); };
    switch (id) {
    case kSettings:
        command(kSinkGameSettings);
        break;
    case kExit:
        command(kSinkClose);
        break;
    case kCallAdmin:
        command(kSinkCallAdmin);
        break;
    case kHelp:
        command(kSinkMemberPage);
        break;
    case kLobby:
        command(kSinkShowLobby);
        break;
    case kVideo:
        command(kSinkVideo);
        break;
    case kMember:
        command(kSinkVisitStatistics);
        break;
    case kInvite:
        Invite();
        break;
    // A click on the visible button of a pair asks for the opposite state: kSoundOn turns sound
    // off, tells the sink 0 and gives its place to kSoundOff. The stored state, the sink and the
    // visible button must change together, or the switch would show the wrong state until the next
    // ShowSwitches.
    case kSoundOn:
        frame::StartValues().soundOn = false;
        userCommand(kUserSound, 0);
        frame::ShowOneOf(m_hWnd, kSoundOff, kSoundOn);
        break;
    case kSoundOff:
        frame::StartValues().soundOn = true;
        userCommand(kUserSound, 1);
        frame::ShowOneOf(m_hWnd, kSoundOn, kSoundOff);
        break;
    case kUserInOutOn:
        m_nUserInOut = 0;
        userCommand(kUserShowInOut, 0);
        frame::ShowOneOf(m_hWnd, kUserInOutOff, kUserInOutOn);
        break;
    case kUserInOutOff:
        m_nUserInOut = 1;
        userCommand(kUserShowInOut, 1);
        frame::ShowOneOf(m_hWnd, kUserInOutOn, kUserInOutOff);
        break;
    case kProps:
        userCommand(kUserShowProps, 0);
        break;
    case kGold:
    case kGoldToo:
        OpenPage(kGoldPage);
        break;
    case kForum:
        OpenPage(kForumPage);
        break;
    case kCommand17:
        userCommand(kUserShowPropsPage, 0);
        break;
    case kCommand18:
        userCommand(kUserPaymentPage, 0);
        break;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
    return TRUE;
}
