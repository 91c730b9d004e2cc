/*
 * Fills the lobby's settings object at start-up and answers the rest of the program from it. Load
 * settles the folders first, because the INI paths, service pages, options and colours are all
 * found through them, and it needs SetComponents to have been called before. The user cache is a
 * section of the accounts file named after the logged-on user's ID, so it means something only
 * once that ID is set. Many of the later methods merely pass the call on to the settings files,
 * the skinned box, the toast or the identity builder.
 */
#include "lobby/core/settings/GlobalSettings.h"

#include "lobby/core/loaders/DownServiceHelper.h"

#include "lobby/core/crash/CrashReport.h"
#include "lobby/core/diagnostics/SystemInfo.h"
#include "lobby/core/identity/MachineIdentityBuilder.h"
#include "lobby/core/loaders/DownServiceHelper.h"
#include "lobby/core/loaders/PropertyOperateHelper.h"
#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/AccountsText.h"
#include "lobby/core/settings/LogonStatusLine.h"
#include "lobby/core/version/GameModuleVersion.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/skin/SkinMessageBox.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Folders.h"
#include "platform/sys/MachineIdentity.h"
#include "platform/sys/Path.h"
#include "platform/sys/Process.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Registry.h"
#include "platform/sys/Time.h"
#include "platform/user/StringTable.h"
#include "platform/user/WindowState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Constructed before main and destroyed after it returns, so the components object given to
// SetComponents must outlive main.
CGlobalSettings g_GlobalSettings;

namespace {

constexpr const char* kUsersIni = "Users.INI";

// Takes the destination as an array so that its size travels with the type; a plain char pointer
// does not compile here.
template <std::size_t N> void CopyText(char (&field)[N], std::string_view text) {
    platform::CopyGbk(field, text);
}

// Adds the backslash only where it is missing, so folders with and without a closing one both
// work. An empty folder gives the bare name, not a path from the root.
std::string JoinPath(const char* folder, const char* name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '\\') {
        path += '\\';
    }
    return path + name;
}

// Clears the whole record first, so that no page, room limit or ID of an earlier station lingers
// under the default title.
void SetDefaultSubStation(tagSubStationInfo& station) {
    station = tagSubStationInfo{};
    CopyText(station.szTitle, "Vantorio");
}

} // namespace

// Red lands in the lowest byte: "RGB(255,128,0)" gives 0x000080FF. Black counts as no colour
// given, so the caller's default survives it just as it survives a missing or malformed text.
BOOL ParseRgbText(LPCSTR text, COLORREF& colour) {
    int red = 0, green = 0, blue = 0;
    if (text == nullptr || std::sscanf(text, "RGB(%d,%d,%d)", &red, &green, &blue) != 3) {
        return FALSE;
    }
    if (red == 0 && green == 0 && blue == 0) {
        return FALSE;
    }
    colour = static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
    return TRUE;
}

CGlobalSettings::CGlobalSettings() {
    // Gives the station a title even when Load fails before it reaches LoadSubStation.
    SetDefaultSubStation(m_SubStation);
}

CGlobalSettings::~CGlobalSettings() {
    if (m_pComponents != nullptr && m_bComponentsCreated) {
        m_pComponents->ReleaseComponents();
    }
    // Both the hand-over record and the log-on key can hold a password, so they are overwritten
    // before the memory is given up.
    platform::WipeSecret(&m_AutoLogonInfo, sizeof(m_AutoLogonInfo));
    platform::WipeSecret(m_LogonUser.szLogonKey, sizeof(m_LogonUser.szLogonKey));
}

