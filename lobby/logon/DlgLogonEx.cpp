/*
 * Runs the log-on window: it collects an account, a password, a server and a proxy, checks them
 * and sends the matching log-on record. OnInitDialog fills the controls from stored settings, an
 * automatic log-on or the command line. OnOK has the input checked by ValidateInput, which also
 * copies it into the members, then posts IDM_CONNECT_LOGON to the view. GetProxy and
 * SendLogonRequest rely on what that check stored, so it must come first. OnLogonSuccess saves the
 * settings and destroys the window, while the object stays able to make another; OnLogonFailed
 * brings the window back.
 */
#include "lobby/logon/DlgLogonEx.h"

#include "lobby/logon/DlgMobileLogon.h"
#include "lobby/logon/DlgQuispLogon.h"
#include "lobby/logon/DlgRegWeb.h"

#include "lobby/core/bitmaps/BitmapRegion.h"
#include "lobby/core/crypto/UrlEncode.h"
#include "lobby/core/diagnostics/SystemInfo.h"
#include "lobby/core/dialogs/DialogDpi.h"
#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/loaders/DownServiceHelper.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/options/ClickStats.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/CommandLineValues.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/LogonDownloads.h"
#include "lobby/logon/LogonLink.h"
#include "lobby/logon/PlaceFormView.h"
#include "lobby/logon/ServerTreeManage.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/WinApp.h"
#include "platform/skin/SkinResource.h"
#include "platform/sys/Process.h"
#include "platform/sys/Profile.h"
#include "platform/user/StringTable.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The key the remembered passwords were sealed under could not be read and was made anew: what it
// sealed is lost, and the user types it once more.
constexpr char kKeyRemadeText[] =
    "保存密码所用的密钥文件已损坏，已重新生成；记住的密码无法读取，请重新输入密码。";
constexpr int kKeyRemadeNoticeMs = 5000;
// Posted to the window itself: the box comes once the window is up, not from inside its start.
constexpr UINT WM_LOGON_KEY_NOTICE = WM_APP + 71;

// Pixels of this colour in the pictures are treated as not there: they are cut out of the window's
// region and out of the shaped buttons.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kBackColour = RGB(142, 210, 242);
// Stands in the edit for a filled-in password. The real one sits in m_LogonRecord, and
// ValidateInput leaves the edit unread until the user has typed in it.
constexpr LPCSTR kPasswordMark = "**********";
constexpr LPCSTR kUserIni = "UserSetup.INI";
// Item data of the entry for entering no game; OnOK passes it on in the same way as a real kind.
constexpr WORD kNoAutoKind = 0xFFFF;
constexpr int kNormalCaptionHeight = 26;

// Control numbers written as text, which OnInitDialog turns back with atoi; a number without a
// control in the window is skipped.
const char* const kTipTexts[][2] = {
    {"1", "登录游戏大厅"},
    {"3", "申请游戏帐号"},
    {"1001", "游戏帮助中心"},
    {"2", "退出游戏大厅"},
    {"1007", "设置代理服务器信息，使用代理服务器登录"},
    {"1009", "删除本地用户登录信息"},
    {"1008", "记录登录密码，公共使用环境请勿使用"},
    {"5", "寻找回丢失帐号的密码"},
    {"1018", "Rubo用户请选择,以加快网络速度"},
    {"1222", "更多功能选项"},
};

// The image buttons and their pictures, in the order of CDlgLogonEx::m_Buttons.
struct tagButtonPicture {
    int id;
    LPCSTR picture;
};
constexpr tagButtonPicture kButtonPictures[] = {
    {IDC_LOGON_CLEAR_ACCOUNT, "\\LOGON\\BTN_DEL_ACCOUNT.BMP"},
    {IDC_LOGON_REGISTER, "\\LOGON\\BTN_LOGON_REG.BMP"},
    {IDC_LOGON_FIND_PASSWORD, "\\LOGON\\BTN_FIND_PSW.BMP"},
    {IDOK, "\\LOGON\\BTN_LOGON.bmp"},
    {IDC_LOGON_ACTIVATE, "\\LOGON\\BTN_LOGON_ACTVIE.BMP"},
    {IDC_LOGON_HELP, "\\LOGON\\BTN_LOGON_HELP.BMP"},
    {IDCANCEL, "\\LOGON\\BTN_LOGON_EXIT.BMP"},
    {IDC_LOGON_CLOSE, "\\LOGON\\BTN_LOGON_CLOSE.BMP"},
    {IDC_LOGON_OPEN_FIRST, "\\LOGON\\BTN_LOGON_SINA.bmp"},
    {IDC_LOGON_OPEN_SECOND, "\\LOGON\\BTN_LOGON_RENREN.bmp"},
};

// Tab i stands for log-on type i. The same index picks the entry in kAccountComboIDs,
// kAccountLimits and m_AccountCombos, so these orders and the LOGON_TYPE values must stay in step.
constexpr LPCSTR kTabPictures[] = {
    "\\LOGON\\BTN_LOGON_TYPE_MNUM.BMP",
    "\\LOGON\\BTN_LOGON_TYPE_NAME.BMP",
    "\\LOGON\\BTN_LOGON_TYPE_ID.BMP",
    "\\LOGON\\BTN_LOGON_TYPE_QUISP.BMP",
};

constexpr int kAccountComboIDs[] = {IDC_LOGON_MOBILE, IDC_LOGON_ACCOUNT, IDC_LOGON_GAMEID, IDC_LOGON_QUISP};
// Ten characters are enough for the largest 32-bit number, 4294967295. ValidateInput still has to
// check the value, because 9999999999 fits the limit as well.
constexpr int kAccountLimits[] = {15, 31, 10, 127};

// These controls are shown and hidden with the advanced area and scaled for the DPI in
// OnInitDialog. A control added to that area must be listed here, or it stays visible while the
// area is closed.
constexpr UINT kAdvancedControls[] = {1272,
                                      IDC_LOGON_AUTO_KIND,
                                      IDC_LOGON_SERVER,
                                      57459,
                                      57453,
                                      IDC_LOGON_PROXY,
                                      57455,
                                      IDC_LOGON_PROXY_HOST,
                                      57454,
                                      IDC_LOGON_PROXY_PORT,
                                      57456,
                                      IDC_LOGON_SOCKS4,
                                      IDC_LOGON_SOCKS5,
                                      IDC_LOGON_PROXY_AUTH,
                                      57457,
                                      IDC_LOGON_PROXY_USER,
                                      57458,
                                      IDC_LOGON_PROXY_PASSWORD};

struct tagPlace {
    int id, x, y, cx, cy; // sizes of 0 are kept
};
// Places in pixels on the background picture, applied by PlaceControls over the rounded places of
// the template.
constexpr tagPlace kPlaces[] = {
    {IDC_LOGON_CLOSE, 307, 0, 0, 0},           {IDC_LOGON_HELP, 286, 0, 0, 0},
    {IDC_LOGON_CLEAR_ACCOUNT, 271, 136, 0, 0}, {IDOK, 48, 200, 0, 0},
    {IDC_LOGON_REGISTER, 108, 211, 0, 0},      {IDC_LOGON_ACTIVATE, 108, 206, 0, 0},
    {IDC_LOGON_FIND_PASSWORD, 181, 211, 0, 0}, {IDCANCEL, 258, 211, 0, 0},
    {IDC_LOGON_ADVANCED, 272, 254, 0, 0},      {IDC_LOGON_OPEN_FIRST, 74, 183, 0, 0},
    {IDC_LOGON_OPEN_SECOND, 144, 183, 0, 0},   {IDC_LOGON_PROGRESS, 4, 88, 0, 0},
    {IDC_LOGON_BANNER, 10, 32, 334, 52},       {IDC_LOGON_REMEMBER, 270, 164, 0, 0},
    {IDC_LOGON_OPERATOR, 11, 256, 0, 0},
};

// Dialog units of the template's 9-point font: 1.5 pixels each way.
constexpr short Du(int pixels) {
    // The division drops the remainder: Du(136) is 272 / 3 = 90 units, which is 135 pixels again.
    // Places that must be exact are therefore set once more in pixels after the window is made.
    return static_cast<short>(pixels * 2 / 3);
}

