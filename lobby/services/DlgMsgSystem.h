#pragma once
// The recent game partners (dialog 353): the last 20 players the user played with, newest first,
// one row per game ID, with name, game ID, game, room and time. It lives inside a room's user
// panel as its last tab and outlives the room; its rows are kept in [RecentGameUser] of the user
// options INI, read on its first use. A right click on a row (a menu of the menu kit) offers a friend
// request, copying the name, and deleting the row or every row.

#include "lobby/services/RecentGameUser.h"
#include "platform/mfc/Dialog.h"
#include "platform/skin/SkinListCtrl.h"
#include "platform/skin/SkinScrollWnd.h"

#include <string>
#include <vector>

constexpr UINT IDD_MSG_SYSTEM = 353;
constexpr int IDC_MSG_SYSTEM_LIST = 1273;
constexpr UINT IDM_RECENT_ADD_FRIEND = 32860;
constexpr UINT IDM_RECENT_DELETE = 32863;
constexpr UINT IDM_RECENT_DELETE_ALL = 32864;
constexpr UINT IDM_RECENT_COPY_NAME = 32868;

class CDlgMsgSystem : public CDialog {
public:
    CDlgMsgSystem();
    ~CDlgMsgSystem() override;

    // 1 when it created the window (no parent), 0 when the window already existed. The stored rows
    // are read on the store's first use (this, a row added, a save), whichever comes first.
    int CreateOnce();
    // 0 when either window is missing; otherwise the host becomes the parent, the list is laid out
    // for the mode (2: it fills the client area), the window shows, 1.
    int AttachToView(CWnd* host, int layoutMode);
    // Moves the window to the rectangle (parent's client coordinates) and lays the list out again.
    void MoveToRect(const RECT& rect);
    // Hides the window and gives it the main window as parent.
    void DetachFromView();

    // The row goes to the top (to the end while `append` loads the stored rows), replacing the row
    // of the same game ID; at most 20 rows. 1.
    int AddRecentUser(const tagRecentGameUser& user, BOOL append);
    // Writes the rows in list order; the section then holds exactly them. 1.
    int SaveRecentUsers();
    // Reads the stored rows in place of those held.
    void LoadRecentUsers();

    // The rows, the stored ones read first.
    const std::vector<tagRecentGameUser>& Rows() {
        EnsureLoaded();
        return m_Rows;
    }
    // What a right click on row `row` does: remembers it and opens the menu at the cursor.
    void OnRowRightClick(int row);

    static constexpr size_t kMaxRows = 20;

    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    DECLARE_MESSAGE_MAP()

private:
    void EnsureLoaded();
    void LayoutList();
    void ShowRows();
    void DeleteRow(DWORD gameID);
    void OnListRightClick(NMHDR* header, LRESULT* result);
    void OnAddFriend();
    void OnCopyName();
    void OnDeleteRow();
    void OnDeleteAll();

    CSkinListCtrl m_listUsers;
    CSkinScrollWnd m_ScrollSkin;
    std::string m_strSelectedName;
    int m_nLayoutMode = 0;
    int m_nSelectedGameID = 0;
    // The rows, top first: the list shows them, and they stay while no window exists.
    std::vector<tagRecentGameUser> m_Rows;
    bool m_bLoaded = false; // the stored rows were read
};

// The process's one window, made on first use (the settings object's own parts come before the
// lobby services).
CDlgMsgSystem& MsgSystem();
