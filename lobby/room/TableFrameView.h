#pragma once
// The room's table view: every table of the game server in a scrolling grid, drawn by the tables
// themselves (TableView.h), mouse actions turned into chair clicks for the room
// (TableFrameHandle.h), the mirrors of single tables, and the three per-table record lists that
// the captions and the frame relay read.
//
// Slots in this order; tables are 0 to count - 1 (0xFFFF none).

#include "lobby/room/TableGrid.h"
#include "lobby/room/TableMirror.h"
#include "lobby/room/TableRecords.h"
#include "lobby/room/TableView.h"
#include "lobby/room/TableViewBase.h"
#include "lobby/room/UserItem.h"
#include "platform/base/Types.h"
#include "platform/mfc/Wnd.h"
#include "platform/skin/ImageEx.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CTableMirror;
class ITableFrameHandle;
struct tagRoomContext;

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

// The failure texts of InitTableFrame.
inline constexpr const char* TABLE_INIT_BAD_PARAMETERS = "初始化参数错误，桌子框架初始化失败！";
inline constexpr const char* TABLE_INIT_NO_RESOURCE = "无法加载游戏桌资源，游戏桌框架初始化失败！";

class CTableFrameView : public CWnd, public ITableFrameView {
    DECLARE_DYNAMIC(CTableFrameView)

public:
    explicit CTableFrameView(tagRoomContext* context = nullptr);
    ~CTableFrameView() override;

    void SetRoomContext(tagRoomContext* context) { m_pRoomContext = context; }

    // ---- ITableFrameView ----
    BOOL CreateTableFrame(CWnd* parent, UINT controlID) override;
    BOOL InitTableFrame(WORD tableCount, BYTE chairCount, std::string* errorText = nullptr) override;
    ITableMirror* CreateTableMirror(WORD tableID, CWnd* parent, UINT controlID) override;
    BOOL SetMirrorTable(ITableMirror* mirror, WORD tableID) override;
    BOOL DestroyTableMirror(ITableMirror** mirror) override;
    BOOL UpdateTable(WORD tableID, BOOL force) override;
    ITableView* GetTableView(WORD tableID) override;
    BOOL ShowUsers(BOOL show) override;
    BOOL EnsureTableVisible(WORD tableID) override;
    BOOL FlashTable(WORD tableID) override;
    BOOL FlashChair(WORD tableID, BYTE chairID) override;
    BOOL ClickAt(DWORD userID, int x, int y) override;
    BOOL HoverAt(int x, int y) override;
    CWnd* GetWnd() override { return this; }
    const CMD_GR_Msg_Board_Info* FindMsgBoard(WORD tableID) override;
    const CMD_GR_Blessing_Table* FindBlessingTable(WORD tableID) override;
    const CMD_GR_Match_Table* FindMatchTable(WORD tableID) override;
    BOOL UpdateMsgBoard(const CMD_GR_Msg_Board_Info& record) override;
    BOOL UpdateBlessingTable(const CMD_GR_Blessing_Table& record) override;
    BOOL UpdateMatchTable(const CMD_GR_Match_Table& record) override;

    // ---- Its own operations ----
    virtual CUserItem* GetChairUser(WORD tableID, BYTE chairID);
    // Ignored (TRUE) while users are frozen.
    virtual BOOL SetChairUser(WORD tableID, BYTE chairID, CUserItem* user);
    virtual void SetFocusTable(WORD tableID);
    virtual void SetTablePlaying(WORD tableID, BOOL playing);
    virtual void SetTableLocked(WORD tableID, BOOL locked);
    virtual BOOL GetFocusFrame(WORD tableID);
    virtual BOOL IsTablePlaying(WORD tableID);
    virtual BOOL IsTableLocked(WORD tableID);
    // Seat-allocation rooms: the server's users do not show on the tables.
    virtual void SetFreezeUsers(BOOL freeze) { m_bFreezeUsers = freeze; }
    // Seat-allocation rooms: `count` tables from table 1 on full of placeholder players, at random.
    virtual void ShowPlaceholderUsers(WORD count);
    // The user on the chair under a client point, or null.
    CUserItem* GetUserAtPoint(int x, int y);
    // The room tells the view when its window is shown or hidden. The view only keeps it: a hidden
    // room's tables are drawn, flashed and clicked as a shown room's.
    void OnRoomShow(BOOL show) { m_bRoomShown = show; }
    BOOL IsRoomShown() const { return m_bRoomShown; }