void RegisterTemplate() {
    // Registered once per process, however many log-on dialogs are built.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_LOGON;
        t.caption = "用户登录";
        t.style = WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | DS_CENTER;
        t.cx = Du(350);
        t.cy = Du(282);
        // Without WS_VISIBLE, because the four account combos share one place; the template shows
        // only the account one, and SetLogonType picks the one to show later.
        const DWORD combo = WS_CHILD | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL;
        const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        const DWORD check = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
        const DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
        const DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
        t.controls = {
            {IDC_LOGON_MOBILE, "ComboBox", "", combo, Du(75), Du(136), Du(186), Du(19)},
            {IDC_LOGON_ACCOUNT, "ComboBox", "", combo | WS_VISIBLE, Du(75), Du(136), Du(186), Du(19)},
            {IDC_LOGON_GAMEID, "ComboBox", "", combo, Du(75), Du(136), Du(186), Du(19)},
            {IDC_LOGON_QUISP, "ComboBox", "", combo, Du(75), Du(136), Du(186), Du(19)},
            {IDC_LOGON_PASSWORD, "Edit", "", edit | ES_PASSWORD, Du(78), Du(164), Du(150), Du(12)},
            {IDC_LOGON_REMEMBER, "Button", "", check, Du(270), Du(164), 10, 10},
            {IDOK, "Button", "登录", button | BS_DEFPUSHBUTTON, Du(48), Du(200), Du(56), Du(40)},
            {IDC_LOGON_REGISTER, "Button", "注册", button, Du(108), Du(211), Du(68), Du(24)},
            {IDC_LOGON_ACTIVATE, "Button", "激活", button, Du(108), Du(206), Du(68), Du(24)},
            {IDC_LOGON_FIND_PASSWORD, "Button", "找回密码", button, Du(181), Du(211), Du(72), Du(24)},
            {IDCANCEL, "Button", "退出", button, Du(258), Du(211), Du(72), Du(24)},
            {IDC_LOGON_CLOSE, "Button", "", button, Du(307), 0, Du(40), Du(20)},
            {IDC_LOGON_HELP, "Button", "", button, Du(286), 0, Du(21), Du(20)},
            {IDC_LOGON_CLEAR_ACCOUNT, "Button", "清除帐号", button, Du(271), Du(136), Du(20), Du(20)},
            {IDC_LOGON_OPEN_FIRST, "Button", "微言", button, Du(74), Du(183), Du(66), Du(20)},
            {IDC_LOGON_OPEN_SECOND, "Button", "众友", button, Du(144), Du(183), Du(66), Du(20)},
            {IDC_LOGON_ADVANCED, "Button", "高级选项", button, Du(272), Du(254), Du(72), Du(20)},
            {IDC_LOGON_OPERATOR, "Button", "", check, Du(11), Du(258), 10, 10},
            {IDC_LOGON_BANNER, "Static", "", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY, Du(10), Du(32),
             Du(334), Du(52)},
            {IDC_LOGON_PROGRESS, "Static", "", WS_CHILD, Du(4), Du(88), Du(294), Du(6)},
            // The advanced area below the normal window.
            {57459, "Static", "登录服务器：", label, Du(26), Du(306), Du(74), Du(16)},
            {IDC_LOGON_SERVER, "ComboBox", "", combo | WS_VISIBLE | CBS_SORT, Du(100), Du(302), Du(226),
             Du(20)},
            {1272, "Static", "自动进入：", label, Du(26), Du(336), Du(74), Du(16)},
            {IDC_LOGON_AUTO_KIND, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
             Du(100), Du(332), Du(226), Du(20)},
            {IDC_LOGON_PROXY, "Button", "使用代理服务器", check, Du(26), Du(392), Du(120), Du(16)},
            {57453, "Static", "类型：", label, Du(160), Du(393), Du(40), Du(16)},
            {IDC_LOGON_SOCKS4, "Button", "SOCKS4", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON,
             Du(200), Du(392), Du(64), Du(16)},
            {IDC_LOGON_SOCKS5, "Button", "SOCKS5", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, Du(266),
             Du(392), Du(64), Du(16)},
            {57455, "Static", "代理地址：", label, Du(26), Du(419), Du(70), Du(16)},
            {IDC_LOGON_PROXY_HOST, "Edit", "", edit | WS_BORDER, Du(100), Du(416), Du(140), Du(20)},
            {57454, "Static", "端口：", label, Du(248), Du(419), Du(36), Du(16)},
            {IDC_LOGON_PROXY_PORT, "Edit", "", edit | WS_BORDER | ES_NUMBER, Du(284), Du(416), Du(44),
             Du(20)},
            {IDC_LOGON_PROXY_AUTH, "Button", "代理服务器需要验证", check, Du(26), Du(446), Du(160), Du(16)},
            {57456, "Static", "（仅 SOCKS5 使用验证）", label, Du(190), Du(447), Du(140), Du(16)},
            {57457, "Static", "用户名：", label, Du(26), Du(475), Du(56), Du(16)},
            {IDC_LOGON_PROXY_USER, "Edit", "", edit | WS_BORDER, Du(82), Du(472), Du(90), Du(20)},
            {57458, "Static", "密码：", label, Du(180), Du(475), Du(44), Du(16)},
            {IDC_LOGON_PROXY_PASSWORD, "Edit", "", edit | WS_BORDER | ES_PASSWORD, Du(224), Du(472), Du(104),
             Du(20)},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

std::string Trimmed(std::string text) {
    // Testing single bytes cannot cut a GBK character in half: the second byte of one is 0x40 or
    // higher, above these four blanks.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back())) {
        text.pop_back();
    }
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) {
        ++start;
    }
    return text.substr(start);
}

std::string LoadText(UINT id) {
    // Zeroed, so that a string that is not found gives an empty text.
    char text[256]{};
    LoadString(nullptr, id, text, sizeof(text));
    return text;
}

// The number a text starts with; nullopt when it has no leading digits or does not fit 32 bits.
bool ParseNumber(const std::string& text, unsigned long long limit, unsigned long long& value) {
    value = 0;
    std::size_t at = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // The limit is tested after each digit, so with the 32-bit limits used here the 64-bit
        // value cannot wrap. With limit 65535, "65536" fails at its last digit, "80a" gives 80 and
        // "a80" fails for want of a leading digit.
        value = value * 10 + static_cast<unsigned>(text[at] - '0');
        if (value > limit) {
            return false;
        }
    }
    return at > 0;
}

// A key of [MobileLogon] in MobileGD.ini of the program folder, else in Mobile.ini.
std::string ReadMobileSetting(LPCSTR key) {
    char value[64]{};
    // A result of 0 characters, be it a missing file, a missing key or an empty value, sends the
    // search on to the second file.
    if (g_SettingsFiles.ReadDirIniString(value, sizeof(value), "MobileGD.ini", "MobileLogon", key, "",
                                         FALSE) == 0) {
        g_SettingsFiles.ReadDirIniString(value, sizeof(value), "Mobile.ini", "MobileLogon", key, "", FALSE);
    }
    return value;
}

template <std::size_t N> void CopyField(char (&field)[N], const std::string& text) {
    platform::CopyGbk(field, text.c_str());
}

} // namespace

CDlgLogonEx::CDlgLogonEx(ISocketLine* link, CWnd* view)
    : CDialog(IDD_LOGON, nullptr), m_pSocketLine(link), m_pView(view) {
    // Must come before the window is made, since creation looks the template up by IDD_LOGON.
    RegisterTemplate();
    m_LogonRecord.cbSex = 1;
}

CDlgLogonEx::~CDlgLogonEx() {
    // The window goes while the controls' objects still exist: its last messages reach them.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    // Wiped rather than just released, so that the passwords do not linger in freed memory.
    platform::WipeSecret(m_LogonRecord.szPassword, sizeof(m_LogonRecord.szPassword));
    platform::WipeSecret(m_strProxyPassword);
    if (m_hBackBrush != nullptr) {
        DeleteObject(m_hBackBrush);
    }
}

// ---- Initialisation ----

