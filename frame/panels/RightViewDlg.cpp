/*
 * Builds the panel as a child dialog and offers it to its host through a table of functions. The
 * constructor registers the dialog template, OnInitDialog attaches the controls and creates the
 * card, the function row and the chat view, and LayOut places them on a size change and on
 * entering the room. The table's functions turn the interface pointer back into the dialog and
 * call its methods. Frame core, sink, chair count and local user are globals set through that
 * table, so Initialize has to come before work that needs them. OnDestroy undoes the chat view and
 * its context in a fixed order.
 */
#include "frame/panels/RightViewDlg.h"

#include "components/Zallit/PropertyOperate.h"
#include "frame/base/ComponentContextHolder.h"
#include "frame/base/FramePaint.h"
#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "frame/base/PanelGlobals.h"
#include "frame/base/RightViewSink.h"
#include "frame/base/SkinDefs.h"
#include "lobby/core/version/FileVersionInfo.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/ListViewTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Folders.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr char kEverybodyText[] = "所有人";
constexpr COLORREF kComboBorder = RGB(24, 164, 230);
// Stands for "nobody found" in UserNameAt, which then leaves the caller's buffer alone.
constexpr WORD kNoUserIndex = 0xFFFF;

// These numbers must agree with the ids in RightViewChat.cpp: the template below creates the
// controls with them, and OnChatCommand answers to them there. A change on one side alone leaves a
// button without its command.
enum : int {
    kMore = 1195,
    kPropsBar = 1112,
    kSpeaker = 1106,
    kEmotion = 1010,
    kSend = 1003,
    kPhrase = 1016,
    kHidden = 1077,
    kHiddenStatic = 1096,
    kSave = 1070,
    kEffects = 1017,
    kClear = 1006,
    kColour = 1005,
    kInput = 1007,
    kTarget = 1008,
    kUserList = 1004,
    kStop = 1071,
    kResume = 1072,
};

constexpr int kToolWidth = 18;
constexpr int kSendSize = 20;

// Registers the dialog template once, on the first panel built. The static local keeps later
// panels from registering it again.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CRightViewDlg::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 150;
        t.cy = 400;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        // The places given here are provisional, as LayOut moves the visible controls. Save,
        // effects, clear and colour start hidden and LayOut gives them no place; their commands
        // are reached through the effects menu instead.
        t.controls = {
            {kMore, "Button", "", shown | BS_OWNERDRAW, 0, 0, 12, 12},
            {kPropsBar, "Static", "", WS_CHILD, 0, 0, 10, 10},
            {kSpeaker, "Button", "", shown | BS_OWNERDRAW, 0, 0, 12, 12},
            {kEmotion, "Button", "", shown | BS_OWNERDRAW, 0, 0, 12, 12},
            {kSend, "Button", "", shown | BS_PUSHBUTTON, 0, 0, 12, 12},
            {kPhrase, "Button", "", shown | BS_OWNERDRAW, 0, 0, 12, 12},
            {kHidden, "Button", "", WS_CHILD, 0, 0, 1, 1},
            {kHiddenStatic, "Static", "", WS_CHILD, 0, 0, 1, 1},
            {kSave, "Button", "", WS_CHILD | BS_OWNERDRAW, 0, 0, 12, 12},
            {kEffects, "Button", "", WS_CHILD | BS_OWNERDRAW, 0, 0, 12, 12},
            {kClear, "Button", "", WS_CHILD | BS_OWNERDRAW, 0, 0, 12, 12},
            {kColour, "Button", "", WS_CHILD | BS_OWNERDRAW, 0, 0, 12, 12},
            {kInput, "ComboBox", "", shown | WS_TABSTOP | CBS_DROPDOWN, 0, 0, 100, 13},
            {kTarget, "ComboBox", "", shown | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 0, 60, 13},
            {kUserList, "SysListView32", "",
             shown | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED, 0, 0, 100, 60},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// The static_cast moves the pointer from the IRightView part to the start of the whole dialog; a
// plain reinterpretation could give a wrong address. It holds only for an IRightView that belongs
// to a CRightViewDlg.
CRightViewDlg* Panel(IRightView* self) {
    return static_cast<CRightViewDlg*>(self);
}

bool IsLive(HWND window) {
    return window != nullptr && ::IsWindow(window);
}

// Turns a position and size into edges: Box(10, 20, 30, 40) is {10, 20, 40, 60}, with right and
// bottom just outside the area.
RECT Box(int x, int y, int cx, int cy) {
    return RECT{x, y, x + cx, y + cy};
}

} // namespace

