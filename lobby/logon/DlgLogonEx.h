#pragma once
// The log-on window (dialog 132): the log-on type tabs, the account, password and server fields,
// the automatic enter, the proxy settings in the advanced area, the banner and the progress strip.
// It checks the input, asks the view to connect (WM_COMMAND 32772), builds the log-on request once
// the link is up, shows a refusal, and after the game list has arrived saves its settings and the
// accounts file and closes. Its background picture gives it its size and its shape.

#include "lobby/core/settings/LogonStatusLine.h"
#include "lobby/core/web/WebBrowser2.h"
#include "lobby/core/widgets/TabButtonGroup.h"
#include "lobby/logon/LoginProgress.h"
#include "lobby/logon/LogonStore.h"
#include "lobby/logon/LogonTypes.h"
#include "lobby/logon/LogonWindow.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"
#include "platform/skin/RgnButton.h"

#include <array>
#include <memory>
#include <string>

class ISocketLine;

constexpr UINT IDD_LOGON = 132;

// Controls of dialog 132.
constexpr int IDC_LOGON_MOBILE = 1011;
constexpr int IDC_LOGON_ACCOUNT = 1002;
constexpr int IDC_LOGON_GAMEID = 1010;
constexpr int IDC_LOGON_QUISP = 1024;
constexpr int IDC_LOGON_PASSWORD = 1003;
constexpr int IDC_LOGON_SERVER = 1005;
constexpr int IDC_LOGON_AUTO_KIND = 1182;
constexpr int IDC_LOGON_CLOSE = 1271;
constexpr int IDC_LOGON_REGISTER = 3;
constexpr int IDC_LOGON_ACTIVATE = 4;
constexpr int IDC_LOGON_FIND_PASSWORD = 5;
constexpr int IDC_LOGON_HELP = 1001;
constexpr int IDC_LOGON_CLEAR_ACCOUNT = 1009;
constexpr int IDC_LOGON_REMEMBER = 1008;
constexpr int IDC_LOGON_ADVANCED = 1222;
constexpr int IDC_LOGON_PROXY = 1007;
constexpr int IDC_LOGON_PROXY_HOST = 1057;
constexpr int IDC_LOGON_PROXY_PORT = 1059;
constexpr int IDC_LOGON_SOCKS4 = 1076;
constexpr int IDC_LOGON_SOCKS5 = 1077;
constexpr int IDC_LOGON_PROXY_AUTH = 1078;
constexpr int IDC_LOGON_PROXY_USER = 1060;
constexpr int IDC_LOGON_PROXY_PASSWORD = 1061;
constexpr int IDC_LOGON_OPERATOR = 1018;
constexpr int IDC_LOGON_OPEN_FIRST = 1415;
constexpr int IDC_LOGON_OPEN_SECOND = 1416;
constexpr int IDC_LOGON_BANNER = 1023;
constexpr int IDC_LOGON_PROGRESS = 1339;
constexpr int IDC_LOGON_AD_WEB = 1389;

// An input fault: the string to show and the control that takes the focus.
struct tagInputFault {
    UINT uStringID = 0; // 0: the input is complete
    int nControlID = 0;
};

class CDlgMobileLogon;
class CDlgQuispLogon;
class CDlgRegWeb;

class CDlgLogonEx : public CDialog, public ILogonWindow, public ILogonStatusLine {
    DECLARE_DYNAMIC(CDlgLogonEx)

public:
    static constexpr int FULL_HEIGHT = 516;
    static constexpr int DEFAULT_PROXY_PORT = 1080;

    // `view` receives WM_COMMAND 32772 (connect) and the lobby option of the auto-enter kind.
    CDlgLogonEx(ISocketLine* link, CWnd* view);
    ~CDlgLogonEx() override;

    // ILogonWindow
    BOOL SendLogonRequest(ISocketLine* link) override;
    void SetStatusText(LPCSTR text) override;
    std::string GetServerText() override { return m_szServerText; }
    int GetServerEntry() override;
    tagLogonProxy GetProxy() override;
    BOOL SelectNextServer() override;
    // The lobby view (when the window's view is one) enters this kind once the log-on completes.
    void SetViewPendingKind(DWORD kindID);
    void OnLogonSuccess() override;
    void OnLogonFailed(LPCSTR text) override;

    // Checks the input in its order and takes it into the members; with messages the first fault
    // is shown and its control focused.
    BOOL CheckInput(BOOL showMessages);
    tagInputFault ValidateInput();
    void SetLogonType(int type);
    void LoadServerList();
    void LoadAccounts();
    BOOL FillPassword(DWORD userID);
    void ReadLegacyPassword(LPCSTR account);
    void OnClearAccount();

    int GetLogonType() const { return m_nLogonType; }
    int GetLogonCount() const { return m_nLogonCount; }
    const tagLogonRecord& GetLogonRecord() const { return m_LogonRecord; }
    CTabButtonGroup& GetTabGroup() { return m_TabGroup; }
    BOOL IsAdvancedOpen() const { return m_bAdvancedOpen; }
    // The [AdLogon] page over the banner; null when none is set.
    CWebBrowser2* GetAdWeb() { return m_pAdWeb.get(); }
    CLoginProgress& GetProgress() { return m_Progress; }
    LPCSTR GetStatusText() const { return m_strStatus.c_str(); }
    // The logged-on user's id for the accounts file (the view sets it from the log-on reply).
    void SetLoggedOnUser(DWORD userID, LPCSTR account);
    // Shows the window again for another log-on (WM_COMMAND 32771 while it exists).
    void Reshow();