BOOL CDlgLogonEx::OnInitDialog() {
    CDialog::OnInitDialog();
    // The service options the last log-on fetched, when they check out, before anything reads them.
    AdoptFetchedServiceOptions();
    if (m_hBackBrush == nullptr) { // the object outlives its window: a later log-on makes it again
        m_hBackBrush = CreateSolidBrush(kBackColour);
    }
    for (std::size_t i = 0; i < m_AccountCombos.size(); ++i) {
        m_AccountCombos[i].SubclassDlgItem(kAccountComboIDs[i], this);
        m_AccountCombos[i].LimitText(kAccountLimits[i]);
    }
    m_ServerCombo.SubclassDlgItem(IDC_LOGON_SERVER, this);
    m_ServerCombo.LimitText(255);
    m_KindCombo.SubclassDlgItem(IDC_LOGON_AUTO_KIND, this);
    m_PasswordEdit.SubclassDlgItem(IDC_LOGON_PASSWORD, this);
    // The same 15 characters that SetPassword keeps, so nothing the user can type here is cut
    // later.
    m_PasswordEdit.LimitText(15);
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_LOGON_PROXY_PORT), EM_LIMITTEXT, 5, 0);
    m_Progress.SubclassDlgItem(IDC_LOGON_PROGRESS, this);

    // Comes before the window is sized: m_rcNormal below takes its width and height from the
    // background loaded here.
    LoadPictures();

    CSkinResource::LoadSkinResource();
    for (int id : kAccountComboIDs) {
        ::SendMessage(::GetDlgItem(m_hWnd, id), WM_SETFONT, reinterpret_cast<WPARAM>(CSkinResource::m_HFont),
                      TRUE);
    }
    m_PasswordEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CSkinResource::m_HFont), TRUE);
    m_PasswordEdit.SetWindowPos(nullptr, 78, 164, 150, 14, SWP_NOZORDER | SWP_NOACTIVATE);
    for (CComboBox& combo : m_AccountCombos) {
        combo.SetWindowPos(nullptr, 75, 136, 186, 19, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Added before the kind file is read, so that a missing or empty file still leaves one entry
    // to select.
    m_KindCombo.SetItemData(m_KindCombo.AddString("不自动进入游戏"), kNoAutoKind);
    // The kinds of the last game list; the lobby option's kind is selected when it is among them.
    CServerTreeManage::LoadKindFile(&m_KindCombo);
    // No kind was selected by the load, so the combo falls back to its first entry.
    if (m_KindCombo.GetCurSel() < 0) {
        m_KindCombo.SetCurSel(0);
    }

    CheckDlgButton(IDC_LOGON_REMEMBER, g_LobbyOptions.m_bRememberPassword ? BST_CHECKED : BST_UNCHECKED);

    m_ToolTip.Create(this);
    for (const auto& tip : kTipTexts) {
        if (CWnd* control = GetDlgItem(std::atoi(tip[0]))) {
            m_ToolTip.AddTool(control, tip[1]);
        }
    }

    m_strStatus = "请在下面输入帐号名和密码:";
    m_rcNormal = RECT{0, 0, m_Background.GetWidth(), m_Background.GetHeight()};
    SetWindowPos(nullptr, 0, 0, m_rcNormal.right, m_rcNormal.bottom, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();

    LoadProxySettings();

    m_nLogonType =
        g_SettingsFiles.ReadIniInt(INI_KIND_USER, "OptionsLogon", "LogonTypeV1", LOGON_TYPE_ACCOUNT);
    const std::string liveName = ReadMobileSetting("LiveName");
    // A stored command-line type has no tab to show, so it becomes the mobile type. The same
    // happens when the program named by LiveName is running, whatever type was stored.
    if (m_nLogonType == LOGON_TYPE_CMDLINE ||
        (!liveName.empty() && FindProcessByName(liveName.c_str()) != 0)) {
        m_nLogonType = LOGON_TYPE_MOBILE;
    }
    // SaveSettings stores the type as it was, so a web or open log-on of last time arrives here.
    // These have no tab of their own and become the account type.
    if (m_nLogonType < LOGON_TYPE_MOBILE || m_nLogonType > LOGON_TYPE_QUISP) {
        m_nLogonType = LOGON_TYPE_ACCOUNT;
    }

    LoadServerList();
    LoadAccounts();

    if (tagAutoLogonInfo* info = g_GlobalSettings.GetAutoLogonInfo()) {
        const int type = static_cast<int>(info->dwLogonType);
        // The mobile type is not taken from this record; a type outside the range leaves the
        // record unused and unwiped here.
        if (type >= LOGON_TYPE_ACCOUNT && type <= LOGON_TYPE_QUISP) {
            m_nLogonType = type;
            // The field may fill its whole array without a final zero, so its length is measured
            // within the array.
            std::string text(info->szIdentifier, strnlen(info->szIdentifier, sizeof(info->szIdentifier)));
            // The combo's text limit binds typing, not SetWindowText, so the text is cut here: to
            // 10 characters for a game ID, otherwise to 31.
            text.resize(std::min<std::size_t>(text.size(), type == LOGON_TYPE_GAMEID ? 10 : 31));
            AccountCombo(type)->SetWindowText(text.c_str());
            if (info->szSecondText[0] != 0) {
                SetPassword(
                    std::string(info->szSecondText, strnlen(info->szSecondText, sizeof(info->szSecondText))));
                ShowPasswordMark(true);
                m_strPasswordOwner = text;
            }
            g_GlobalSettings.WipeAutoLogonSecret();
        }
    }

    // The count of successful log-ons keeps this to the first one. After that a new window ignores
    // the command line, or the user could not log on with another account.
    if (m_nLogonCount == 0 && g_dwCmdGameID != 0) {
        m_nLogonType = LOGON_TYPE_GAMEID;
        m_bFromCmdGameID = TRUE;
        // The owner has to equal the combo's text, otherwise ValidateInput takes the password for
        // another account's and drops it.
        m_strPasswordOwner = platform::FormatString("%lu", static_cast<unsigned long>(g_dwCmdGameID));
        AccountCombo(LOGON_TYPE_GAMEID)->SetWindowText(m_strPasswordOwner.c_str());
        SetPassword(std::string(g_szCmdPassword, strnlen(g_szCmdPassword, sizeof(g_szCmdPassword))));
        // The window holds it now; the process-wide copy goes.
        WipeCommandLinePassword();
        ShowPasswordMark(true);
        // The silent check also fills the server, the record and the proxy. The log-on is posted
        // only if they pass, and only once this start-up has returned to the message loop.
        if (CheckInput(FALSE) && m_pView != nullptr) {
            m_pView->PostMessage(WM_COMMAND, IDM_CONNECT_LOGON, 0);
        }
        return TRUE;
    }
    if (m_nLogonCount == 0 && g_szLogonTicket[0] != 0) {
        m_nLogonType = LOGON_TYPE_CMDLINE;
        // The server and the proxy come from the settings as for every other log-on (a ticket has
        // no account or password to check).
        CheckInput(FALSE);
        if (m_pView != nullptr) {
            m_pView->PostMessage(WM_COMMAND, IDM_CONNECT_LOGON, 0);
        }
        return TRUE;
    }

    PlaceControls();
    ScaleControlsForDpi(this, kAdvancedControls, static_cast<int>(std::size(kAdvancedControls)), TRUE);
    // Needs the combos filled: it loads the password of the selected entry and puts the focus on
    // the account or the password.
    SetLogonType(m_nLogonType);
    m_Progress.LoadStrip(g_GlobalSettings.GetSkinPath("\\Common\\PROGRESS_BAR.bmp"));
    m_Progress.Start();
    // An earlier window of this object may have ended with the area open. The new one starts
    // closed, and both calls below read this flag.
    m_bAdvancedOpen = FALSE;
    ApplyRegion();
    ShowAdvancedArea();
    ShowAdPage();
    return FALSE; // SetLogonType placed the focus
}

void CDlgLogonEx::ShowAdPage() {
    char address[260]{};
    g_SettingsFiles.ReadIniString(address, sizeof(address), INI_KIND_SERVICE, "AdLogon", "AdUrl", "");
    m_pAdWeb.reset(); // the last window's, whose window went with it
    // No page is configured, so the banner picture stays visible.
    if (address[0] == '\0') {
        return;
    }
    HWND banner = ::GetDlgItem(m_hWnd, IDC_LOGON_BANNER);
    // Used only if the banner control is missing; the same rectangle as its entry in kPlaces.
    RECT place{10, 32, 10 + 334, 32 + 52};
    if (banner != nullptr) {
        ::GetWindowRect(banner, &place);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    }
    // Held locally until Create succeeds: after a failure it is destroyed on return, and m_pAdWeb
    // stays null.
    auto page = std::make_unique<CWebBrowser2>();
    if (!page->Create("", WS_CHILD | WS_VISIBLE, place, this, IDC_LOGON_AD_WEB)) {
        return; // the banner picture stays
    }
    page->Navigate(address);
    m_pAdWeb = std::move(page);
    if (banner != nullptr) {
        ::ShowWindow(banner, SW_HIDE);
    }
}

void CDlgLogonEx::LoadPictures() {
    m_Background.LoadImage(g_GlobalSettings.GetSkinPath("\\LOGON\\BG_LOGON.BMP"));
    const LPCSTR advanced[] = {"\\LOGON\\BG_LOGON_ADV_M.BMP", "\\LOGON\\BG_LOGON_ADV_B.BMP",
                               "\\LOGON\\BG_LOGON_ADV_T.BMP"};
    for (std::size_t i = 0; i < m_AdvancedImages.size(); ++i) {
        m_AdvancedImages[i].LoadImage(g_GlobalSettings.GetSkinPath(advanced[i]));
    }
    for (std::size_t i = 0; i < m_Buttons.size(); ++i) {
        m_Buttons[i].SubclassDlgItem(kButtonPictures[i].id, this);
        // The caption goes only when the picture was loaded; otherwise the text is what tells the
        // user which button it is.
        if (m_Buttons[i].SetButtonImage(g_GlobalSettings.GetSkinPath(kButtonPictures[i].picture), 1)) {
            m_Buttons[i].SetWindowText("");
        }
    }
    m_AdvancedButton.LoadRgnImage(g_GlobalSettings.GetSkinPath("\\LOGON\\BTN_ADV_OPTION_DOWN.BMP"), kKey);
    if (m_AdvancedButton.SubclassDlgItem(IDC_LOGON_ADVANCED, this)) {
        m_AdvancedButton.SetWindowText("");
    }

    m_TabGroup.Create(static_cast<int>(std::size(kTabPictures)), this, 8, 107, 0, 1, 74);
    for (int i = 0; i < static_cast<int>(std::size(kTabPictures)); ++i) {
        m_TabGroup.LoadButtonImage(i, g_GlobalSettings.GetSkinPath(kTabPictures[i]), kKey);
    }
    m_TabGroup.SelectTab(LOGON_TYPE_ACCOUNT);

    char banner[MAX_PATH]{};
    std::snprintf(banner, sizeof(banner), "%s\\CorvaneRes\\LogonTitleV1.bmp", g_SettingsFiles.DataFolder());
    // The picture in the data folder wins over the built-in one. The static control shows the
    // bitmap without a copy of its own, so m_BannerImage has to stay loaded as long as the window
    // lives.
    if (!m_BannerImage.LoadImage(banner)) {
        m_BannerImage.LoadImage(IDB_LOGON_BANNER, AfxGetInstanceHandle());
    }
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_LOGON_BANNER), STM_SETIMAGE, IMAGE_BITMAP,
                  reinterpret_cast<LPARAM>(m_BannerImage.GetBitmap()));
}

void CDlgLogonEx::PlaceControls() {
    for (const tagPlace& place : kPlaces) {
        if (CWnd* control = GetDlgItem(place.id)) {
            const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (place.cx == 0 ? SWP_NOSIZE : 0);
            control->SetWindowPos(nullptr, place.x, place.y, place.cx, place.cy, flags);
        }
    }
}

void CDlgLogonEx::LoadProxySettings() {
    auto readInt = [](LPCSTR key, int def) {
        return g_SettingsFiles.ReadIniInt(INI_KIND_USER, "OptionsLogon", key, def);
    };
    auto readText = [](LPCSTR key) {
        char text[256]{};
        g_SettingsFiles.ReadIniString(text, sizeof(text), INI_KIND_USER, "OptionsLogon", key, "");
        return std::string(text);
    };
    m_bCustomProxy = readInt("UserProxy", 0) != 0;
    m_bSocks5 = readInt("Socke5", 1) != 0;
    m_nProxyPort = readInt("ProxyPort", DEFAULT_PROXY_PORT);
    m_bProxyAuth = readInt("UserCheck", 0) != 0;
    m_strProxyHost = readText("ProxyServer");
    m_strProxyUser = readText("ProxyName");
    // Read through the store and not from the settings section like its neighbours.
    m_strProxyPassword = m_Store.ReadProxyPassword();
    // Reading the password can be the moment the store finds its key file damaged, so the notice
    // is asked for right after.
    SayKeyRemade();

    // The controls are now set from the members. For a custom proxy ValidateInput goes the other
    // way and reads the controls, so later changes to these members alone have no effect on it.
    CheckDlgButton(IDC_LOGON_PROXY, m_bCustomProxy ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LOGON_PROXY_AUTH, m_bProxyAuth ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_LOGON_SOCKS4, IDC_LOGON_SOCKS5, m_bSocks5 ? IDC_LOGON_SOCKS5 : IDC_LOGON_SOCKS4);
    SetDlgItemText(IDC_LOGON_PROXY_HOST, m_strProxyHost.c_str());
    SetDlgItemText(IDC_LOGON_PROXY_USER, m_strProxyUser.c_str());
    SetDlgItemText(IDC_LOGON_PROXY_PASSWORD, m_strProxyPassword.c_str());
    SetDlgItemText(IDC_LOGON_PROXY_PORT, platform::FormatString("%d", m_nProxyPort).c_str());
    m_bOperatorUser = g_SettingsFiles.ReadDirIniInt(kUserIni, "Connection", "RuboUser", 0, TRUE) != 0;
    CheckDlgButton(IDC_LOGON_OPERATOR, m_bOperatorUser ? BST_CHECKED : BST_UNCHECKED);
    EnableProxyFields();
}

void CDlgLogonEx::EnableProxyFields() {
    const BOOL custom = IsDlgButtonChecked(IDC_LOGON_PROXY) == BST_CHECKED;
    // Authentication counts only under a ticked proxy: with the proxy off, name and password stay
    // disabled even if the authentication box is ticked.
    const BOOL auth = custom && IsDlgButtonChecked(IDC_LOGON_PROXY_AUTH) == BST_CHECKED;
    for (int id : {IDC_LOGON_PROXY_HOST, IDC_LOGON_PROXY_PORT, IDC_LOGON_SOCKS4, IDC_LOGON_SOCKS5,
                   IDC_LOGON_PROXY_AUTH}) {
        ::EnableWindow(::GetDlgItem(m_hWnd, id), custom);
    }
    for (int id : {IDC_LOGON_PROXY_USER, IDC_LOGON_PROXY_PASSWORD}) {
        ::EnableWindow(::GetDlgItem(m_hWnd, id), auth);
    }
}

