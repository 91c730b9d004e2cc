/*
 * Draws a game table with its chairs, users and marks, and answers questions about its size, free
 * chairs and chair positions. Measures and pictures come from one layout shared by the tables of a
 * class, while the seated users and the state flags belong to each table. LoadResource lends the
 * layout the begin picture and checks the pictures before drawing; DrawTable then paints from back
 * to front, and ReleaseResource takes the begin picture away again. The template bodies live here
 * and are instantiated at the end.
 */
#include "lobby/room/GameTable.h"

#include "components/Tamsel/LogoResource.h"
#include "lobby/core/loaders/LogoResourceHelper.h"
#include "lobby/core/widgets/SolidPaint.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/GloryBadge.h"
#include "lobby/room/UserItem.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Rects.h"

#include <algorithm>
#include <cstring>

namespace {

// A one-pixel raised or sunken edge: the top and left lines in one colour, bottom and right in the
// other.
void Edge(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight) {
    // RECT's right and bottom lie outside the area, hence the - 1. The first two lines stop one
    // pixel short, so the top right and bottom left corners take the second colour.
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    FillSolid(dc, RECT{rect.left, rect.top, rect.left + w - 1, rect.top + 1}, topLeft);
    FillSolid(dc, RECT{rect.left, rect.top, rect.left + 1, rect.top + h - 1}, topLeft);
    FillSolid(dc, RECT{rect.left + w - 1, rect.top, rect.right, rect.bottom}, bottomRight);
    FillSolid(dc, RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
}

// The user's glory badge when he shows it in place of his face, else his face.
void DrawUserPicture(HDC dc, const CUserItem& user, int x, int y) {
    if (g_pLogoResource == nullptr) {
        return;
    }
    // DrawGloryBadge may report that it drew nothing, and then the face is drawn after all.
    if (user.m_dwShowFace == 0 && DrawGloryBadge(dc, LOWORD(user.m_dwGlory), x, y)) {
        return;
    }
    g_pLogoResource->DrawAvatar(dc, x, y, user.m_wFace);
}

// Draws a name that may wrap over several lines. DrawText centres vertically only single lines, so
// the text is measured first and its top moved by hand. In a box 40 high, text 16 high leaves 24
// free: it starts 12 lower when centred and 24 lower at the bottom. Left wins over centre if both
// bits are set, and neither means right.
void DrawName(HDC dc, const RECT& box, LPCSTR name, int style, COLORREF colour) {
    const UINT horizontal = (style & TABLE_NAME_LEFT)     ? DT_LEFT
                            : (style & TABLE_NAME_CENTRE) ? DT_CENTER
                                                          : DT_RIGHT;
    RECT measured = box;
    // DT_CALCRECT changes the rectangle and draws nothing, so it works on a copy of the box.
    DrawText(dc, name, -1, &measured, horizontal | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    // Text taller than the box gives 0 instead of a negative offset, so it starts at the top.
    const int free = std::max<int>(0, (box.bottom - box.top) - (measured.bottom - measured.top));
    RECT place = box;
    if (style & TABLE_NAME_VCENTRE) {
        place.top += free / 2;
    } else if (style & TABLE_NAME_BOTTOM) {
        place.top += free;
    }
    SetTextColor(dc, colour);
    DrawText(dc, name, -1, &place, horizontal | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
}

} // namespace

template <BYTE N, UINT B> CGameTableLayout& CGameTable<N, B>::Layout() {
    static CGameTableLayout layout;
    // The second static makes the load run once, at the first call; later calls only return the
    // layout.
    static const bool loaded = [] {
        const std::string folder = CGameTableLayout::SkinFolder();
        layout.Load((folder + "\\GameTable.INI").c_str(), folder.c_str(), N, B);
        return true;
    }();
    (void)loaded;
    return layout;
}

template <BYTE N, UINT B> void CGameTable<N, B>::ReloadLayout() {
    const std::string folder = CGameTableLayout::SkinFolder();
    // Loads into the same object, so references handed out by Layout() stay valid and the tables
    // of this class draw with the new skin next time.
    Layout().Load((folder + "\\GameTable.INI").c_str(), folder.c_str(), N, B);
}

template <BYTE N, UINT B> CGameTable<N, B>::CGameTable() {
    // Called for its side effect: the layout is loaded before the table is asked for its size.
    Layout();
}

template <BYTE N, UINT B> BOOL CGameTable<N, B>::GetResourceInfo(int& width, int& height, COLORREF& colour) {
    const CGameTableLayout& layout = Layout();
    width = layout.m_nWidth;
    height = layout.m_nHeight;
    colour = layout.m_crTopLeft;
    // False when the table picture gave no size.
    return width > 0 && height > 0;
}

template <BYTE N, UINT B> int CGameTable<N, B>::GetFreeChairs(BYTE& chair) {
    int count = 0;
    chair = TABLE_NO_CHAIR;
    for (BYTE i = 0; i < N; ++i) {
        if (m_pChairUsers[i] == nullptr) {
            ++count;
            // Overwritten at every free chair, so the caller gets the last one: with chairs 1 and
            // 3 free the count is 2 and the chair is 3. A full table gives 0 and TABLE_NO_CHAIR.
            chair = i;
        }
    }
    return count;
}

template <BYTE N, UINT B> BOOL CGameTable<N, B>::GetChairRect(BYTE chair, RECT& rect) {
    if (chair >= N) {
        return FALSE;
    }
    rect = Layout().m_Chairs[chair].rcChair;
    return TRUE;
}

template <BYTE N, UINT B> BOOL CGameTable<N, B>::LoadResource(HDC dc, CImageEx* beginImage) {
    CGameTableLayout& layout = Layout();
    SetTextColor(dc, layout.m_crTable);
    // The pointer is borrowed and shared by the tables of this class, so the picture must live
    // until ReleaseResource.
    layout.m_pBeginImage = beginImage;
    CImageEx* images[] = {&layout.m_ImageTable, &layout.m_ImageLock,     &layout.m_ImageAgree, beginImage,
                          &layout.m_ImageGold,  &layout.m_ImageBlessing, &layout.m_ImageMatch};
    for (CImageEx* image : images) {
        // One missing picture fails the whole load, and the begin picture just stored is withdrawn
        // first.
        if (image == nullptr || image->IsNull()) {
            ReleaseResource(dc);
            return FALSE;
        }
    }
    return TRUE;
}

template <BYTE N, UINT B> BOOL CGameTable<N, B>::ReleaseResource(HDC /*dc*/) {
    Layout().m_pBeginImage = nullptr;
    return TRUE;
}

// Draws the name frame, then the user, then the chair's edge, so that the edge stays on top. The
// chair is not checked here and must be below N.
template <BYTE N, UINT B> void CGameTable<N, B>::DrawChair(HDC dc, BYTE chair, BOOL showUsers) {
    const CGameTableLayout& layout = Layout();
    const tagTableChairLayout& place = layout.m_Chairs[chair];
    FrameSolid(dc, place.rcName, layout.m_crChairBack);
    const CUserItem* user = m_pChairUsers[chair];
    if (user != nullptr && showUsers == TRUE) {
        FillSolid(dc, place.rcChair, layout.m_crChairBack);
        // One pixel in from the corner leaves room for the edge drawn below.
        DrawUserPicture(dc, *user, place.rcChair.left + 1, place.rcChair.top + 1);
        DrawName(dc, place.rcName, user->m_szName, place.nNameStyle, user->m_crTableName);
    }
    if (chair == m_cbHoverChair) {
        const COLORREF dark = RGB(0, 0, 0), light = RGB(255, 255, 255);
        // Light at the top left looks raised; with the mouse button down the colours swap and the
        // chair looks pressed in.
        Edge(dc, place.rcChair, m_bMouseDown ? dark : light, m_bMouseDown ? light : dark);
    } else {
        FrameSolid(dc, place.rcChair, layout.m_crChairBack);
    }
}

template <BYTE N, UINT B> BOOL CGameTable<N, B>::DrawTable(HDC dc, COLORREF /*background*/, BOOL showUsers) {
    CGameTableLayout& layout = Layout();
    // The first flag set decides: a gold table that is also a match table gets the gold picture.
    CImageEx& picture = m_bGoldTable       ? layout.m_ImageGold
                        : m_bBlessingTable ? layout.m_ImageBlessing
                        : m_bMatchTable    ? layout.m_ImageMatch
                                           : layout.m_ImageTable;
    CDC target(dc);
    picture.DrawImage(&target, 0, 0);
    for (BYTE i = 0; i < N; ++i) {
        DrawChair(dc, i, showUsers);
    }
    if (showUsers == TRUE) {
        if (m_bPlaying) {
            CImageEx* begin = layout.m_pBeginImage;
            if (begin != nullptr && !begin->IsNull()) {
                const int w = begin->GetWidth(), h = begin->GetHeight();
                // m_ptBegin is the picture's centre: at (100, 80) a picture of 60 by 20 is drawn
                // from (70, 70). The RGB value is the colour left transparent.
                begin->DrawImageTrans(&target, RGB(0, 128, 128), layout.m_ptBegin.x - w / 2,
                                      layout.m_ptBegin.y - h / 2, w, h, 0, 0, w, h);
            }
        } else {
            const int w = layout.m_ImageAgree.GetWidth(), h = layout.m_ImageAgree.GetHeight();
            for (BYTE i = 0; i < N; ++i) {
                // Ready marks appear only while no game is played. Unlike the begin picture, they
                // are placed by their top left corner.
                if (m_pChairUsers[i] != nullptr && m_pChairUsers[i]->m_cbStatus == US_READY) {
                    layout.m_ImageAgree.DrawImageTrans(&target, RGB(255, 0, 255),
                                                       layout.m_Chairs[i].ptAgree.x,
                                                       layout.m_Chairs[i].ptAgree.y, w, h, 0, 0, w, h);
                }
            }
        }
    }
    char caption[64];
    COLORREF colour = 0;
    GetCaption(caption, colour);
    // An empty caption draws nothing.
    if (caption[0] != '\0') {
        RECT box = layout.m_rcIndex;
        SetTextColor(dc, colour);
        DrawText(dc, caption, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    }
    if (showUsers != FALSE && m_bLocked) {
        layout.m_ImageLock.DrawImage(&target, layout.m_ptLock.x, layout.m_ptLock.y);
    }
    if (m_bFocusFrame) {
        // Drawn last so that no picture covers the yellow frame.
        FrameSolid(dc, RECT{0, 0, layout.m_nWidth, layout.m_nHeight}, RGB(255, 255, 0));
    }
    // The caller owns the dc, so the wrapper must let go of it before it is destroyed. An early
    // return added above would skip this.
    target.Detach();
    return TRUE;
}

template <BYTE N, UINT B> BYTE CGameTable<N, B>::HitTestChair(int x, int y) {
    const POINT point{x, y};
    for (BYTE i = 0; i < N; ++i) {
        // The point is relative to the table's top left corner, like the layout. PtInRect leaves
        // out the right and bottom edges; where chairs overlap, the lowest number wins.
        if (PtInRect(&Layout().m_Chairs[i].rcChair, point)) {
            return i;
        }
    }
    return TABLE_NO_CHAIR;
}

// Other source files see only the declarations, so a new chair count needs a line here as well as
// its extern line in the header.
template class CGameTable<2, IDB_TABLE_2>;
template class CGameTable<3, IDB_TABLE_3>;
template class CGameTable<4, IDB_TABLE_4>;
template class CGameTable<5, IDB_TABLE_5>;
template class CGameTable<6, IDB_TABLE_6>;
