// The marked-players store: its three operations, the rooms it re-marks, and "UserConnection.REC".
#include "lobby/services/DlgFirendManage.h"

#include "lobby/core/controlbar/IControlBar.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/ConnectionFile.h"
#include "platform/base/Gbk.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Path.h"

#include <algorithm>
#include <cstring>

CDlgFirendManage& FirendManage() {
    static CDlgFirendManage store;
    return store;
}

namespace {

constexpr const char* kFileName = "UserConnection.REC";

// Clears the whole field first, so no tail of a longer old text remains in the record, then copies
// at most size - 1 bytes to keep the final zero. Null gives an empty field. `text` must not point
// into `field`, since it would be wiped before the copy.
void CopyField(char* field, size_t size, LPCSTR text) {
    std::memset(field, 0, size);
    if (text != nullptr) {
        std::strncpy(field, text, size - 1);
    }
}

// No separator is added, so the folder has to end with its own.
std::string FolderFile(const char* folder) {
    return std::string(folder) + kFileName;
}

} // namespace

CDlgFirendManage::CDlgFirendManage() : CSkinDialog(IDD_FIREND_MANAGE, nullptr) {}

CDlgFirendManage::~CDlgFirendManage() = default;

std::string CDlgFirendManage::ConnectionFilePath() {
    const char* folder = g_GlobalSettings.m_szDataFolder[0] != 0 ? g_GlobalSettings.m_szDataFolder
                                                                 : g_GlobalSettings.m_szProgramFolder;
    return FolderFile(folder);
}

// The map points into the records owned by the vector, so both are emptied together. An open list
// window loses its rows too.
void CDlgFirendManage::Reset() {
    m_arrPlayers.clear();
    m_ByUserID.clear();
    m_bLoaded = FALSE;
    m_bModified = FALSE;
    if (m_PlayerList.GetSafeHwnd() != nullptr) {
        m_PlayerList.DeleteAllItems();
    }
}

tagPlayerInfoStorage* CDlgFirendManage::Find(DWORD userID) {
    const auto found = m_ByUserID.find(userID);
    return found != m_ByUserID.end() ? found->second : nullptr;
}

// Each record has its own allocation, so growth of the vector moves only the owning pointers and
// the addresses in the map stay good. Callers check Find first, which keeps one entry per user ID.
tagPlayerInfoStorage* CDlgFirendManage::Append(const tagPlayerInfoStorage& record) {
    m_arrPlayers.push_back(std::make_unique<tagPlayerInfoStorage>(record));
    tagPlayerInfoStorage* entry = m_arrPlayers.back().get();
    m_ByUserID.emplace(entry->dwUserID, entry);
    return entry;
}

// The const_cast only reuses Find, which changes nothing.
const tagPlayerInfoStorage* CDlgFirendManage::FindPlayer(DWORD userID) const {
    return const_cast<CDlgFirendManage*>(this)->Find(userID);
}

// Looks in the messaging lists first, then in the store. A user found in a list gets no note, even
// if a stored entry has one; a user in both lists counts as marked. The note returned points into
// the entry, so it is valid only until that entry is removed, and a later SetConnection may
// rewrite it.
BYTE CDlgFirendManage::GetConnection(DWORD userID, LPCSTR userName, LPCSTR* note) {
    if (note != nullptr) {
        *note = nullptr;
    }
    if (g_pControlBar != nullptr && g_pControlBar->IsInYixList(userID, 0)) {
        return RELATION_MARKED;
    }
    if (g_pControlBar != nullptr && g_pControlBar->IsInYixList(userID, 1)) {
        return RELATION_DETEST;
    }
    tagPlayerInfoStorage* entry = Find(userID);
    if (entry == nullptr) {
        return RELATION_NORMAL;
    }
    // The room's current name replaces an outdated stored one. Only the part that fits the field
    // is compared; otherwise a name too long for it would look changed on every call. The new name
    // is only flagged as modified here, and reaches the disk with the next save.
    if (userName != nullptr &&
        std::strncmp(entry->szUserName, userName, sizeof(entry->szUserName) - 1) != 0) {
        CopyField(entry->szUserName, sizeof(entry->szUserName), userName);
        m_bModified = TRUE;
        RefreshListItem(*entry);
    }
    if (note != nullptr && entry->szNote[0] != 0) {
        *note = entry->szNote;
    }
    return entry->cbRelation;
}

// Adds or updates the entry of one user. It refuses while the file is not loaded, because a later
// save would then replace records that were never read.
BOOL CDlgFirendManage::SetConnection(DWORD userID, LPCSTR userName, BYTE relation, LPCSTR note) {
    if (!m_bLoaded) {
        return FALSE;
    }
    // Done before the rooms read the relation again below, since GetConnection asks these lists
    // ahead of the store.
    if (g_pControlBar != nullptr && g_pControlBar->GetYixModule() != nullptr &&
        g_pControlBar->IsYixOnline()) {
        g_pControlBar->RefreshYixLists();
    }
    tagPlayerInfoStorage* entry = Find(userID);
    if (entry == nullptr) {
        // The file's count is 16 bits wide: an entry past it could never be saved.
        if (m_arrPlayers.size() >= CONNECTION_MAX_ENTRIES) {
            return FALSE;
        }
        tagPlayerInfoStorage blank{};
        blank.dwUserID = userID;
        entry = Append(blank);
    }
    m_bModified = TRUE;
    entry->dwUserID = userID;
    entry->cbRelation = relation;
    CopyField(entry->szUserName, sizeof(entry->szUserName), userName);
    // A null note keeps the stored one, while an empty note clears it.
    if (note != nullptr) {
        CopyField(entry->szNote, sizeof(entry->szNote), note);
    }
    RefreshListItem(*entry);
    // Comes last: the rooms read the relation back through GetConnection, so the entry must
    // already be complete.
    RefreshUserInRooms(userID);
    return TRUE;
}

