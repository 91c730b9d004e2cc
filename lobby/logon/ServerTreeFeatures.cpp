// The built-in content of the game tree: the root and its branches, hot recommendations,
// favourites and recent rooms, fast enter, the kind file and the sub-station branch.

#include "lobby/logon/ServerTreeManage.h"

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/ServerNameRules.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/ComboBox.h"
#include "platform/skin/ImageEx.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Path.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

struct OfflineGame {
    const char* name;
    DWORD kindID;
    const char* picture;
    const char* module;
};

// The practice games started without a server: the frame runs them without a channel. The last is
// the sample game, which plays alone against its own opponent.
constexpr OfflineGame OFFLINE_GAMES[] = {
    {"中国象棋复盘", 1, "中国象棋", "ChessReplay.dll"}, {"围棋复盘", 2, "围棋", "GoReplay.dll"},
    {"五子棋复盘", 3, "五子棋", "GobangReplay.dll"},    {"军棋复盘", 4, "军棋", "ArmyReplay.dll"},
    {"斗地主复盘", 5, "斗地主", "LandlordReplay.dll"},  {"升级复盘", 6, "升级", "UpgradeReplay.dll"},
    {"麻将复盘", 7, "麻将", "MahjongReplay.dll"},       {"井字棋练习", 11, "井字棋", "Tictac.dll"},
};

constexpr char COLLECTION_KIND_KEY[] = "Software\\Mossgate\\Tessivo\\CollectionKind";

// The address is written as a signed number, the form ReadWaitLines scans back: 0xC0A80001 with
// port 3000 gives "-1062731775,3000". Entries already stored are found by this text, so its format
// must not change.
std::string CollectionKey(DWORD address, WORD port) {
    char key[32];
    std::snprintf(key, sizeof key, "%ld,%ld", static_cast<long>(static_cast<LONG>(address)),
                  static_cast<long>(port));
    return key;
}

LPCSTR UserIni() {
    return g_SettingsFiles.GetIniPath(INI_KIND_USER);
}

// A null value makes WritePrivateProfileString delete the key.
void DeleteUserKey(LPCSTR section, const std::string& key) {
    WritePrivateProfileString(section, key.c_str(), nullptr, UserIni());
}

// Every "address,port=0" line of a section of the user options INI, in order.
void ReadWaitLines(LPCSTR path, LPCSTR section, std::vector<tagWaitID>& out) {
    std::vector<char> buffer(32768);
    const DWORD size =
        GetPrivateProfileSection(section, buffer.data(), static_cast<DWORD>(buffer.size()), path);
    // The section arrives as zero-terminated lines with one more zero at the end. The 18
    // characters of "-1062731775,3000=0" move pos on by 19, to the next line.
    for (DWORD pos = 0; pos < size && buffer[pos] != '\0';) {
        const char* line = &buffer[pos];
        long address = 0;
        long port = 0;
        if (std::sscanf(line, "%ld,%ld=0", &address, &port) == 2) {
            out.push_back({static_cast<WORD>(port), static_cast<DWORD>(address)});
        }
        pos += static_cast<DWORD>(std::strlen(line)) + 1;
    }
}

// Turns "RGB(r,g,b)" into a COLORREF with red in the low byte: "RGB(255,255,0)" gives 0x0000FFFF.
// Text of another form gives 0, the same as black, which LoadHotEntriesFrom takes as no colour.
COLORREF ParseColour(const char* text) {
    int red = 0;
    int green = 0;
    int blue = 0;
    if (std::sscanf(text, "RGB(%d,%d,%d)", &red, &green, &blue) != 3) {
        return 0;
    }
    return static_cast<COLORREF>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}

// The share of places taken: 45 of 300 give 0.15. The capacity must not be zero;
// ChooseFastEnterServer leaves such servers out beforehand.
double Load(const CTreeServer* server) {
    const WORD capacity = server->m_ServerItem.ServerItem.wMaxCount;
    return static_cast<double>(server->OnLine()) / capacity;
}

std::string KindFilePath() {
    return std::string(g_GlobalSettings.m_szDataFolder) + "ZebuloKind";
}

} // namespace

