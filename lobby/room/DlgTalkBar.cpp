#include "lobby/room/DlgTalkBar.h"

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomProtocol.h"
#include "lobby/room/UserListView.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/web/WebAddressPolicy.h"

#include <cstring>
#include <string>

tagChatStyle g_ChatStyle;

namespace {

constexpr COLORREF kBandColour = RGB(171, 202, 252);
constexpr COLORREF kBandLine = RGB(41, 138, 222);
constexpr COLORREF kStripColour = RGB(60, 150, 220);

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_TALK_BAR;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 200;
        t.cy = 160;
        t.controls = {
            {IDC_TALK_CHANNEL, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 140, 40, 12},
            {IDC_TALK_INPUT, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 40, 140, 120, 12},
            {IDC_TALK_SEND, "Button", "发送", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 170, 140, 20, 12},
            {IDC_TALK_EMOTIONS, "Button", "表情", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 126, 22, 11},
            {IDC_TALK_PHRASES, "Button", "短语", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 25, 126, 22, 11},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// The keyword as the links give it: lower case, trailing backslashes gone.
std::string LinkKeyword(LPCSTR keyword) {
    std::string text = platform::GbkToLower(keyword != nullptr ? keyword : "");
    while (!text.empty() && text.back() == '\\') {
        text.pop_back();
    }
    return text;
}

// Only web pages are opened from chat links.
void NavigateWeb(LPCSTR url) {
    if (url != nullptr && platform::web::IsWebAddress(url) && g_pRoomOwner != nullptr) {
        g_pRoomOwner->NavigatePlaceWeb(url, 0, 0);
    }
}

} // namespace

CDlgTalkBar::CDlgTalkBar(tagRoomContext* context)
    : CDialog(IDD_TALK_BAR, nullptr), m_pContext(context),
      m_MessageHandle(&m_pChatView, g_GlobalSettings.m_szProgramFolder) {
    RegisterTemplate();
}

CDlgTalkBar::~CDlgTalkBar() {
    ReleaseChat();
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CDlgTalkBar::CreateBar(CWnd* parent) {
    return Create(IDD_TALK_BAR, parent);
}

BOOL CDlgTalkBar::OnInitDialog() {
    CDialog::OnInitDialog();
    m_edInput.SubclassDlgItem(IDC_TALK_INPUT, this);
    m_btSend.SubclassDlgItem(IDC_TALK_SEND, this);
    m_btEmotions.SubclassDlgItem(IDC_TALK_EMOTIONS, this);
    m_btPhrases.SubclassDlgItem(IDC_TALK_PHRASES, this);
    m_cbChannel.SubclassDlgItem(IDC_TALK_CHANNEL, this);
    m_edInput.SetLimitText(TALK_INPUT_LIMIT);
    for (LPCSTR channel : {"所有人", "社团"}) {
        m_cbChannel.SetItemData(m_cbChannel.AddString(channel), 0);
    }
    m_cbChannel.SetCurSel(0);
    m_ChatHost.Create(this, IDC_TALK_CHAT_HOST);
    // Without the chat component the host says so and nothing is shown or sent.
    if (m_ChatView.Create(this, m_ChatHost.m_hWnd, g_GlobalSettings.m_szProgramFolder)) {
        m_pChatView = m_ChatView.GetInterface();
        const tagChatViewFormat format{3, 0xFFFFFF};
        m_pChatView->SetTextFormat(&format);
        m_pChatView->SetBackColor(g_LobbyOptions.m_crChatBack);
    }
    if (m_ChannelManager.Create(this, g_GlobalSettings.m_szProgramFolder)) {
        IChatChannelManager* manager = m_ChannelManager.GetInterface();
        manager->SetColors(g_LobbyOptions.m_crChatUserName, 0xFFFFFF, g_LobbyOptions.m_crChatUserName);
        manager->SetSaveMessages(g_RoomOptions.bSaveShortMessage);
    }
    return TRUE;
}

void CDlgTalkBar::ReleaseChat() {
    m_pChannel = nullptr;
    m_ChannelManager.Release();
    m_pChatView = nullptr;
    m_ChatView.Release();
}

void CDlgTalkBar::OnDestroy() {
    ReleaseChat();
    CDialog::OnDestroy();
}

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
    std::memcpy(&format.cbEffects, effects, sizeof effects);
    return format;
}

int CDlgTalkBar::SendChannelData(const void* data, int length) {
    if (m_pContext->pLink == nullptr || data == nullptr || length < 0 || length > 0xFFFF) {
        return 0;
    }
    return m_pContext->pLink->SendShort(GR_OLD_CHAT_CHANNEL, data, static_cast<WORD>(length));
}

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
    if (m_pContext->pUserList != nullptr) {
        m_pContext->pUserList->NotifyUser(user, 0);
    }
    return 1;
}

BOOL CDlgTalkBar::GetUserNameAndID(WORD userIndex, int length, char* buffer, DWORD* outUserId) {
    IGameUserManage* users = m_pContext->pUserManage;
    CUserItem* user = users != nullptr ? users->FindUserByIndex(userIndex) : nullptr;
    if (user == nullptr) {
        return FALSE;
    }
    if (buffer != nullptr && length > 0) {
        platform::CopyGbk(buffer, static_cast<std::size_t>(length),
                          std::string_view(user->m_szName, strnlen(user->m_szName, sizeof user->m_szName)));
    }
    if (outUserId != nullptr) {
        *outUserId = user->m_dwUserID;
    }
    return TRUE;
}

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