// The constant table that each panel's IRightView part points to. Its lambdas capture nothing, so
// they convert to plain function pointers and get the panel as their first argument. The
// designated names must stay in the order the table type declares them.
struct RightViewTable {
    static constexpr IRightViewVtbl kTable = {
        .Initialize = [](IRightView* self, IQuillet* frame, IRightViewSink* sink, int reserved,
                         int chairCount) -> BOOL {
            // A table has one to six chairs; any other count would put seats outside the tables.
            if (frame == nullptr || sink == nullptr || chairCount < 1 || chairCount > CRightViewDlg::kSeats) {
                // Refused before anything is stored, so a failed call leaves the globals as they
                // were.
                return FALSE;
            }
            g_pFrameCore = frame;
            g_pRightViewSink = sink;
            g_nChairCount = chairCount;
            // Despite its name the parameter is used: it becomes the option of the function row.
            Panel(self)->m_FuncArea.SetOption(reserved);
            return TRUE;
        },
        .SetLocalUser = [](IRightView* self, WORD userIndex, const char* name) -> BOOL {
            // OnSend compares the chat target with this index to recognise the player himself.
            g_wLocalUserIndex = userIndex;
            platform::CopyGbk(Panel(self)->m_szLocalName, name != nullptr ? name : "");
            return TRUE;
        },
        .AddUser = [](IRightView* self, WORD userIndex) { Panel(self)->AddUser(userIndex); },
        .RemoveUser = [](IRightView* self, WORD userIndex,
                         BOOL clearAway) { Panel(self)->RemoveUser(userIndex, clearAway); },
        .UpdateUser = [](IRightView* self, WORD userIndex) { Panel(self)->UpdateUser(userIndex); },
        .AppendChatHtml = [](IRightView* self, const char* html) { Panel(self)->AppendChatHtml(html); },
        .HighlightUser = [](IRightView* self, WORD previousIndex,
                            WORD userIndex) { Panel(self)->HighlightUser(previousIndex, userIndex); },
        .SetAdUrl =
            [](IRightView* self, const char* url) {
                // Replaces the address SetGameInfo worked out; null empties it.
                platform::CopyGbk(Panel(self)->m_szAdUrl, url != nullptr ? url : "");
            },
        .GetChatView = [](IRightView* self) -> IChatView* { return Panel(self)->m_pChatView; },
        .SetChatChannel = [](IRightView* self,
                             IChatChannel* channel) { Panel(self)->m_pChatChannel = channel; },
        .OnRoomEntered = [](IRightView* self) { Panel(self)->OnRoomEntered(); },
        .SetSeatAway = [](IRightView* self, int chair) { Panel(self)->SetSeatAway(chair, TRUE); },
        .ClearSeatAway = [](IRightView* self, int chair) { Panel(self)->SetSeatAway(chair, FALSE); },
        .Destroy = [](IRightView* self) { Panel(self)->DestroyWindow(); },
        .GetComponentContext = [](IRightView* self, void** out) -> BOOL {
            if (out == nullptr) {
                return FALSE;
            }
            *out = nullptr;
            // The out pointer was cleared first, so a caller who gets FALSE for want of a chat
            // view finds null in it.
            if (IChatView* view = Panel(self)->m_pChatView) {
                view->GetComponentContext(out);
                return TRUE;
            }
            return FALSE;
        },
        .OnSeatMouse = [](IRightView* self, int position, UINT message) -> BOOL {
            return Panel(self)->OnSeatMouse(position, message);
        },
        .OnChatData = [](IRightView*, const void*, int) {},
        .ShowSeatPropertyAvatar =
            [](IRightView* self, int position, int propId, int milliseconds) {
                Panel(self)->ShowSeatPropertyAvatar(position, propId, milliseconds);
            },
        .GetUserListWindow = [](IRightView* self) -> HWND { return Panel(self)->m_UserList.GetSafeHwnd(); },
        .GetUserNameAt =
            [](IRightView* self, char* buffer, int size, HWND window) {
                // UserNameAt does not check its arguments again, so an unusable buffer or window
                // is turned away here.
                if (buffer == nullptr || size <= 0 || window == nullptr) {
                    return;
                }
                Panel(self)->UserNameAt(buffer, size, window);
            },
        .GetPropertyBarWindow = [](IRightView* self) -> HWND {
            return Panel(self)->m_PropsBar.GetSafeHwnd();
        },
        .RefreshUserIcon = [](IRightView* self, int chair) -> int {
            return Panel(self)->RefreshUserIcon(chair);
        },
        .Command = [](IRightView* self, int code, UINT_PTR argument, void* data) -> INT_PTR {
            return Panel(self)->Command(code, argument, data);
        },
    };
};