// The tree item holds a raw pointer to the node, so the node goes to m_arInsides and must live as
// long as the item. If the insertion fails, the node is freed on return.
BOOL CServerTreeManage::AddRootItem(const tagInsideItem& item, int image) {
    if (GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    auto node = std::make_unique<CTreeInside>(item);
    node->m_hItem = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, item.szName, image,
                               image, 0, 0, reinterpret_cast<LPARAM>(node.get()), TVI_ROOT, TVI_LAST);
    if (node->m_hItem == nullptr) {
        return FALSE;
    }
    SetItemTextColor(node->m_hItem, g_LobbyOptions.m_crServerListText, g_LobbyOptions.m_crServerListText);
    KeepInside(std::move(node));
    return TRUE;
}

// An existing list is kept, because m_arImages remembers indices into it even across Clear.
void CServerTreeManage::CreateImageList() {
    if (m_ImageList.GetSafeHandle() != nullptr) {
        return;
    }
    if (!m_ImageList.Create(250, 18, 8, RGB(255, 0, 255))) {
        // The program carries no strip: the skin's, else empty cells (the indices keep their
        // meaning either way).
        m_ImageList.Create(18, 18, ILC_COLOR24 | ILC_MASK, TREE_IMAGE_CELLS, 8);
        CImageEx strip;
        if (!strip.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\SERVER_TREE_IMAGES.bmp")) ||
            m_ImageList.Add(strip.GetBitmap(), RGB(255, 0, 255)) < 0 ||
            m_ImageList.GetImageCount() < TREE_IMAGE_CELLS) {
            // With the fixed cells filled up, the game pictures that GetGameImage adds later get
            // indices after them.
            m_ImageList.SetImageCount(TREE_IMAGE_CELLS);
        }
    }
    SetImageList(&m_ImageList, TVSIL_NORMAL);
}

// Needs an empty tree, new or after Clear: other methods take GetInside(0) as the root, so the
// root must be the first node kept. Without a window it just registers the tree and returns TRUE.
BOOL CServerTreeManage::BuildRoot() {
    g_pServerTree = this;
    if (GetSafeHwnd() == nullptr) {
        return TRUE;
    }
    SetItemHeight(20);
    SetBkColor(RGB(16, 109, 169));
    SetTextColor(g_LobbyOptions.m_crServerListText);
    SetLineColor(g_LobbyOptions.m_crServerListText);
    CreateImageList();
    // Read before the kinds arrive, since AddKinds takes their colours from it.
    m_Config.Load();

    tagInsideItem root{0, INSIDE_TYPE_WEB, "Vantorio", {}, 0};
    platform::CopyGbk(root.szText, g_GlobalSettings.m_SubStation.szMainPage);
    AddRootItem(root, TREE_IMAGE_ROOT);
    CTreeInside* rootNode = GetInside(0);
    if (rootNode == nullptr) {
        return TRUE;
    }
    rootNode->SetItemBold(TRUE);

    const tagSubStationInfo& sub = g_GlobalSettings.m_SubStation;
    // Without an id, or with bShowOnTop at 0, there is no such branch, and the methods that fill
    // it return FALSE.
    if (m_pSubStation == nullptr && sub.nSubStationID != 0 && sub.bShowOnTop != 0) {
        m_pSubStation.reset(rootNode->InsertSubStation(&sub, TREE_IMAGE_SUBSTATION));
        if (m_pSubStation != nullptr) {
            m_pSubStation->SetItemBold(TRUE);
        }
    }
    const tagInsideItem hot{0, INSIDE_TYPE_WEB, "热点推荐", {}, 0};
    if (CTreeInside* branch = rootNode->InsertInside(&hot, TREE_IMAGE_HOT)) {
        // InsertInside gives up ownership with its pointer: KeepInside stores the node, and the
        // member is a plain reference that Clear resets.
        m_pHotBranch = KeepInside(std::unique_ptr<CTreeInside>(branch));
        m_pHotBranch->SetItemBold(TRUE);
    }
    const tagInsideItem recent{0, INSIDE_TYPE_RECENT, "最近玩过的游戏房间", {}, 0};
    if (CTreeInside* branch = rootNode->InsertInside(&recent, TREE_IMAGE_RECENT)) {
        m_pRecentBranch = KeepInside(std::unique_ptr<CTreeInside>(branch));
        m_pRecentBranch->SetItemBold(TRUE);
    }
    LoadHotEntries();

    const tagInsideItem offline{0, INSIDE_TYPE_OFFLINE, "单机版复盘练习", {}, 0};
    if (AddRootItem(offline, TREE_IMAGE_OFFLINE)) {
        // AddRootItem has just appended the group, so it is the last node; it must be fetched
        // before AddOfflineGames appends more.
        m_pOfflineGroup = m_arInsides.back().get();
        AddOfflineGames(m_pOfflineGroup);
    }
    LoadWaitingList();
    LoadNoFastEnter();
    if (m_pHotBranch != nullptr) {
        m_pHotBranch->Expand(1);
    }
    return TRUE;
}