// Succeeds for an unknown ID as well; nothing is then marked as modified, but the rooms are still
// asked to read again.
BOOL CDlgFirendManage::RemoveConnection(DWORD userID) {
    if (!m_bLoaded) {
        return FALSE;
    }
    const auto found = std::find_if(m_arrPlayers.begin(), m_arrPlayers.end(),
                                    [userID](const auto& entry) { return entry->dwUserID == userID; });
    if (found != m_arrPlayers.end()) {
        // The map holds a plain pointer to the record, so its entry goes before the record is
        // freed.
        m_ByUserID.erase(userID);
        m_arrPlayers.erase(found);
        m_bModified = TRUE;
    }
    if (const int row = FindListRow(userID); row >= 0) {
        m_PlayerList.DeleteItem(row);
    }
    RefreshUserInRooms(userID);
    return TRUE;
}

void CDlgFirendManage::RefreshUserInRooms(DWORD userID) {
    // Every open room, whichever tab holds it: a room closed in the middle of the tabs hides none
    // after it.
    if (g_pControlBar != nullptr) {
        g_pControlBar->RefreshUserRelationInRooms(userID);
    }
}

// A record whose ID is already present overwrites the entry in place, so the later record wins but
// the earlier position is kept, and the map's pointer stays valid.
void CDlgFirendManage::MergeRecord(const tagPlayerInfoStorage& record) {
    if (tagPlayerInfoStorage* entry = Find(record.dwUserID)) {
        *entry = record;
    } else {
        Append(record);
    }
}

// Moves an old file if needed, reads it whole and merges its records. m_bLoaded is set only when
// the result is known to be complete, because SetConnection and RemoveConnection rely on it.
BOOL CDlgFirendManage::LoadConnectionFile() {
    if (m_bLoaded) {
        return TRUE;
    }
    const std::string path = ConnectionFilePath();
    // An older lobby kept the file in the program folder: it moves to the user's data once.
    const std::string legacy = FolderFile(g_GlobalSettings.m_szProgramFolder);
    // Runs only while the user's folder has no file yet, so a newer file is never replaced. If the
    // move fails, a copy is tried and the old file stays where it was.
    if (legacy != path && !PathFileExists(path.c_str()) && PathFileExists(legacy.c_str()) &&
        !MoveFileEx(legacy.c_str(), path.c_str(), MOVEFILE_COPY_ALLOWED)) {
        CopyFile(legacy.c_str(), path.c_str(), TRUE);
    }
    std::string bytes;
    if (!platform::ReadWholeFile(platform::ResolvePath(path), bytes)) {
        if (PathFileExists(path.c_str())) {
            return FALSE; // there but unreadable: never saved over
        }
        // No file at all is a normal first start: the store is empty and may be changed and saved.
        m_bLoaded = TRUE;
        return TRUE;
    }
    const connection_file::ReadResult read = connection_file::Parse(bytes);
    switch (read.state) {
    // The file is left untouched and the store stays unloaded.
    case connection_file::ReadState::Mismatch:
        return FALSE;
    case connection_file::ReadState::Damaged:
        if (g_GlobalSettings.ShowSystemMessage(nullptr, "标注玩家信息文件损坏，现在是否进行修复处理？",
                                               MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return FALSE;
        }
        // The outcome is that of the save: SaveConnectionFile sets m_bLoaded, so a failed write
        // leaves the store unloaded and the next load starts over from the file.
        return RepairFile(path, read.records);
    case connection_file::ReadState::Read:
        break;
    }
    for (const tagPlayerInfoStorage& record : read.records) {
        MergeRecord(record);
    }
    m_bLoaded = TRUE;
    return TRUE;
}

BOOL CDlgFirendManage::RepairFile(const std::string& path, const std::vector<tagPlayerInfoStorage>& whole) {
    // The damaged file stays beside the repaired one, and the repair keeps its whole records.
    CopyFile(path.c_str(), (path + ".bak").c_str(), FALSE);
    for (const tagPlayerInfoStorage& record : whole) {
        // At the limit, a record is still accepted if its ID is already stored, as it replaces an
        // entry and takes no new place.
        if (Find(record.dwUserID) != nullptr || m_arrPlayers.size() < CONNECTION_MAX_ENTRIES) {
            MergeRecord(record);
        }
    }
    // Without this flag SaveConnectionFile would return early and the repaired records would not
    // be written.
    m_bModified = TRUE;
    return SaveConnectionFile();
}

// The flag test also protects a file that could not be loaded: with changes refused, nothing
// becomes modified and the file is not written over.
BOOL CDlgFirendManage::SaveConnectionFile() {
    if (!m_bModified) {
        return TRUE;
    }
    std::vector<const tagPlayerInfoStorage*> entries;
    entries.reserve(m_arrPlayers.size());
    for (const auto& entry : m_arrPlayers) {
        entries.push_back(entry.get());
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::string bytes = connection_file::Build(entries, now);
    // Through a temporary file renamed over the old one: a failed save never leaves half a file.
    if (!platform::WriteFileAtomically(platform::ResolvePath(ConnectionFilePath()), bytes)) {
        g_GlobalSettings.ShowSystemMessage(
            "文件系统：", "标注玩家信息文件写入失败，请确认是否有对磁盘读写的权限！", MB_ICONSTOP);
        return FALSE;
    }
    // Cleared only after the write succeeded, so a failed save is tried again on the next call.
    m_bModified = FALSE;
    m_bLoaded = TRUE;
    return TRUE;
}
