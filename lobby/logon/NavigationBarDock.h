#pragma once
// The navigation bar as the pages that dock it see it: its window, its height, its parent and the
// width it lays its buttons out for. The lobby view and each room place it at their top.

#include "platform/base/Types.h"

class CWnd;

class INavigationBarDock {
public:
    virtual CWnd* GetBarWnd() = 0;
    virtual int GetBarHeight() = 0;
    virtual BOOL SetParentWnd(CWnd* parent) = 0;
    // `left` the right edge of the page's left pane; `lobbyPage` unless `keep` is non-zero.
    virtual BOOL SetLayout(int left, BOOL lobbyPage, BOOL keep) = 0;

protected:
    ~INavigationBarDock() = default;
};