void CServerTreeManage::AddOfflineGames(CTreeInside* group) {
    for (const OfflineGame& game : OFFLINE_GAMES) {
        tagInsideItem item{0, INSIDE_TYPE_PROGRAM, {}, {}, 0};
        platform::CopyGbk(item.szName, game.name);
        // The entry's text is the command to run, such as "Frame.EXE Tictac.dll".
        std::snprintf(item.szText, sizeof item.szText, "Frame.EXE %s", game.module);
        // A picture remembered for the kind number is used first, then the file of that name, then
        // the no-picture cell.
        if (CTreeInside* entry = group->InsertInside(&item, GetGameImage(game.kindID, game.picture))) {
            KeepInside(std::unique_ptr<CTreeInside>(entry));
        }
    }
}

// Other entries can have the same type, so the parent decides as well. The node kind is tested
// first because the cast to CTreeInside is valid for that kind alone.
bool CServerTreeManage::IsOfflineGame(const CTreeBase* node) {
    if (node == nullptr || m_pOfflineGroup == nullptr || node->m_cbNodeKind != TREE_NODE_INSIDE ||
        node->m_hItem == nullptr) {
        return false;
    }
    return static_cast<const CTreeInside*>(node)->m_InsideItem.cbEntryType == INSIDE_TYPE_PROGRAM &&
           GetParentItem(node->m_hItem) == m_pOfflineGroup->m_hItem;
}

BOOL CServerTreeManage::LoadHotEntries() {
    LoadHotEntriesFrom("ZUDazi.ini");
    LoadHotEntriesFrom("NavigationV2.ini");
    return TRUE;
}