CRightViewDlg::CRightViewDlg()
    : CDialog(kTemplateId, nullptr), IRightView{&RightViewTable::kTable}, m_FuncArea(this) {
    // The base class has been given the template id by now, but the template is looked up only
    // when the window is created. Registering it here is therefore early enough.
    RegisterTemplate();
    // The panel's chat font until the player's own is read.
    m_ChatColor.SetSize(2);
    m_ChatColor.SetColor(0xFFF5DC);
}

// OnDestroy releases the logo resource too; this call covers a panel whose window was never
// created.
CRightViewDlg::~CRightViewDlg() {
    m_LogoResource.Release();
}

// Copies the whole record, so the caller need not keep it; null changes nothing. InitChatInput
// takes the module's short name from this copy. Without an advertisement site in the start values
// the address is left empty.
void CRightViewDlg::SetGameInfo(const tagGameInfo* info) {
    if (info != nullptr) {
        std::memcpy(&m_GameInfo, info, sizeof(m_GameInfo));
        const std::string& site = frame::StartValues().adSite;
        platform::CopyGbk(m_szAdUrl,
                          site.empty() ? std::string() : AdvertAddress(site, m_GameInfo.moduleShortName));
    }
}

BOOL CRightViewDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The template's controls exist at this point, and subclassing ties each to its member object.
    // Until m_btSend has its window, LayOut returns at once, so a size message that comes earlier
    // does no harm.
    m_btMore.SubclassDlgItem(kMore, this);
    m_PropsBar.SubclassDlgItem(kPropsBar, this);
    m_btSpeaker.SubclassDlgItem(kSpeaker, this);
    m_btEmotion.SubclassDlgItem(kEmotion, this);
    m_btSend.SubclassDlgItem(kSend, this);
    m_btPhrase.SubclassDlgItem(kPhrase, this);
    m_btSave.SubclassDlgItem(kSave, this);
    m_btEffects.SubclassDlgItem(kEffects, this);
    m_btClear.SubclassDlgItem(kClear, this);
    m_btColour.SubclassDlgItem(kColour, this);
    m_Input.SubclassDlgItem(kInput, this);
    m_Target.SubclassDlgItem(kTarget, this);
    m_UserList.SubclassDlgItem(kUserList, this);

    // 1. The send button draws itself; the tips by tool number.
    m_btSend.ModifyStyle(0, BS_OWNERDRAW);
    m_ToolTip.Create(m_hWnd);
    const struct {
        int id;
        const char* text;
    } tips[] = {{kSend, "发送信息(ENTER)"},
                {kColour, "设置字体颜色"},
                {kClear, "清除聊天内容"},
                {kEmotion, "表情图标"},
                {kPhrase, "选择(编辑)表情语言"},
                {kEffects, "设置聊天字体"},
                {kSave, "保存聊天内容"},
                {kStop, "停止显示聊天内容"},
                {kResume, "正常显示聊天内容"},
                {kSpeaker, "发送道具\"大喇叭\""},
                {kMore, "更多..."}};
    for (const auto& tip : tips) {
        // An id with no control behind it gives null and gets no tip. That is the case for kStop
        // and kResume, which the template does not create.
        if (const HWND control = ::GetDlgItem(m_hWnd, tip.id)) {
            m_ToolTip.AddTool(control, 0, tip.text);
        }
    }
    m_ToolTip.Activate(TRUE);

    // 2. The user card (the advertisement page takes turns with it in its place), the function
    // buttons under the list; the props bar waits hidden for the props client.
    m_Card.Create(CAvatarDialog::kTemplateId, this);
    m_Card.ShowWindow(SW_SHOW);
    // Created but not shown: the card is visible first, and LayOut gives both windows the same
    // rectangle.
    m_AdDialog.Create(CADDialog::kTemplateId, this);
    m_FuncArea.Create(CFuncButtonArea::kTemplateId, this);
    m_FuncArea.ShowWindow(SW_SHOW);
    // Height 0 means there is no props bar. OnPaint and PlacePropsClient both test it, and
    // OnRoomEntered sets the real height.
    m_nPropsBarHeight = 0;
    m_PropsBar.ShowWindow(SW_HIDE);

    // 3. The user list's columns, its skinned scroll frame, its styles and colours.
    const struct {
        const char* title;
        int width;
    } columns[] = {{"用户", 100}, {"积分", 80}, {"等级", 70}, {"社团", 70}, {"旁观对象", 70}, {"魅力值", 50}};
    // The position in the table becomes the column number; Command relies on this when it renames
    // column 1.
    for (int i = 0; i < static_cast<int>(std::size(columns)); ++i) {
        m_UserList.InsertColumn(i, columns[i].title, LVCFMT_LEFT, columns[i].width);
    }
    // The list gets a surrounding scroll frame here, which is why LayOut asks m_ListScroll which
    // window to move for the list.
    m_ListScroll.SkinWindow(&m_UserList, frame::SkinFile("滚动条.bmp").c_str());
    m_UserList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_SUBITEMIMAGES |
                                LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT);
    m_UserList.SetBackColorAll(g_SkinDefs.UserListBackColor);
    m_UserList.SetTextBkColor(g_SkinDefs.UserListBackColor);
    m_UserList.SetTextColor(g_SkinDefs.UserListTextColor);

    // 4. Logo resources only from a component of the third generation on.
    CFileVersionInfo version(CFileVersionInfo::kFrameMaxBlockSize);
    DWORD high = 0;
    DWORD low = 0;
    if (version.Open((platform::ProgramFolder() + "\\tamsel.dll").c_str()) &&
        version.GetFileVersion(high, low) && HIWORD(low) > 1) {
        m_LogoResource.Create();
    }
    // Without the logo interface the list simply gets no image list. The pictures are 21 by 16,
    // cut from one strip, with LOGO_FACE_KEY as the colour for the mask.
    if (ILogoResource* logo = m_LogoResource.GetInterface();
        logo != nullptr && m_ListIcons.Create(21, 16, ILC_COLOR16 | ILC_MASK, 0, 4)) {
        m_ListIcons.Add(logo->GetFaceStrip(), LOGO_FACE_KEY);
        m_UserList.SetImageList(&m_ListIcons, LVSIL_SMALL);
    }

    // 5, 6. The chat view of the chat component in its host; its context is the frame's when it is
    // the first. The controls take their skin pictures and the target list its first entry either
    // way, so that the panel is whole without the component.
    CreateChatView();
    if (m_pChatView != nullptr) {
        void* context = nullptr;
        m_pChatView->GetComponentContext(&context);
        // OnDestroy has the matching step: it clears the holder if the context there is still this
        // view's.
        g_ComponentContext.Attach(static_cast<IComponentContext*>(context));
    }
    LoadSkinImages();
    // The entry carries kEverybody as its item data, the same value OnSend uses for a line to all.
    // The index comes from AddString, since the list's order is the control's affair.
    const int everybody = m_Target.AddString(kEverybodyText);
    m_Target.SetItemData(everybody, kEverybody);
    m_Target.SetCurSel(everybody);
    const std::string drop = frame::SkinFolder() + "//组合框按钮.bmp";
    for (CSkinComboBox* combo : {&m_Input, &m_Target}) {
        combo->SetButtonImage(drop.c_str());
        combo->SetBorderColor(kComboBorder);
    }
    return TRUE;
}

