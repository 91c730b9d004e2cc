/*
 * The child dialog that fills the game's frame window: a drawn title strip, the game area, the
 * splitter and the side panel. OnInitDialog binds the controls and introduces panel and core to
 * each other, so the panel, view and core pointers must be set before the window is created.
 * Sizing, dragging and folding first move the splitter and then run one layout step, which reads
 * the bar's real position and derives both panes from it. Title button clicks go to the core or to
 * the global panel sink. A message from the core puts a timed notice into the title strip.
 */
#include "frame/core/QuilletDlg.h"

#include "lobby/core/channel/FrameUserRecords.h"

#include "frame/base/FrameMessageBox.h"
#include "frame/base/FramePaint.h"
#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewSink.h"
#include "frame/base/SkinDefs.h"
#include "frame/core/Quillet.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr char kNoGameView[] = "创建客户端失败！";
constexpr COLORREF kBoardNameColour = RGB(0, 51, 137);
constexpr COLORREF kBoardPhraseColour = RGB(134, 134, 134);

// Control ids shared by the template, the layout and OnCommand. kRestore and kMaximise share one
// place, as do the two sound ids and the two user in/out ids, and one of each pair shows at a
// time.
enum : int {
    kClose = 1190,
    kRestore = 1191,
    kMaximise = 1077,
    kMinimise = 1003,
    kHelp = 1012,
    kProps = 1063,
    kMember = 1194,
    kSoundOn = 1093,
    kSoundOff = 1094,
    kUserInOutOn = 1095,
    kUserInOutOff = 1096,
    kLeaveMessage = 1064,
    kUnused = 1187,
    kGameArea = 1186,
    kSplitter = 1135,
};

// A button's id, its skin picture and its tooltip. The tip number is also the tool's id: 1 to 8
// are used here, and ShowNotice takes 9 for the board's name. For the paired buttons the id names
// the present state, while the text names what a click does.
struct TitleButton {
    int id;
    const char* file;
    int tip; // 0: none
    const char* text;
};
// In member order.
constexpr TitleButton kTitleButtons[12] = {
    {kClose, "标题栏关闭.bmp", 0, nullptr},
    {kRestore, "标题栏恢复.bmp", 0, nullptr},
    {kMaximise, "标题栏最大.bmp", 0, nullptr},
    {kMinimise, "标题栏最小.bmp", 0, nullptr},
    {kHelp, "标题栏帮助.bmp", 4, "查看帮助页面"},
    {kProps, "标题栏道具.bmp", 5, "道具"},
    {kMember, "标题栏会员.bmp", 3, "会员"},
    {kSoundOn, "标题栏声音开.bmp", 1, "关闭声音"},
    {kSoundOff, "标题栏声音关.bmp", 2, "打开声音"},
    {kUserInOutOn, "标题栏用户开.bmp", 7, "不显示用户进出消息"},
    {kUserInOutOff, "标题栏用户关.bmp", 8, "显示用户进出消息"},
    {kLeaveMessage, "标题栏留言.bmp", 6, "留言"},
};

// Kind 66 draws no title bar: these go (the user in/out pair stays).
constexpr int kHiddenFor66[] = {kHelp,     kMaximise, kMinimise,     kRestore, kSoundOn,
                                kSoundOff, kClose,    kLeaveMessage, kProps,   kMember};

// The static initialiser makes the registration happen once, however many dialogs are built. The
// buttons' boxes here are placeholders; OnSize and LayOutPanes give them their real places. The
// controls follow kTitleButtons, so a new button needs an entry there.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CQuilletDlg::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 400;
        t.cy = 300;
        for (const TitleButton& button : kTitleButtons) {
            t.controls.push_back(
                {button.id, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 10, 10});
        }
        t.controls.push_back({kUnused, "Static", "", WS_CHILD, 0, 0, 1, 1});
        t.controls.push_back(
            {kGameArea, "Static", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 2, 17, 200, 200});
        t.controls.push_back({kSplitter, "Static", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 204, 17, 7, 200});
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

RECT Box(int x, int y, int cx, int cy) {
    return RECT{x, y, x + cx, y + cy};
}

} // namespace

// The template is registered here because Create refers to it by its id alone, so it has to be
// known before the window is made.
CQuilletDlg::CQuilletDlg() : CDialog(kTemplateId, nullptr), m_Splitter(1, this, SplitterLook::Frame) {
    RegisterTemplate();
}

// The font is made late in OnInitDialog, so it is still null when the window was never created or
// when the set-up ended early for lack of a game view.
CQuilletDlg::~CQuilletDlg() {
    if (m_hTitleFont != nullptr) {
        DeleteObject(m_hTitleFont);
    }
}

