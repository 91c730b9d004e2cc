#pragma once
// What the table view and its mirrors report to the room: clicks on chairs and tables. `fromMirror`
// is 1 for a report from a table mirror (the find-table window, the invitation preview), 0 from
// the table view. The room ignores reports with table 0xFFFF or chair 255.
//
// Slots in this order.

#include "platform/base/Types.h"

class ITableFrameHandle {
public:
    virtual void OnTableDblClick(WORD tableID, BOOL fromMirror) = 0;
    virtual void OnChairClick(WORD tableID, BYTE chairID, BOOL fromMirror) = 0;
    virtual void OnChairRightClick(WORD tableID, BYTE chairID, BOOL fromMirror) = 0;

protected:
    ~ITableFrameHandle() = default;
};
