#pragma once
// The chat area of a room (dialog 168): the chat component's view in its host window and the input
// row under it (channel choice, input, send, emotions, phrases). It owns the component's view and
// channel manager and hears from both; every line the room writes goes through its formatter,
// which the room's parts reach as the chat writer of the room context.

#include "components/Korrin/ChatComponent.h"
#include "lobby/core/loaders/ChatChannelManagerHelper.h"
#include "lobby/core/loaders/ChatViewHelper.h"
#include "lobby/core/widgets/ChatBackWnd.h"
#include "lobby/core/widgets/MessageHandle.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"

struct tagRoomContext;

constexpr UINT IDD_TALK_BAR = 168;
constexpr int IDC_TALK_INPUT = 1051;
constexpr int IDC_TALK_SEND = 1088;
constexpr int IDC_TALK_EMOTIONS = 1052;
constexpr int IDC_TALK_PHRASES = 1126;
constexpr int IDC_TALK_CHANNEL = 1173;
constexpr UINT IDC_TALK_CHAT_HOST = 10;
constexpr int TALK_INPUT_LIMIT = 250;

class CDlgTalkBar : public CDialog, public IRoomChatChannelSink, public IChatViewSink {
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

private:
    void OnChannelChanged();
    void OnPhrases();
    void OnEmotions();

    tagRoomContext* m_pContext;
    BOOL m_bBlockPublic = FALSE;
    BOOL m_bBlockToMe = FALSE;
    BOOL m_bBlockPrivate = FALSE;
    BOOL m_bClubChannel = FALSE;
    int m_nPrivateTarget = -1;
    CEdit m_edInput;
    CButton m_btSend;
    CButton m_btEmotions;
    CButton m_btPhrases;
    CComboBox m_cbChannel;
    IChatView* m_pChatView = nullptr;
    CMessageHandle m_MessageHandle;
    IChatChannel* m_pChannel = nullptr;
    CChatBackWnd m_ChatHost;
    CIChatViewHelper m_ChatView;
    CIChatChannelManagerHelper m_ChannelManager;
};

// The process-wide chat style settings (never saved).
struct tagChatStyle {
    BOOL bBold = FALSE;
    BOOL bItalic = FALSE;
    BOOL bUnderline = FALSE;
    BOOL bScroll = FALSE;
    BOOL bFire = FALSE;
    BOOL bEmboss = FALSE;
};
extern tagChatStyle g_ChatStyle;