BOOL CGlobalSettings::Load() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    m_nClientVersion = LOBBY_CLIENT_VERSION.dwMainVersion;
    // Starts with nobody logged on: user ID 0 is what SaveUserCache and the complaint form test
    // for.
    m_LogonUser = tagLogonUserInfo{};

    const std::string program = platform::ProgramFolder();
    if (program.empty()) {
        return FALSE;
    }
    // The closing backslash is part of the stored folder; the skin path below appends "Skin\"
    // straight to it.
    CopyText(m_szProgramFolder, program + "\\");

    // From Vista on ordinary users cannot write under Program Files, so the user's files live in
    // the roaming profile. Older systems keep them beside the program.
    if (IsVistaOrLater()) {
        char appData[MAX_PATH]{};
        GetEnvironmentVariable("APPDATA", appData, sizeof(appData));
        CopyText(m_szDataFolder, platform::FormatString("%s\\Vantorio\\", appData));
        // The lobby writes its settings here from the first start on, so the folder must exist.
        platform::CreateFolderTree(m_szDataFolder);
        // Must follow the folder's creation, since CopyFile does not create missing directories.
        CopyUsersIni();
    } else {
        CopyText(m_szDataFolder, m_szProgramFolder);
    }
    WriteRegistryPaths();

    CopyText(m_szUserIni, JoinPath(m_szDataFolder, "UserData.ini"));
    CopyText(m_szServiceIni, JoinPath(m_szDataFolder, "CorvaneRes.ini"));
    // GetServicePage on the next line already reads an INI through g_SettingsFiles, as do the
    // option loads after it, so the folders have to be handed over first.
    g_SettingsFiles.SetFolders(m_szProgramFolder, m_szDataFolder);
    CopyText(m_szCallMePage, GetServicePage("/CorvaneJump/callme/"));

    g_LobbyOptions.Load();
    LoadRoomOptions();

    // Without the key the folder ends in "Skin\Default". It carries no closing backslash, which is
    // why the relative paths given to GetSkinPath begin with one.
    char skin[64]{};
    ReadIniString(skin, sizeof(skin), INI_KIND_USER, "OptionsSkin", "SkinPath", "Default");
    CopyText(m_szSkinFolder, platform::FormatString("%sSkin\\%s", m_szProgramFolder, skin));

    // Relative paths now resolve against the program folder, wherever the lobby was started from.
    SetCurrentDirectory(m_szProgramFolder);
    // The crash report writes its two files into the user data folder (without the closing
    // backslash): the program folder is read-only to the programs.
    std::string reports(m_szDataFolder);
    if (!reports.empty() && reports.back() == '\\') {
        reports.pop_back();
    }
    lobby::g_CrashReport.SetFolder(reports.c_str());

    if (m_pComponents == nullptr || !m_pComponents->CreateLogoResource()) {
        return FALSE;
    }
    // Set only after the resource was created; the destructor tests it, so a start that failed
    // here releases nothing.
    m_bComponentsCreated = true;

    LoadSubStation();
    LoadColours();
    if (ReadIniInt(INI_KIND_SERVICE, "GloryComm", "ClientFlagSort", 0) != 0) {
        LoadFlagSort();
        m_bFlagSortOn = 1;
    }
    m_bAcceptAllProp = ReadIniInt(INI_KIND_USER, "UserCookie", "AcceptAllProp", 1);
    return TRUE;
}

void CGlobalSettings::WriteRegistryPaths() const {
    // The size of a REG_SZ value counts the closing null: "C:\Lobby\" has 9 characters and is
    // stored with size 10.
    const auto size = static_cast<DWORD>(std::strlen(m_szProgramFolder) + 1);
    for (auto [root, key] : {std::pair{HKEY_CURRENT_USER, "Software\\Mossgate\\Share"},
                             std::pair{HKEY_LOCAL_MACHINE, "Software\\Vantorio\\Share"}}) {
        HKEY handle = nullptr;
        // A root that refuses the key is passed over and the start goes on; writing under
        // HKEY_LOCAL_MACHINE normally needs administrator rights.
        if (RegCreateKeyEx(root, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &handle,
                           nullptr) == ERROR_SUCCESS) {
            RegSetValueEx(handle, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(m_szProgramFolder), size);
            RegCloseKey(handle);
        }
    }
}

void CGlobalSettings::LoadColours() {
    // The user's list text colour is the default for three of the four colours, so g_LobbyOptions
    // must be loaded before this runs.
    const COLORREF listText = g_LobbyOptions.m_crUserListText;
    m_crGlory = listText;
    m_crGloryTable = 0;
    m_crMember = listText;
    m_crFriend = listText;
    const struct {
        const char* section;
        const char* key;
        COLORREF* colour;
    } colours[] = {{"GloryColor", "AllColor", &m_crGlory},
                   {"GloryColor", "TableColor", &m_crGloryTable},
                   {"MemberColor", "AllColor", &m_crMember},
                   {"FriendColor", "FriendColor", &m_crFriend}};
    for (const auto& entry : colours) {
        char text[32]{};
        ReadIniString(text, sizeof(text), INI_KIND_SERVICE, entry.section, entry.key, "");
        // The result can be ignored because ParseRgbText leaves the colour untouched on failure: a
        // missing key reads as an empty text and keeps the default set above.
        ParseRgbText(text, *entry.colour);
    }
}