// Keeps its own copy, so the caller's structure may go away afterwards; null leaves the earlier
// values. It works before and after the window exists: the buttons are hidden here when there is a
// window, otherwise OnInitDialog hides them.
void CQuilletDlg::SetGameInfo(const tagGameInfo* info) {
    if (info == nullptr) {
        return;
    }
    std::memcpy(&m_GameInfo, info, sizeof(m_GameInfo));
    if (m_GameInfo.gameKind == 66) {
        // A height of 0 is the mark for "no title bar" that RefreshButtons, OnSize and PaintTitle
        // test. The mouse handlers need no test of their own, since no y lies between 0 and 0.
        m_nTitleHeight = 0;
        HideForKind66();
    }
}

void CQuilletDlg::HideForKind66() {
    if (m_hWnd == nullptr) {
        return;
    }
    for (int id : kHiddenFor66) {
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    }
}

BOOL CQuilletDlg::Create(CWnd* parent) {
    return CDialog::Create(kTemplateId, parent);
}

bool CQuilletDlg::HasBuiltInPanel() const {
    return m_GameInfo.panelMode == 0;
}

// Null both when there is no panel object and when its window has not been created, so callers
// need this one test before they use m_pPanel.
HWND CQuilletDlg::PanelWindow() const {
    return m_pPanel != nullptr ? m_pPanel->PanelWindow() : nullptr;
}

// The steps depend on each other: controls are subclassed before they get pictures, the panel
// window is created before the panel meets the core, and the tooltips come last because they need
// the buttons' windows.
BOOL CQuilletDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_GameArea.SubclassDlgItem(kGameArea, this);
    m_Unused.SubclassDlgItem(kUnused, this);
    m_Splitter.SubclassDlgItem(kSplitter, this);

    // 1. The skin's pictures.
    m_Splitter.SetSkinImage(frame::SkinFile("拆分条背景.bmp").c_str());
    for (int i = 0; i < 12; ++i) {
        m_TitleButtons[i].SubclassDlgItem(static_cast<UINT>(kTitleButtons[i].id), this);
        m_TitleButtons[i].LoadRgnImage(frame::SkinFile(kTitleButtons[i].file).c_str(), kKey);
    }
    m_TitleLeft.LoadImage(frame::SkinFile("标题栏背景左.bmp").c_str());
    m_TitleMiddle.LoadImage(frame::SkinFile("标题栏背景中.bmp").c_str());
    m_TitleRight.LoadImage(frame::SkinFile("标题栏背景右.bmp").c_str());
    m_StripLeft.LoadBitmap(435, nullptr);
    m_StripMiddle.LoadBitmap(436, nullptr);
    m_StripRight.LoadBitmap(433, nullptr);

    // 2. A fixed-size window has no maximise.
    if (const HWND parent = ::GetParent(m_hWnd); (::GetWindowLong(parent, GWL_STYLE) & WS_MAXIMIZEBOX) == 0) {
        ::EnableWindow(::GetDlgItem(m_hWnd, kMaximise), FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, kRestore), FALSE);
    }
    ::ShowWindow(::GetDlgItem(m_hWnd, kRestore), SW_HIDE);

    // 3. The built-in panel.
    if (HasBuiltInPanel() && m_pPanel != nullptr && m_pPanel->PanelWindow() == nullptr) {
        // Reached only while the panel has no window, so a panel that was created earlier is not
        // created a second time.
        m_pPanel->CreatePanel(this);
    }

    // 4.
    if (m_pView == nullptr) {
        // The dialog stays open after the message, but the steps below are left out: the panel and
        // core are not joined, and PaintTitle falls back to the stock font.
        frame::ShowMessageBox(m_hWnd, kNoGameView, frame::kApplicationTitle, frame::BoxKind::Error);
        return TRUE;
    }

    // 5. The panel meets the core.
    if (PanelWindow() != nullptr && m_pCore != nullptr) {
        // The panel is initialised with the core, its sink and the chair count before the core
        // learns of the panel, so the core is not handed a panel that has yet to be set up. The
        // chair count comes from the game view, which is why the view is tested first.
        IRightView* panel = m_pPanel->View();
        panel->vtbl->Initialize(panel, m_pCore, m_pCore->PanelSink(), 0,
                                m_pView->vtbl->GetChairCount(m_pView));
        m_pPanel->SetGameInfo(&m_GameInfo);
        m_pCore->SetRightView(panel);
    }

    // 6.-8.
    const LOGFONT titleFont = frame::FrameFont("新宋体");
    m_hTitleFont = CreateFontIndirect(&titleFont);
    RefreshButtons();
    if (m_GameInfo.gameKind == 66) {
        HideForKind66();
    }
    m_ToolTip.Create(m_hWnd);
    for (const TitleButton& button : kTitleButtons) {
        if (button.tip != 0) {
            m_ToolTip.AddTool(::GetDlgItem(m_hWnd, button.id), static_cast<UINT>(button.tip), button.text);
        }
    }
    m_ToolTip.Activate(TRUE);
    return TRUE;
}