void CRightViewDlg::LoadSkinImages() {
    const struct {
        CRgnButton* button;
        const char* file;
    } shaped[] = {{&m_btSend, "聊天发送.bmp"},
                  {&m_btEmotion, "聊天表情.bmp"},
                  {&m_btPhrase, "聊天短语.bmp"},
                  {&m_btSpeaker, "聊天大喇叭.bmp"},
                  {&m_btMore, "聊天更多.bmp"}};
    for (const auto& entry : shaped) {
        entry.button->LoadRgnImage(frame::SkinFile(entry.file).c_str(), kKey);
    }
    const struct {
        CCoolButtonExtend* button;
        const char* file;
        UINT resource;
    } cool[] = {{&m_btColour, "聊天颜色.bmp", 207},
                {&m_btEffects, "聊天字体.bmp", 208},
                {&m_btClear, "聊天清屏.bmp", 210},
                {&m_btSave, "聊天保存.bmp", 217}};
    for (const auto& entry : cool) {
        entry.button->SetImage(frame::SkinFile(entry.file).c_str(), entry.resource, nullptr);
    }
    m_PropsLeft.LoadImage(frame::SkinFile("道具背景左.bmp").c_str());
    m_PropsMiddle.LoadImage(frame::SkinFile("道具背景中.bmp").c_str());
    m_PropsRight.LoadImage(frame::SkinFile("道具背景右.bmp").c_str());
    m_Background.LoadImage(frame::SkinFile("右视图背景.bmp").c_str());
    // No erase is asked for, because OnPaint draws the background over the whole client area.
    Invalidate(FALSE);
}

