#pragma once
// The user card (dialog 161): one user's profile in a shaped pop-up on the options background, a
// button bar down its left side switching between its pages (game data, own face and signature,
// password, and the service's web pages about him), and a row of actions on him. The room opens it
// in mode 1 with its context (it closes when it loses the activation to a window that is not its
// own); the control bar opens it in mode 0 for the player himself. The card keeps its own copy of
// the user, and its window stays for the next use.

#include "lobby/core/widgets/Temp.h"
#include "lobby/room/DlgUserInfo_Game.h"
#include "lobby/room/DlgUserInfo_Modify.h"
#include "lobby/room/DlgUserInfo_Security.h"
#include "lobby/room/DlgUserInfo_Web.h"
#include "lobby/room/UserInfoBtnBar.h"
#include "lobby/room/UserItem.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Static.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"

class CRoomFormView;
struct tagRoomContext;

constexpr UINT IDD_USER_INFO = 161;

class CDlgUserInfo : public CDialog, public ITemp {
public:
    enum : int {
        kLookOn = 1077,
        kPrivateChat = 1078,
        kFindPlayer = 1079,
        kMore = 1080,
        kSetFriend = 1081,
        kAddFriend = 1311,
        kClose = 1223,
        kPageArea = 1048,
        kBarID = 10,
    };
    enum Page : int {
        kGamePage,
        kModifyPage,
        kSecurityPage,
        kInfoPage,
        kAccountPage,
        kIndulgePage,
        kShowPage,
        kOptionsPage
    };
    static constexpr UINT kOptionsPageCommand = 32895;

    CDlgUserInfo(int mode, tagRoomContext* context);
    ~CDlgUserInfo() override;

    // Makes the window when it has none (parent: the room, or a frame window).
    BOOL CreateCard(CWnd* parent);
    void ShowUser(CUserItem* user);
    // The control bar's card of the player himself: his record in the current room (with the room's
    // context) when that room has it, else the logged-on user's. TRUE when it shows.
    BOOL ShowOwnUser(CWnd* parent, CRoomFormView* room);
    // A user record of the logged-on user's data.
    static CUserItem LogonUserItem();
    void RefreshUser(CUserItem* user);
    void ShowPage(int index);
    void SelectItem(int id);
    void SetRoomContext(tagRoomContext* context) { m_pContext = context; }
    // The window of another process (a game frame's) the card was opened over, null for none: it
    // gets the foreground back when the card closes, as an owner would.
    void SetReturnWindow(HWND window) { m_hReturnWindow = window; }
    void Close();
    void OnLinkClick(CSkinHyperLink* link) override;

    int GetMode() const { return m_nMode; }
    const CUserItem& GetUser() const { return m_User; }
    BOOL IsOwnUser() const { return m_bOwnUser; }
    CUserInfoBtnBar& GetBar() { return m_BtnBar; }
    CDlgUserInfo_Game& GetGamePage() { return m_GamePage; }
    CDlgUserInfo_Web& GetWebPage() { return m_WebPage; }
    CDlgUserInfo_Modify& GetModifyPage() { return m_ModifyPage; }
    CDialog* GetShownPage() const { return m_pShownPage; }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { Close(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    void OnClose() override;

    DECLARE_MESSAGE_MAP()

private:
    void ShowActions(BOOL shown);
    void ShowWebPage(LPCSTR key, const std::string& suffix);
    // The room's record of the card's user; null (and the report) when he left.
    CUserItem* RoomUser(BOOL report);
    void OnPrivateChat();
    void OnLookOn();
    void OnSetFriend();
    void OnMore();
    void OnAddFriend();
    // Whether a window is the card's own (a page, a picker, a box or dialog it owns).
    bool IsOwnWindow(HWND window) const;

    int m_nMode;
    CUserItem m_User;
    CUserInfoBtnBar m_BtnBar{this};
    CStatic m_PageArea;
    CCoolButtonEx m_btLookOn, m_btPrivateChat, m_btFindPlayer, m_btSetFriend, m_btMore, m_btAddFriend,
        m_btClose;
    CDlgUserInfo_Game m_GamePage;
    CDlgUserInfo_Web m_WebPage;
    CDlgUserInfo_Security m_SecurityPage;
    CDlgUserInfo_Modify m_ModifyPage;
    CImageEx m_imgBack;
    CDialog* m_pShownPage = nullptr;
    BOOL m_bOwnUser = FALSE;
    tagRoomContext* m_pContext;
    // Modal windows of the card's own are running: losing the activation to them keeps it open.
    int m_nOwnModal = 0;
    HWND m_hReturnWindow = nullptr;
};