// ---- Log-on types and accounts ----

int CDlgLogonEx::AccountComboOf(int type) const {
    // 0 stands for a type without an account combo, and ValidateInput uses it to skip the account
    // and password checks.
    return type >= LOGON_TYPE_MOBILE && type <= LOGON_TYPE_QUISP ? kAccountComboIDs[type] : 0;
}

CComboBox* CDlgLogonEx::AccountCombo(int type) {
    // Null for the types without a combo, such as web, open and command line, so callers must test
    // the result unless they have checked the type's range.
    return type >= LOGON_TYPE_MOBILE && type <= LOGON_TYPE_QUISP ? &m_AccountCombos[type] : nullptr;
}

std::string CDlgLogonEx::ComboText(int id) const {
    // Works for edits as well as combos; the proxy fields are read through it too. A longer text
    // is cut to 255 bytes.
    char text[256]{};
    GetDlgItemText(id, text, sizeof(text));
    return text;
}

LRESULT CDlgLogonEx::OnSetLogonType(WPARAM wParam, LPARAM) {
    // The tab group tells the selection that SetLogonType itself made: that type is set already.
    if (m_bSettingLogonType) {
        return 0;
    }
    m_nLogonType = static_cast<int>(wParam);
    SetLogonType(m_nLogonType);
    return 0;
}

void CDlgLogonEx::SetLogonType(int type) {
    // Reached from a tab click and from OnInitDialog. The steps are the same for both: the visible
    // combo, the buttons and labels of the type, the tab, then the password of the account now on
    // show and the focus.
    m_nLogonType = type;
    m_bSettingLogonType = TRUE;
    auto show = [this](int id, bool visible) {
        ::ShowWindow(::GetDlgItem(m_hWnd, id), visible ? SW_SHOW : SW_HIDE);
    };
    auto enable = [this](int id, bool enabled) { ::EnableWindow(::GetDlgItem(m_hWnd, id), enabled); };
    for (int t = LOGON_TYPE_MOBILE; t <= LOGON_TYPE_QUISP; ++t) {
        show(kAccountComboIDs[t], t == type);
    }
    switch (type) {
    case LOGON_TYPE_MOBILE: {
        // Read anew at each switch to this tab. While it is set, ValidateInput asks for no number
        // or password, and SendLogonRequest sends the address the web page returned.
        m_bMobileWeb = std::atoi(ReadMobileSetting("UseWebLogin").c_str()) != 0;
        if (m_bMobileWeb) {
            ShowMobileLogon();
        }
        show(IDC_LOGON_REGISTER, false);
        enable(IDC_LOGON_REGISTER, false);
        show(IDC_LOGON_ACTIVATE, true);
        show(IDC_LOGON_FIND_PASSWORD, false);
        m_strLabel = "手机号码：";
        break;
    }
    case LOGON_TYPE_ACCOUNT:
        enable(IDC_LOGON_REGISTER, true);
        show(IDC_LOGON_REGISTER, true);
        show(IDC_LOGON_ACTIVATE, false);
        m_strStatus = "请在下面输入帐号名和密码:";
        m_strLabel = "用户名：";
        CountClick("A2");
        break;
    case LOGON_TYPE_GAMEID:
        show(IDC_LOGON_ACTIVATE, false);
        show(IDC_LOGON_REGISTER, true);
        m_strStatus = "请在下面输入ID和密码:";
        m_strLabel = "ＩＤ号：";
        CountClick("A3");
        break;
    case LOGON_TYPE_QUISP:
        ShowQuispLogon();
        show(IDC_LOGON_ACTIVATE, false);
        show(IDC_LOGON_REGISTER, true);
        m_strLabel = "  QUISP：";
        CountClick("A4");
        break;
    // Types without a tab of their own leave the buttons and labels as they are.
    default:
        break;
    }
    m_TabGroup.SelectTab(type);
    // Cleared only after SelectTab, so its notice is ignored while the user's next tab click gets
    // through again.
    m_bSettingLogonType = FALSE;
    // The label and the status are no controls; OnPaint draws them, so a change needs a repaint.
    Invalidate(FALSE);
    if (CComboBox* combo = AccountCombo(type)) {
        const int selected = combo->GetCurSel();
        // Each type has its own combo, so the password must follow the account now visible. Item
        // data is the user's number; with no selection 0 is passed, which empties the password.
        FillPassword(selected >= 0 ? static_cast<DWORD>(combo->GetItemData(selected)) : 0);
        RememberPasswordOwner();
    }
    FocusInput();
}

void CDlgLogonEx::FocusInput() {
    CComboBox* combo = AccountCombo(m_nLogonType);
    if (combo == nullptr || combo->m_hWnd == nullptr) {
        return;
    }
    // With an account already there the password is the next thing to type.
    if (combo->GetWindowTextLength() > 0) {
        GotoDlgCtrl(&m_PasswordEdit);
    } else {
        GotoDlgCtrl(combo);
    }
}

void CDlgLogonEx::OnSetFocus(CWnd*) {
    // Focus given to the dialog itself is handed on to a field the user can type in.
    FocusInput();
}

void CDlgLogonEx::LoadServerList() {
    char last[256]{};
    g_SettingsFiles.ReadIniString(last, sizeof(last), INI_KIND_USER, "OptionsLogon", "LastServer", "");
    if (last[0] != 0) {
        platform::CopyGbk(m_szServerText, last);
        if (m_ServerCombo.FindStringExact(-1, last) < 0) {
            m_ServerCombo.AddString(last);
        }
        m_ServerCombo.SetWindowText(last);
        // The combo is sorted, so the place of a newly added entry is looked up and not assumed to
        // be the end.
        m_ServerCombo.SetCurSel(m_ServerCombo.FindStringExact(-1, last));
    }
    std::vector<char> keys(32 * 1024);
    const DWORD length =
        GetPrivateProfileSectionA("CorvaneServerList", keys.data(), static_cast<DWORD>(keys.size()),
                                  g_SettingsFiles.GetIniPath(INI_KIND_SERVICE));
    // The section arrives as texts that each end in a zero, with one more zero after the last. A
    // step skips a text and its zero: the entries a=1 and b=2 start at offsets 0 and 4.
    for (DWORD at = 0; at < length && keys[at] != 0; at += static_cast<DWORD>(std::strlen(&keys[at])) + 1) {
        std::string line = &keys[at];
        // Only the part before the equals sign names the server. In a line without one, find gives
        // npos and substr keeps the whole line.
        const std::string name = Trimmed(line.substr(0, line.find('=')));
        if (!name.empty() && m_ServerCombo.FindStringExact(-1, name.c_str()) < 0) {
            m_ServerCombo.AddString(name.c_str());
        }
    }
    // There was no last server, so the first entry of the list is taken.
    if (m_ServerCombo.GetWindowTextLength() == 0 && m_ServerCombo.GetCount() > 0) {
        m_ServerCombo.SetCurSel(0);
    }
    // The single server of the [Service] section counts only when there was neither a last server
    // nor a list.
    if (m_ServerCombo.GetCount() == 0) {
        char host[256]{};
        g_SettingsFiles.ReadIniString(host, sizeof(host), INI_KIND_SERVICE, "Service", "LogonServer",
                                      "logon.vantorio.example");
        m_ServerCombo.SetCurSel(m_ServerCombo.AddString(host));
    }
}

// Gives the list index of the server in use, or -1 when the window is gone, nothing is selected or
// the selected entry differs from m_szServerText.
int CDlgLogonEx::GetServerEntry() {
    if (m_hWnd == nullptr) {
        return -1;
    }
    const int current = m_ServerCombo.GetCurSel();
    char text[256]{};
    if (current < 0 || m_ServerCombo.GetLBText(current, text) <= 0) {
        return -1;
    }
    // An entry the user edited afterwards is no longer that entry.
    return std::strcmp(text, m_szServerText) == 0 ? current : -1;
}

BOOL CDlgLogonEx::SelectNextServer() {
    // With two entries or fewer nothing changes and the caller gets FALSE.
    if (m_hWnd == nullptr || m_ServerCombo.GetCount() <= 2) {
        return FALSE;
    }
    const int count = m_ServerCombo.GetCount();
    const int current = m_ServerCombo.GetCurSel();
    // Wraps around: of 4 entries, index 3 goes on to (3 + 1) % 4 = 0. It never reports the end of
    // a round, so the caller has to limit its tries.
    const int next = current < 0 ? 0 : (current + 1) % count;
    m_ServerCombo.SetCurSel(next);
    char text[256]{};
    m_ServerCombo.GetLBText(next, text);
    // Stored as well, because GetServerEntry accepts a selection only if it equals this text.
    platform::CopyGbk(m_szServerText, text);
    return TRUE;
}

void CDlgLogonEx::LoadAccounts() {
    // The item data of the four combos is the user's number. It is the link by which
    // SyncAccountCombos, FillPassword and OnClearAccount find the entries of one user under
    // different names.
    CComboBox& ids = m_AccountCombos[LOGON_TYPE_GAMEID];
    for (DWORD userID : m_Store.GetUserIDs()) {
        const std::string idText = platform::FormatString("%lu", static_cast<unsigned long>(userID));
        // A number that is already listed is skipped together with its names.
        if (ids.FindStringExact(-1, idText.c_str()) >= 0) {
            continue;
        }
        ids.SetItemData(ids.AddString(idText.c_str()), userID);
        // Entry f here belongs to keys[f] below. The second value is the most characters read and
        // matches the combo's limit in kAccountLimits.
        const std::pair<int, DWORD> fields[] = {
            {LOGON_TYPE_ACCOUNT, 31}, {LOGON_TYPE_QUISP, 127}, {LOGON_TYPE_MOBILE, 15}};
        const LPCSTR keys[] = {"UserAccount", "QuispUserAccount", "UserMobileNum"};
        for (int f = 0; f < 3; ++f) {
            const std::string value = m_Store.ReadValue(userID, keys[f], fields[f].second);
            CComboBox& combo = m_AccountCombos[fields[f].first];
            // A name listed before keeps pointing to the first user it came with.
            if (!value.empty() && combo.FindStringExact(-1, value.c_str()) < 0) {
                combo.SetItemData(combo.AddString(value.c_str()), userID);
            }
        }
    }
    char last[16]{};
    g_SettingsFiles.ReadIniString(last, sizeof(last), INI_KIND_USER, "OptionsLogon", "LastUserID", "");
    const int found = last[0] != 0 ? ids.FindStringExact(-1, last) : -1;
    if (found >= 0) {
        ids.SetCurSel(found);
        // SetCurSel sends no selection notice, so the handler is called by hand to load the
        // password and line up the other combos.
        AccountSelChange(IDC_LOGON_GAMEID);
    } else if (ids.GetCount() > 0) {
        ids.SetCurSel(0);
        AccountSelChange(IDC_LOGON_GAMEID);
    }
}