// Reads Count numbered records, the first with keys such as Name0 and URL0. A record becomes a web
// entry under the hot branch; a GameID of 0 or more also gives it a server node.
void CServerTreeManage::LoadHotEntriesFrom(LPCSTR file) {
    if (m_pHotBranch == nullptr) {
        return;
    }
    const int count = g_SettingsFiles.ReadDirIniInt(file, "Common_Game", "Count", 0, TRUE);
    for (int j = 0; j < count; ++j) {
        // Here size leaves out the terminating zero, so the buffer is one byte longer and is then
        // cut to the text's real length.
        auto read = [&](const char* format, DWORD size, const char* fallback) {
            char key[32];
            std::snprintf(key, sizeof key, format, j);
            std::string value(size + 1, '\0');
            g_SettingsFiles.ReadDirIniString(value.data(), size + 1, file, "Common_Game", key, fallback,
                                             TRUE);
            value.resize(std::strlen(value.c_str()));
            return value;
        };
        auto readInt = [&](const char* format, int fallback) {
            char key[32];
            std::snprintf(key, sizeof key, format, j);
            return g_SettingsFiles.ReadDirIniInt(file, "Common_Game", key, fallback, TRUE);
        };
        tagInsideItem record{0, INSIDE_TYPE_WEB, {}, {}, readInt("FullScreen%d", 0)};
        platform::CopyGbk(record.szName, read("Name%d", 31, "比赛"));
        platform::CopyGbk(record.szText, read("URL%d", 259, "http://"));
        const COLORREF back = ParseColour(read("ColorBk%d", 63, "RGB(255,255,0)").c_str());
        const COLORREF text = ParseColour(read("ColorText%d", 63, "RGB(0,0,0)").c_str());
        const int gameID = readInt("GameID%d", -1);
        CTreeInside* entry = m_pHotBranch->InsertInside(&record, TREE_IMAGE_HOT);
        if (entry == nullptr) {
            continue;
        }
        KeepInside(std::unique_ptr<CTreeInside>(entry));
        // Both colours must be non-zero to be applied. The fallback text colour is black, which is
        // 0, so a record without colour keys keeps the tree's own look.
        if (back != 0 && text != 0) {
            entry->SetItemBkColor(back, 1);
            entry->SetItemTextColor(text, text);
        }
        if (gameID < 0) {
            continue;
        }
        long address = 0;
        long port = 0;
        std::sscanf(read("IPPort%d", 63, "0,0").c_str(), "%ld,%ld", &address, &port);
        CMD_LS_ServerItemEx item{};
        item.ServerItem.dwServerAddr = static_cast<DWORD>(address);
        item.ServerItem.dwKindID = static_cast<DWORD>(gameID);
        item.ServerItem.dwServerPort = static_cast<DWORD>(port);
        platform::CopyGbk(item.ServerItem.szServerName, record.szName);
        platform::CopyGbk(item.szModuleName, read("ExeName%d", 15, ""));
        auto server = std::make_unique<CTreeServer>(item, 0, TREE_IMAGE_HOT);
        // Entry and server share one tree item. The new item data makes a selection yield the
        // server, while the entry stays owned by m_arInsides and reachable through m_pHotEntry.
        server->m_hItem = entry->m_hItem;
        server->m_pHotEntry = entry;
        SetItemData(entry->m_hItem, reinterpret_cast<DWORD_PTR>(server.get()));
        m_arHotServers.push_back(std::move(server));
    }
}

// Refreshes the hot servers with the same address and port from a server of the list. Several may
// match, so the loop does not stop at the first; their tree items stay as they are.
BOOL CServerTreeManage::UpdateHotServers(const CTreeServer* server) {
    const CMD_LS_ServerItem& item = server->m_ServerItem.ServerItem;
    for (const auto& hot : m_arHotServers) {
        const CMD_LS_ServerItem& mine = hot->m_ServerItem.ServerItem;
        if (mine.dwServerAddr == item.dwServerAddr && mine.dwServerPort == item.dwServerPort) {
            hot->m_ServerItem = server->m_ServerItem;
        }
    }
    return TRUE;
}

// Favourites are read first and so come before the recent rooms in BuildServerRequest, whose space
// is limited. Servers leave this list through TakeWaitingServer as they arrive.
void CServerTreeManage::LoadWaitingList() {
    m_arWaiting.clear();
    ReadWaitLines(UserIni(), "FavoriteServers", m_arWaiting);
    ReadWaitLines(UserIni(), "RecordServers", m_arWaiting);
    // A user with neither favourites nor recent rooms gets the servers named in the navigation
    // file.
    if (m_arWaiting.empty()) {
        const std::string navigation = std::string(g_GlobalSettings.m_szDataFolder) + "NavigationV2.ini";
        ReadWaitLines(navigation.c_str(), "Common_Server", m_arWaiting);
    }
}

// Loads the name parts that IsExcludedStation looks for. Clearing the table first leaves no old
// pattern behind a shorter list, and the count is cut to the table's size.
void CServerTreeManage::LoadNoFastEnter() {
    std::memset(m_szNoFastEnter, 0, sizeof m_szNoFastEnter);
    const int count = std::min(g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "FastEnter", "NEItemCount", 0),
                               MAX_NO_FAST_ENTER);
    for (int i = 0; i < count; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "NEItem%d", i);
        g_SettingsFiles.ReadIniString(m_szNoFastEnter[i], sizeof m_szNoFastEnter[i], INI_KIND_SERVICE,
                                      "FastEnter", key, "");
    }
}