    // ---- The web log-ons and the registration (DlgLogonExWeb.cpp) ----
    // This window hides and the mobile or portal window shows (made on first use), with a fresh
    // page; the open-platform page of button 1415 (1) or 1416 (2) the same way.
    void ShowMobileLogon();
    void ShowQuispLogon();
    void ShowOpenLogon(int index);
    // A web window was closed: the account form comes back.
    void ReshowAccountLogon();
    // The log-on server a web page's settings name becomes the server text.
    void SetServerText(LPCSTR server);
    // A web page ended its log-on: the type of the request the connect sends (the form stays), the
    // server text and the proxy taken as for a typed log-on. FALSE when they are not complete.
    BOOL TakeWebLogon(int type);
    // The registration page gave a new account: an ordinary account log-on starts with it, unless
    // the account or password does not fit the log-on's fields, which the window then asks for.
    void TakeRegisteredAccount(LPCSTR account, LPCSTR password);
    // Whether the mobile tab goes through the web page.
    BOOL IsMobileWeb() const { return m_bMobileWeb; }
    CWnd* GetView() const { return m_pView; }
    CDlgMobileLogon* GetMobileLogon() const { return m_pMobileLogon.get(); }
    CDlgQuispLogon* GetQuispLogon() const { return m_pQuispLogon.get(); }
    CDlgRegWeb* GetRegWeb() const { return m_pRegWeb.get(); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    DECLARE_MESSAGE_MAP()

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT OnNcHitTest(CPoint point) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnSetFocus(CWnd* pOldWnd) override;

private:
    LRESULT OnSetLogonType(WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyNotice(WPARAM wParam, LPARAM lParam);
    // A key the store made anew is told once, by a box the window posts itself.
    void SayKeyRemade();
    void OnCloseButton();
    void OnRegister();
    void OnActivate();
    void OnFindPassword();
    void OnHelp();
    void OnBanner();
    void OnAdvanced();
    void OnRemember();
    void OnProxy();
    void OnOperator();
    void OnProxyAuth();
    void OnPasswordChange();
    void OnOpenFirst();
    void OnOpenSecond();
    void OnMobileSelChange();
    void OnAccountSelChange();
    void OnGameIDSelChange();
    void OnQuispSelChange();

    void LoadPictures();
    // The [AdLogon] AdUrl page in place of the banner picture, when one is set.
    void ShowAdPage();
    void PlaceControls();
    void LoadProxySettings();
    void EnableProxyFields();
    void ApplyRegion();
    void ShowAdvancedArea();
    // A window that a later version of the lobby offers; this one says so through the failure path.
    void OpenServiceAddress(LPCSTR section, LPCSTR key, const std::string& fallback);
    void AccountSelChange(int comboID);
    void SyncAccountCombos(DWORD userID);
    int AccountComboOf(int type) const;
    CComboBox* AccountCombo(int type);
    void SetPassword(const std::string& password);
    // Shows the stored-password mark (or nothing) without counting it as typing.
    void ShowPasswordMark(bool stored);
    // The account the stored password was filled in for: the selected entry of the type's combo.
    void RememberPasswordOwner();
    void FocusInput();
    std::string ComboText(int id) const;
    void SaveSettings();

    ISocketLine* m_pSocketLine;
    CWnd* m_pView;
    int m_nLogonCount = 0;
    int m_nLogonType = LOGON_TYPE_ACCOUNT;
    char m_szServerText[256]{};
    BOOL m_bMobileWeb = FALSE;
    BOOL m_bSettingLogonType = FALSE;
    tagLogonRecord m_LogonRecord{};
    BOOL m_bPasswordEdited = FALSE;
    BOOL m_bProxyInUse = FALSE;
    BOOL m_bCustomProxy = FALSE;
    BOOL m_bOperatorUser = FALSE;
    BOOL m_bSocks5 = TRUE;
    BOOL m_bProxyAuth = FALSE;
    int m_nProxyPort = DEFAULT_PROXY_PORT;
    std::string m_strProxyHost;
    std::string m_strProxyUser;
    std::string m_strProxyPassword;
    BOOL m_bAdvancedOpen = FALSE;
    BOOL m_bFromCmdGameID = FALSE;
    RECT m_rcNormal{};
    std::string m_strStatus;
    std::string m_strLabel;
    DWORD m_dwLoggedOnUser = 0;
    std::string m_strLoggedOnAccount;
    std::string m_strPasswordOwner;

    CLogonStore m_Store;
    std::unique_ptr<CDlgMobileLogon> m_pMobileLogon;
    std::unique_ptr<CDlgQuispLogon> m_pQuispLogon;
    std::unique_ptr<CDlgRegWeb> m_pRegWeb;
    CTabButtonGroup m_TabGroup;
    CLoginProgress m_Progress;
    CToolTipCtrl m_ToolTip;
    CImageEx m_Background;
    std::array<CImageEx, 3> m_AdvancedImages;
    CImageEx m_BannerImage;
    std::unique_ptr<CWebBrowser2> m_pAdWeb;   // made anew with each window: a control lives one window
    std::array<CComboBox, 4> m_AccountCombos; // by log-on type 0..3
    CComboBox m_ServerCombo;
    CComboBox m_KindCombo;
    CEdit m_PasswordEdit;
    std::array<CCoolButtonEx, 10> m_Buttons;
    CRgnButton m_AdvancedButton;
    HBRUSH m_hBackBrush = nullptr;
};