void CGlobalSettings::SaveOnExit() {
    g_LobbyOptions.Save();
    SaveRoomOptions();
    WriteIniInt(INI_KIND_USER, "UserCookie", "AcceptAllProp", m_bAcceptAllProp);
    // Does nothing when nobody logged on, so a lobby closed at the log-on window leaves the
    // accounts file as it was.
    SaveUserCache();
}

// Hands out the object's own record, not a copy: a later SetAutoLogonInfo or WipeAutoLogonSecret
// changes what the pointer shows.
tagAutoLogonInfo* CGlobalSettings::GetAutoLogonInfo() {
    return m_bAutoLogon ? &m_AutoLogonInfo : nullptr;
}

void CGlobalSettings::SetAutoLogonInfo(int flag, const tagAutoLogonInfo* info) {
    // Wiped before the checks, so that clearing the record also removes an old password. For the
    // same reason info must not be the pointer GetAutoLogonInfo returned: it would be erased
    // before it is copied.
    platform::WipeSecret(&m_AutoLogonInfo, sizeof(m_AutoLogonInfo));
    m_bAutoLogon = 0;
    if (flag == 0 || info == nullptr) {
        return;
    }
    std::memcpy(&m_AutoLogonInfo, info, sizeof(m_AutoLogonInfo));
    // The texts were filled in by another program, so their closing nulls are set here rather than
    // assumed.
    m_AutoLogonInfo.szIdentifier[31] = '\0';
    m_AutoLogonInfo.szSecondText[15] = '\0';
    m_bAutoLogon = 1;
}

// Only the password goes. The flag and the identifier stay, so GetAutoLogonInfo still returns the
// record afterwards.
void CGlobalSettings::WipeAutoLogonSecret() {
    platform::WipeSecret(m_AutoLogonInfo.szSecondText, sizeof(m_AutoLogonInfo.szSecondText));
}

void CGlobalSettings::CopyUsersIni() {
    // On older systems the data folder is the program folder, so source and target would be the
    // same file.
    if (!IsVistaOrLater()) {
        return;
    }
    const std::string target = JoinPath(m_szDataFolder, kUsersIni);
    if (!PathFileExists(target.c_str())) {
        // The last argument makes the copy fail if the target exists, so a user's own file is not
        // replaced even if it appears after the check.
        CopyFile(JoinPath(m_szProgramFolder, kUsersIni).c_str(), target.c_str(), TRUE);
    }
}

void CGlobalSettings::LoadSubStation() {
    SetDefaultSubStation(m_SubStation);
    CopyText(m_SubStation.szMainPage, GetServicePage("/CorvaneJump/Corvaneopen/"));
    const std::string path = JoinPath(m_szDataFolder, "SubStation.ini");
    const char* file = path.c_str();
    m_SubStation.nSubStationID = static_cast<int>(GetPrivateProfileInt("SUBSTATION", "ID", 0, file));
    // A missing file, a missing key and a written 0 all end here, with the default title and the
    // service's own main page in place.
    if (m_SubStation.nSubStationID == 0) {
        return;
    }
    m_SubStation.wMaxRoom = static_cast<WORD>(GetPrivateProfileInt("SUBSTATION", "MaxRoom", 0, file));
    m_SubStation.bShowOnTop =
        static_cast<int>(GetPrivateProfileInt("SUBSTATION", "ShowSubStationTop", 0, file));
    GetPrivateProfileString("SUBSTATION", "Name", "Fail", m_SubStation.szTitle, sizeof(m_SubStation.szTitle),
                            file);
    // "Fail" is the default passed to the read, so finding it means the key is missing. A station
    // needs a name; without one the ID returns to 0, the value for no station.
    if (std::strcmp(m_SubStation.szTitle, "Fail") == 0) {
        m_SubStation.nSubStationID = 0;
        return;
    }
    // Read into a local buffer so that a missing key keeps the main page set at the top.
    char page[256]{};
    GetPrivateProfileString("SUBSTATION", "MainPage", "Fail", page, sizeof(page), file);
    if (std::strcmp(page, "Fail") != 0) {
        CopyText(m_SubStation.szMainPage, page);
    }
    GetPrivateProfileString("SUBSTATION", "StationPage", "", m_SubStation.szStationPage,
                            sizeof(m_SubStation.szStationPage), file);
}

