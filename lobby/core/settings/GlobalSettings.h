#pragma once
// The lobby's one settings object: the folders of the program, the user's data and the skin, the
// paths of the settings files, the logged-on user, the automatic log-on record, the sub-station,
// the display colours, the FlagSort table, the outside components it loads and the two message
// windows; and the utilities every part of the lobby calls on it. Loaded once at start-up, saved
// once when the main window goes.

#include "lobby/core/identity/ClientIdentity.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/AutoLogonInfo.h"
#include "lobby/core/settings/LogonUserInfo.h"
#include "lobby/core/settings/NoticeToast.h"
#include "platform/base/Types.h"

#include <array>
#include <string>

class CPropertyOperateHelper;
class CQuerelHelper;
class ICallMethod;
class ILogonStatusLine;
class IPropertyOperate;

// The outside components that the settings object loads and releases when it goes. The program
// installs them before the load; without them the load fails, as it does when the logo and avatar
// resources cannot be loaded.
class ISettingsComponents {
public:
    virtual ~ISettingsComponents() = default;
    // The logo and avatar resource component; FALSE stops the lobby from starting.
    virtual BOOL CreateLogoResource() = 0;
    // Releases every component that was loaded (each its release operation, then its module).
    virtual void ReleaseComponents() = 0;
    // The loaders of the complaint form and of the props client, loaded when first needed; null
    // where the program offers none (those features are then off).
    virtual CQuerelHelper* ComplaintLoader() { return nullptr; }
    virtual CPropertyOperateHelper* PropsClientLoader() { return nullptr; }
};

class CGlobalSettings {
public:
    CGlobalSettings();
    ~CGlobalSettings();
    CGlobalSettings(const CGlobalSettings&) = delete;
    CGlobalSettings& operator=(const CGlobalSettings&) = delete;

    void SetComponents(ISettingsComponents* components) { m_pComponents = components; }
    // The notice toast the notice calls reach; the program installs its own (null: notices go
    // nowhere).
    void SetNoticeToast(INoticeToast* toast) { m_pNoticeToast = toast; }

    // The start-up load; FALSE makes the start-up fail.
    BOOL Load();
    // The log-on and colour options, the room options, [UserCookie] AcceptAllProp and the user cache.
    void SaveOnExit();

    // The record handed over by the program that started the lobby, or null.
    tagAutoLogonInfo* GetAutoLogonInfo();
    // A non-zero flag copies the record (texts cut to 31 and 15 characters); 0 clears it.
    void SetAutoLogonInfo(int flag, const tagAutoLogonInfo* info);
    // Wipes the record's password once the log-on window has taken it.
    void WipeAutoLogonSecret();

    void LoadSubStation();
    BOOL LoadFlagSort();
    // The low word names a flag id, the high word is the fallback.
    int GetFlagSortValue(int value) const;
    void LoadUserCache();
    BOOL SaveUserCache();
    void CopyUsersIni();
    // After each successful log-on reply: the log-on window's status line says the game list is
    // coming, the crash report learns the user, the props client is loaded once.
    void OnLogonSucceeded(ILogonStatusLine* logonWindow);

    // Loads the props client when it is not loaded yet and gives it the program folder.
    void InitPropsClient();
    // The props client, or null while it is not loaded.
    IPropertyOperate* GetPropsClient() const;
    // The complaint form for the logged-on user; FALSE without a complaint server, without a
    // log-on, or when the component cannot be created (its loader keeps the error text).
    // `position` is the caller's 272-byte complaint record.
    BOOL ShowComplaintForm(ICallMethod* callMethod, LPCVOID position, int memberLevel);

