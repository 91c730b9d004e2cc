#pragma once
// A table of N chairs whose program picture is B: the five classes CGameTable<2,156>,
// CGameTable<3,157>, CGameTable<4,158>, CGameTable<5,159> and CGameTable<6,155>. Each class has one
// layout (GameTableLayout.h), loaded from the skin when its first table is made and kept for the
// program's life, which all its tables draw from.

#include "lobby/room/GameTableLayout.h"
#include "lobby/room/TableResources.h"
#include "lobby/room/TableViewBase.h"

template <BYTE N, UINT B> class CGameTable : public CTableViewBase {
public:
    static_assert(N >= 2 && N <= TABLE_MAX_CHAIRS);
    CGameTable();

    BOOL GetResourceInfo(int& width, int& height, COLORREF& colour) override;
    int GetFreeChairs(BYTE& chair) override;
    BOOL GetChairRect(BYTE chair, RECT& rect) override;
    BOOL LoadResource(HDC dc, CImageEx* beginImage) override;
    BOOL ReleaseResource(HDC dc) override;
    BOOL DrawTable(HDC dc, COLORREF background, BOOL showUsers) override;
    BYTE HitTestChair(int x, int y) override;

    // The layout of this chair count, loaded at the first call.
    static CGameTableLayout& Layout();
    // Reads the layout again from the current skin (a skin change, a test).
    static void ReloadLayout();

private:
    void DrawChair(HDC dc, BYTE chair, BOOL showUsers);
};

using CGameTable2 = CGameTable<2, IDB_TABLE_2>;
using CGameTable3 = CGameTable<3, IDB_TABLE_3>;
using CGameTable4 = CGameTable<4, IDB_TABLE_4>;
using CGameTable5 = CGameTable<5, IDB_TABLE_5>;
using CGameTable6 = CGameTable<6, IDB_TABLE_6>;

extern template class CGameTable<2, IDB_TABLE_2>;
extern template class CGameTable<3, IDB_TABLE_3>;
extern template class CGameTable<4, IDB_TABLE_4>;
extern template class CGameTable<5, IDB_TABLE_5>;
extern template class CGameTable<6, IDB_TABLE_6>;