// The window is remembered even when it is not shown, because OnSplitterButton may have to put it
// back later. Hiding only hides the area and leaves the area's own game window as it was; the
// panel is told the new window in both cases.
void CQuilletDlg::SetGameWindow(HWND window, BOOL show) {
    m_hGameWindow = window;
    if (show) {
        m_GameArea.SetGameWindow(window);
        m_GameArea.ShowWindow(SW_SHOW);
        RECT area{};
        m_GameArea.GetClientRect(&area);
        // The game window is stretched over the area from its top left corner. An area without
        // width, or a null window, leaves nothing to move.
        if (window != nullptr && area.right > 0) {
            ::MoveWindow(window, 0, 0, area.right, area.bottom, TRUE);
        }
    } else {
        m_GameArea.ShowWindow(SW_HIDE);
    }
    if (PanelWindow() != nullptr) {
        m_pPanel->SetGameWindow(window);
    }
}

// The handle is only kept, and the destructor does not destroy it, so the icon has to outlive its
// use here. Set before the window exists, it appears with the first paint.
void CQuilletDlg::SetSmallIcon(HICON icon) {
    m_hSmallIcon = icon;
    if (m_hWnd != nullptr) {
        Invalidate(FALSE);
    }
}

// With a panel window the chat input is set up. Without one the core is told that it has no right
// view, so it does not keep an earlier pointer.
void CQuilletDlg::AttachRightView() {
    if (PanelWindow() != nullptr) {
        m_pPanel->InitChatInput();
    } else if (m_pCore != nullptr) {
        m_pCore->SetRightView(nullptr);
    }
}

void CQuilletDlg::RefreshButtons() {
    // Of each pair one button shows; the user in/out pair stays even without a title bar (kind
    // 66), the sound pair goes with it.
    const frame::FrameStartValues& start = frame::StartValues();
    // ShowOneOf shows the first id and hides the second, so swapping the two arguments swaps the
    // state that the user sees.
    start.showUserInOut ? frame::ShowOneOf(m_hWnd, kUserInOutOn, kUserInOutOff)
                        : frame::ShowOneOf(m_hWnd, kUserInOutOff, kUserInOutOn);
    if (m_nTitleHeight == 0) {
        return;
    }
    start.soundOn ? frame::ShowOneOf(m_hWnd, kSoundOn, kSoundOff)
                  : frame::ShowOneOf(m_hWnd, kSoundOff, kSoundOn);
}

// Works out the bar's box, its drag limits and the place it unfolds to, without touching a window.
// For kind 22 with W 1000, a 7-pixel bar and panel widths 200 to 300, now 240, the limits are 700
// and 800, the open bar starts at 1000 - 240 - 3 = 757, and savedX is 760. Folded, the bar starts
// at 993. With H 600 and a title of 30 the bar is 567 high and ends 3 pixels above the bottom.
CQuilletDlg::Split CQuilletDlg::ComputeSplit(int W, int H, int titleHeight, const tagGameInfo& info,
                                             bool collapsed, bool smallScreen) {
    const int splitterWidth = g_SkinDefs.SplitterWidth;
    Split split;
    split.collapsible = info.collapsible;
    // Without a built-in panel the bar is placed just past the right edge, so the game pane, which
    // ends where the bar begins, gets the width up to W.
    if (info.panelMode != 0) {
        split.lower = W;
        split.upper = W;
        split.bar = Box(W, titleHeight, splitterWidth, H - 3 - titleHeight);
        split.savedX = W;
        return split;
    }
    // A small screen makes the panel foldable whatever the game asked for, except for kind 59.
    // OnSize stores the result in m_GameInfo.
    if (smallScreen && info.gameKind != 59) {
        split.collapsible = 1;
    }
    int least = info.leastPanelWidth;
    int greatest = info.greatestPanelWidth;
    int width = info.panelWidth;
    const int kind = info.gameKind;
    // Kinds 22, 44 and 70 use their own panel widths, and on a small screen the other kinds do
    // too. Otherwise the three widths become kPanelRoom, which makes both drag limits equal and
    // leaves the bar no room to move.
    if (kind != 22 && kind != 44 && kind != 70 && !smallScreen) {
        least = greatest = width = kPanelRoom;
    }
    split.lower = W - greatest;
    split.upper = W - least;
    const int x = collapsed ? W - splitterWidth : W - width - splitterWidth / 2;
    split.bar = Box(x, titleHeight, splitterWidth, H - titleHeight - 3);
    split.savedX = W - width;
    return split;
}

