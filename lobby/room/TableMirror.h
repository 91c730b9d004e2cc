#pragma once
// A small window that shows one table of the table view elsewhere (the find-table window, the
// invitation preview), with chairs that click like the table view's. The table view creates and
// owns the mirrors.

#include "lobby/room/TableView.h"
#include "platform/base/Types.h"
#include "platform/mfc/Wnd.h"

class ITableMirror {
public:
    virtual CWnd* GetMirrorWnd() = 0;
    // The size of the table shown.
    virtual BOOL GetMirrorSize(int& width, int& height) = 0;

protected:
    ~ITableMirror() = default;
};

class CTableFrameView;

class CTableMirror : public CWnd, public ITableMirror {
    DECLARE_DYNAMIC(CTableMirror)

public:
    explicit CTableMirror(CTableFrameView* frame) : m_pFrame(frame) {}

    CWnd* GetMirrorWnd() override { return this; }
    BOOL GetMirrorSize(int& width, int& height) override;

    // Shows the table (its view given by the frame view).
    void ShowTable(WORD tableID, ITableView* table);
    WORD GetTableID() const { return m_wTableID; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) override;
    DECLARE_MESSAGE_MAP()

private:
    // The table's place, centred in the client area.
    RECT TableRect();
    // The chair under a client point (255 outside); `inside` whether the point is on the table.
    BYTE ChairAt(CPoint point, bool* inside = nullptr);
    void Press(BOOL& held, CPoint point);
    void Release(BOOL& held, CPoint point, bool right);

    CTableFrameView* m_pFrame;
    WORD m_wTableID = TABLE_NO_TABLE;
    ITableView* m_pTableView = nullptr;
    BOOL m_bLeftDown = FALSE;
    BOOL m_bRightDown = FALSE;
    BYTE m_cbDownChair = TABLE_NO_CHAIR;
};