// Reads pairs of the form id:value from the first line of the file, each closed by a semicolon.
// The line "3:7;5:12;9:1" sets entry 3 to 7 and entry 5 to 12, while the last pair is not read
// because no semicolon follows it.
BOOL CGlobalSettings::LoadFlagSort() {
    std::string content;
    if (!platform::ReadWholeFile(platform::ResolvePath(JoinPath(m_szProgramFolder, "FlagSort")), content)) {
        return FALSE;
    }
    const std::string line = content.substr(0, content.find_first_of("\r\n"));
    std::size_t position = 0;
    for (int pairs = 0; pairs < 128; ++pairs) {
        const std::size_t end = line.find(';', position);
        // An empty pair ends the list as well, so nothing after ";;" is read.
        if (end == std::string::npos || end == position) {
            break;
        }
        int id = 0, value = 0;
        // A malformed pair or an id outside 1 to 127 is skipped and reading goes on. The range
        // check also keeps the index inside the 128 entries.
        if (std::sscanf(line.substr(position, end - position).c_str(), "%d:%d", &id, &value) == 2 &&
            id >= 1 && id <= 127) {
            m_nFlagSort[id] = value;
        }
        position = end + 1;
    }
    return TRUE;
}

// For 0x00050003 the id is 3 and the fallback 5: with the table on and entry 3 set to 7 the result
// is 7, with it off the result is 5. An id from 1 to 127 that the file does not mention gives 0,
// not the fallback.
int CGlobalSettings::GetFlagSortValue(int value) const {
    const int id = value & 0xFFFF;
    if (m_bFlagSortOn && id >= 1 && id <= 127) {
        return m_nFlagSort[id] & 0xFFFF;
    }
    // Shifted as unsigned so that a set top bit does not spread: 0x80000003 gives 32768, not a
    // negative number.
    return static_cast<int>(static_cast<unsigned>(value) >> 16);
}

namespace {

// One row ties an INI key to the reading and writing of one user field. LoadUserCache and
// SaveUserCache walk the same table, so a new row is enough to have a value both stored and
// restored.
struct CachedInt {
    const char* key;
    int (*get)(const tagLogonUserInfo&);
    void (*set)(tagLogonUserInfo&, int);
};

// The lambdas capture nothing, which lets them convert to the plain function pointers of
// CachedInt. The setter narrows to the field's type, so 300 read for a BYTE field becomes 44.
#define ZB_CACHED(key, field, type)                                                                          \
    CachedInt {                                                                                              \
        key, [](const tagLogonUserInfo& u) { return static_cast<int>(u.field); },                            \
            [](tagLogonUserInfo& u, int v) { u.field = static_cast<type>(v); }                               \
    }

// The keys are the names stored in users' existing files; after a renaming the old values would
// read as 0.
const CachedInt kCachedInts[] = {
    ZB_CACHED("GrowValue", nGrowValue, int),
    ZB_CACHED("BaseGrowValue", nBaseGrowValue, int),
    ZB_CACHED("UpgradeGrowValue", nUpgradeGrowValue, int),
    ZB_CACHED("GrowLevel", cbGrowLevel, BYTE),
    ZB_CACHED("Member", cbMember, BYTE),
    ZB_CACHED("MemberClass", cbMemberClass, BYTE),
    ZB_CACHED("GloryID", wGloryID, WORD),
    ZB_CACHED("GloryLevel", cbGloryLevel, BYTE),
    ZB_CACHED("GloryScore", nGloryScore, int),
    ZB_CACHED("SpecialFlag", nSpecialFlag, int),
    ZB_CACHED("Age", cbAge, BYTE),
    ZB_CACHED("Sex", cbSex, BYTE),
};
#undef ZB_CACHED

} // namespace