// Works out the rectangles from the sizes passed in and the skin's measures, and moves no window.
// From the top come the card, the list, the props bar, the function row and the chat; the last 48
// pixels hold the two input rows.
CRightViewDlg::Layout CRightViewDlg::ComputeLayout(int clientWidth, int clientHeight, int propsBarHeight,
                                                   SIZE targetCombo) {
    const CSkinDefs& skin = g_SkinDefs;
    // The strips span the client exactly: two pixels more, and the card's and the function row's
    // right edges were cut off by the panel's own edge.
    const int W = clientWidth;
    const int H = clientHeight;
    const int frameWidth = skin.PropertyFrameWidth;
    Layout out{};
    out.card = Box(0, 0, W, skin.AvatarDialogHeight);
    // Fifteen per cent of the height in whole pixels, rounded down: 600 gives 90, and 599 gives
    // 89.
    const int listHeight = H * 15 / 100;
    out.list = Box(skin.LeftBorder, skin.AvatarDialogHeight, W - 2 * skin.RightBorder, listHeight);
    // The placeholder lies inside its painted frame, so it is inset by the frame's width above and
    // below. With the height OnRoomEntered sets, twice the frame plus 48, the inside is 48 high.
    out.propsBar = Box(skin.LeftBorder + frameWidth, out.list.bottom + frameWidth,
                       W - 3 * frameWidth - 2 * skin.RightBorder, propsBarHeight - 2 * frameWidth);
    const int functionsTop = skin.AvatarDialogHeight + listHeight + propsBarHeight;
    out.functions = Box(0, functionsTop, W, skin.FuncAreaHeight);
    // The chat gets the height left over. With H 600, a card of 200, a list of 90, no props bar
    // and a function row of 30, it starts at 320 and is 600 - 200 - 90 - 30 - 48 = 232 high. It
    // ends at 552, just above the target row at 556.
    out.chat =
        Box(skin.LeftBorder, functionsTop + skin.FuncAreaHeight, W - skin.LeftBorder - skin.RightBorder - 3,
            H - skin.AvatarDialogHeight - listHeight - skin.FuncAreaHeight - propsBarHeight - 48);
    const int left = frameWidth + skin.LeftBorder;
    out.target = Box(left, H - 44, targetCombo.cx, targetCombo.cy);
    // The tools stand side by side without gaps, 15 pixels after the target box. If that ends at
    // 100, they start at 115, 133, 151 and 169.
    int x = out.target.right + 15;
    for (RECT& tool : out.tools) {
        tool = Box(x, H - 44, kToolWidth, targetCombo.cy);
        x += kToolWidth;
    }
    // The left offset cancels the frame's width, so with equal borders the input ends at W - 31,
    // six pixels before the send button at W - 25.
    out.input = Box(left, H - 22, W - 6 - frameWidth - skin.RightBorder - 25, 20);
    out.send = Box(W - 25, H - 22, kSendSize, kSendSize);
    return out;
}