    // What ClickAt does on a chair with a user id (the room sends GR_SUB_SEAT_FOR_USER).
    void SetSeatForUserHandler(std::function<void(DWORD userID, WORD tableID, BYTE chairID)> handler) {
        m_SeatForUser = std::move(handler);
    }
    // The random source of ShowPlaceholderUsers (tests give a seeded one).
    void SetRandomSource(std::function<unsigned()> random) { m_Random = std::move(random); }

    WORD GetTableCount() const { return m_Grid.TableCount(); }
    BYTE GetChairCount() const { return m_cbChairCount; }
    const CTableGrid& Grid() const { return m_Grid; }
    BOOL IsShowingUsers() const { return m_bShowUsers; }
    COLORREF GetBackground() const { return m_crBackground; }
    CImageEx* GetBeginImage() { return &m_ImageBegin; }
    CUserItem* GetPlaceholderUser() { return &m_PlaceholderUser; }
    // Draws the table with its top-left corner at (x, y) of the device, through a bitmap of its own.
    BOOL PaintTable(HDC target, int x, int y, WORD tableID, BOOL showUsers);
    // The room's handle of clicks (from the room context), or null.
    ITableFrameHandle* Handle() const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnVScroll(UINT code, UINT position, CWnd* pScrollBar) override;
    DECLARE_MESSAGE_MAP()

private:
    void LoadBeginImage();
    template <typename T>
    BOOL UpdateRecord(std::vector<T>& list, const T& record, void (ITableView::*setFlag)(BOOL));
    template <typename T> static const T* FindRecord(const std::vector<T>& list, WORD tableID);
    void ButtonDown(BOOL& held, CPoint point);
    // The release of a held button: TRUE with the pressed chair when the release is on it.
    BOOL ButtonUp(BOOL& held, CPoint point, WORD& tableID, BYTE& chairID);
    void Hover(CPoint point);
    BYTE ChairAt(CPoint point, WORD& tableID);
    void ScrollToPosition(int position);
    void ApplyLayout();
    void FlashRect(RECT rect, int minimum);

    tagRoomContext* m_pRoomContext;
    std::vector<std::unique_ptr<CTableViewBase>> m_Tables;
    BYTE m_cbChairCount = 0;
    COLORREF m_crBackground = 0;
    CImageEx m_ImageBegin;
    BOOL m_bShowUsers = FALSE;
    BOOL m_bFreezeUsers = FALSE;
    BOOL m_bRoomShown = FALSE;
    WORD m_wFocusTable = TABLE_NO_TABLE;
    BOOL m_bLeftDown = FALSE;
    BOOL m_bRightDown = FALSE;
    WORD m_wDownTable = TABLE_NO_TABLE;
    BYTE m_cbDownChair = TABLE_NO_CHAIR;
    CTableGrid m_Grid;
    std::vector<std::unique_ptr<CTableMirror>> m_Mirrors;
    std::vector<CMD_GR_Msg_Board_Info> m_MsgBoards;
    std::vector<CMD_GR_Blessing_Table> m_BlessingTables;
    std::vector<CMD_GR_Match_Table> m_MatchTables;
    CUserItem m_PlaceholderUser;
    std::function<void(DWORD, WORD, BYTE)> m_SeatForUser;
    std::function<unsigned()> m_Random;
};
