#pragma once
// The list of a room's users: one row per user, four icon columns (glory badge, rights and
// membership, status, face) and the server's text columns; users of weight (staff, friends,
// members, glory) placed by priority and moved up when they gain weight; sorting by a column;
// placeholder rows for the seats of a seat-allocation room; rows in the user's name colour (the
// friend colour for friends); the glory pop-up over a badge. Rows carry their user's record as item
// data; the row order is kept in a CRoomUserRows as well, so that finding a user's row and his
// priority place costs O(log n).

#include "lobby/room/RoomRecords.h"
#include "lobby/room/RoomUserRows.h"
#include "lobby/room/UserItem.h"
#include "platform/skin/SkinListCtrl.h"

class CScoreBufParser;
class IGloryPopup;
struct tagRoomContext;
struct tagFaceSections;

// The column types of the four icon columns the user lists put in front of the server's columns.
constexpr BYTE USER_COLUMN_GLORY = 36;
constexpr BYTE USER_COLUMN_MEMBER = 42;
constexpr BYTE USER_COLUMN_STATUS = 11;
constexpr BYTE USER_COLUMN_FACE = 38;
constexpr int USER_LIST_ICON_COLUMNS = 4;

// The list's background and its rows' text background.
constexpr COLORREF USER_LIST_BACK = RGB(35, 112, 162);
constexpr UINT_PTR USER_LIST_TIMER_GLORY_SHOW = 1;
constexpr UINT_PTR USER_LIST_TIMER_GLORY_HIDE = 2;
constexpr UINT USER_LIST_GLORY_DELAY_MS = 500;

class CRoomUserListCtrl : public CSkinListCtrl {
    DECLARE_DYNAMIC(CRoomUserListCtrl)

public:
    explicit CRoomUserListCtrl(tagRoomContext* context);
    ~CRoomUserListCtrl() override;

    // The skin's look, the list's colours, sub-item icons and the shared image list.
    void InitListCtrl() override;
    // Rebuilds the columns from the caller's descriptors, which must stay valid; 0 without window.
    BOOL SetColumns(const CMD_GR_ListColumn* columns, WORD count);
    void SetScoreParser(CScoreBufParser* parser) { m_pScoreParser = parser; }
    // When set, every add, update and removal of a user other than the own one is ignored.
    void SetOwnUserOnly(BOOL ownOnly) { m_bOwnUserOnly = ownOnly; }
    // Off: new rows go to the end and nothing moves rows.
    void EnableRowMoves(BOOL enable) { m_bRowMoves = enable; }
    BOOL AreRowMovesEnabled() const { return m_bRowMoves; }
    // The glory pop-up shown over a badge; null: none.
    void SetGloryPopup(IGloryPopup* popup) { m_pGloryPopup = popup; }

    // At the row (-1: by priority); a user who has a row is only updated. 1.
    BOOL AddUser(CUserItem* user, int position = -1);
    // The four icons and the texts again; 0 when the user has no row.
    BOOL UpdateUser(CUserItem* user);
    // The status icon and the texts; 0 when the user has no row.
    BOOL UpdateUserStatus(CUserItem* user);
    // 1 when his row was deleted.
    BOOL RemoveUser(CUserItem* user);
    // Moves the user up or down to his priority place when he is 6 or more rows away from it (any
    // distance with `force`); 0 when he has no row.
    BOOL ReorderUser(CUserItem* user, BOOL force);
    // Moves the user's row before `position`; 0 when he has no row.
    BOOL MoveUser(CUserItem* user, int position);
    // 0 the columns in their own order; 1, 2, 3 the mode's types first. 1.
    BOOL SetColumnOrder(int mode);
    int GetColumnOrder() const { return m_nColumnOrder; }
    // Seat-allocation rooms: the list shows `count` - 1 rows in all, free seats after the own user.
    virtual void SetPlaceholderRows(int count);
    // The user's face in the face strip, with or without the face base of the shared image list.
    int GetFaceIcon(const CUserItem& user, BOOL withBase) const;
    BOOL NotifyUser(DWORD, DWORD) { return TRUE; }

    // Sorts the rows by column `column`, the direction flipping with every sort.
    void SortByColumn(int column);
    // The text of a cell of a column type (in one buffer shared by every list: copy it).
    LPCSTR GetCellText(const CUserItem& user, BYTE columnType) const;
    // The icon of icon column 0 to 3, -1 for any other column.
    int GetCellIcon(const CUserItem& user, int column) const;

    // The user of a row; null for a placeholder row or no row.
    CUserItem* GetUserAt(int row) const;
    // The row of a user, -1 without.
    int FindUser(const CUserItem* user) const { return m_Rows.RowOf(user); }
    // The user of the selected row, null when none or a placeholder is selected.
    CUserItem* GetSelectedUser() const;
    const CMD_GR_ListColumn* GetColumnAt(int column) const;

    // The face mapping of the face strip.
    static int MapFace(int face, const tagFaceSections& sections);

    DECLARE_MESSAGE_MAP()

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);

private:
    bool Ignores(const CUserItem* user) const;
    bool IsOwnUser(const CUserItem* user) const;
    int WeightOf(const CUserItem& user) const;
    int PriorityRow(const CUserItem& user) const;
    // Inserts the row into the list and the row order; the row it got.
    int InsertRow(int row, CUserItem* user, int weight, bool mapped);
    void DeleteRow(int row);
    void FillIcons(int row, const CUserItem& user, bool statusOnly);
    void FillTexts(int row, const CUserItem& user);
    void ShowMovedRow(int row);
    // -1 for a sort by a column type the list leaves alone.
    int Compare(const CUserItem& a, const CUserItem& b, BYTE type) const;
    // The row and column under a point of the client area (column -1: none).
    int HitCell(CPoint point, int* column) const;

    tagRoomContext* m_pContext;
    const CMD_GR_ListColumn* m_pColumns = nullptr;
    WORD m_wColumnCount = 0;
    CScoreBufParser* m_pScoreParser = nullptr;
    IGloryPopup* m_pGloryPopup = nullptr;
    int m_nColumnOrder = 0;
    BOOL m_bOwnUserOnly = FALSE;
    BOOL m_bRowMoves = TRUE;
    BYTE m_cbSortDescending = 0; // 0: the next sort is descending
    int m_nGloryRow = -1;
    CUserItem m_Placeholder;
    CRoomUserRows m_Rows;
};