// Moves the child windows to the places ComputeLayout gives and then tells the props client its
// own. It does nothing for a client under 10 pixels wide or before the controls are attached.
void CRightViewDlg::LayOut() {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (client.right < 10 || m_btSend.GetSafeHwnd() == nullptr) {
        return;
    }
    RECT combo{};
    // The target box keeps its present size, and the tool buttons take their height from it.
    m_Target.GetWindowRect(&combo);
    const Layout layout = ComputeLayout(client.right, client.bottom, m_nPropsBarHeight,
                                        SIZE{combo.right - combo.left, combo.bottom - combo.top});
    const struct {
        HWND window;
        const RECT& rect;
    } places[] = {{m_Card.GetSafeHwnd(), layout.card},
                  {m_AdDialog.GetSafeHwnd(), layout.card},
                  {m_ListScroll.PlaceOf(m_UserList).GetSafeHwnd(), layout.list},
                  {m_PropsBar.GetSafeHwnd(), layout.propsBar},
                  {m_FuncArea.GetSafeHwnd(), layout.functions},
                  {m_ChatHost.GetSafeHwnd(), layout.chat},
                  {m_Target.GetSafeHwnd(), layout.target},
                  {m_btEmotion.GetSafeHwnd(), layout.tools[0]},
                  {m_btPhrase.GetSafeHwnd(), layout.tools[1]},
                  {m_btSpeaker.GetSafeHwnd(), layout.tools[2]},
                  {m_btMore.GetSafeHwnd(), layout.tools[3]},
                  {m_Input.GetSafeHwnd(), layout.input},
                  {m_btSend.GetSafeHwnd(), layout.send}};
    HDWP batch = BeginDeferWindowPos(static_cast<int>(std::size(places)));
    for (const auto& place : places) {
        if (place.window != nullptr) {
            const RECT& r = place.rect;
            // The handle returned may differ from the one passed in, so it must be kept for the
            // next call. Deferring the moves lets EndDeferWindowPos carry them out together rather
            // than one repaint after another.
            batch = DeferWindowPos(batch, place.window, nullptr, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    EndDeferWindowPos(batch);
    // Comes after the batch, so that the placeholder already has its new place when the client
    // inside it is told.
    PlacePropsClient(client.right + 2);
    Invalidate(FALSE);
}

void CRightViewDlg::PlacePropsClient(int width) {
    // The props client draws inside the placeholder, which has its height only once the room is
    // entered; it is told its place on every layout from then on.
    if (m_nPropsBarHeight == 0 || g_pRightViewSink == nullptr ||
        !g_pRightViewSink->vtbl->EnsurePropsClient(g_pRightViewSink)) {
        return;
    }
    // The tests above run in order, so the sink is not asked to provide a props client until the
    // bar has a height.
    if (IPropertyOperate* props = g_pRightViewSink->vtbl->GetPropsClient(g_pRightViewSink)) {
        const int frameWidth = g_SkinDefs.PropertyFrameWidth;
        // Measured from the placeholder's own corner, hence the start at 0, 0. Its height is the
        // one ComputeLayout gives the placeholder.
        const RECT place{0, 0, width - 2 * frameWidth, m_nPropsBarHeight - 2 * frameWidth};
        props->PlacePanel(&place);
    }
}

// Finds the user a window stands for, either a seat's window or the row of the user list under the
// pointer, and writes his name. If nobody is found, the buffer is left unchanged, so the caller
// should set it beforehand.
void CRightViewDlg::UserNameAt(char* buffer, int size, HWND window) {
    if (g_pFrameCore == nullptr) {
        return;
    }
    WORD userIndex = kNoUserIndex;
    for (int position = 0; position < kSeats; ++position) {
        if (SeatWindow(position) == window) {
            // Seats are counted by their position in the panel, the core counts by chair.
            // SeatChair converts using the chair count and the local player's chair; SeatPosition
            // in Command goes the other way.
            userIndex = static_cast<WORD>(g_pFrameCore->vtbl->GetChairUserIndex(
                g_pFrameCore, frame::SeatChair(position, g_nChairCount, g_nLocalChair)));
            break;
        }
    }
    if (window == m_UserList.GetSafeHwnd()) {
        // The row under the pointer, as a prop's target is picked from the list.
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(window, &cursor);
        const int row = m_UserList.HitTest(CPoint(cursor.x, cursor.y));
        // A point outside the rows gives a negative row, and the user index stays at kNoUserIndex.
        if (row >= 0) {
            userIndex = static_cast<WORD>(m_UserList.GetItemData(row));
        }
    }
    if (IClientUserInfo* user = userIndex != kNoUserIndex ? frame::PanelUser(userIndex) : nullptr) {
        user->vtbl->GetUserName(user, buffer, size);
    }
}

void CRightViewDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayOut();
}

void CRightViewDlg::OnPaint() {
    frame::PaintBuffered(m_hWnd, [this](HDC memory, const RECT& client) {
        CDC dc(memory);
        m_Background.DrawImage(&dc, 0, 0, client.right, client.bottom, 0, 0, m_Background.GetWidth(),
                               m_Background.GetHeight());
        // Without a props bar the background is the whole picture.
        if (m_nPropsBarHeight == 0) {
            return;
        }
        RECT bar{};
        m_PropsBar.GetWindowRect(&bar);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
        // The placeholder sits one frame width below the top of the painted frame, as
        // ComputeLayout placed it, so that width is taken off again.
        const int y = bar.top - g_SkinDefs.PropertyFrameWidth;
        m_PropsLeft.DrawImage(&dc, 0, y);
        // The middle piece is tiled right up to the panel's edge, so the right piece must be drawn
        // after it to cover the end.
        m_PropsMiddle.TileDrawImage(&dc, m_PropsLeft.GetWidth(), y, client.right - m_PropsLeft.GetWidth(),
                                    m_nPropsBarHeight);
        m_PropsRight.DrawImage(&dc, client.right - m_PropsRight.GetWidth(), y);
    });
    frame::InvalidateChildren(m_hWnd);
}

BOOL CRightViewDlg::OnEraseBkgnd(CDC*) {
    // The paint covers everything; the list's skinned bars read the list again.
    m_ListScroll.UpdateScrollBars();
    return TRUE;
}

// Starts the advertisement timers and gives the props bar its height if the core has props
// enabled. LayOut has to follow, because it reads that height and places the props client for the
// first time.
void CRightViewDlg::OnRoomEntered() {
    SetTimer(kAdvertTimer, m_nAdvertInterval, nullptr);
    SetTimer(kFirstAdvertTimer, 3000, nullptr);
    const bool props = g_pFrameCore != nullptr && g_pFrameCore->vtbl->IsPropertyEnabled(g_pFrameCore);
    // With a frame 4 pixels wide this is 2 * 4 + 48 = 56; without props it is 0 and the chat gets
    // the room.
    m_nPropsBarHeight = props ? 2 * g_SkinDefs.PropertyFrameWidth + 48 : 0;
    m_PropsBar.ShowWindow(props ? SW_SHOW : SW_HIDE);
    LayOut();
    m_FuncArea.RefreshButtons();
}

void CRightViewDlg::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case kFirstAdvertTimer:
    case kAdvertTimer:
    case kCardTimer:
        OnAdvertTimer(nIDEvent);
        break;
    default:
        CDialog::OnTimer(nIDEvent);
    }
}