// Derives the panes from the bar: with W 1000 and a bar from 757 to 764, the game runs from 3 to
// 757 and the panel from 764 to 997, which leaves 3 pixels for the border on either side.
CQuilletDlg::Panes CQuilletDlg::ComputePanes(int W, const RECT& bar, int titleHeight) {
    Panes panes;
    const int height = bar.bottom - bar.top;
    panes.panel = Box(bar.right, bar.top, W - bar.right - 3, height);
    panes.game = Box(3, bar.top, bar.left - 3, height);
    // The three buttons follow the bar but stop at W - kPanelRoom, so a folded bar at the right
    // edge does not push them out of the window.
    panes.splitX = std::min(static_cast<int>(bar.right), W - kPanelRoom);
    const int x = panes.splitX + g_SkinDefs.SplitterWidth;
    const int cx = g_SkinDefs.TitleNormalButtonCX;
    const int cy = g_SkinDefs.TitleNormalButtonCY;
    const int y = (titleHeight - cy) / 2;
    // The box is 68 wide and starts 78 left of x, so it ends 10 pixels before the props button.
    panes.leaveMessage = Box(x - 78, y, 68, 18);
    panes.props = Box(x, y, cx, cy);
    panes.member = Box(x + cx + 10, y, cx, cy);
    return panes;
}

// Places the buttons from right to left, each x derived from the one before. With W 1000 and close
// and maximise buttons 20 wide, close starts at 975 and maximise at 955. A changed width therefore
// shifts each button to its left.
void CQuilletDlg::LayOutTitleButtons(int W) {
    const CSkinDefs& skin = g_SkinDefs;
    const int y = (m_nTitleHeight - skin.TitleCloseButtonCY) / 2;
    const auto place = [this, y](int id, int x, int cx, int cy) {
        ::MoveWindow(::GetDlgItem(m_hWnd, id), x, y, cx, cy, TRUE);
    };
    const int closeX = W - 5 - skin.TitleCloseButtonCX;
    place(kClose, closeX, skin.TitleCloseButtonCX, skin.TitleCloseButtonCY);
    const int maxX = closeX - skin.TitleMaxButtonCX;
    place(kRestore, maxX, skin.TitleMaxButtonCX, skin.TitleMaxButtonCY);
    place(kMaximise, maxX, skin.TitleMaxButtonCX, skin.TitleMaxButtonCY);
    const int minX = maxX - skin.TitleMinButtonCX;
    place(kMinimise, minX, skin.TitleMinButtonCX, skin.TitleMinButtonCY);
    const int helpX = minX - 5 - skin.TitleMinButtonCX;
    place(kHelp, helpX, skin.TitleMinButtonCX, skin.TitleMinButtonCY);
    const int soundX = helpX - skin.TitleMinButtonCX;
    place(kSoundOn, soundX, skin.TitleMinButtonCX, skin.TitleMinButtonCY);
    place(kSoundOff, soundX, skin.TitleMinButtonCX, skin.TitleMinButtonCY);
    const int userX = soundX - 5 - skin.TitleMinButtonCX;
    place(kUserInOutOn, userX, skin.TitleMinButtonCX, skin.TitleMinButtonCY);
    place(kUserInOutOff, userX, skin.TitleMinButtonCX, skin.TitleMinButtonCY);
}

void CQuilletDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has subclassed the controls; there is nothing
    // to lay out then.
    if (m_GameArea.GetSafeHwnd() == nullptr) {
        return;
    }
    // For kind 47 a restored size takes the game window out of its area, except the first time.
    // m_hGameWindow still holds it, and the splitter's button puts it back.
    if (m_GameInfo.gameKind == 47 && nType == SIZE_RESTORED) {
        if (m_bFirstRestore) {
            m_bFirstRestore = false;
        } else {
            m_GameArea.SetGameWindow(nullptr);
        }
    }
    if (nType != SIZE_MINIMIZED && m_nTitleHeight != 0) {
        LayOutTitleButtons(cx);
        // The pair shows what the main window can do next, however it came to its state (the
        // start maximised, a double click on the strip, the desktop's own keys).
        const HWND parent = ::GetParent(m_hWnd);
        // OnInitDialog disables the button when the frame has no maximise box; the pair is then
        // left as it was set up.
        if (::IsWindowEnabled(::GetDlgItem(m_hWnd, kMaximise))) {
            ::IsZoomed(parent) ? frame::ShowOneOf(m_hWnd, kRestore, kMaximise)
                               : frame::ShowOneOf(m_hWnd, kMaximise, kRestore);
        }
    }
    if (HasBuiltInPanel()) {
        // startFolded counts for the first layout only, so that later sizes keep the state the
        // user chose with the splitter's button.
        if (m_bFirstPanelSize) {
            m_bFirstPanelSize = false;
            if (m_GameInfo.window.startFolded) {
                m_bCollapsed = TRUE;
            }
        }
        // SM_CYMAXIMIZED is the height of a maximised window on the primary display, so a
        // 600-pixel-high screen counts as small.
        const bool smallScreen = GetSystemMetrics(SM_CYMAXIMIZED) < 700;
        const Split split = ComputeSplit(cx, cy, m_nTitleHeight, m_GameInfo, m_bCollapsed, smallScreen);
        m_GameInfo.collapsible = split.collapsible;
        // This test has to match the one in ComputeSplit: the stored panel width then agrees with
        // the width the bar was placed by.
        if (m_GameInfo.gameKind != 22 && m_GameInfo.gameKind != 44 && m_GameInfo.gameKind != 70 &&
            !smallScreen) {
            m_GameInfo.panelWidth = kPanelRoom;
        }
        m_Splitter.SetDragLimits(split.lower, split.upper);
        const RECT& bar = split.bar;
        m_Splitter.MoveWindow(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, TRUE);
        // Each new size replaces the place remembered for unfolding, since the old one was
        // measured from another right edge.
        m_nSavedSplitterX = split.savedX;
        if (m_GameInfo.collapsible == 0) {
            m_Splitter.DestroyButton();
        } else {
            m_Splitter.SetButtonImage(
                frame::SkinFile(m_bCollapsed ? "拆分条左.bmp" : "拆分条右.bmp").c_str());
        }
        m_Splitter.EnableDrag(!m_bCollapsed);
        // Folded or not, the game area follows the new size: a folded panel leaves it the whole
        // client, never the template's box.
        LayOutPanes();
        // The core hears of a folded panel again after each size; an open panel is reported only
        // when the button changes it.
        if (m_bCollapsed) {
            TellCollapsed();
        }
        return;
    }
    // Folding and small screens do not matter without a built-in panel. The bar is hidden but
    // still moved, because LayOutPanes takes the game pane's right edge from its window.
    const Split split = ComputeSplit(cx, cy, m_nTitleHeight, m_GameInfo, false, false);
    m_Splitter.SetDragLimits(split.lower, split.upper);
    const RECT& bar = split.bar;
    m_Splitter.MoveWindow(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, TRUE);
    m_nSavedSplitterX = split.savedX;
    m_Splitter.EnableDrag(FALSE);
    m_Splitter.ShowWindow(SW_HIDE);
    LayOutPanes();
}