void CDlgLogonEx::AccountSelChange(int comboID) {
    CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(comboID));
    int selected = combo != nullptr ? combo->GetCurSel() : -1;
    if (selected < 0) {
        return;
    }
    const DWORD userID = static_cast<DWORD>(combo->GetItemData(selected));
    // An entry with item data 0 has no known user number. For an account name the registry may
    // still hold a password; the other types start with an empty one.
    if (userID != 0) {
        FillPassword(userID);
        SyncAccountCombos(userID);
        // After the sync, because the owner is read from the combo of the current log-on type,
        // which need not be the one that changed: LoadAccounts passes the game ID combo while the
        // account tab may be the current one.
        RememberPasswordOwner();
    } else if (comboID == IDC_LOGON_ACCOUNT) {
        char account[32]{};
        combo->GetLBText(selected, account);
        ReadLegacyPassword(account);
    } else {
        FillPassword(0);
    }
}

void CDlgLogonEx::SyncAccountCombos(DWORD userID) {
    // Selects the same user in the four combos, so a change of tab keeps the user. A combo without
    // an entry for that user keeps its old selection. SetCurSel sends no notice, so this does not
    // come back into AccountSelChange.
    for (CComboBox& combo : m_AccountCombos) {
        for (int i = 0; i < combo.GetCount(); ++i) {
            if (static_cast<DWORD>(combo.GetItemData(i)) == userID) {
                combo.SetCurSel(i);
                break;
            }
        }
    }
}

void CDlgLogonEx::ShowPasswordMark(bool stored) {
    m_PasswordEdit.SetWindowText(stored ? kPasswordMark : "");
    m_bPasswordEdited = FALSE; // the edit's own change notice is no typing
}

void CDlgLogonEx::RememberPasswordOwner() {
    CComboBox* combo = AccountCombo(m_nLogonType);
    const int selected = combo != nullptr ? combo->GetCurSel() : -1;
    char text[256]{};
    if (selected >= 0) {
        combo->GetLBText(selected, text);
    }
    // Without a selection the owner is empty, and ValidateInput then drops an untyped password for
    // whatever account stands in the field.
    m_strPasswordOwner = text;
}

void CDlgLogonEx::SetPassword(const std::string& password) {
    // Wiped first, because a shorter new password would leave the tail of the old one behind its
    // final zero.
    platform::WipeSecret(m_LogonRecord.szPassword, sizeof(m_LogonRecord.szPassword));
    platform::CopyGbk(m_LogonRecord.szPassword, password.substr(0, 15).c_str());
}

BOOL CDlgLogonEx::FillPassword(DWORD userID) {
    // Emptied first, so that a user without a stored password does not keep that of the user shown
    // before.
    SetPassword("");
    std::string password = userID != 0 ? m_Store.ReadPassword(userID) : std::string();
    const BOOL found = !password.empty();
    if (found) {
        SetPassword(password);
        ShowPasswordMark(true);
        // A remembered password stays remembered while the choice itself cannot be read.
        if (g_LobbyOptions.m_bRememberPassword || !g_LobbyOptions.m_bRememberPasswordRead) {
            CheckDlgButton(IDC_LOGON_REMEMBER, BST_CHECKED);
        }
    } else {
        ShowPasswordMark(false);
    }
    // The local copy has done its work once SetPassword holds the text.
    platform::WipeSecret(password);
    SayKeyRemade();
    return found;
}

void CDlgLogonEx::ReadLegacyPassword(LPCSTR account) {
    std::string password = m_Store.ReadRegistryPassword(account);
    SetPassword(password);
    ShowPasswordMark(!password.empty());
    // Set here because AccountSelChange does not call RememberPasswordOwner on this path.
    m_strPasswordOwner = account != nullptr ? account : "";
    platform::WipeSecret(password);
}

void CDlgLogonEx::OnClearAccount() {
    CComboBox* combo = AccountCombo(m_nLogonType);
    if (combo == nullptr) {
        return;
    }
    // Read before the next line empties the edit, since the text is what finds the entry to
    // delete.
    const std::string text = ComboText(AccountComboOf(m_nLogonType));
    combo->SetWindowText("");
    if (!text.empty()) {
        const int found = combo->FindStringExact(-1, text.c_str());
        if (found >= 0) {
            const DWORD userID = static_cast<DWORD>(combo->GetItemData(found));
            combo->DeleteString(found);
            // The user may be listed under other log-on types too. Those entries must go with the
            // stored data, or they would still point to a deleted user.
            if (userID != 0) {
                m_Store.DeleteUser(userID);
                for (CComboBox& other : m_AccountCombos) {
                    // Runs backwards because DeleteString moves the later entries up by one; a
                    // forward loop would skip the entry after each deletion.
                    for (int i = other.GetCount() - 1; i >= 0; --i) {
                        if (static_cast<DWORD>(other.GetItemData(i)) != userID) {
                            continue;
                        }
                        const bool wasSelected = other.GetCurSel() == i;
                        other.DeleteString(i);
                        if (wasSelected) {
                            other.SetWindowText("");
                        }
                    }
                }
            }
        }
    }
    GotoDlgCtrl(combo);
    // The first account left takes over with its password.
    if (combo->GetCount() > 0) {
        combo->SetCurSel(0);
        AccountSelChange(AccountComboOf(m_nLogonType));
    } else {
        // With no account left the stored password is emptied too, not only the edit.
        FillPassword(0);
    }
    CountClick("A5");
}

void CDlgLogonEx::OnMobileSelChange() {
    AccountSelChange(IDC_LOGON_MOBILE);
}
void CDlgLogonEx::OnAccountSelChange() {
    AccountSelChange(IDC_LOGON_ACCOUNT);
}
void CDlgLogonEx::OnGameIDSelChange() {
    AccountSelChange(IDC_LOGON_GAMEID);
}
void CDlgLogonEx::OnQuispSelChange() {
    AccountSelChange(IDC_LOGON_QUISP);
}

void CDlgLogonEx::OnPasswordChange() {
    m_bPasswordEdited = TRUE;
}

// ---- Checking and sending ----

tagInputFault CDlgLogonEx::ValidateInput() {
    const std::string server = Trimmed(ComboText(IDC_LOGON_SERVER));
    if (server.empty()) {
        return {IDS_LOGON_NO_SERVER, IDC_LOGON_SERVER};
    }
    CopyField(m_szServerText, server);

    // The mobile web page gave its return address in place of a number and password.
    const int comboID = m_nLogonType == LOGON_TYPE_MOBILE && m_bMobileWeb ? 0 : AccountComboOf(m_nLogonType);
    const std::string account = comboID != 0 ? Trimmed(ComboText(comboID)) : std::string();
    // A type without a combo has nothing to check here and goes on to the proxy.
    if (comboID != 0 && account.empty()) {
        return {IDS_LOGON_NO_ACCOUNT, comboID};
    }
    // A stored password belongs to the account it was filled in for: once the text names another
    // account, it is dropped and the edit must be typed again.
    if (comboID != 0 && !m_bPasswordEdited && m_LogonRecord.szPassword[0] != 0 &&
        !platform::GbkEqualsNoCase(m_strPasswordOwner, account)) {
        SetPassword("");
        ShowPasswordMark(false);
    }
    switch (m_nLogonType) {
    case LOGON_TYPE_MOBILE:
        CopyField(m_LogonRecord.szMobile, account);
        break;
    case LOGON_TYPE_ACCOUNT:
        CopyField(m_LogonRecord.szAccount, account);
        break;
    case LOGON_TYPE_GAMEID: {
        unsigned long long id = 0;
        // Refuses a text without a leading digit, a number above 4294967295 and 0.
        if (!ParseNumber(account, 0xFFFFFFFFull, id) || id == 0) {
            return {IDS_LOGON_BAD_GAMEID, IDC_LOGON_GAMEID};
        }
        // Kept as text; SendLogonRequest turns it into a number again.
        CopyField(m_LogonRecord.szGameID, account);
        break;
    }
    case LOGON_TYPE_QUISP:
        CopyField(m_LogonRecord.szQuispAccount, account);
        break;
    default:
        break;
    }
    if (comboID != 0) {
        if (m_bPasswordEdited) {
            char typed[64]{};
            // 16 is the edit's limit of 15 characters plus the final zero. The local copy is wiped
            // as soon as SetPassword has taken it.
            m_PasswordEdit.GetWindowText(typed, 16);
            SetPassword(typed);
            platform::WipeSecret(typed, sizeof(typed));
        }
        // Reached alike when no password was stored, when it was dropped for another account and
        // when the user emptied the edit.
        if (m_LogonRecord.szPassword[0] == 0) {
            return {IDS_LOGON_NO_PASSWORD, IDC_LOGON_PASSWORD};
        }
    }

    m_bCustomProxy = IsDlgButtonChecked(IDC_LOGON_PROXY) == BST_CHECKED;
    m_bOperatorUser = IsDlgButtonChecked(IDC_LOGON_OPERATOR) == BST_CHECKED;
    // Reset on each check, so that with both proxy boxes clear GetProxy hands out no proxy from an
    // earlier attempt.
    m_bProxyInUse = FALSE;
    if (m_bOperatorUser) {
        // The operator's own proxy wins over a custom one that is ticked as well.
        char host[256]{};
        g_SettingsFiles.ReadIniString(host, sizeof(host), INI_KIND_SERVICE, "RuboOption", "RuboProxyDns", "");
        m_bProxyInUse = TRUE;
        m_strProxyHost = host;
        m_nProxyPort = g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "RuboOption", "RuboProxyPort", 0);
        m_bSocks5 = g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "RuboOption", "RuboUseSocket5", 0) != 0;
        // This proxy is used without authentication, so a name and password left from a custom
        // proxy are removed.
        m_bProxyAuth = FALSE;
        m_strProxyUser.clear();
        // Wiped before clear, which by itself only resets the length and leaves the characters in
        // memory.
        platform::WipeSecret(m_strProxyPassword);
        m_strProxyPassword.clear();
    } else if (m_bCustomProxy) {
        m_bProxyInUse = TRUE;
        m_strProxyHost = Trimmed(ComboText(IDC_LOGON_PROXY_HOST));
        if (m_strProxyHost.empty()) {
            return {IDS_LOGON_NO_PROXY_HOST, IDC_LOGON_PROXY_HOST};
        }
        unsigned long long port = 0;
        const std::string portText = Trimmed(ComboText(IDC_LOGON_PROXY_PORT));
        // Ports 1 to 65535 pass; 65536 exceeds the limit and 0 is refused by the second test.
        if (!ParseNumber(portText, 65535, port) || port == 0) {
            return {IDS_LOGON_NO_PROXY_PORT, IDC_LOGON_PROXY_PORT};
        }
        m_nProxyPort = static_cast<int>(port);
        m_bSocks5 = IsDlgButtonChecked(IDC_LOGON_SOCKS5) == BST_CHECKED;
        m_bProxyAuth = IsDlgButtonChecked(IDC_LOGON_PROXY_AUTH) == BST_CHECKED;
        // With authentication off, the name and password members keep their old values, but
        // GetProxy leaves them out.
        if (m_bProxyAuth) {
            m_strProxyUser = Trimmed(ComboText(IDC_LOGON_PROXY_USER));
            if (m_strProxyUser.empty()) {
                return {IDS_LOGON_NO_PROXY_USER, IDC_LOGON_PROXY_USER};
            }
            platform::WipeSecret(m_strProxyPassword);
            m_strProxyPassword = Trimmed(ComboText(IDC_LOGON_PROXY_PASSWORD));
            if (m_strProxyPassword.empty()) {
                return {IDS_LOGON_NO_PROXY_PASSWORD, IDC_LOGON_PROXY_PASSWORD};
            }
        }
    }
    return {};
}