// Needs dwUserID set: user 10023 is read from section [10023]. Missing keys give 0 or an empty
// text and overwrite what the record held, so fresher values have to be stored after this call.
void CGlobalSettings::LoadUserCache() {
    const std::string path = JoinPath(m_szDataFolder, kUsersIni);
    const std::string section = platform::FormatString("%u", m_LogonUser.dwUserID);
    for (const CachedInt& entry : kCachedInts) {
        entry.set(m_LogonUser,
                  static_cast<int>(GetPrivateProfileInt(section.c_str(), entry.key, 0, path.c_str())));
    }
    // The sizes 32 and 128 include the closing null and must not exceed the two fields.
    GetPrivateProfileString(section.c_str(), "CfName", "", m_LogonUser.szClubName, 32, path.c_str());
    GetPrivateProfileString(section.c_str(), "Word", "", m_LogonUser.szSignature, 128, path.c_str());
}

BOOL CGlobalSettings::SaveUserCache() {
    // Without a log-on the values would end up in a section named 0.
    if (m_LogonUser.dwUserID == 0) {
        return FALSE;
    }
    const std::string path = JoinPath(m_szDataFolder, kUsersIni);
    const std::string section = platform::FormatString("%u", m_LogonUser.dwUserID);
    for (const CachedInt& entry : kCachedInts) {
        WritePrivateProfileString(section.c_str(), entry.key,
                                  platform::FormatString("%d", entry.get(m_LogonUser)).c_str(), path.c_str());
    }
    WritePrivateProfileString(section.c_str(), "CfName", m_LogonUser.szClubName, path.c_str());
    WritePrivateProfileString(section.c_str(), "Word", m_LogonUser.szSignature, path.c_str());
    // Tells that a user was logged on and the writes were attempted; their single results are not
    // looked at.
    return TRUE;
}

// The account and ID must already be in m_LogonUser, because the crash report takes them from
// there.
void CGlobalSettings::OnLogonSucceeded(ILogonStatusLine* logonWindow) {
    if (logonWindow != nullptr) {
        char text[64]{};
        LoadString(nullptr, IDS_GETTING_GAME_LIST, text, sizeof(text));
        logonWindow->SetStatusText(text);
    }
    lobby::g_CrashReport.SetUser(m_LogonUser.szAccount, static_cast<int>(m_LogonUser.dwUserID));
    m_dwLogonTick = GetTickCount();
    InitPropsClient();
}

void CGlobalSettings::InitPropsClient() {
    CPropertyOperateHelper* loader = m_pComponents != nullptr ? m_pComponents->PropsClientLoader() : nullptr;
    // No components object, no loader, or a client already loaded: in each case there is nothing
    // to do, so repeated log-ons are harmless here.
    if (loader == nullptr || loader->IsLoaded()) {
        return;
    }
    if (loader->Create()) {
        loader->GetInterface()->SetProgramFolder(m_szProgramFolder);
    }
}

// Does not load the client itself; InitPropsClient has to run first, and callers must expect null.
IPropertyOperate* CGlobalSettings::GetPropsClient() const {
    CPropertyOperateHelper* loader = m_pComponents != nullptr ? m_pComponents->PropsClientLoader() : nullptr;
    return loader != nullptr ? loader->GetInterface() : nullptr;
}

// This method and the six after it only forward to g_SettingsFiles, so they depend on the
// SetFolders call in Load. They are const because the object itself does not change, even where a
// file does.
DWORD CGlobalSettings::ReadIniString(LPSTR buffer, DWORD size, int kind, LPCSTR section, LPCSTR key,
                                     LPCSTR def) const {
    return g_SettingsFiles.ReadIniString(buffer, size, kind, section, key, def);
}

int CGlobalSettings::ReadIniInt(int kind, LPCSTR section, LPCSTR key, int def) const {
    return g_SettingsFiles.ReadIniInt(kind, section, key, def);
}

void CGlobalSettings::WriteIniInt(int kind, LPCSTR section, LPCSTR key, int value) const {
    g_SettingsFiles.WriteIniInt(kind, section, key, value);
}