// The order matters: the context is asked for while the view still exists, the pointer is cleared
// before the component is released, and the base class comes last. Later calls then find a null
// view instead of a freed one.
void CRightViewDlg::OnDestroy() {
    m_ChatColor.Save();
    m_EffectsMenu.DestroyMenu();
    // The context the chat view gave goes with it: nobody is handed it after the view is freed.
    if (m_pChatView != nullptr) {
        void* context = nullptr;
        m_pChatView->GetComponentContext(&context);
        // The holder may have its context from another component, and in that case it must be left
        // in place.
        if (context != nullptr && g_ComponentContext.GetInterface() == context) {
            g_ComponentContext.Clear();
        }
    }
    m_pChatView = nullptr;
    m_ChatViewHelper.Release();
    m_LogoResource.Release();
    CDialog::OnDestroy();
}

// The low word is the id, the high word the notification code. The chat is asked first and the
// user menu gets only ids the chat refused, so the two sets of ids must not overlap.
BOOL CRightViewDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (OnChatCommand(id, HIWORD(wParam)) || OnUserMenuCommand(id)) {
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CRightViewDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only clicks on the user list are taken here, with the right button passed on as a flag.
    // Other notifications go to the base dialog.
    if (header != nullptr && header->idFrom == kUserList &&
        (header->code == NM_CLICK || header->code == NM_RCLICK)) {
        OnRowClick(header->code == NM_RCLICK);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// One entry for several requests: what argument and data mean depends on the code. Unknown codes
// and failed requests return 0.
INT_PTR CRightViewDlg::Command(int code, UINT_PTR argument, void* data) {
    switch (code) {
    case kRightViewSeatRect: {
        IClientUserInfo* user = frame::PanelUser(static_cast<WORD>(argument));
        if (user == nullptr || data == nullptr) {
            return 0;
        }
        const int chair = user->vtbl->GetChairID(user);
        // Somebody without a seat in this range has no seat window, so the request ends before the
        // chair is turned into a position.
        if (chair < 0 || chair >= kSeats) {
            return 0;
        }
        const HWND window = SeatWindow(frame::SeatPosition(chair, g_nChairCount, g_nLocalChair));
        if (!IsLive(window)) {
            return 0;
        }
        RECT* rect = static_cast<RECT*>(data);
        // The rectangle is in screen coordinates and is then moved 5 to the right and upwards,
        // growing 5 taller: {100, 200, 150, 260} becomes {105, 175, 155, 240}.
        const BOOL got = ::GetWindowRect(window, rect);
        rect->left += 5;
        rect->top -= 25;
        rect->right += 5;
        rect->bottom -= 20;
        return got;
    }
    case kRightViewShowSeatAvatar: {
        const int chair = static_cast<int>(argument);
        if (chair >= g_nChairCount) {
            return 0;
        }
        const int position = frame::SeatPosition(chair, g_nChairCount, g_nLocalChair);
        const HWND window = SeatWindow(position);
        // The window is shown or hidden only while the seat's mode is 0 to 3. Here data is just a
        // flag: any pointer that is not null means show.
        if (IsLive(window) && m_nSeatModes[position] >= 0 && m_nSeatModes[position] <= 3) {
            ::ShowWindow(window, data != nullptr ? SW_SHOW : SW_HIDE);
        }
        return 0;
    }
    // Asks for closing by way of an Escape key message. As it is sent and not posted, it goes
    // straight to the window procedure and does not pass PreTranslateMessage.
    case kRightViewClose:
        ::SendMessage(m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        return 0;
    case kRightViewShowSwitches:
        m_FuncArea.ShowSwitches();
        return 0;
    // Renames the heading of column 1, the one OnInitDialog titles as the score. The mask names
    // the text alone, so width and alignment stay. The cast is needed because the field is not
    // const, though setting a column only reads it.
    case 4: {
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<LPSTR>("Zirk豆");
        m_UserList.SetColumn(1, &column);
        return 0;
    }
    default:
        return 0;
    }
}