BOOL CDlgLogonEx::CheckInput(BOOL showMessages) {
    const tagInputFault fault = ValidateInput();
    // No message number means the input passed and the members are filled.
    if (fault.uStringID == 0) {
        return TRUE;
    }
    // Silent calls come from the start-up with command-line values. Otherwise the window is shown
    // and raised first, so that the message box has a visible owner and the field at fault can
    // take the focus.
    if (showMessages) {
        ShowWindow(SW_SHOW);
        BringWindowToTop(m_hWnd);
        g_GlobalSettings.ShowMessageBox(m_hWnd, LoadText(fault.uStringID).c_str(),
                                        "提示:", MB_ICONINFORMATION);
        if (CWnd* control = GetDlgItem(fault.nControlID)) {
            GotoDlgCtrl(control);
        }
    }
    return FALSE;
}

tagLogonProxy CDlgLogonEx::GetProxy() {
    tagLogonProxy proxy;
    // No proxy was chosen at the last check, so the default-built value goes back unchanged.
    if (!m_bProxyInUse) {
        return proxy;
    }
    // The SOCKS version number itself: 5 for SOCKS5, 4 for SOCKS4.
    proxy.nProxyType = m_bSocks5 ? 5 : 4;
    proxy.strHost = m_strProxyHost;
    proxy.wPort = static_cast<WORD>(m_nProxyPort);
    if (m_bProxyAuth) {
        proxy.strUserName = m_strProxyUser;
        proxy.strPassword = m_strProxyPassword;
    }
    return proxy;
}

// Sends the record of the current log-on type over the link and tells whether it went out. It
// reads m_LogonRecord as ValidateInput left it and does not look at the controls, so the check has
// to come first.
BOOL CDlgLogonEx::SendLogonRequest(ISocketLine* link) {
    if (link == nullptr) {
        return 0;
    }
    tagMachineIdentity mi{};
    tagClientVersion cv{};
    g_GlobalSettings.GetMachineIdentity(mi);
    g_GlobalSettings.GetClientVersion(cv);
    const char* password = m_LogonRecord.szPassword;
    // Whether a request went out: a type whose ticket, code or address is missing sends none.
    BOOL sent = FALSE;
    // Taking the record by its own type keeps sizeof at the size of the whole structure, which is
    // the length sent.
    auto send = [link, &sent](const auto& record, BYTE sub) {
        sent = link->SendCommand(&record, sizeof(record), LS_MAIN_LOGON, sub, 0);
    };
    switch (m_nLogonType) {
    case LOGON_TYPE_MOBILE: {
        if (m_bMobileWeb) {
            // Without a return address from the web page nothing is sent and the result stays
            // FALSE.
            if (m_pMobileLogon && m_pMobileLogon->GetReturnUrl()[0] != '\0') {
                send(CLogonCodec::EncodeLogonWeb(m_pMobileLogon->GetReturnUrl(), mi, cv),
                     m_pMobileLogon->IsGDSettings() ? LS_SUB_LOGON_MOBILE_WEB2 : LS_SUB_LOGON_MOBILE_WEB);
            }
            return sent;
        }
        auto record = CLogonCodec::EncodeLogonMobile(m_LogonRecord.szMobile, password, mi, cv);
        send(record, LS_SUB_LOGON_MOBILE);
        // The record carries the password, so it is wiped as soon as SendCommand returns. The link
        // must therefore be finished with the buffer by then.
        platform::WipeSecret(&record, sizeof(record));
        return sent;
    }
    case LOGON_TYPE_ACCOUNT: {
        auto record = CLogonCodec::EncodeLogonAccount(m_LogonRecord.szAccount, password, mi, cv);
        send(record, LS_SUB_LOGON_ACCOUNT);
        platform::WipeSecret(&record, sizeof(record));
        return sent;
    }
    case LOGON_TYPE_GAMEID: {
        unsigned long long id = 0;
        // The result is not tested, because ValidateInput has already accepted this text.
        ParseNumber(m_LogonRecord.szGameID, 0xFFFFFFFFull, id);
        auto record = CLogonCodec::EncodeLogonGameID(static_cast<DWORD>(id), password, mi, cv);
        send(record, LS_SUB_LOGON_GAMEID);
        platform::WipeSecret(&record, sizeof(record));
        return sent;
    }
    case LOGON_TYPE_QUISP: {
        auto record = CLogonCodec::EncodeLogonQuisp(m_LogonRecord.szQuispAccount, password, mi, cv);
        send(record, LS_SUB_LOGON_QUISP);
        platform::WipeSecret(&record, sizeof(record));
        return sent;
    }
    case LOGON_TYPE_WEB:
        // The return address comes from the QUISP window, which serves both this type and the open
        // one below; either sends nothing while its value is empty.
        if (m_pQuispLogon && m_pQuispLogon->GetReturnUrl()[0] != '\0') {
            send(CLogonCodec::EncodeLogonWeb(m_pQuispLogon->GetReturnUrl(), mi, cv), LS_SUB_LOGON_WEB);
        }
        return sent;
    case LOGON_TYPE_OPEN:
        if (m_pQuispLogon && m_pQuispLogon->GetOpenLoginCode()[0] != '\0') {
            send(CLogonCodec::EncodeLogonOpen(m_pQuispLogon->GetOpenLoginCode(), mi, cv), LS_SUB_LOGON_OPEN);
        }
        return sent;
    case LOGON_TYPE_CMDLINE:
        if (g_szLogonTicket[0] != 0) {
            send(CLogonCodec::EncodeLogonCmdLine(g_szLogonTicket, mi, cv), LS_SUB_LOGON_CMDLINE);
        }
        // Done whether or not a ticket was sent; PLACE_NO_KIND means there is no kind to hand on.
        if (g_nAutoEnterKind != PLACE_NO_KIND) {
            SetViewPendingKind(static_cast<DWORD>(g_nAutoEnterKind));
        }
        return sent;
    default:
        return 0;
    }
}

void CDlgLogonEx::SetViewPendingKind(DWORD kindID) {
    // The view is held as a plain CWnd. A null pointer or a window of another class gives null
    // here, and the kind is then dropped.
    if (auto* view = dynamic_cast<CPlaceFormView*>(m_pView)) {
        view->SetPendingKind(static_cast<WORD>(kindID));
    }
}

// ---- The road's calls ----

void CDlgLogonEx::SetStatusText(LPCSTR text) {
    m_strStatus = text != nullptr ? text : "";
    if (m_hWnd != nullptr) {
        // The rectangle in which OnPaint draws the status; the two must stay the same, or part of
        // an old text remains.
        const RECT status{9, 92, 300, 112};
        InvalidateRect(&status, FALSE);
    }
}

void CDlgLogonEx::SetLoggedOnUser(DWORD userID, LPCSTR account) {
    // Has to be set before OnLogonSuccess: SaveSettings stores the account and password under this
    // number and stores neither while it is 0.
    m_dwLoggedOnUser = userID;
    m_strLoggedOnAccount = account != nullptr ? account : "";
}

void CDlgLogonEx::OnLogonFailed(LPCSTR text) {
    m_Progress.Stop();
    ShowWindow(SW_SHOW);
    BringWindowToTop(m_hWnd);
    ::SetActiveWindow(m_hWnd);
    if (text != nullptr && text[0] != 0) {
        g_GlobalSettings.ShowMessageBox(m_hWnd, text, "提示:", MB_ICONQUESTION);
    }
    // The failed attempt may have used a type without a tab. If the account or game ID tab is the
    // visible one, its type counts again, so the next OnOK checks the fields the user sees.
    const int tab = m_TabGroup.GetSelected();
    if (tab == LOGON_TYPE_ACCOUNT || tab == LOGON_TYPE_GAMEID) {
        m_nLogonType = tab;
    }
}

void CDlgLogonEx::Reshow() {
    // The same return to the front as after a failure, but without a message and without a change
    // of type.
    m_Progress.Stop();
    ShowWindow(SW_SHOW);
    BringWindowToTop(m_hWnd);
    ::SetActiveWindow(m_hWnd);
}