    // Settings files by kind (1 user options, 2 service options) and by folder.
    LPCSTR GetIniPath(int kind) const { return g_SettingsFiles.GetIniPath(kind); }
    DWORD ReadIniString(LPSTR buffer, DWORD size, int kind, LPCSTR section, LPCSTR key, LPCSTR def) const;
    int ReadIniInt(int kind, LPCSTR section, LPCSTR key, int def) const;
    void WriteIniInt(int kind, LPCSTR section, LPCSTR key, int value) const;
    DWORD ReadDirIniString(LPSTR buffer, DWORD size, LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR def,
                           BOOL dataFolder) const;
    int ReadDirIniInt(LPCSTR file, LPCSTR section, LPCSTR key, int def, BOOL dataFolder) const;
    void WriteDirIniString(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value, BOOL dataFolder) const;
    void WriteDirIniInt(LPCSTR file, LPCSTR section, LPCSTR key, int value, BOOL dataFolder) const;

    // Skin folder + the relative path ("\Orbel\BTN_FAST_ENTER.BMP"), valid until the same thread
    // calls again (each thread has its own answer).
    LPCSTR GetSkinPath(LPCSTR relative);
    // A page of the service's web site: [Service] WebSite of the service options INI followed by the
    // path; empty when no site is configured.
    std::string GetServicePage(LPCSTR path) const;

    // The skinned box, top-most, owned by the given window.
    int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) const;
    // The skinned box, top-most, without owner; caption "系统消息：" when null.
    int ShowSystemMessage(LPCSTR caption, LPCSTR text, UINT flags) const;
    int ShowSystemMessageID(LPCSTR caption, UINT stringId, UINT flags) const;
    void ShowGlobalMessage(LPCSTR text, int milliseconds, int kind);
    void HideGlobalMessage();

    BOOL GetClientVersion(tagClientVersion& version) const;
    BOOL GetMachineIdentity(tagMachineIdentity& identity);
    BOOL GetNetbiosAddresses();
    // Opens the address in the browser; only http and https addresses are opened.
    BOOL OpenUrlInBrowser(LPCSTR url, BOOL maximise) const;
    BOOL DownloadGameInstaller(LPCSTR gameTitle, LPCSTR gameName) const;
    // The address DownloadGameInstaller opens; empty when none is configured.
    std::string GameInstallerUrl(LPCSTR gameName) const;
    BOOL GetGameModuleVersion(LPCSTR gameName, DWORD& version, DWORD& fileVersion) const;
    static std::string ScrambleText(LPCSTR text);
    static std::string UnscrambleText(LPCSTR text);

    // Closes the notice toast; the program does it before its windows go.
    void DestroyMessageWindows();

    // Fields in the order the lobby keeps them.
    int m_bAutoLogon = 0;
    tagAutoLogonInfo m_AutoLogonInfo{};
    int m_nClientVersion = 2012;
    char m_szSkinFolder[MAX_PATH]{};
    char m_szProgramFolder[MAX_PATH]{}; // ends in a backslash
    char m_szDataFolder[MAX_PATH]{};    // ends in a backslash
    char m_szUserIni[MAX_PATH]{};
    char m_szServiceIni[MAX_PATH]{};
    char m_szCallMePage[MAX_PATH]{};
    int m_bAcceptAllProp = 1;
    tagLogonUserInfo m_LogonUser{};
    tagSubStationInfo m_SubStation{};
    WORD m_wComplaintPort = 0;
    BYTE m_cbComplaintAddress[4]{};
    int m_bExitPage = 0;
    DWORD m_dwLogonTick = 0;
    COLORREF m_crGlory = 0;
    COLORREF m_crGloryTable = 0;
    COLORREF m_crFriend = 0;
    int m_nFlagSort[128]{};
    int m_bFlagSortOn = 0;
    COLORREF m_crMember = 0;
    // The adapter table of GetNetbiosAddresses.
    std::array<std::array<BYTE, 6>, 2> m_Adapters{};

private:
    void WriteRegistryPaths() const;
    void LoadColours();

    ISettingsComponents* m_pComponents = nullptr;
    bool m_bComponentsCreated = false;
    INoticeToast* m_pNoticeToast = nullptr;
};

extern CGlobalSettings g_GlobalSettings;

// The skinned box, not top-most, owned by the given window.
int SkinMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

// Parses "RGB(r,g,b)"; FALSE (colour unchanged) unless one of the three numbers is not 0.
BOOL ParseRgbText(LPCSTR text, COLORREF& colour);
