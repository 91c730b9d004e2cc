#pragma once
// The room's tables: its table view (control 10, in the skin's scroll frame) below the page top and
// left of the right pane, the seat logic behind its clicks, menus and seat commands, and the
// find-table window. The part keeps the view in step with the server's users, table states, gold
// tables, table records and placeholder players, and keeps the own gold table and whether the view
// could be built. It sees the room through IRoomPartHost and IRoomTablesHost, the seat logic's
// IRoomSeatHost, the room's window, context and users, which outlive it, and asks whether the room
// is still alive after its box (a box's loop may close the room).

#include "lobby/room/RoomRecords.h"
#include "lobby/room/RoomSeatLogic.h"
#include "lobby/room/TableFrameView.h"
#include "platform/skin/SkinScrollWnd.h"

#include <functional>
#include <memory>

class CDlgFindTable;
class CGameUserManage;
class CUserItem;
class CWnd;
class IRoomPartHost;
struct tagRoomContext;

constexpr UINT IDC_ROOM_TABLES = 10;

// What the tables need of the room beyond IRoomPartHost.
class IRoomTablesHost {
public:
    // The kept room information (its table count).
    virtual const CMD_GR_RoomInfo& GetRoomInfo() = 0;
    // Where the table area begins below the page top, and where it ends beside the right pane.
    virtual int TablesTop() = 0;
    virtual int TableAreaRight(int cx) = 0;
    // The placeholder rows of a seat-allocation room's user list, and a user taken off the lists.
    virtual void SetPlaceholderRows(WORD rows) = 0;
    virtual void RemoveListedUser(CUserItem& user) = 0;

protected:
    ~IRoomTablesHost() = default;
};

class CRoomTables final {
public:
    // True while the room is alive; it is asked without touching the room.
    using RoomAlive = std::function<bool()>;

    CRoomTables(IRoomPartHost& room, IRoomTablesHost& host, IRoomSeatHost& seatHost, CWnd& window,
                tagRoomContext& context, CGameUserManage& users, RoomAlive alive);
    ~CRoomTables();
    CRoomTables(const CRoomTables&) = delete;
    CRoomTables& operator=(const CRoomTables&) = delete;

    CTableFrameView& GetTableFrame() { return m_TableFrame; }
    // What stands in the table area: the table view's scroll frame once made, else the view.
    CWnd& GetTablePlace() { return m_TableScroll.PlaceOf(m_TableFrame); }
    CRoomSeatLogic& GetSeatLogic() { return m_Seats; }
    // The find-table window, null until first opened.
    CDlgFindTable* GetFindTableWindow() const { return m_pFindTable.get(); }
    // The table whose gold mark the own user holds, TABLE_NO_TABLE for none.
    WORD GetOwnGoldTable() const { return m_wOwnGoldTable; }
    void ForgetOwnGoldTable() { m_wOwnGoldTable = TABLE_NO_TABLE; }
    // The table view could not be built: the room never gets its tab.
    bool TablesFailed() const { return m_bTablesFailed; }

    // The table view and its scroll frame in the room's window, in the room's context, laid out.
    void CreateTables();
    // False when the table view cannot be built: the link is closed and the room asks to go.
    bool InitTables(const CMD_GR_RoomInfo& info);
    void LayOutTables(int cx, int cy);
    // The table view's chairs follow a user's seat change.
    void MoveChairUser(CUserItem& user, WORD oldTable, BYTE oldChair);
    // The seat the owner asked for, looked on at once the room is ready: an occupied chair of the
    // room's tables, another user's.
    void LookOnAtSeat(WORD tableID, BYTE chairID);

    // ---- The server's table reports ----
    void OnTableStatus(const CMD_GR_TableStatus& status);
    void OnGoldTable(const CMD_GR_GoldTable& gold);
    void OnPlaceholderUsers(const CMD_GR_PlaceholderUsers& placeholders);
    void OnSitResult(BYTE type, DWORD code) { m_Seats.OnSitResult(type, code); }
    void OnSeatProposal(const CMD_GR_SeatProposal& proposal) { m_Seats.OnSeatProposal(proposal); }
    // The message boards, blessings and matches of main 153 on their tables.
    void OnTableRecord(BYTE subCmdID, const void* data, WORD size);
    // A seat-allocation room's placeholder players leave the tables, the lists and the users.
    void RemovePlaceholderUsers();

    // The seat commands of the table menus and the seat buttons; FALSE for another id.
    BOOL OnSeatCommand(UINT id);
    // The find-table window, made once and shown on top.
    void ShowFindTable();
    // The games a user played (the total column, else wins + losses + draws).
    LONG GetGameCount(const CUserItem& user);
    // A command of main 152 on the room's link.
    BOOL SendUserData(BYTE subCmdID, const void* data, WORD size);

private:
    void SendSeatForUser(DWORD userID, WORD tableID, BYTE chairID);

    IRoomPartHost& m_Room;
    IRoomTablesHost& m_Host;
    CWnd& m_Window;
    tagRoomContext& m_Context;
    CGameUserManage& m_UserManage;
    RoomAlive m_IsRoomAlive;
    CTableFrameView m_TableFrame;
    // The table view scrolls with the skin's bars; the frame goes before the view it holds.
    CSkinScrollWnd m_TableScroll;
    CRoomSeatLogic m_Seats;
    std::unique_ptr<CDlgFindTable> m_pFindTable;
    WORD m_wOwnGoldTable = TABLE_NO_TABLE;
    WORD m_wPlaceholderRows = 0; // the placeholder rows of a seat-allocation room's list
    bool m_bTablesFailed = false;
};