void CDlgLogonEx::OnLogonSuccess() {
    // From the first success on, OnInitDialog no longer uses the command line's account or ticket.
    ++m_nLogonCount;
    ShowWindow(SW_HIDE);
    g_LobbyOptions.SetRememberPassword(IsDlgButtonChecked(IDC_LOGON_REMEMBER) == BST_CHECKED);
    // Reads the remember box, so it must run while the window still exists.
    SaveSettings();
    if (m_Store.TakeKeyNotice()) {
        // The window goes now: the notice is the lobby's, not a box of a window that is gone.
        g_GlobalSettings.ShowGlobalMessage(kKeyRemadeText, kKeyRemadeNoticeMs, 0);
    }
    QueueLogonDownloads(g_pDownService);
    if (g_pLogoResource != nullptr) {
        g_pLogoResource->RefreshPictures();
    }
    // Only the window goes. The object keeps its count, its store and its brush for a later
    // log-on.
    DestroyWindow();
    m_Progress.Stop();
}

void CDlgLogonEx::SaveSettings() {
    auto writeText = [](LPCSTR key, LPCSTR value) {
        g_SettingsFiles.WriteIniString(INI_KIND_USER, "OptionsLogon", key, value);
    };
    // A log-on with the command line's game ID is not the user's choice in the window, so the
    // remembered type and server stay as they were.
    if (!m_bFromCmdGameID) {
        g_SettingsFiles.WriteIniInt(INI_KIND_USER, "OptionsLogon", "LogonTypeV1", m_nLogonType);
        writeText("LastServer", m_szServerText);
    }
    // The web and open types and the mobile web page use no account or password typed here, so
    // there is nothing to store under the user's number.
    const bool keepsAccount = m_nLogonType != LOGON_TYPE_WEB && m_nLogonType != LOGON_TYPE_OPEN &&
                              !(m_nLogonType == LOGON_TYPE_MOBILE && m_bMobileWeb);
    if (keepsAccount && m_dwLoggedOnUser != 0) {
        writeText("LastUserID",
                  platform::FormatString("%lu", static_cast<unsigned long>(m_dwLoggedOnUser)).c_str());
        m_Store.WriteValue(m_dwLoggedOnUser, "UserAccount", m_strLoggedOnAccount.c_str());
        const bool remember = IsDlgButtonChecked(IDC_LOGON_REMEMBER) == BST_CHECKED;
        // With the box clear an empty text is written in place of the password, so one stored at
        // an earlier log-on is not left standing.
        m_Store.WritePassword(m_dwLoggedOnUser,
                              remember ? std::string(m_LogonRecord.szPassword) : std::string());
        if (m_nLogonType == LOGON_TYPE_QUISP) {
            m_Store.WriteValue(m_dwLoggedOnUser, "QuispUserAccount", m_LogonRecord.szQuispAccount);
        }
        if (m_nLogonType == LOGON_TYPE_MOBILE) {
            m_Store.WriteValue(m_dwLoggedOnUser, "UserMobileNum", m_LogonRecord.szMobile);
        }
    }
    writeText("UserProxy", m_bCustomProxy ? "1" : "0");
    // With the proxy off its details are left as stored, so they are back in the fields the next
    // time the window opens.
    if (m_bCustomProxy) {
        writeText("ProxyServer", m_strProxyHost.c_str());
        writeText("Socke5", m_bSocks5 ? "1" : "0");
        g_SettingsFiles.WriteIniInt(INI_KIND_USER, "OptionsLogon", "ProxyPort", m_nProxyPort);
        writeText("UserCheck", m_bProxyAuth ? "1" : "0");
        if (m_bProxyAuth) {
            writeText("ProxyName", m_strProxyUser.c_str());
            m_Store.WriteProxyPassword(m_strProxyPassword);
        }
    }
    g_SettingsFiles.WriteDirIniString(kUserIni, "Connection", "RuboUser", m_bOperatorUser ? "1" : "0", TRUE);
}

// ---- Buttons ----

void CDlgLogonEx::OnOK() {
    if (!CheckInput(TRUE)) {
        return;
    }
    // A server typed by hand has no selection. It is added to the list if it is new and selected,
    // which gives GetServerEntry an entry to report.
    if (m_ServerCombo.GetCurSel() < 0) {
        int found = m_ServerCombo.FindStringExact(-1, m_szServerText);
        if (found < 0) {
            found = m_ServerCombo.AddString(m_szServerText);
        }
        m_ServerCombo.SetCurSel(found);
    }
    const int kind = m_KindCombo.GetCurSel();
    // The entry for no game goes the same way, with kNoAutoKind as its number.
    if (kind >= 0) {
        const DWORD kindID = static_cast<DWORD>(m_KindCombo.GetItemData(kind));
        g_LobbyOptions.m_nAutoGameKind = static_cast<int>(kindID);
        SetViewPendingKind(kindID);
    }
    m_Progress.ShowWindow(SW_SHOW);
    m_Progress.Start();
    if (m_pView != nullptr) {
        // Posted, so this handler has returned before the view starts to connect.
        m_pView->PostMessage(WM_COMMAND, IDM_CONNECT_LOGON, 0);
    }
}

void CDlgLogonEx::OnCancel() {
    CWinApp* app = AfxGetApp();
    // Leaving the log-on closes the main window rather than just this dialog.
    if (CWnd* main = app != nullptr ? app->GetMainWnd() : nullptr) {
        main->PostMessage(WM_CLOSE, 0, 0);
    }
}

void CDlgLogonEx::OnCloseButton() {
    OnCancel();
}

void CDlgLogonEx::OnOpenFirst() {
    ShowOpenLogon(1);
}

void CDlgLogonEx::OnOpenSecond() {
    ShowOpenLogon(2);
}

void CDlgLogonEx::OpenServiceAddress(LPCSTR section, LPCSTR key, const std::string& fallback) {
    char address[260]{};
    g_SettingsFiles.ReadIniString(address, sizeof(address), INI_KIND_SERVICE, section, key, fallback.c_str());
    // Both the setting and the fallback pass this test; a value that is no web address opens
    // nothing and gives no message.
    if (IsWebAddress(address)) {
        ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWMAXIMIZED);
    }
}

void CDlgLogonEx::OnActivate() {
    char mobile[16]{};
    ::GetWindowText(m_AccountCombos[LOGON_TYPE_MOBILE].m_hWnd, mobile, sizeof(mobile));
    char address[260]{};
    g_SettingsFiles.ReadIniString(address, sizeof(address), INI_KIND_SERVICE, "RegOption",
                                  mobile[0] != 0 ? "MoblieAtvUrl1" : "MoblieAtvUrl2", "");
    std::string url = address;
    // With a number in the field the first address is used and the encoded number is appended, so
    // that setting must end where the number belongs. Without one the second address is used as it
    // stands.
    if (mobile[0] != 0) {
        std::string encoded;
        UrlEncode(mobile, encoded);
        url += encoded;
    }
    // Tested after the number is appended, so the whole address is covered. A missing setting
    // leaves an empty text or the bare number, and neither passes.
    if (IsWebAddress(url.c_str())) {
        g_GlobalSettings.OpenUrlInBrowser(url.c_str(), FALSE);
    }
}

void CDlgLogonEx::OnFindPassword() {
    char address[260]{};
    g_SettingsFiles.ReadIniString(address, sizeof(address), INI_KIND_SERVICE, "URL", "FindPsw", "");
    if (IsWebAddress(address)) {
        g_GlobalSettings.OpenUrlInBrowser(address, FALSE);
    }
    CountClick("A7");
}

void CDlgLogonEx::OnHelp() {
    OpenServiceAddress("URL", "Corvane_Help", g_GlobalSettings.GetServicePage("/service/complain/"));
}

void CDlgLogonEx::OnBanner() {
    OpenServiceAddress("URL", "Corvane_LogonAD", g_GlobalSettings.GetServicePage(""));
}

void CDlgLogonEx::OnAdvanced() {
    // Flipped first: SetWindowPos below runs OnSize before it returns, and ApplyRegion reads this
    // flag there.
    m_bAdvancedOpen = !m_bAdvancedOpen;
    RECT window{};
    GetWindowRect(&window);
    // Closed, the window is as high as the background picture; its width does not change.
    const int height = m_bAdvancedOpen ? FULL_HEIGHT : m_rcNormal.bottom;
    SetWindowPos(nullptr, 0, 0, window.right - window.left, height, SWP_NOMOVE | SWP_NOZORDER);
    m_AdvancedButton.LoadRgnImage(g_GlobalSettings.GetSkinPath(m_bAdvancedOpen
                                                                   ? "\\LOGON\\BTN_ADV_OPTION_UP.BMP"
                                                                   : "\\LOGON\\BTN_ADV_OPTION_DOWN.BMP"),
                                  kKey);
    m_AdvancedButton.Invalidate(FALSE);
    ApplyRegion();
    ShowAdvancedArea();
    Invalidate(FALSE);
    CountClick("A9");
}

void CDlgLogonEx::OnRemember() {
    // Only warns the user; the choice itself is saved in OnLogonSuccess.
    if (IsDlgButtonChecked(IDC_LOGON_REMEMBER) == BST_CHECKED) {
        g_GlobalSettings.ShowGlobalMessage("为了避免你的帐号被盗，请勿在公共使用环境中使用记录密码功能！",
                                           5000, 0);
    }
    CountClick("A6");
}

void CDlgLogonEx::OnProxy() {
    m_bCustomProxy = IsDlgButtonChecked(IDC_LOGON_PROXY) == BST_CHECKED;
    if (m_bCustomProxy) {
        // The custom and the operator's proxy exclude each other. CheckDlgButton sends no click
        // notice, so clearing the other box does not run its handler and the member has to be set
        // here.
        CheckDlgButton(IDC_LOGON_OPERATOR, BST_UNCHECKED);
        m_bOperatorUser = FALSE;
    }
    EnableProxyFields();
}

void CDlgLogonEx::OnOperator() {
    m_bOperatorUser = IsDlgButtonChecked(IDC_LOGON_OPERATOR) == BST_CHECKED;
    if (m_bOperatorUser) {
        CheckDlgButton(IDC_LOGON_PROXY, BST_UNCHECKED);
        m_bCustomProxy = FALSE;
        // Clearing the custom box ran no handler, so its fields are disabled from here.
        EnableProxyFields();
        g_GlobalSettings.ShowGlobalMessage("非Rubo用户会导致网络缓慢！请确认您是否Rubo用户", 5000, 0);
    }
    CountClick("A8");
}