// Marks one matching entry as used by zeroing it; BuildServerRequest passes over such entries.
// TRUE tells the caller to collect the server again.
BOOL CServerTreeManage::TakeWaitingServer(DWORD address, WORD port) {
    for (tagWaitID& entry : m_arWaiting) {
        if (entry.dwAddress == address && entry.wPort == port) {
            entry = {0, 0};
            return TRUE;
        }
    }
    return FALSE;
}

// The buffer must hold a complete CMD_LS_ExpandedKinds, since the whole structure is copied
// whatever the count, with zeros in the unused slots. Hot servers go in first, and those after the
// fiftieth server are left out.
WORD CServerTreeManage::BuildServerRequest(BYTE* buffer) const {
    CMD_LS_ExpandedKinds request{};
    auto add = [&](DWORD address, WORD port) {
        if (address != 0 && port != 0 && request.wCount < 50) {
            request.Servers[request.wCount++] = {address, port};
        }
    };
    for (const auto& hot : m_arHotServers) {
        add(hot->m_ServerItem.ServerItem.dwServerAddr,
            static_cast<WORD>(hot->m_ServerItem.ServerItem.dwServerPort));
    }
    for (const tagWaitID& entry : m_arWaiting) {
        add(entry.dwAddress, entry.wPort);
    }
    std::memcpy(buffer, &request, sizeof request);
    return request.wCount;
}

// Removes an entry's copy from the tree and its key from the INI. The caller adjusts the list and
// the count, and must erase the entry after this call, because it is read here.
void CServerTreeManage::DropCopy(const tagCollectionInfo& entry, LPCSTR section) {
    if (entry.pServer->m_hCopyItem != nullptr && GetSafeHwnd() != nullptr) {
        DeleteItem(entry.pServer->m_hCopyItem);
    }
    entry.pServer->m_hCopyItem = nullptr;
    DeleteUserKey(section, CollectionKey(entry.dwAddress, entry.wPort));
}

// Adds a server to the favourites or the recent rooms, stores its key and shows a copy under the
// recent branch; the server's own item stays in place. FALSE means nothing changed: there is no
// window or branch, or the server is collected already.
BOOL CServerTreeManage::AddCollection(CTreeServer* server, BOOL favourite) {
    if (server == nullptr || server->m_hCopyItem != nullptr || m_pRecentBranch == nullptr ||
        GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    const CMD_LS_ServerItem& item = server->m_ServerItem.ServerItem;
    const tagCollectionInfo entry{static_cast<WORD>(item.dwServerPort), item.dwServerAddr, server};
    const std::string key = CollectionKey(entry.dwAddress, entry.wPort);
    // Servers from the waiting list come in with FALSE, so a key stored under FavoriteServers puts
    // them back among the favourites.
    if (!favourite) {
        char value[16]{};
        GetPrivateProfileString("FavoriteServers", key.c_str(), "", value, sizeof value, UserIni());
        favourite = value[0] != '\0';
    }
    // Compared by address and port, not by node, because a server can stand both in the main list
    // and in the sub-station branch.
    auto same = [&](const tagCollectionInfo& other) {
        return other.dwAddress == entry.dwAddress && other.wPort == entry.wPort;
    };
    if (std::any_of(m_arFavorite.begin(), m_arFavorite.end(), same) ||
        std::any_of(m_arRecent.begin(), m_arRecent.end(), same)) {
        return FALSE;
    }
    if (favourite) {
        if (m_nFavoriteCount >= MAX_FAVORITE) {
            DropCopy(m_arFavorite.front(), "FavoriteServers");
            m_arFavorite.erase(m_arFavorite.begin());
        } else {
            ++m_nFavoriteCount;
        }
        m_arFavorite.push_back(entry);
        WritePrivateProfileString("FavoriteServers", key.c_str(), "0", UserIni());
    } else {
        if (m_nRecentCount >= MAX_RECENT) {
            // The oldest room of the same kind makes way, else the oldest of all. In a full list
            // of kinds 5, 7, 7 a new room of kind 7 replaces the second entry, and one of kind 9
            // the first.
            auto dropped =
                std::find_if(m_arRecent.begin(), m_arRecent.end(), [&](const tagCollectionInfo& other) {
                    return other.pServer->m_ServerItem.ServerItem.dwKindID == item.dwKindID;
                });
            if (dropped == m_arRecent.end()) {
                dropped = m_arRecent.begin();
            }
            DropCopy(*dropped, "RecordServers");
            m_arRecent.erase(dropped);
        } else {
            ++m_nRecentCount;
        }
        m_arRecent.push_back(entry);
        WritePrivateProfileString("RecordServers", key.c_str(), "0", UserIni());
    }
    // A server of a kind the tree does not hold keeps its entry and its key, so the user's list
    // survives a game list without that kind; it shows no copy until then.
    if (FindKind(item.dwKindID) == nullptr) {
        return TRUE;
    }
    // The copy carries the same server pointer as the original item, so selecting either gives the
    // same node. Favourites go to the top, recent rooms to the end.
    server->m_hCopyItem =
        InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, server->CopyText().c_str(),
                   server->CopyImage(), server->CopyImage(), 0, 0, reinterpret_cast<LPARAM>(server),
                   m_pRecentBranch->m_hItem, favourite ? TVI_FIRST : TVI_LAST);
    if (server->m_hCopyItem != nullptr) {
        SetItemTextColor(server->m_hCopyItem, g_LobbyOptions.m_crServerListText,
                         g_LobbyOptions.m_crServerListText);
    }
    if (!m_pRecentBranch->IsExpanded()) {
        m_pRecentBranch->Expand(1);
    }
    return TRUE;
}

