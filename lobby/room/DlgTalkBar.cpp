/*
 * Builds the chat area of a room as a child window and links the chat components to the room's
 * data. CreateBar leads to OnInitDialog, which attaches the controls, then creates the chat view
 * and the channel manager; ReleaseChat lets both go again. In between, AcceptMessage filters
 * senders, GetUserNameAndID and GetRoomInfo answer lookups, and SendChannelData passes channel
 * data to the room's link. They all reach the room through m_pContext, which must be set, while
 * its members may be null.
 */
#include "lobby/room/DlgTalkBar.h"

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/UserListView.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/DialogTemplate.h"

#include <cstring>
#include <string>

// One style for the whole program: every bar reads it when it builds a chat format.
tagChatStyle g_ChatStyle;

namespace {

constexpr COLORREF kBandColour = RGB(171, 202, 252);
constexpr COLORREF kBandLine = RGB(41, 138, 222);
// Fills the strip and the bar when their skin pictures are not loaded.
constexpr COLORREF kStripColour = RGB(60, 150, 220);

// WS_CLIPCHILDREN in the style keeps the painting of the bar off its child controls.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_TALK_BAR;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 200;
        t.cy = 160;
        const DWORD image = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
        t.controls = {
            {IDC_TALK_CHANNEL, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 140,
             40, 12},
            {IDC_TALK_INPUT, "ComboBox", "",
             WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, 40, 140, 120, 12},
            // The send picture carries its own short caption: the button is 19 pixels wide.
            {IDC_TALK_SEND, "Button", "", image | WS_TABSTOP, 170, 140, 20, 12},
            {IDC_TALK_EMOTIONS, "Button", "表情", image, 0, 126, 22, 11},
            {IDC_TALK_PHRASES, "Button", "短语", image, 25, 126, 22, 11},
            {IDC_TALK_FONT, "Button", "字体", image, 50, 126, 22, 11},
            {IDC_TALK_SPEAKER, "Button", "喇叭", image, 75, 126, 22, 11},
            {IDC_TALK_FRIENDS, "Button", "好友", image, 100, 126, 22, 11},
            // Hidden: nothing of the room shows them.
            {IDC_TALK_SAVE, "Button", "保存", WS_CHILD | BS_OWNERDRAW, 0, 0, 22, 11},
            {IDC_TALK_CLEAR, "Button", "清除", WS_CHILD | BS_OWNERDRAW, 0, 0, 22, 11},
            {IDC_TALK_DISPLAY, "Button", "显示", WS_CHILD | BS_OWNERDRAW, 0, 0, 22, 11},
            {IDC_TALK_MORE, "Button", "更多", WS_CHILD | BS_OWNERDRAW, 0, 0, 22, 11},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

// The message handler gets the address of m_pChatView, not its value, because the pointer is set
// only in OnInitDialog and cleared again in ReleaseChat.
CDlgTalkBar::CDlgTalkBar(tagRoomContext* context)
    : CDialog(IDD_TALK_BAR, nullptr), m_pContext(context),
      m_MessageHandle(&m_pChatView, g_GlobalSettings.m_szProgramFolder) {
    RegisterTemplate();
}

// DestroyWindow leads to OnDestroy, which calls ReleaseChat a second time, so that method has to
// stand being repeated.
CDlgTalkBar::~CDlgTalkBar() {
    ReleaseChat();
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CDlgTalkBar::CreateBar(CWnd* parent) {
    return Create(IDD_TALK_BAR, parent);
}

// The order matters: the controls are subclassed before they are filled, and the chat host must
// exist before the chat view, which is created on its window handle.
BOOL CDlgTalkBar::OnInitDialog() {
    CDialog::OnInitDialog();
    m_BarImage.LoadImage(g_GlobalSettings.GetSkinPath("\\GRoom\\BG_CHAT_BAR.BMP"));
    m_ChannelStripImage.LoadImage(g_GlobalSettings.GetSkinPath("\\GRoom\\CHAT_CHANNEL_BG.BMP"));
    m_edInput.SubclassDlgItem(IDC_TALK_INPUT, this);
    m_cbChannel.SubclassDlgItem(IDC_TALK_CHANNEL, this);
    CreateButtons();
    RECT client{};
    GetClientRect(&client);
    m_ChannelTabs.Create(2, this, 0, client.bottom - 44, 0, 0, 53);
    m_ChannelTabs.LoadButtonImage(
        TALK_CHANNEL_ALL, g_GlobalSettings.GetSkinPath("\\GRoom\\CHAT_CHANEL_ALL.BMP"), RGB(255, 0, 255));
    m_ChannelTabs.LoadButtonImage(
        TALK_CHANNEL_CLUB, g_GlobalSettings.GetSkinPath("\\GRoom\\CHAT_CHANEL_CMT.BMP"), RGB(255, 0, 255));
    m_ChannelTabs.SelectTab(TALK_CHANNEL_ALL);
    m_ChatHost.Create(this, IDC_TALK_CHAT_HOST);
    // Without the chat component the host says so and nothing is shown or sent.
    if (m_ChatView.Create(this, m_ChatHost.m_hWnd, g_GlobalSettings.m_szProgramFolder)) {
        m_pChatView = m_ChatView.GetInterface();
        const tagChatViewFormat format{3, 0xFFFFFF};
        m_pChatView->SetTextFormat(&format);
        m_pChatView->SetBackColor(g_LobbyOptions.m_crChatBack);
    }
    // Created independently of the chat view, so either component can be absent while the other
    // works.
    if (m_ChannelManager.Create(this, g_GlobalSettings.m_szProgramFolder)) {
        IChatChannelManager* manager = m_ChannelManager.GetInterface();
        manager->SetColors(g_LobbyOptions.m_crChatUserName, 0xFFFFFF, g_LobbyOptions.m_crChatUserName);
        manager->SetSaveMessages(g_RoomOptions.bSaveShortMessage);
    }
    for (LPCSTR channel : {"所有人", "社团"}) {
        // The index AddString returns goes straight into SetItemData; both channels carry 0.
        m_cbChannel.SetItemData(m_cbChannel.AddString(channel), 0);
    }
    m_cbChannel.SetCurSel(0);
    SetToolbarMode(m_bToolbarExpanded);
    m_edInput.LimitText(TALK_INPUT_LIMIT);
    return TRUE;
}

// The table holds references to the member buttons, so one loop attaches each to its control and
// then gives it picture and tip. A null picture or tip skips that step: the hidden buttons have no
// picture, and the friends button has no tip.
void CDlgTalkBar::CreateButtons() {
    struct Button {
        CCoolButtonEx& button;
        int id;
        LPCSTR picture; // none for the hidden ones
        LPCSTR tip;
    };
    const Button buttons[] = {
        {m_btSend, IDC_TALK_SEND, "\\GRoom\\BTN_CHAT_SEND.BMP", "发送信息"},
        {m_btFont, IDC_TALK_FONT, "\\GRoom\\BTN_CHAT_FONT.BMP", "设置字体属性"},
        {m_btPhrases, IDC_TALK_PHRASES, "\\GRoom\\BTN_CHAT_MESSAGE.BMP", "选择聊天短语"},
        {m_btEmotions, IDC_TALK_EMOTIONS, "\\GRoom\\BTN_CHAT_EXPRESSION.BMP", "选择表情图片"},
        {m_btSpeaker, IDC_TALK_SPEAKER, "\\GRoom\\BTN_CHAT_SPEAKER.BMP", "使用大喇叭消息"},
        {m_btFriends, IDC_TALK_FRIENDS, "\\GRoom\\BTN_CHAT_MORE.BMP", nullptr},
        {m_btSave, IDC_TALK_SAVE, nullptr, "保存聊天信息"},
        {m_btClear, IDC_TALK_CLEAR, nullptr, "清空屏幕内容"},
        {m_btDisplay, IDC_TALK_DISPLAY, nullptr, "设置显示内容"},
        {m_btMore, IDC_TALK_MORE, nullptr, "更多功能"},
    };
    m_ToolTip.Create(this);
    for (const Button& b : buttons) {
        b.button.SubclassDlgItem(static_cast<UINT>(b.id), this);
        if (b.picture != nullptr) {
            b.button.SetButtonImage(g_GlobalSettings.GetSkinPath(b.picture), FALSE);
        }
        if (b.tip != nullptr) {
            m_ToolTip.AddTool(&b.button, b.tip);
        }
    }
    m_ToolTip.Activate(TRUE);
}

// Both components are released here, on destruction of the window as well as of the object. While
// a phrase is being picked the call only leaves a flag and changes nothing else.
void CDlgTalkBar::ReleaseChat() {
    if (m_nPickingPhrase > 0) {
        // The channel's phrase list is on the stack: it goes once the list returned.
        m_bReleaseAfterPick = TRUE;
        return;
    }
    m_pChannel = nullptr;
    m_ChannelManager.Release();
    // Cleared before the release, so the member never points at a view that has been let go.
    m_pChatView = nullptr;
    m_ChatView.Release();
}

void CDlgTalkBar::OnDestroy() {
    ReleaseChat();
    CDialog::OnDestroy();
}

// Writes 16 bytes, which the buffer must hold: a leading 1, three zero bytes, then scroll, fire
// and emboss as 4-byte integers at offsets 4, 8 and 12. With only fire set, the integers are 0, 1,
// 0.
void CDlgTalkBar::GetChatEffects(BYTE* effects) const {
    if (effects == nullptr) {
        return;
    }
    const int values[3] = {g_ChatStyle.bScroll, g_ChatStyle.bFire, g_ChatStyle.bEmboss};
    effects[0] = 1;
    effects[1] = effects[2] = effects[3] = 0;
    std::memcpy(effects + 4, values, sizeof values);
}

tagRoomChatFormat CDlgTalkBar::GetChatFormat() const {
    tagRoomChatFormat format;
    format.crColor = g_LobbyOptions.m_crChatText;
    format.bItalic = g_ChatStyle.bItalic;
    format.bBold = g_ChatStyle.bBold;
    format.bUnderline = g_ChatStyle.bUnderline;
    BYTE effects[16]{};
    GetChatEffects(effects);
    // Copies all 16 bytes starting at cbEffects, so the format record must keep the layout of
    // GetChatEffects from that member on.
    std::memcpy(&format.cbEffects, effects, sizeof effects);
    return format;
}

// The link takes the length as a WORD, hence the upper bound: 65536 would be cut to 0. A length of
// 0 passes as long as data is not null.
int CDlgTalkBar::SendChannelData(const void* data, int length) {
    if (m_pContext->pLink == nullptr || data == nullptr || length < 0 || length > 0xFFFF) {
        return 0;
    }
    return m_pContext->pLink->SendShort(GR_OLD_CHAT_CHANNEL, data, static_cast<WORD>(length));
}

// Returns 1 if a message from this user may be shown. An unknown index is refused, and one's own
// messages pass before any filter. Users with rights from UR_STAFF upwards escape both filters:
// with friends only switched on, a stranger below that gets 0 and a staff member 1.
int CDlgTalkBar::AcceptMessage(WORD userIndex) {
    IGameUserManage* users = m_pContext->pUserManage;
    CUserItem* user = users != nullptr ? users->FindUserByIndex(userIndex) : nullptr;
    if (user == nullptr) {
        return 0;
    }
    if (user == m_pContext->pOwnUser) {
        return 1;
    }
    const bool staff = user->m_dwRight >= UR_STAFF;
    if (g_RoomOptions.bHideDetestMessage && user->m_cbRelation == USER_RELATION_DISLIKED && !staff) {
        return 0;
    }
    if (g_RoomOptions.bOnlyFriendMessage && user->m_cbRelation != USER_RELATION_FRIEND && !staff) {
        return 0;
    }
    // Reached only by accepted messages of other users, so a filtered sender causes no notice in
    // the user list.
    if (m_pContext->pUserList != nullptr) {
        m_pContext->pUserList->NotifyUser(user, 0);
    }
    return 1;
}

// Both outputs are optional, and neither is written when the index is unknown.
BOOL CDlgTalkBar::GetUserNameAndID(WORD userIndex, int length, char* buffer, DWORD* outUserId) {
    IGameUserManage* users = m_pContext->pUserManage;
    CUserItem* user = users != nullptr ? users->FindUserByIndex(userIndex) : nullptr;
    if (user == nullptr) {
        return FALSE;
    }
    if (buffer != nullptr && length > 0) {
        // strnlen bounds the read, so a name that fills its whole array without a terminator is
        // not read past its end.
        platform::CopyGbk(buffer, static_cast<std::size_t>(length),
                          std::string_view(user->m_szName, strnlen(user->m_szName, sizeof user->m_szName)));
    }
    if (outUserId != nullptr) {
        *outUserId = user->m_dwUserID;
    }
    return TRUE;
}

// Fills a record of 260 bytes: the room name in the first 256 and the server id in the 4 after
// them. Without a room it stays all zero.
void CDlgTalkBar::GetRoomInfo(BYTE* record) {
    if (record == nullptr) {
        return;
    }
    std::memset(record, 0, 260);
    if (m_pContext->pRoom != nullptr) {
        platform::CopyGbk(reinterpret_cast<char*>(record), 256, m_pContext->pRoom->GetRoomName());
        const DWORD serverID = m_pContext->pRoom->GetServerID();
        std::memcpy(record + 256, &serverID, sizeof serverID);
    }
}

// Paints from the lower edge of the chat host downwards. At a height of 300 with the toolbar
// expanded, the strip covers 240 to 256, the bar starts at 256 and the input band takes 278 to
// 300.
void CDlgTalkBar::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(&client);
        CDC cdc(dc);
        const int hostBottom = m_bToolbarExpanded ? client.bottom - 60 : client.bottom - 22;
        auto fill = [&](RECT rect, COLORREF colour) {
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &rect, brush);
            DeleteObject(brush);
        };
        if (!m_ChannelStripImage.IsNull()) {
            m_ChannelStripImage.TileDrawImage(&cdc, 0, hostBottom, client.right, 16);
        } else {
            fill(RECT{0, hostBottom, client.right, hostBottom + 16}, kStripColour);
        }
        if (!m_BarImage.IsNull()) {
            m_BarImage.TileDrawImage(&cdc, 0, hostBottom + 16, client.right, m_BarImage.GetHeight());
        } else {
            fill(RECT{0, hostBottom + 16, client.right, client.bottom - 22}, kStripColour);
        }
        // The band comes after strip and bar because it covers what they paint below it. With the
        // toolbar collapsed the strip starts at the same height as the band and disappears under
        // it. The one-pixel line goes on top last.
        fill(RECT{0, client.bottom - 22, client.right, client.bottom}, kBandColour);
        fill(RECT{0, client.bottom - 22, client.right, client.bottom - 21}, kBandLine);
    }
    EndPaint(m_hWnd, &paint);
}

// Reports the background as erased, so Windows does not clear it before OnPaint and the bar does
// not flicker.
BOOL CDlgTalkBar::OnEraseBkgnd(CDC*) {
    return TRUE;
}

BEGIN_MESSAGE_MAP(CDlgTalkBar, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_MESSAGE(WM_TAB_SELECTED, &CDlgTalkBar::OnTabSelected)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgTalkBar, CDialog)