// Takes the bar from the splitter's window and not from a stored value, so callers must move the
// splitter before they call this. The screen rectangle is mapped to client coordinates first.
void CQuilletDlg::LayOutPanes() {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT bar{};
    m_Splitter.GetWindowRect(&bar);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    const Panes panes = ComputePanes(client.right, bar, m_nTitleHeight);
    HDWP batch = BeginDeferWindowPos(2);
    // DeferWindowPos may return a different handle, so the batch is captured by reference and
    // replaced at each call. Panel and game area then move together in one step. A missing window
    // is skipped.
    const auto defer = [&batch](HWND window, const RECT& r) {
        if (window != nullptr) {
            batch = DeferWindowPos(batch, window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        }
    };
    defer(PanelWindow(), panes.panel);
    defer(m_GameArea.GetSafeHwnd(), panes.game);
    EndDeferWindowPos(batch);
    // Moved without a repaint, because the loop below invalidates these buttons along with the
    // others on the strip.
    const auto place = [this](int id, const RECT& r) {
        ::MoveWindow(::GetDlgItem(m_hWnd, id), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    };
    place(kLeaveMessage, panes.leaveMessage);
    place(kProps, panes.props);
    place(kMember, panes.member);
    for (int id : {kHelp, kSoundOn, kSoundOff, kUserInOutOn, kUserInOutOff, kMember, kProps, kLeaveMessage}) {
        ::InvalidateRect(::GetDlgItem(m_hWnd, id), nullptr, TRUE);
    }
    m_GameArea.Invalidate(TRUE);
    if (const HWND panel = PanelWindow(); panel != nullptr) {
        ::InvalidateRect(panel, nullptr, TRUE);
    }
    m_Splitter.Invalidate(TRUE);
    Invalidate(TRUE);
}

void CQuilletDlg::TellCollapsed() {
    if (m_pCore != nullptr) {
        m_pCore->OnPanelCollapsed(m_bCollapsed);
    }
}

void CQuilletDlg::OnSplitterButton(CSkinSplitter*, CRgnButton*) {
    // A restore or a minimise may have taken the game window out of its area for this kind; it has
    // to be back before the panes are laid out.
    if (m_GameInfo.gameKind == 47) {
        m_GameArea.SetGameWindow(m_hGameWindow);
    }
    m_bCollapsed = !m_bCollapsed;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int W = client.right;
    const int H = client.bottom;
    const int splitterWidth = g_SkinDefs.SplitterWidth;
    RECT bar{};
    m_Splitter.GetWindowRect(&bar);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    if (m_bCollapsed) {
        // Saved before the bar moves, so that unfolding returns it to the place where it was
        // dragged.
        m_nSavedSplitterX = bar.left;
        m_Splitter.MoveWindow(W - splitterWidth - 3, m_nTitleHeight, splitterWidth, H - m_nTitleHeight - 3,
                              TRUE);
        m_Splitter.SetButtonImage(frame::SkinFile("拆分条左.bmp").c_str());
    } else {
        m_Splitter.MoveWindow(m_nSavedSplitterX, m_nTitleHeight, splitterWidth, H - m_nTitleHeight - 3, TRUE);
        m_Splitter.SetButtonImage(frame::SkinFile("拆分条右.bmp").c_str());
    }
    m_Splitter.EnableDrag(!m_bCollapsed);
    LayOutPanes();
    // The core is told last, when the panes already have their new sizes.
    TellCollapsed();
}

// The position passed in is not needed, as the layout reads it from the splitter's window.
void CQuilletDlg::OnSplitterMove(CSkinSplitter*, int, int, int) {
    LayOutPanes();
}

void CQuilletDlg::PaintTitle(HDC dc, int W, int H) {
    CDC cdc(dc);
    RECT bar{};
    m_Splitter.GetWindowRect(&bar);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    // The seam of the title pictures follows the bar, but stays at W - kPanelRoom at the latest,
    // as the buttons beside it do.
    const int X = std::min(static_cast<int>(bar.left), W - kPanelRoom);
    const int title = m_nTitleHeight;
    if (title > 0) {
        // The middle picture goes first and the side pictures are stretched up to it. With X 760
        // the left one fills 0 to 709, the middle one starts at 709, and the right one covers
        // everything from 760 on.
        m_TitleMiddle.DrawImage(&cdc, X - 51, 0);
        m_TitleLeft.DrawImage(&cdc, 0, 0, X - 51, title, 0, 0, m_TitleLeft.m_nWidth, m_TitleLeft.m_nHeight);
        m_TitleRight.DrawImage(&cdc, X, 0, W - X, title, 0, 0, m_TitleRight.m_nWidth, m_TitleRight.m_nHeight);
    }
    if (m_hSmallIcon != nullptr) {
        DrawIconEx(dc, 10, 4, m_hSmallIcon, 16, 16, 0, nullptr, DI_NORMAL);
    }
    const HGDIOBJ oldFont =
        SelectObject(dc, m_hTitleFont != nullptr ? m_hTitleFont : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // The strip shows the frame window's caption; GetWindowText cuts one longer than 127 bytes and
    // ends it with a zero.
    char text[128] = {};
    ::GetWindowText(::GetParent(m_hWnd), text, sizeof(text));
    SetTextColor(dc, g_SkinDefs.TitleTextColor);
    TextOut(dc, 40, 5, text, static_cast<int>(std::strlen(text)));
    // Without a title bar (kind 66) the board has no strip to stand in.
    if (m_bBoardShown && title > 1) {
        // The strip runs from 320 to 570. With a left piece 10 wide, the middle is stretched from
        // 330 to 567, and the right piece is placed by its own width so that it ends at 570.
        const int leftWidth = m_StripLeft.m_nWidth;
        m_StripLeft.DrawImage(&cdc, 320, 1);
        m_StripMiddle.DrawImage(&cdc, 320 + leftWidth, 1, 247 - leftWidth, title - 1, 0, 0,
                                m_StripMiddle.m_nWidth, m_StripMiddle.m_nHeight);
        m_StripRight.DrawImage(&cdc, 570 - m_StripRight.m_nWidth, 1);
        SetTextColor(dc, kBoardNameColour);
        const int nameLength = static_cast<int>(std::strlen(m_szBoardName));
        SIZE extent{};
        GetTextExtentPoint32(dc, m_szBoardName, nameLength, &extent);
        // The name is set to end at 320, where the strip begins: one 90 pixels wide starts at 230,
        // the left edge of the tooltip's area in ShowNotice.
        TextOut(dc, 320 - extent.cx, 7, m_szBoardName, nameLength);
        const std::string minutes = platform::FormatString("剩余:%d分钟", m_nBoardMinutes);
        TextOut(dc, 578, 7, minutes.c_str(), static_cast<int>(minutes.size()));
        SetTextColor(dc, kBoardPhraseColour);
        TextOut(dc, 355, 7, m_szBoardPhrase, static_cast<int>(std::strlen(m_szBoardPhrase)));
    }
    SelectObject(dc, oldFont);
    // The 4-pixel frame: left, bottom and right edges below the title.
    const HPEN pen = CreatePen(PS_SOLID, 4, g_SkinDefs.BorderColor);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, 1, title, nullptr);
    LineTo(dc, 1, H);
    MoveToEx(dc, 0, H - 2, nullptr);
    LineTo(dc, W, H - 2);
    MoveToEx(dc, W - 2, title, nullptr);
    LineTo(dc, W - 2, H);
    // The pen must be out of the device context before it can be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void CQuilletDlg::OnPaint() {
    // A minimised frame gets only the small icon, centred in the client area.
    if (::IsIconic(::GetParent(m_hWnd))) {
        PAINTSTRUCT paint{};
        const HDC screen = BeginPaint(m_hWnd, &paint);
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        if (m_hSmallIcon != nullptr) {
            DrawIconEx(screen, (client.right - 16) / 2, (client.bottom - 16) / 2, m_hSmallIcon, 16, 16, 0,
                       nullptr, DI_NORMAL);
        }
        EndPaint(m_hWnd, &paint);
        return;
    }
    frame::PaintBuffered(m_hWnd, [this](HDC memory, const RECT& area) {
        FillRect(memory, &area, GetSysColorBrush(COLOR_BTNFACE));
        PaintTitle(memory, area.right, area.bottom);
    });
    m_Splitter.Invalidate(FALSE);
}

// OnPaint fills the whole client area in its buffer, so erasing it beforehand would only add
// flicker.
BOOL CQuilletDlg::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// A press on the title strip starts moving the frame as if its caption had been caught. A visible
// maximise button means the frame is not maximised and a disabled one means a fixed size; in the
// remaining case, a maximised frame, the press goes to the base class.
void CQuilletDlg::OnLButtonDown(UINT nFlags, CPoint point) {
    const HWND maximise = ::GetDlgItem(m_hWnd, kMaximise);
    if (point.y > 0 && point.y < m_nTitleHeight &&
        (::IsWindowVisible(maximise) || !::IsWindowEnabled(maximise))) {
        ::PostMessage(::GetParent(m_hWnd), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        return;
    }
    CDialog::OnLButtonDown(nFlags, point);
}

void CQuilletDlg::OnLButtonDblClk(UINT nFlags, CPoint point) {
    const HWND maximise = ::GetDlgItem(m_hWnd, kMaximise);
    if (point.y > 0 && point.y < m_nTitleHeight && ::IsWindowEnabled(maximise)) {
        // Read before ShowWindow, because the size change runs OnSize, which swaps the two buttons
        // and would turn the answer round.
        const bool maximising = ::IsWindowVisible(maximise);
        ::ShowWindow(::GetParent(m_hWnd), maximising ? SW_MAXIMIZE : SW_RESTORE);
        maximising ? frame::ShowOneOf(m_hWnd, kRestore, kMaximise)
                   : frame::ShowOneOf(m_hWnd, kMaximise, kRestore);
        return;
    }
    CDialog::OnLButtonDblClk(nFlags, point);
}

BOOL CQuilletDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Anything but a click, and every click while there is no core, goes to the base class. The
    // cases below can therefore use core untested, while sink may be null and is tested in each
    // case that uses it.
    if (HIWORD(wParam) != BN_CLICKED || m_pCore == nullptr) {
        return CDialog::OnCommand(wParam, lParam);
    }
    IQuillet* core = m_pCore;
    IRightViewSink* sink = g_pRightViewSink;
    const HWND frame = ::GetParent(m_hWnd);
    switch (LOWORD(wParam)) {
    case kClose:
        core->vtbl->CloseFrame(core);
        break;
    case kRestore:
        ::ShowWindow(frame, SW_RESTORE);
        frame::ShowOneOf(m_hWnd, kMaximise, kRestore);
        break;
    case kMaximise:
        ::ShowWindow(frame, SW_MAXIMIZE);
        frame::ShowOneOf(m_hWnd, kRestore, kMaximise);
        break;
    case kMinimise:
        // The game window leaves its area before the frame shrinks; OnSize does the same for a
        // restored size.
        if (m_GameInfo.gameKind == 47) {
            m_GameArea.SetGameWindow(nullptr);
        }
        ::ShowWindow(frame, SW_MINIMIZE);
        break;
    case kHelp:
        if (sink != nullptr) {
            sink->vtbl->DoCommand(sink, kSinkMemberPage);
        }
        break;
    case kProps:
        if (sink != nullptr) {
            sink->vtbl->DoUserCommand(sink, kUserShowProps, 0, 0);
        }
        break;
    case kMember:
        if (sink != nullptr) {
            sink->vtbl->DoCommand(sink, kSinkVisitStatistics);
        }
        break;
    case kSoundOn:
        // The visible button stands for the present state, so a click on kSoundOn turns the sound
        // off and brings up the other button. The user in/out pair works the same way.
        core->vtbl->EnableSound(core, FALSE);
        frame::ShowOneOf(m_hWnd, kSoundOff, kSoundOn);
        break;
    case kSoundOff:
        core->vtbl->EnableSound(core, TRUE);
        frame::ShowOneOf(m_hWnd, kSoundOn, kSoundOff);
        break;
    case kUserInOutOn:
        core->vtbl->ShowUserInOut(core, FALSE);
        frame::ShowOneOf(m_hWnd, kUserInOutOff, kUserInOutOn);
        break;
    case kUserInOutOff:
        core->vtbl->ShowUserInOut(core, TRUE);
        frame::ShowOneOf(m_hWnd, kUserInOutOn, kUserInOutOff);
        break;
    case kLeaveMessage:
        OnLeaveMessage();
        break;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
    return TRUE;
}

LRESULT CQuilletDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_REFRESH_BUTTONS) {
        RefreshButtons();
        return 0;
    }
    if (message == WM_SHOW_NOTICE) {
        ShowNotice();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Shortens a name above 15 bytes to exactly 15 without leaving half a double-byte character.
// Sixteen single-byte letters give 13 letters and two dots. Eight double-byte characters have one
// starting at byte 12, so seven stay and one dot follows.
std::string CQuilletDlg::ShortBoardName(std::string_view name) {
    constexpr std::size_t kShown = 15;
    if (name.size() <= kShown) {
        return std::string(name);
    }
    std::string cut(name.substr(0, kShown));
    // Where the characters start: a lead byte and the one after it make one character.
    std::size_t at = 0;
    bool doubleAt12 = false;
    while (at < kShown) {
        // A high byte at the very end of the name has no partner and counts as a single byte.
        const bool lead = (static_cast<unsigned char>(cut[at]) & 0x80) != 0 && at + 1 < name.size();
        if (lead && at == 12) {
            doubleAt12 = true;
        }
        at += lead ? 2 : 1;
    }
    if (doubleAt12) {
        cut[14] = '.';
    } else {
        // Here bytes 0 to 12 hold whole characters, and a double-byte one that starts at 13 is
        // covered by the two dots.
        cut[13] = '.';
        cut[14] = '.';
    }
    return cut;
}

void CQuilletDlg::ShowNotice() {
    // Stopped first, so that a new board counts full minutes from its own arrival, and an empty
    // one leaves no timer running.
    KillTimer(kBoardTimer);
    if (m_pCore == nullptr) {
        return;
    }
    const BYTE* board = m_pCore->MessageBoard();
    // The phrase and the poster's name.
    char phrase[frame_msg_board::kPhraseSize] = {};
    // One byte less than the buffer is copied, so the phrase ends with a zero even when the board
    // fills its field. An empty phrase takes the notice down.
    std::memcpy(phrase, board + frame_msg_board::kPhraseAt, sizeof(phrase) - 1);
    if (phrase[0] == '\0') {
        m_bBoardShown = 0;
        Invalidate(FALSE);
        return;
    }
    m_bBoardShown = 1;
    DWORD seconds = 0;
    std::memcpy(&seconds, board + frame_msg_board::kSecondsLeftAt, sizeof(seconds));
    // Whole minutes, rounded down: 150 seconds show as 2, and 59 as 0.
    m_nBoardMinutes = static_cast<int>(seconds / 60);
    const char* poster = reinterpret_cast<const char*>(board + frame_msg_board::kPosterAt);
    // The field need not end with a zero, so strnlen keeps the read inside it. The tooltip gets
    // the longer name, the strip the shortened one.
    const std::string name(poster, strnlen(poster, frame_msg_board::kPosterSize));
    m_strBoardPoster = name.substr(0, platform::GbkPrefixLength(name, 35));
    const std::string shown = ShortBoardName(m_strBoardPoster);
    platform::CopyGbk(m_szBoardName, shown + ":");
    // One tool over the name, its text brought up to date with each board.
    const RECT nameArea{230, 0, 320, 25};
    if (!m_bBoardToolAdded) {
        // The flag is set only when AddTool succeeds, so after a failure the next board tries
        // again.
        m_bBoardToolAdded = m_ToolTip.AddTool(m_hWnd, 9, m_strBoardPoster.c_str(), &nameArea) != FALSE;
    } else {
        m_ToolTip.UpdateTipText(9U, m_strBoardPoster.c_str());
    }
    platform::CopyGbk(m_szBoardPhrase, std::string(phrase, strnlen(phrase, 63)));
    SetTimer(kBoardTimer, 60000, nullptr);
    Invalidate(FALSE);
}

void CQuilletDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kBoardTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // Each tick is one minute. A board with 2 minutes shows 1 after the first tick and goes at the
    // second; one that started at 0 goes at the first.
    if (--m_nBoardMinutes <= 0) {
        m_bBoardShown = 0;
        KillTimer(kBoardTimer);
    }
    Invalidate(FALSE);
}
