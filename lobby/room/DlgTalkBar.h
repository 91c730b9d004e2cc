#pragma once
// The chat area of a room (dialog 168): the chat component's view in its host window, the channel
// tabs (everybody, club) and the input row under it (channel choice, input, send, emotions,
// phrases, font, speaker, friends). It owns the component's view and channel manager and hears
// from both; every line the room writes goes through its formatter, which the room's parts reach as
// the chat writer of the room context. The bar's commands and the chat links are in
// TalkBarCommands.cpp.

#include "components/Korrin/ChatComponent.h"
#include "lobby/core/loaders/ChatChannelManagerHelper.h"
#include "lobby/core/loaders/ChatViewHelper.h"
#include "lobby/core/widgets/ChatBackWnd.h"
#include "lobby/core/widgets/MessageHandle.h"
#include "lobby/core/widgets/TabButtonGroup.h"
#include "lobby/room/ChatLinkDispatch.h"
#include "lobby/room/ChatStyle.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/SkinComboBox.h"

class IPropertySink;
struct tagRoomContext;
struct tagChatOptions;

constexpr UINT IDD_TALK_BAR = 168;
constexpr int IDC_TALK_INPUT = 1051;
constexpr int IDC_TALK_SEND = 1088;
constexpr int IDC_TALK_EMOTIONS = 1052;
constexpr int IDC_TALK_PHRASES = 1126;
constexpr int IDC_TALK_CHANNEL = 1173;
constexpr int IDC_TALK_FONT = 1083;
constexpr int IDC_TALK_SPEAKER = 1086;
constexpr int IDC_TALK_FRIENDS = 1281;
constexpr int IDC_TALK_CLEAR = 1082;
constexpr int IDC_TALK_SAVE = 1085;
constexpr int IDC_TALK_DISPLAY = 1280;
constexpr int IDC_TALK_MORE = 1081;
// The display menu: lines shown or not.
constexpr UINT ID_TALK_BLOCK_PUBLIC = 32850;
constexpr UINT ID_TALK_BLOCK_TO_ME = 32851;
constexpr UINT ID_TALK_BLOCK_PRIVATE = 32853;
// The font menu's commands.
constexpr UINT ID_TALK_BOLD = 32804;
constexpr UINT ID_TALK_ITALIC = 32805;
constexpr UINT ID_TALK_UNDERLINE = 32806;
constexpr UINT ID_TALK_SCROLL = 32841;
constexpr UINT ID_TALK_FIRE = 32842;
constexpr UINT ID_TALK_EMBOSS = 32843;
constexpr UINT ID_TALK_ACCEPT_ALL_PROPS = 32847;
// The friends button acts at most once in this time.
constexpr DWORD TALK_FRIENDS_INTERVAL_MS = 3000;
constexpr int TALK_CHANNEL_ALL = 0;
constexpr int TALK_CHANNEL_CLUB = 1;
constexpr UINT IDC_TALK_CHAT_HOST = 10;
constexpr int TALK_INPUT_LIMIT = 250;

