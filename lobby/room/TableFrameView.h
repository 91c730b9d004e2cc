#pragma once
// The room's table view: every table of the game server in a scrolling grid, drawn by the tables
// themselves (TableView.h), mouse actions turned into chair clicks for the room
// (TableFrameHandle.h), the mirrors of single tables, and the three per-table record lists that
// the captions and the frame relay read.
//
// Slots in this order; tables are 0 to count - 1 (0xFFFF none).

#include "lobby/room/TableMirror.h"
#include "lobby/room/TableRecords.h"
#include "lobby/room/TableView.h"
#include "platform/base/Types.h"

#include <string>

class CWnd;

class ITableFrameView {
public:
    // A visible child with a vertical scroll bar; FALSE when the window cannot be made.
    virtual BOOL CreateTableFrame(CWnd* parent, UINT controlID) = 0;
    // Makes the tables; FALSE with the failure text in `errorText` (when given).
    virtual BOOL InitTableFrame(WORD tableCount, BYTE chairCount, std::string* errorText = nullptr) = 0;
    virtual ITableMirror* CreateTableMirror(WORD tableID, CWnd* parent, UINT controlID) = 0;
    virtual BOOL SetMirrorTable(ITableMirror* mirror, WORD tableID) = 0;
    // Destroys the mirror and sets the pointer to null; FALSE when it is not one of this view's.
    virtual BOOL DestroyTableMirror(ITableMirror** mirror) = 0;
    // Redraws the table's cell and its mirrors; nothing while users are hidden unless forced.
    virtual BOOL UpdateTable(WORD tableID, BOOL force) = 0;
    virtual ITableView* GetTableView(WORD tableID) = 0;
    virtual BOOL ShowUsers(BOOL show) = 0;
    virtual BOOL EnsureTableVisible(WORD tableID) = 0;
    virtual BOOL FlashTable(WORD tableID) = 0;
    virtual BOOL FlashChair(WORD tableID, BYTE chairID) = 0;
    // A whole left click at the client point; on a chair with a user id given, the room seats that
    // user there (GR_SUB_SEAT_FOR_USER) instead of hearing of the click.
    virtual BOOL ClickAt(DWORD userID, int x, int y) = 0;
    virtual BOOL HoverAt(int x, int y) = 0;
    virtual CWnd* GetWnd() = 0;
    virtual const CMD_GR_Msg_Board_Info* FindMsgBoard(WORD tableID) = 0;
    virtual const CMD_GR_Blessing_Table* FindBlessingTable(WORD tableID) = 0;
    virtual const CMD_GR_Match_Table* FindMatchTable(WORD tableID) = 0;
    // FALSE when an addition finds the list holding one record for every table.
    virtual BOOL UpdateMsgBoard(const CMD_GR_Msg_Board_Info& record) = 0;
    virtual BOOL UpdateBlessingTable(const CMD_GR_Blessing_Table& record) = 0;
    virtual BOOL UpdateMatchTable(const CMD_GR_Match_Table& record) = 0;

protected:
    ~ITableFrameView() = default;
};