// Needs a copy in the tree. AddCollection refuses duplicates, so the server is in at most one list
// and the other search finds nothing.
BOOL CServerTreeManage::RemoveCollection(CTreeServer* server) {
    if (server == nullptr || server->m_hCopyItem == nullptr) {
        return FALSE;
    }
    auto remove = [&](std::vector<tagCollectionInfo>& list, DWORD& count, LPCSTR section) {
        const auto found = std::find_if(list.begin(), list.end(), [&](const tagCollectionInfo& entry) {
            return entry.pServer == server;
        });
        if (found != list.end()) {
            // The counter must follow the list, since AddCollection tests it, not the list's size,
            // against the limit.
            --count;
            DropCopy(*found, section);
            list.erase(found);
        }
    };
    remove(m_arRecent, m_nRecentCount, "RecordServers");
    remove(m_arFavorite, m_nFavoriteCount, "FavoriteServers");
    return TRUE;
}

// Moves a kind's item back under its type. A tree item cannot change its parent, so the branch is
// copied, the nodes are pointed at the copies and the old branch is deleted.
BOOL CServerTreeManage::UncollectKind(CTreeKind* kind) {
    CTreeType* type = kind == nullptr ? nullptr : FindType(kind->m_KindItem.dwTypeID);
    if (type == nullptr || kind->m_hItem == nullptr || GetSafeHwnd() == nullptr) {
        return TRUE;
    }
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, COLLECTION_KIND_KEY, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteKey(key, std::to_string(type->m_TypeItem.dwTypeID).c_str());
        RegCloseKey(key);
    }
    const HTREEITEM old = kind->m_hItem;
    const HTREEITEM copy = CopyItem(type->m_hItem, old, FALSE);
    if (copy == nullptr) {
        return TRUE;
    }
    // The placeholder is moved by itself first; otherwise CopyChildren would copy it too and
    // m_hPlaceholder would keep the handle of a deleted item.
    if (kind->m_hPlaceholder != nullptr) {
        const HTREEITEM placeholder = CopyItem(copy, kind->m_hPlaceholder, TRUE);
        DeleteItem(kind->m_hPlaceholder);
        kind->m_hPlaceholder = placeholder;
    }
    // This must come before the old item is deleted: it reads the children there and moves their
    // nodes' handles to the copies.
    CopyChildren(copy, GetChildItem(old));
    kind->m_hItem = copy;
    DeleteItem(old);
    kind->m_bCollected = 0;
    return TRUE;
}