void CDlgLogonEx::OnProxyAuth() {
    EnableProxyFields();
}

// ---- Painting and the window's shape ----

void CDlgLogonEx::ApplyRegion() {
    HRGN region = CreateRegionFromBitmap(m_Background.GetBitmap(), kKey, 0);
    // Without a region the window keeps the shape it has.
    if (region == nullptr) {
        return;
    }
    if (m_bAdvancedOpen) {
        // Starts 10 pixels above the normal bottom, so that the two shapes overlap and the panel's
        // rounded upper corners leave no gap. The extra 1 is there because a region excludes its
        // right and bottom edges.
        HRGN area =
            CreateRoundRectRgn(0, m_rcNormal.bottom - 10, m_rcNormal.right + 1, FULL_HEIGHT + 1, 9, 9);
        CombineRgn(region, region, area, RGN_OR);
        DeleteObject(area);
    }
    // The system takes over this region, which is why only the panel's own one is deleted above.
    SetWindowRgn(m_hWnd, region, TRUE);
}

// The advanced options' controls lie below the window's normal height: while the area is closed they
// are hidden, so that they neither stand outside the window nor take the keyboard through Tab.
void CDlgLogonEx::ShowAdvancedArea() {
    for (const UINT id : kAdvancedControls) {
        ::ShowWindow(::GetDlgItem(m_hWnd, static_cast<int>(id)), m_bAdvancedOpen ? SW_SHOW : SW_HIDE);
    }
}

void CDlgLogonEx::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // The size can change before LoadPictures has run, when there is no picture to take a shape
    // from.
    if (!m_Background.IsNull()) {
        ApplyRegion();
    }
}

BOOL CDlgLogonEx::OnEraseBkgnd(CDC*) {
    // OnPaint covers the window with the panel and the picture, so an erase before it would only
    // flicker.
    return TRUE;
}

void CDlgLogonEx::OnPaint() {
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(m_hWnd, &ps);
    CDC dc(hdc);
    const int normalHeight = m_rcNormal.bottom;
    if (m_bAdvancedOpen) {
        const int top = FULL_HEIGHT - normalHeight + 38;
        HBRUSH fill = CreateSolidBrush(RGB(59, 175, 233));
        HPEN outer = CreatePen(PS_SOLID, 1, RGB(0, 122, 185));
        HGDIOBJ oldBrush = SelectObject(hdc, fill);
        HGDIOBJ oldPen = SelectObject(hdc, outer);
        // The panel begins at the higher of the two values, so its upper edge lies at least 10
        // pixels above the bottom of the background picture.
        RoundRect(hdc, 0, std::min(top, normalHeight - 10), m_rcNormal.right, FULL_HEIGHT, 9, 9);
        HPEN inner = CreatePen(PS_SOLID, 1, RGB(156, 222, 246));
        SelectObject(hdc, inner);
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        RoundRect(hdc, 1, std::min(top, normalHeight - 10) + 1, m_rcNormal.right - 1, FULL_HEIGHT - 1, 9, 9);
        // The two fields behind the options use the brush that OnCtlColor gives the labels and
        // boxes on them, so these show no edge.
        SelectObject(hdc, m_hBackBrush);
        SelectObject(hdc, GetStockObject(NULL_PEN));
        RoundRect(hdc, 16, 291, 339, 365, 9, 9);
        RoundRect(hdc, 16, 375, 339, 505, 9, 9);
        // The original brush and pen go back before the deletes, because GDI does not delete an
        // object that is still selected.
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(fill);
        DeleteObject(outer);
        DeleteObject(inner);
    }
    // Drawn after the panel, so the picture covers the panel's upper edge.
    m_Background.DrawImage(&dc, 0, 0);

    HGDIOBJ oldFont = SelectObject(hdc, CSkinResource::m_HFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    auto text = [hdc](LPCSTR s, RECT r) { DrawText(hdc, s, -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER); };
    const bool mobile = m_TabGroup.GetSelected() == LOGON_TYPE_MOBILE;
    // The mobile label is one character longer, so it starts 12 pixels further left and ends
    // before the combo.
    text(m_strLabel.c_str(), mobile ? RECT{12, 141, 70, 165} : RECT{24, 141, 70, 165});
    if (mobile) {
        text("★首次使用Tovik手机号码登录请先进行激活", RECT{105, 238, 340, 258});
    }
    text("密  码：", RECT{24, 163, 74, 183});
    text("记住密码", RECT{286, 163, 345, 183});
    text("其  它：", RECT{24, 185, 74, 205});
    text("Rubo用户", RECT{31, 256, 95, 276});
    // The status has to stay inside the area that SetStatusText invalidates.
    text(m_strStatus.c_str(), RECT{9, 92, 300, 112});
    if (m_bAdvancedOpen) {
        text("登陆选项", RECT{38, 285, 98, 298});
        text("使用代理", RECT{58, 369, 120, 384});
    }
    SelectObject(hdc, oldFont);
    EndPaint(m_hWnd, &ps);
}

HBRUSH CDlgLogonEx::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (nCtlColor == CTLCOLOR_STATIC && pWnd != nullptr) {
        const int id = pWnd->GetDlgCtrlID();
        // A disabled edit asks for its colours as a static control does. The four proxy fields are
        // left to the base class, or they would take the look of a label while the proxy is off.
        if (id != IDC_LOGON_PROXY_HOST && id != IDC_LOGON_PROXY_PORT && id != IDC_LOGON_PROXY_USER &&
            id != IDC_LOGON_PROXY_PASSWORD) {
            ::SetBkMode(pDC->m_hDC, TRANSPARENT);
            return m_hBackBrush;
        }
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CDlgLogonEx::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // The banner is a static control and gets mouse hits only through SS_NOTIFY in its template
    // style; without that neither this cursor nor OnBanner would work.
    if (pWnd != nullptr && pWnd->GetDlgCtrlID() == IDC_LOGON_BANNER) {
        ::SetCursor(LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_LOGON_HAND)));
        return TRUE;
    }
    return CDialog::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CDlgLogonEx::OnNcHitTest(CPoint point) {
    const LRESULT hit = CDialog::OnNcHitTest(point);
    // The hit test brings screen coordinates, while the strip is measured in client ones.
    POINT client{point.x, point.y};
    ::ScreenToClient(m_hWnd, &client);
    // The top strip drags the window as a caption would.
    if (hit == HTCLIENT && client.y >= 0 && client.y < kNormalCaptionHeight && client.x < 385) {
        return HTCAPTION;
    }
    return hit;
}

BOOL CDlgLogonEx::PreTranslateMessage(MSG* pMsg) {
    if (m_ToolTip.m_hWnd != nullptr) {
        // The tooltip learns of mouse moves over the controls only through this relay. It comes
        // before the base call, which may consume the message.
        m_ToolTip.RelayEvent(pMsg);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgLogonEx::SayKeyRemade() {
    // The window is tested first: without one the store is not asked, and the notice is left for a
    // later call, such as the one in OnLogonSuccess.
    if (m_hWnd != nullptr && m_Store.TakeKeyNotice()) {
        PostMessage(WM_LOGON_KEY_NOTICE, 0, 0);
    }
}

LRESULT CDlgLogonEx::OnKeyNotice(WPARAM, LPARAM) {
    // Runs from the posted message, so the box does not hold up the reading of accounts and
    // passwords that raised the notice.
    g_GlobalSettings.ShowMessageBox(m_hWnd, kKeyRemadeText, "提示:", MB_ICONINFORMATION);
    return 0;
}

BEGIN_MESSAGE_MAP(CDlgLogonEx, CDialog)
ON_MESSAGE(WM_TAB_SELECTED, &CDlgLogonEx::OnSetLogonType)
ON_MESSAGE(WM_LOGON_KEY_NOTICE, &CDlgLogonEx::OnKeyNotice)
ON_BN_CLICKED(IDC_LOGON_CLOSE, &CDlgLogonEx::OnCloseButton)
ON_BN_CLICKED(IDC_LOGON_REGISTER, &CDlgLogonEx::OnRegister)
ON_BN_CLICKED(IDC_LOGON_ACTIVATE, &CDlgLogonEx::OnActivate)
ON_BN_CLICKED(IDC_LOGON_FIND_PASSWORD, &CDlgLogonEx::OnFindPassword)
ON_BN_CLICKED(IDC_LOGON_HELP, &CDlgLogonEx::OnHelp)
ON_BN_CLICKED(IDC_LOGON_CLEAR_ACCOUNT, &CDlgLogonEx::OnClearAccount)
ON_BN_CLICKED(IDC_LOGON_REMEMBER, &CDlgLogonEx::OnRemember)
ON_BN_CLICKED(IDC_LOGON_ADVANCED, &CDlgLogonEx::OnAdvanced)
ON_BN_CLICKED(IDC_LOGON_PROXY, &CDlgLogonEx::OnProxy)
ON_BN_CLICKED(IDC_LOGON_OPERATOR, &CDlgLogonEx::OnOperator)
ON_BN_CLICKED(IDC_LOGON_PROXY_AUTH, &CDlgLogonEx::OnProxyAuth)
ON_BN_CLICKED(IDC_LOGON_OPEN_FIRST, &CDlgLogonEx::OnOpenFirst)
ON_BN_CLICKED(IDC_LOGON_OPEN_SECOND, &CDlgLogonEx::OnOpenSecond)
ON_STN_CLICKED(IDC_LOGON_BANNER, &CDlgLogonEx::OnBanner)
ON_EN_CHANGE(IDC_LOGON_PASSWORD, &CDlgLogonEx::OnPasswordChange)
ON_CBN_SELCHANGE(IDC_LOGON_MOBILE, &CDlgLogonEx::OnMobileSelChange)
ON_CBN_SELCHANGE(IDC_LOGON_ACCOUNT, &CDlgLogonEx::OnAccountSelChange)
ON_CBN_SELCHANGE(IDC_LOGON_GAMEID, &CDlgLogonEx::OnGameIDSelChange)
ON_CBN_SELCHANGE(IDC_LOGON_QUISP, &CDlgLogonEx::OnQuispSelChange)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgLogonEx, CDialog)
