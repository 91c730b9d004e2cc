#pragma once
// The marked players: the process-wide store `g_FirendManage` of the players the user marked (a
// relation and a note per game ID), the owner of "UserConnection.REC" in the user data folder, and
// the modeless manager window (dialog 240, "标识玩家管理："). Rooms read each user's relation through
// IConnectionManage; the control bar's instant-messaging lists win over the stored relation.

#include "lobby/services/ConnectionManage.h"
#include "lobby/services/ConnectionRecords.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"
#include "platform/skin/SkinListCtrl.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

constexpr UINT IDD_FIREND_MANAGE = 240;
constexpr int IDC_FIREND_DELETE = 1131;
constexpr int IDC_FIREND_ADD = 1130;
constexpr int IDC_FIREND_MODIFY = 1136;
constexpr int IDC_FIREND_LIST = 1036;
constexpr int IDC_FIREND_ICON = 1141;

class CDlgFirendManage : public CSkinDialog, public IConnectionManage {
public:
    CDlgFirendManage();
    ~CDlgFirendManage() override;

    // ---- IConnectionManage ----
    BYTE GetConnection(DWORD userID, LPCSTR userName, LPCSTR* note) override;
    BOOL SetConnection(DWORD userID, LPCSTR userName, BYTE relation, LPCSTR note) override;
    BOOL RemoveConnection(DWORD userID) override;

    // Reads the file once (1, also for a missing file); 0 leaves the store unloaded, refusing
    // changes, and the next call tries again.
    BOOL LoadConnectionFile();
    // Writes the file when the entries changed (1, also when nothing needed writing); 0 after the
    // error box, the entries staying modified.
    BOOL SaveConnectionFile();
    // Asks every open room to read the user's relation again.
    void RefreshUserInRooms(DWORD userID);
    // Creates the manager window under `mainWindow` when it has none; shows, raises, activates it.
    void ShowManager(CWnd* mainWindow);

    // "UserConnection.REC" in the user data folder (the program folder while there is none).
    static std::string ConnectionFilePath();
    BOOL IsLoaded() const { return m_bLoaded; }
    BOOL IsModified() const { return m_bModified; }
    size_t GetPlayerCount() const { return m_arrPlayers.size(); }
    const tagPlayerInfoStorage* FindPlayer(DWORD userID) const;
    // Forgets every entry and both flags, as at start (tests).
    void Reset();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { DestroyWindow(); }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    void LayoutControls(int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    tagPlayerInfoStorage* Find(DWORD userID);
    void MergeRecord(const tagPlayerInfoStorage& record);
    tagPlayerInfoStorage* Append(const tagPlayerInfoStorage& record);
    void RefreshListItem(const tagPlayerInfoStorage& entry);
    int FindListRow(DWORD userID) const;
    BOOL RepairFile(const std::string& path, const std::vector<tagPlayerInfoStorage>& whole);

    void OnAddPlayer();
    void OnModifyPlayer();
    void OnDeletePlayer();
    void OnListDoubleClick(NMHDR* header, LRESULT* result);

    BOOL m_bLoaded = FALSE;
    BOOL m_bModified = FALSE;
    // In file order, new entries at the end; each entry stays where it is while it exists, so a
    // note handed out by GetConnection survives the store's growth.
    std::vector<std::unique_ptr<tagPlayerInfoStorage>> m_arrPlayers;
    std::unordered_map<DWORD, tagPlayerInfoStorage*> m_ByUserID; // the first entry of each user id
    CCoolButtonEx m_btDelete;
    CCoolButtonEx m_btAdd;
    CCoolButtonEx m_btModify;
    CCoolButtonEx m_btClose;
    CSkinListCtrl m_PlayerList;
};

// The process's one store, made on first use and kept until the program ends: its skinned window
// parts load the skin, which static initialisation is too early for.
CDlgFirendManage& FirendManage();
#define g_FirendManage (FirendManage())