DWORD CGlobalSettings::ReadDirIniString(LPSTR buffer, DWORD size, LPCSTR file, LPCSTR section, LPCSTR key,
                                        LPCSTR def, BOOL dataFolder) const {
    return g_SettingsFiles.ReadDirIniString(buffer, size, file, section, key, def, dataFolder);
}

int CGlobalSettings::ReadDirIniInt(LPCSTR file, LPCSTR section, LPCSTR key, int def, BOOL dataFolder) const {
    return g_SettingsFiles.ReadDirIniInt(file, section, key, def, dataFolder);
}

void CGlobalSettings::WriteDirIniString(LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value,
                                        BOOL dataFolder) const {
    g_SettingsFiles.WriteDirIniString(file, section, key, value, dataFolder);
}

void CGlobalSettings::WriteDirIniInt(LPCSTR file, LPCSTR section, LPCSTR key, int value,
                                     BOOL dataFolder) const {
    g_SettingsFiles.WriteDirIniInt(file, section, key, value, dataFolder);
}

LPCSTR CGlobalSettings::GetSkinPath(LPCSTR relative) {
    // The instant-messaging thread asks too: each thread has its own answer, valid until that
    // thread asks again.
    thread_local char path[MAX_PATH];
    // A null relative path gives the skin folder itself. Two calls on one thread return the same
    // pointer, so copy the first answer when both are needed.
    CopyText(path, std::string(m_szSkinFolder) + (relative ? relative : ""));
    return path;
}

std::string CGlobalSettings::GetServicePage(LPCSTR path) const {
    char site[MAX_PATH]{};
    ReadIniString(site, sizeof(site), INI_KIND_SERVICE, "Service", "WebSite", "");
    std::string text = site;
    // Paths begin with a slash, so the site's closing ones are removed: a site ending in "//" and
    // the path "/help/" meet with exactly one slash.
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    // Without a site the result is empty instead of a bare path, which lets GameInstallerUrl and
    // its caller recognise that nothing is configured.
    return text.empty() ? std::string() : text + (path ? path : "");
}

int CGlobalSettings::ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) const {
    return CSkinMessageBox::Show(owner, text, caption, flags, TRUE);
}

// Takes the caption before the text, the reverse of ShowMessageBox; both have the same type, so
// swapped arguments still compile.
int CGlobalSettings::ShowSystemMessage(LPCSTR caption, LPCSTR text, UINT flags) const {
    return CSkinMessageBox::Show(nullptr, text, caption ? caption : "系统消息：", flags, TRUE);
}

int CGlobalSettings::ShowSystemMessageID(LPCSTR caption, UINT stringId, UINT flags) const {
    // Zeroed so that an unknown string ID shows an empty text instead of stray bytes.
    char text[1024]{};
    LoadString(nullptr, stringId, text, sizeof(text));
    return ShowSystemMessage(caption, text, flags);
}

int SkinMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    return CSkinMessageBox::Show(owner, text, caption, flags, FALSE);
}

// Only empties the toast; the toast object stays with whoever installed it.
void CGlobalSettings::DestroyMessageWindows() {
    HideGlobalMessage();
}

void CGlobalSettings::ShowGlobalMessage(LPCSTR text, int milliseconds, int kind) {
    if (m_pNoticeToast != nullptr) {
        m_pNoticeToast->AddMessage(text, static_cast<UINT>(milliseconds), static_cast<UINT>(kind));
    }
}

void CGlobalSettings::HideGlobalMessage() {
    if (m_pNoticeToast != nullptr) {
        m_pNoticeToast->ClearMessages();
    }
}

BOOL CGlobalSettings::GetClientVersion(tagClientVersion& version) const {
    return CMachineIdentityBuilder::GetClientVersion(version);
}

BOOL CGlobalSettings::GetNetbiosAddresses() {
    const auto adapters = platform::AdapterAddresses();
    // Returns before the table is cleared, so addresses from an earlier call remain in m_Adapters.
    if (adapters.empty()) {
        return FALSE;
    }
    // The last two adapters of the list, the last one first.
    m_Adapters = {};
    // For a list A, B, C the table becomes C, B. With a single adapter the second entry stays all
    // zero.
    for (std::size_t i = 0; i < 2 && i < adapters.size(); ++i) {
        m_Adapters[i] = adapters[adapters.size() - 1 - i];
    }
    return TRUE;
}

