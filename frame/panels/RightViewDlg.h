#pragma once
// The column on the right of the game frame: from top to bottom the user card's strip, the table's
// user list, the function buttons, the props bar's place, the chat and its input line. The core
// drives it only through IRightView (the same table a game's own panel implements); the panel acts
// on the core through the panel's globals. It also keeps the seat avatars a game places on its own
// window, by seat position.

#include "frame/base/GameInfo.h"
#include "frame/base/RightViewCommon.h"
#include "frame/base/RightViewInterface.h"
#include "frame/panels/ADDialog.h"
#include "frame/panels/AvatarCardInfo.h"
#include "frame/panels/AvatarDialog.h"
#include "frame/panels/AvatarImageEvent.h"
#include "frame/panels/ChatBackWnd.h"
#include "frame/panels/ChatColor.h"
#include "frame/panels/ChatHistory.h"
#include "frame/panels/FuncButtonArea.h"
#include "frame/widgets/ColorListCtrl.h"
#include "frame/widgets/CoolButtonExtend.h"
#include "frame/widgets/ToolTip.h"
#include "lobby/core/loaders/ChatViewHelper.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/Static.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/RgnButton.h"
#include "platform/skin/SkinComboBox.h"
#include "platform/skin/SkinScrollWnd.h"

#include <string>

class CAvatarImageImpl;
struct IClientUserInfo;

