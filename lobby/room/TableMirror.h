#pragma once
// A small window that shows one table of the table view elsewhere (the find-table window, the
// invitation preview), with chairs that click like the table view's. The table view creates and
// owns the mirrors.

#include "platform/base/Types.h"

class CWnd;

class ITableMirror {
public:
    virtual CWnd* GetMirrorWnd() = 0;
    // The size of the table shown.
    virtual BOOL GetMirrorSize(int& width, int& height) = 0;

protected:
    ~ITableMirror() = default;
};