BOOL CGlobalSettings::GetMachineIdentity(tagMachineIdentity& identity) {
    tagMachineSources sources;
    // Without an adapter the identity is still composed from the volume, the system version and
    // the computer name.
    if (GetNetbiosAddresses()) {
        sources.firstAdapter = m_Adapters[0];
    }
    // The system's volume is the root of the file system; there are no further drives.
    platform::VolumeSerialNumber("\\", sources.serialC);
    const platform::OsVersion os = platform::GetOsVersion();
    sources.majorVersion = os.major;
    sources.minorVersion = os.minor;
    char name[MAX_COMPUTERNAME_LENGTH + 1]{};
    DWORD size = sizeof(name);
    GetComputerName(name, &size);
    sources.computerName = name;
    return CMachineIdentityBuilder::Compose(sources, identity);
}

BOOL CGlobalSettings::OpenUrlInBrowser(LPCSTR url, BOOL maximise) const {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecute(nullptr, "open", url, nullptr, nullptr, maximise ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL));
    // ShellExecute returns a number dressed as a handle: values above 32 mean success, the others
    // are error codes.
    return result > 32 ? TRUE : FALSE;
}

std::string CGlobalSettings::GameInstallerUrl(LPCSTR gameName) const {
    const char* name = gameName ? gameName : "";
    if (ReadIniInt(INI_KIND_USER, "Connection", "RuboUser", 0) != 0) {
        char base[MAX_PATH]{};
        ReadIniString(base, sizeof(base), INI_KIND_SERVICE, "RuboOption", "RuboDownloadUrl", "");
        // The file name is appended directly, so the configured base address must end in its own
        // slash.
        return base[0] != '\0' ? platform::FormatString("%ssetup-%s.exe", base, name) : std::string();
    }
    std::string url = GetServicePage(platform::FormatString("/mygames/download/setup-%s.exe", name).c_str());
    if (!url.empty() && ReadIniInt(INI_KIND_SERVICE, "DownloadOpt", "Seed", 0) != 0) {
        // A tick count of 1234567 gives seed 4567. The address can therefore differ from call to
        // call, so a caller should keep the string it got.
        url += platform::FormatString("?seed=%u", static_cast<unsigned>(GetTickCount() % 10000));
    }
    return url;
}

BOOL CGlobalSettings::DownloadGameInstaller(LPCSTR gameTitle, LPCSTR gameName) const {
    // A task of the control bar's download service into the data folder's "downLoads" folder;
    // installers come only over HTTPS and are never run by the service. Without the service (or
    // for another address) the address opens with the shell, which opens only http and https.
    const std::string url = GameInstallerUrl(gameName);
    // Nothing is opened without an address, yet the result is TRUE, as it is on the other path; it
    // does not tell whether a download began.
    if (url.empty()) {
        return TRUE;
    }
    const std::string title =
        platform::FormatString("[ %s ] 安装程序", gameTitle != nullptr ? gameTitle : "");
    const std::string folder = std::string(m_szDataFolder) + "downLoads";
    const tagDownloadTask task = MakeDownloadTask(1, 1, title.c_str(), url.c_str(), folder.c_str());
    // The order matters: the address is checked before a task is offered, and the service pointer
    // before it is used. A service that refuses the task with null leads to the shell as well.
    if (!IsInstallerUrl(url.c_str()) || g_pDownService == nullptr ||
        g_pDownService->AddTask(&task) == nullptr) {
        ShellExecute(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
    return TRUE;
}

BOOL CGlobalSettings::GetGameModuleVersion(LPCSTR gameName, DWORD& version, DWORD& fileVersion) const {
    return CGameModuleVersion::Get(gameName, version, fileVersion);
}

// Needs no loaded settings. The pad is random, so the same text can scramble differently each
// time; compare the unscrambled texts instead.
std::string CGlobalSettings::ScrambleText(LPCSTR text) {
    return CAccountsText::Scramble(text);
}

std::string CGlobalSettings::UnscrambleText(LPCSTR text) {
    return CAccountsText::Unscramble(text);
}