void CDlgTalkBar::OnLinkClicked(LPCSTR keyword, LPCSTR value) {
    const std::string key = LinkKeyword(keyword);
    const bool hasValue = value != nullptr && value[0] != '\0';
    if (key == "corvaneurl" && hasValue) {
        NavigateWeb(value);
    }
    // "user" (private chat), "specialprop" and "showspeaker" belong to the room's commands and
    // the props client.
}

void CDlgTalkBar::OnLinkMenu(int, int, LPCSTR, LPCSTR) {}

void CDlgTalkBar::OpenUrl(LPCSTR url) {
    NavigateWeb(url);
}

int CDlgTalkBar::OnSettingChanged(int kind, int** value) {
    if (value == nullptr || *value == nullptr) {
        return 0;
    }
    switch (kind) {
    case 2: m_bBlockPublic = **value; break;
    case 3: m_bBlockToMe = **value; break;
    case 4: m_bBlockPrivate = **value; break;
    default: break;
    }
    return 0;
}

void CDlgTalkBar::OnChannelChanged() {
    const int selected = m_cbChannel.GetCurSel();
    const DWORD_PTR data = selected >= 0 ? m_cbChannel.GetItemData(selected) : 0;
    m_nPrivateTarget = data == 0 ? -1 : static_cast<int>(data);
    char text[32]{};
    if (selected >= 0) {
        m_cbChannel.GetLBText(selected, text);
    }
    m_bClubChannel = std::strcmp(text, "社团") == 0;
    m_btEmotions.EnableWindow(!m_bClubChannel);
    m_btPhrases.EnableWindow(!m_bClubChannel);
    m_edInput.SetFocus();
}

void CDlgTalkBar::OnPhrases() {
    if (m_pChannel == nullptr) {
        return;
    }
    char phrase[1024]{};
    m_pChannel->PickPhrase(phrase, sizeof phrase);
    m_edInput.SetWindowText(phrase);
    m_edInput.SetFocus();
}

void CDlgTalkBar::OnEmotions() {
    if (m_pChannel == nullptr) {
        return;
    }
    HWND popup = nullptr;
    if (!m_pChannel->ShowEmotionPicker(m_hWnd, &popup, m_edInput.m_hWnd) || popup == nullptr) {
        return;
    }
    RECT button{};
    RECT bar{};
    RECT picker{};
    m_btEmotions.GetWindowRect(&button);
    GetWindowRect(&bar);
    ::GetWindowRect(popup, &picker);
    const int width = picker.right - picker.left;
    const int height = picker.bottom - picker.top;
    ::MoveWindow(popup, std::min<int>(button.left, bar.right - width), button.top - height, width, height, TRUE);
    ::ShowWindow(popup, SW_SHOW);
}

BOOL CDlgTalkBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
    case IDC_TALK_SEND:
        if (m_pContext->pRoom != nullptr) {
            m_pContext->pRoom->SendChatMessage();
        }
        return TRUE;
    case IDC_TALK_CHANNEL:
        if (code == CBN_SELCHANGE) {
            OnChannelChanged();
        }
        return TRUE;
    case IDC_TALK_PHRASES: OnPhrases(); return TRUE;
    case IDC_TALK_EMOTIONS: OnEmotions(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CDlgTalkBar::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        if (m_pContext->pRoom != nullptr) {
            m_pContext->pRoom->SendChatMessage();
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgTalkBar::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    if (m_edInput.GetSafeHwnd() == nullptr) {
        return;
    }
    m_btSend.MoveWindow(cx - 40, cy - 21, 38, 20);
    int x = 0;
    for (CButton* button : {&m_btEmotions, &m_btPhrases}) {
        if (x + 56 < cx) {
            button->MoveWindow(x, cy - 44, 44, 22);
        } else {
            button->MoveWindow(cx, cy, 44, 22);
        }
        x += 44 + 5;
    }
    m_ChatHost.MoveWindow(0, 0, cx, cy > 60 ? cy - 60 : 0);
    m_edInput.MoveWindow(82, cy - 21, cx > 124 ? cx - 124 : 0, 20);
    m_cbChannel.MoveWindow(0, cy - 21, 80, 20);
    Invalidate(TRUE);
}

void CDlgTalkBar::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(&client);
        auto fill = [&](RECT rect, COLORREF colour) {
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &rect, brush);
            DeleteObject(brush);
        };
        const int hostBottom = client.bottom > 60 ? client.bottom - 60 : 0;
        fill(RECT{0, hostBottom, client.right, client.bottom - 22}, kStripColour);
        fill(RECT{0, client.bottom - 22, client.right, client.bottom}, kBandColour);
        fill(RECT{0, client.bottom - 22, client.right, client.bottom - 21}, kBandLine);
    }
    EndPaint(m_hWnd, &paint);
}

BOOL CDlgTalkBar::OnEraseBkgnd(CDC*) {
    return TRUE;
}

BEGIN_MESSAGE_MAP(CDlgTalkBar, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgTalkBar, CDialog)
