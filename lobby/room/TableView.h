#pragma once
// One game table of a room's table view: who sits on each chair, whether it plays, is locked, has
// the focus frame or a hovered chair, and its gold, blessing, match and message-board marks; and
// how it draws itself from its chair count's picture layout. The frame view (TableFrameView.h)
// owns the tables and is asked to redraw one when its state changes.
//
// Slots in this order; chairs are 0 to 5 (255 none), points in the table picture's coordinates.

#include "platform/base/Types.h"
#include "platform/gdi/GdiTypes.h"

class CImageEx;
class CUserItem;
class ITableFrameView;

constexpr BYTE TABLE_MAX_CHAIRS = 6;
constexpr BYTE TABLE_NO_CHAIR = 255;
constexpr WORD TABLE_NO_TABLE = 0xFFFF;

class ITableView {
public:
    virtual void Attach(WORD tableID, ITableFrameView* frame) = 0;
    // The table picture's width, height and top-left colour; FALSE when it has no size.
    virtual BOOL GetResourceInfo(int& width, int& height, COLORREF& colour) = 0;
    // The number of free chairs; `chair` the highest free one, 255 when none.
    virtual int GetFreeChairs(BYTE& chair) = 0;
    virtual BOOL GetChairRect(BYTE chair, RECT& rect) = 0;
    virtual CUserItem* GetChairUser(BYTE chair) = 0;
    virtual BOOL SetChairUser(BYTE chair, CUserItem* user) = 0;
    // Opens the pictures for drawing (the begin image is the frame's); FALSE when one is missing.
    virtual BOOL LoadResource(HDC dc, CImageEx* beginImage) = 0;
    virtual BOOL ReleaseResource(HDC dc) = 0;
    virtual BOOL DrawTable(HDC dc, COLORREF background, BOOL showUsers) = 0;
    virtual void SetMouseDown(BOOL down) = 0;
    virtual void SetFocusFrame(BOOL focus) = 0;
    virtual void SetHoverChair(BYTE chair) = 0;
    virtual void SetPlaying(BOOL playing) = 0;
    virtual void SetLocked(BOOL locked) = 0;
    virtual BOOL GetFocusFrame() = 0;
    virtual BYTE GetHoverChair() = 0;
    virtual BOOL IsPlaying() = 0;
    virtual BOOL IsLocked() = 0;
    virtual BYTE HitTestChair(int x, int y) = 0;
    virtual void SetGoldTable(BOOL gold, LPCSTR ownerName) = 0;
    virtual BOOL IsGoldTable() = 0;
    virtual BOOL HasMsgBoard() = 0;
    virtual BOOL IsBlessingTable() = 0;
    virtual BOOL IsMatchTable() = 0;
    virtual void SetMsgBoard(BOOL board) = 0;
    virtual void SetBlessingTable(BOOL blessing) = 0;
    // Also locks (or unlocks) the table.
    virtual void SetMatchTable(BOOL match) = 0;

protected:
    ~ITableView() = default;
};