class CRightViewDlg : public CDialog,
                      public IRightView,
                      public IChatViewSink,
                      public IMouseEventSink,
                      public CRightViewCommon {
public:
    static constexpr UINT kTemplateId = 105;
    static constexpr int kSeats = 6;
    static constexpr UINT kAdvertTimer = 69;
    static constexpr UINT kCardTimer = 68;
    static constexpr UINT kFirstAdvertTimer = 66;
    // The longest line the input takes: what the core still sends as one chat record.
    static constexpr int kInputLimit = 1018;
    static constexpr WORD kEverybody = 0xFFFF;
    static constexpr COLORREF kMarkedBack = 0xDCA55F;
    static constexpr COLORREF kHighlightText = 0x00FFFF;
    static constexpr COLORREF kGloryText = 0x00FF00;

    CRightViewDlg();
    ~CRightViewDlg() override;

    // Keeps the game's record and builds the advertisement address from it.
    void SetGameInfo(const tagGameInfo* info);
    // The advertisement page of a game on the advertisement site, at most 259 bytes.
    static std::string AdvertAddress(const std::string& site, const char* moduleShortName);
    void AttachSeatAvatar(int position, HWND window, CAvatarImageImpl* avatar, int mode);
    // The input's phrases, the view's colours and the player's chat font.
    void InitChatInput();
    BOOL LoadCommonPhrases();
    void OnSend();
    // A notice of the frame's in the chat, orange; the line as it goes to the view, at most 3999
    // bytes, its text cut between whole characters, tags and entities.
    void AppendNotice(LPCSTR text);
    static std::string NoticeHtml(LPCSTR text);
    CChatColor& ChatColor() { return m_ChatColor; }
    CChatHistory& ChatHistory() { return m_ChatHistory; }
    IChatView* ChatView() const { return m_pChatView; }

    // The table's users in the list, the target combo and the card.
    BOOL ShowUserMenu(WORD userIndex);
    void ShowUserCard(WORD userIndex);
    // The card's record of the user; FALSE without the core or his record.
    BOOL FillUserCard(WORD userIndex, tagAvatarCardInfo* out) const;
    WORD CardUser() const { return m_wCardUser; }
    int FindUserRow(WORD userIndex) const;
    int FindTargetEntry(WORD userIndex) const;
    void SetRowText(int row, int column, const char* text);
    int GetUserListIcon(WORD userIndex) const;
    CColorListCtrl& UserList() { return m_UserList; }
    // The skinned scroll frame the user list sits in; it stands in the list's place.
    CSkinScrollWnd& UserListScroll() { return m_ListScroll; }
    CComboBox& TargetCombo() { return m_Target; }
    CComboBox& InputCombo() { return m_Input; }
    void SetGameWindow(HWND window) { m_hGameWindow = window; }
    BOOL IsWindowAlive() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
    // The seat avatars (RightViewSeats.cpp), by chair or by seat position.
    void ShowSeatAvatar(int chair, BOOL show);
    HWND SeatWindow(int position) const;
    CAvatarImageImpl* SeatAvatar(int position) const;
    void SetSeatAway(int chair, BOOL away);
    void ShowSeatPropertyAvatar(int position, int propId, int milliseconds);
    BOOL OnSeatMouse(int position, UINT message);
    int OnMouseEvent(int position, UINT message, WPARAM wParam, LPARAM lParam) override;
    CAvatarDialog& Card() { return m_Card; }

    // The panel's children in its client area W x H (W the client width plus 2), as the layout
    // places them from the skin's values.
    struct Layout {
        RECT card, list, propsBar, functions, chat, target, input, send;
        RECT tools[4]; // emotion, phrase, speaker, more
    };
    static Layout ComputeLayout(int clientWidth, int clientHeight, int propsBarHeight, SIZE targetCombo);

    const char* LocalName() const { return m_szLocalName; }
    const char* AdUrl() const { return m_szAdUrl; }
    int PropsBarHeight() const { return m_nPropsBarHeight; }
    CFuncButtonArea& FunctionArea() { return m_FuncArea; }
    CADDialog& AdDialog() { return m_AdDialog; }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The chat view's callbacks.
    void OnLinkClicked(LPCSTR keyword, LPCSTR value) override;
    void OnReserved() override {}
    void OnLinkMenu(int x, int y, LPCSTR keyword, LPCSTR value) override;
    void OpenUrl(LPCSTR url) override;
    int OnSettingChanged(int kind, int** value) override;

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    friend struct RightViewTable;
    void LayOut();
    void LoadSkinImages();
    void OnRoomEntered();
    // The user card and the advertisement page take turns (RightViewAdvert.cpp).
    void OnAdvertTimer(UINT_PTR id);
    bool IsLocalPlayerPlaying() const;
    INT_PTR Command(int code, UINT_PTR argument, void* data);

    // The chat (RightViewChat.cpp).
    void CreateChatView();
    void AppendChatHtml(LPCSTR html);
    bool OnChatCommand(UINT id, UINT code);
    void SendPicked(const char* text);
    void ChooseColour();
    void ClearChat();
    void ShowEmotionPicker();
    void PickPhrase();
    void ShowEffectsMenu();
    void ToggleEffect(UINT id);
    IClientUserInfo* PresentUser(LPCSTR userId);
    bool RecallSentLine(bool previous);

    // The users (RightViewUsers.cpp).
    void AddUser(WORD userIndex);
    void RemoveUser(WORD userIndex, BOOL clearAway);
    void UpdateUser(WORD userIndex);
    void HighlightUser(WORD previousIndex, WORD userIndex);
    int RefreshUserIcon(int chair);
    void WriteUserColumns(int row, IClientUserInfo* user, int levelLength);
    void SelectTarget(WORD userIndex);
    void OnRowClick(bool right);
    // The name of the user on a seat avatar's window or in the list row under the pointer.
    void UserNameAt(char* buffer, int size, HWND window);
    // A player whose face is a forced-transformation prop shows its picture on his seat; false
    // when that is not so.
    bool ShowForcedAvatar(IClientUserInfo* user) const;
    void PlacePropsClient(int width);
    // A user picked by a click on his row or seat: the chat target (or everybody again), the card.
    void PickUser(WORD userIndex);
    void OnTargetChange();

    // The user menu (RightViewUserMenu.cpp).
    bool OnUserMenuCommand(UINT id);

    CRgnButton m_btMore;
    CStatic m_PropsBar;
    CRgnButton m_btSpeaker;
    CRgnButton m_btEmotion;
    CRgnButton m_btSend;
    CRgnButton m_btPhrase;
    CCoolButtonExtend m_btSave;
    CCoolButtonExtend m_btEffects;
    CCoolButtonExtend m_btClear;
    CCoolButtonExtend m_btColour;
    CSkinComboBox m_Input;
    CSkinComboBox m_Target;
    CColorListCtrl m_UserList;
    char m_szLocalName[64] = {};
    WORD m_wMenuUser = kEverybody;
    tagGameInfo m_GameInfo{};
    CIChatViewHelper m_ChatViewHelper;
    IChatView* m_pChatView = nullptr;
    IChatChannel* m_pChatChannel = nullptr;
    char m_szAdUrl[260] = {};
    frame::CChatBackWnd m_ChatHost;
    GToolTip m_ToolTip;
    CChatColor m_ChatColor;
    CChatHistory m_ChatHistory;
    WORD m_wCardUser = kEverybody;
    CAvatarDialog m_Card;
    CFuncButtonArea m_FuncArea;
    CADDialog m_AdDialog;
    CAvatarImageImpl* m_pSeatAvatars[kSeats] = {};
    HWND m_hSeatWindows[kSeats] = {};
    int m_nSeatModes[kSeats] = {1, 1, 1, 1, 1, 1};
    CMenu m_EffectsMenu;
    UINT m_nAdvertInterval = 30000;
    UINT m_nCardInterval = 30000;
    int m_nPropsBarHeight = 48;
    CLogoResourceHelper m_LogoResource;
    CSkinScrollWnd m_ListScroll;
    CImageList m_ListIcons;
    CImageEx m_PropsLeft;
    CImageEx m_PropsMiddle;
    CImageEx m_PropsRight;
    CImageEx m_Background;
    HWND m_hGameWindow = nullptr;
};