class CDlgTalkBar : public CDialog,
                    public IRoomChatChannelSink,
                    public IChatViewSink,
                    private IChatLinkActions {
    DECLARE_DYNAMIC(CDlgTalkBar)

public:
    explicit CDlgTalkBar(tagRoomContext* context);
    ~CDlgTalkBar() override;

    // Dialog 168 as a child of the room; the chat component is loaded with it.
    BOOL CreateBar(CWnd* parent);
    // The channel manager and then the view go, their library unloaded (the room's close).
    void ReleaseChat();

    CWnd* GetInputWindow() { return &m_edInput; }
    IMessageHandle& GetMessageHandle() { return m_MessageHandle; }
    IChatView* GetChatView() const { return m_pChatView; }
    IChatChannelManager* GetChannelManager() const { return m_ChannelManager.GetInterface(); }
    IChatChannel* GetChannel() const { return m_pChannel; }
    void SetChannel(IChatChannel* channel) { m_pChannel = channel; }
    // {1, 3 zero bytes, scroll, fire, emboss} at `effects`.
    void GetChatEffects(BYTE* effects) const;
    // The format sent with every typed line.
    tagRoomChatFormat GetChatFormat() const;
    BOOL IsClubChannel() const { return m_bClubChannel; }
    // The user index a typed line goes to; -1 everybody.
    int GetPrivateTarget() const { return m_nPrivateTarget; }
    // The user index typed lines go to from now on (the room's private chat); -1 everybody.
    void SetPrivateTarget(int userIndex) { m_nPrivateTarget = userIndex; }
    // The channel choice on a user (his key, added under his name when it is not there yet), or on
    // everybody for key 0; typed lines go there.
    void SelectChatTarget(DWORD userKey, LPCSTR name);
    // A user offered in the channel choice (a friend or club member who entered), without selecting
    // him; and taken out again when he leaves (the choice goes back to everybody when it was his).
    void AddChatTarget(DWORD userKey, LPCSTR name);
    void RemoveChatTarget(DWORD userKey);
    // The sink the props client's speaker reports to (the room's, once it has one).
    void SetPropertySink(IPropertySink* sink) { m_pPropertySink = sink; }
    BOOL IsToolbarExpanded() const { return m_bToolbarExpanded; }
    // Expanded shows the phrases and font buttons; lays the bar out again.
    void SetToolbarMode(BOOL expanded);
    int GetChannelTab() const { return m_ChannelTabs.GetSelected(); }
    // The channel tabs' action: the view's filter, the combo and the buttons the club channel has not.
    void OnChannelTab(int tab);
    // The chat options dialog's values as the bar keeps them, and what its OK stores.
    static tagChatOptions CurrentChatOptions();
    void ApplyChatOptions(const tagChatOptions& options);
    BOOL IsBlockPublic() const { return m_bBlockPublic; }
    BOOL IsBlockToMe() const { return m_bBlockToMe; }
    BOOL IsBlockPrivate() const { return m_bBlockPrivate; }

    // ---- IRoomChatChannelSink ----
    int SendChannelData(const void* data, int length) override;
    int AcceptMessage(WORD userIndex) override;
    BOOL GetUserNameAndID(WORD userIndex, int length, char* buffer, DWORD* outUserId) override;
    int Reserved3() override { return 0; }
    void GetRoomInfo(BYTE* record) override;

    // ---- IChatViewSink ----
    void OnLinkClicked(LPCSTR keyword, LPCSTR value) override;
    void OnReserved() override {}
    void OnLinkMenu(int x, int y, LPCSTR keyword, LPCSTR value) override;
    void OpenUrl(LPCSTR url) override;
    int OnSettingChanged(int kind, int** value) override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}

    DECLARE_MESSAGE_MAP()

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnDestroy() override;
    LRESULT OnTabSelected(WPARAM wParam, LPARAM lParam);

private:
    // ---- IChatLinkActions: the links of the chat (TalkBarCommands.cpp) ----
    void PrivateChatWith(DWORD userID) override;
    void NavigateWeb(LPCSTR url) override;
    void SelectSpecialProp(int kind) override;
    void UseSpeaker() override;
    void ShowUserMenu(DWORD userID, int x, int y) override;

    void CreateButtons();
    void SetClubChannel(BOOL club);
    void OnChannelChanged();
    void OnPhrases();
    void OnEmotions();
    void OnFont();
    void OnFriends();
    void OnClear();
    void OnDisplayMenu();
    // The commands of the bar's buttons and menus; FALSE for an id that is none of them.
    BOOL OnBarCommand(UINT id, UINT code);
    void LayOut(int cx, int cy);

    tagRoomContext* m_pContext;
    BOOL m_bBlockPublic = FALSE;
    BOOL m_bBlockToMe = FALSE;
    BOOL m_bBlockPrivate = FALSE;
    BOOL m_bClubChannel = FALSE;
    BOOL m_bToolbarExpanded = TRUE;
    int m_nPrivateTarget = -1;
    // The channel's phrase list on the stack, and a release of the chat that waits for it.
    int m_nPickingPhrase = 0;
    BOOL m_bReleaseAfterPick = FALSE;
    CImageEx m_BarImage;
    CImageEx m_ChannelStripImage;
    CSkinComboBox m_edInput; // an editable combo: the typed line is its text
    CToolTipCtrl m_ToolTip;
    CCoolButtonEx m_btPhrases;
    CCoolButtonEx m_btSend;
    CCoolButtonEx m_btEmotions;
    CCoolButtonEx m_btFont;
    CCoolButtonEx m_btSave;
    CCoolButtonEx m_btClear;
    CCoolButtonEx m_btSpeaker;
    CCoolButtonEx m_btDisplay;
    CCoolButtonEx m_btFriends;
    CCoolButtonEx m_btMore;
    CTabButtonGroup m_ChannelTabs;
    CComboBox m_cbChannel;
    IPropertySink* m_pPropertySink = nullptr;
    bool m_bFriendsClicked = false;
    DWORD m_dwFriendsClick = 0;
    IChatView* m_pChatView = nullptr;
    CMessageHandle m_MessageHandle;
    IChatChannel* m_pChannel = nullptr;
    lobby::CChatBackWnd m_ChatHost;
    CIChatViewHelper m_ChatView;
    CIChatChannelManagerHelper m_ChannelManager;
};