// A pattern excludes the stations whose name contains it. A station that is not found is not
// excluded.
bool CServerTreeManage::IsExcludedStation(DWORD stationID) const {
    const CTreeStation* station = FindStation(stationID);
    if (station == nullptr) {
        return false;
    }
    const std::string_view name = station->m_StationItem.szStationName;
    for (const auto& pattern : m_szNoFastEnter) {
        // An empty pattern would be found in every name and exclude all known stations.
        if (pattern[0] != '\0' && name.find(pattern) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Draws servers of the kind at random and returns the first with a load strictly between the two
// rates: at 10 and 90, a server of 100 places passes with 11 to 89 players. Otherwise it returns
// the best fallback seen, or nullptr without candidates.
CTreeServer* CServerTreeManage::ChooseFastEnterServer(DWORD kindID) const {
    const double maxRate = g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "FastEnter", "MaxRate", 90) / 100.0;
    const double minRate = g_SettingsFiles.ReadIniInt(INI_KIND_SERVICE, "FastEnter", "MinRate", 10) / 100.0;
    std::vector<CTreeServer*> candidates;
    for (const auto& server : m_arServers) {
        const CMD_LS_ServerItem& item = server->m_ServerItem.ServerItem;
        // A server without places can take nobody: it is never chosen.
        if (item.dwKindID == kindID && item.wMaxCount != 0 && !IsExcludedStation(item.dwStationID)) {
            candidates.push_back(server.get());
        }
    }
    const std::size_t n = candidates.size();
    // Half of the candidates are tried, but at least 20 if there are so many: 100 give 50 tries,
    // 30 give 20 and 12 give 12.
    const std::size_t tries = std::max<std::size_t>(n / 2, 20) >= n ? n : std::max<std::size_t>(n / 2, 20);
    CTreeServer* fallback = nullptr;
    for (std::size_t t = 0; t < tries && !candidates.empty(); ++t) {
        const std::size_t pick = m_Random(candidates.size()) % candidates.size();
        CTreeServer* server = candidates[pick];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        const double load = Load(server);
        if (minRate < load && load < maxRate) {
            return server;
        }
        if (fallback == nullptr) {
            fallback = server;
            continue;
        }
        const double kept = Load(fallback);
        // A fallback at 3 percent or less gives way to a fuller server, a busier one to a less
        // loaded server still above 3 percent. Loads of 0.02, 0.95, 0.92 and 0.01, drawn in this
        // order, leave the server with 0.92.
        if ((kept <= 0.03 && load > kept) || (kept > 0.03 && load > 0.03 && load < kept)) {
            fallback = server;
        }
    }
    return fallback;
}

// Writes a 20-byte record for each kind: 4 bytes of kind number, then the name. Without kinds it
// returns TRUE and leaves the earlier file as it is.
BOOL CServerTreeManage::SaveKindFile() const {
    if (m_arKinds.GetCount() == 0) {
        return TRUE;
    }
    std::ofstream file(platform::ResolvePath(KindFilePath()), std::ios::binary | std::ios::trunc);
    if (!file) {
        return FALSE;
    }
    for (const auto& kind : m_arKinds) {
        char record[20]{};
        std::memcpy(record, &kind->m_KindItem.dwKindID, 4);
        // At most 15 bytes keep the record's last byte zero as terminator, and a double-byte
        // character cut by the limit is dropped whole.
        const std::string_view name = WholeGbkPrefix(kind->m_KindItem.szKindName, 15);
        std::memcpy(record + 4, name.data(), name.size());
        file.write(record, sizeof record);
    }
    return file.good() ? TRUE : FALSE;
}

// Fills the box from the file that SaveKindFile wrote, so the tree needs no kinds yet. Reading
// ends at the first incomplete record, which adds nothing.
BOOL CServerTreeManage::LoadKindFile(CComboBox* combo) {
    std::ifstream file(platform::ResolvePath(KindFilePath()), std::ios::binary);
    if (!file || combo == nullptr) {
        return FALSE;
    }
    char record[20];
    while (file.read(record, sizeof record)) {
        DWORD kindID = 0;
        std::memcpy(&kindID, record, 4);
        record[19] = '\0';
        const int index = combo->AddString(record + 4);
        if (index >= 0) {
            combo->SetItemData(index, kindID);
            if (static_cast<int>(kindID) == g_LobbyOptions.m_nAutoGameKind) {
                combo->SetCurSel(index);
            }
        }
    }
    return TRUE;
}

// A station whose parent is not there yet goes directly below the sub-station and is not moved
// later, so parents must precede their children in the array.
BOOL CServerTreeManage::AddSubStationStations(const CMD_LS_SubStationItem* items, int count) {
    if (m_pSubStation == nullptr || count <= 0 || items == nullptr) {
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        if (FindSubStationStation(items[i].dwStationID) != nullptr) {
            continue;
        }
        CTreeBase* parent = FindSubStationStation(items[i].dwParentID);
        if (parent == nullptr) {
            parent = m_pSubStation.get();
        }
        if (CTreeStation* station = parent->InsertStation(&items[i])) {
            m_arSubStationStations.Add(std::unique_ptr<CTreeStation>(station), items[i].dwStationID)
                ->SetItemBold(TRUE);
        }
    }
    return TRUE;
}

// Takes the records of this sub-station alone, up to wMaxRoom servers, where 0 means no limit.
// Servers of earlier calls count towards the limit.
BOOL CServerTreeManage::AddSubStationServers(const CMD_LS_SubStationServerItem* items, int count) {
    if (m_pSubStation == nullptr || count <= 0 || items == nullptr) {
        return FALSE;
    }
    const std::size_t limit = m_pSubStation->m_SubStation.wMaxRoom;
    for (int i = 0; i < count && (limit == 0 || m_arSubStationServers.GetCount() < limit); ++i) {
        const CMD_LS_ServerItemEx& record = items[i].ServerItem;
        const CMD_LS_ServerItem& item = record.ServerItem;
        if (items[i].dwSubStationID != static_cast<DWORD>(m_pSubStation->m_SubStation.nSubStationID) ||
            FindSubStationServer(item.dwServerID) != nullptr) {
            continue;
        }
        DWORD version = 0;
        DWORD fileVersion = 0;
        // The name is tested before it serves for a lookup; a name that fails, or a module whose
        // version cannot be read, gives version 0.
        if (!IsFolderLocalName(record.szModuleName) ||
            !g_GlobalSettings.GetGameModuleVersion(record.szModuleName, version, fileVersion)) {
            fileVersion = 0;
        }
        CTreeBase* parent =
            item.dwStationID == 0 ? nullptr : m_pSubStation->FindStationBelow(item.dwStationID);
        if (parent == nullptr) {
            parent = m_pSubStation.get();
        }
        // Without a name, GetGameImage looks just among the remembered pictures, so the kind's
        // picture appears if it was loaded before.
        CTreeServer* server =
            parent->InsertServer(&record, fileVersion, GetGameImage(item.dwKindID, nullptr));
        if (server == nullptr) {
            continue;
        }
        m_arSubStationServers.Add(std::unique_ptr<CTreeServer>(server), item.dwServerID);
        if (TakeWaitingServer(item.dwServerAddr, static_cast<WORD>(item.dwServerPort))) {
            AddCollection(server, FALSE);
        }
        // The branch opens with its first server; later ones leave it as the user has set it.
        if (m_arSubStationServers.GetCount() == 1) {
            m_pSubStation->Expand(1);
        }
    }
    return TRUE;
}

// A count with another id is refused with FALSE. Drawing is held back while the new count goes
// into the tree.
BOOL CServerTreeManage::SetSubStationOnline(const CMD_LS_OnlineCount& record) {
    if (m_pSubStation == nullptr ||
        record.dwID != static_cast<DWORD>(g_GlobalSettings.m_SubStation.nSubStationID)) {
        return FALSE;
    }
    SetRedraw(FALSE);
    m_pSubStation->SetOnlineCount(record.dwOnLineCount);
    SetRedraw(TRUE);
    return TRUE;
}
