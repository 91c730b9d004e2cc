// The room's right pane beside the tables: the user lists, the prop strip and the talk bar below
// them, the splitter between the pane and the tables that folds the pane away, and the two
// splitters across the pane around the prop strip.

#include "lobby/room/RoomPaneLayout.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/DlgTalkBar.h"
#include "lobby/room/DlgUserList.h"
#include "lobby/room/RoomPaneRules.h"
#include "lobby/room/RoomProps.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

namespace {

// Top edge of both the pane's splitter and the user lists, so the two start level.
constexpr int kPaneTop = 24;
constexpr int kSplitterWidth = ROOM_VERTICAL_SPLITTER_WIDTH;
constexpr int kSplitterHeight = ROOM_PANE_SPLITTER_HEIGHT;
// The tables keep at least this much of the width, the right pane at least the other.
constexpr int kSplitterLowerLimit = 470;
// Measured from the room's right edge: in a room 1024 wide the splitter can be dragged between 470
// and 704.
constexpr int kSplitterRightReserve = 320;
constexpr UINT kMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE;

LPCSTR SplitterButtonImage(bool paneShown) {
    return paneShown ? "\\Common\\BTN_SPLITTER_VOR_R.bmp" : "\\Common\\BTN_SPLITTER_VOR_L.bmp";
}

// A splitter's top for a centre line within the range.
int TopWithin(int top, const tagSplitRange& range) {
    // The ranges hold centre lines while windows are placed by their top, so half the height (2)
    // is added before the limit is applied and taken off again afterwards.
    return CSkinSplitter::LimitDrop(top + kSplitterHeight / 2, range.nLower, range.nUpper) -
           kSplitterHeight / 2;
}

} // namespace

// The windows start with a zero width or height. PlaceSplitter gives the pane's splitter its real
// size at the end; the two horizontal ones get theirs in PlacePaneSplitters, at the first
// LayOutRightPane.
void CRoomPaneLayout::CreateSplitters() {
    CWnd* const room = &m_Window;
    m_PaneSplitter.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kSplitterWidth, 0), room,
                          IDC_ROOM_SPLITTER);
    m_PaneSplitter.SetButtonImage(g_GlobalSettings.GetSkinPath(SplitterButtonImage(m_bRightPaneShown)));
    for (const auto& [splitter, id] : {std::pair{&m_ListsSplitter, IDC_ROOM_LISTS_SPLITTER},
                                       std::pair{&m_TalkSplitter, IDC_ROOM_TALK_SPLITTER}}) {
        splitter->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, kSplitterHeight), room, id);
        splitter->SetSkinImage(g_GlobalSettings.GetSkinPath("\\GRoom\\BG_SPLITTER_PROP_USERLIST.BMP"));
    }
    CRect client;
    m_Window.GetClientRect(&client);
    PlaceSplitter(client.Width(), client.Height());
}
void CRoomPaneLayout::PlaceSplitter(int cx, int cy) {
    if (m_PaneSplitter.GetSafeHwnd() != nullptr) {
        // The talk splitter spans the pane, so its width is the pane's width as last laid out.
        const int pane = RightPaneWidth(cx, RectInRoom(m_TalkSplitter).Width());
        // In a room 1024 wide with a pane of 421 the splitter stands at 596 and the pane begins at
        // 603. Folded, it stands at 1017 and nothing is left to its right.
        const int left = m_bRightPaneShown ? cx - pane - kSplitterWidth : cx - kSplitterWidth;
        m_PaneSplitter.SetDragLimits(kSplitterLowerLimit, cx - kSplitterRightReserve);
        m_PaneSplitter.SetWindowPos(nullptr, std::max(left, 0), kPaneTop, kSplitterWidth,
                                    std::max(cy - kPaneTop, 0), kMoveFlags);
    }
}

// The order matters: the tables, the pane and the page top all take their edge from where the
// pane's splitter stands, so it is placed first. This puts the splitter back to its rule and drops
// a dragged position, which is why OnSplitterMove does not come through here.
void CRoomPaneLayout::LayOutRoom(int cx, int cy) {
    PlaceSplitter(cx, cy);
    m_Room.LayOutTables(cx, cy);
    LayOutRightPane(cx, cy);
    m_Room.LayOutPageTop(cx);
    m_Window.Invalidate(FALSE);
}

// Reads where the window stands now, so a splitter moved earlier in the same layout already
// counts. A child without a window leaves the rectangle as constructed.
CRect CRoomPaneLayout::RectInRoom(const CWnd& child) const {
    CRect rect;
    if (child.GetSafeHwnd() != nullptr) {
        child.GetWindowRect(&rect);
        ::MapWindowPoints(nullptr, m_Window.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

int CRoomPaneLayout::TableAreaRight(int cx) const {
    if (m_PaneSplitter.GetSafeHwnd() == nullptr) {
        // Before the splitter exists its place is worked out by the rule for a shown pane: 800 -
        // 335 - 7 = 458 in a room 800 wide.
        return std::max(cx - RightPaneWidth(cx, 0) - kSplitterWidth, 0);
    }
    return RectInRoom(m_PaneSplitter).left;
}

// Keeps both splitters where they stand unless this is the first placing, the height has changed
// or a limit is overstepped. Both windows must exist, since each position is derived from the
// other's.
void CRoomPaneLayout::PlacePaneSplitters(int left, int width, int cy) {
    if (m_ListsSplitter.GetSafeHwnd() == nullptr || m_TalkSplitter.GetSafeHwnd() == nullptr) {
        return;
    }
    int listsTop = RectInRoom(m_ListsSplitter).top;
    int talkTop = RectInRoom(m_TalkSplitter).top;
    if (m_nPaneSplitHeight <= 0) {
        // First placed: the lists take the upper half, the prop strip opens below them.
        listsTop = cy / 2 - kSplitterHeight / 2;
        // At a height of 600 the lists' splitter starts at 298 and the talk splitter at 350, or at
        // 302, directly beneath it, without a strip.
        talkTop = listsTop + kSplitterHeight + (m_Props.HasStrip() ? ROOM_PROP_STRIP_HEIGHT : 0);
    } else if (cy != m_nPaneSplitHeight) {
        const int centre = listsTop + kSplitterHeight / 2;
        // The lists' splitter's centre is scaled and both splitters move by the same distance, so
        // the prop strip keeps its height. From 600 to 900 a centre of 300 becomes 450 and both
        // move down 150.
        const int moved = centre * cy / m_nPaneSplitHeight - centre;
        listsTop += moved;
        talkTop += moved;
    }
    const tagSplitRange listsRange = ListsSplitterRange(cy);
    listsTop = TopWithin(listsTop, listsRange);
    // Needs the lists' splitter's final top, so that one is limited first; otherwise the talk
    // splitter could be held to an outdated lower limit.
    const tagSplitRange talkRange = TalkSplitterRange(cy, listsTop + kSplitterHeight);
    talkTop = TopWithin(talkTop, talkRange);
    m_ListsSplitter.SetDragLimits(listsRange.nLower, listsRange.nUpper);
    m_TalkSplitter.SetDragLimits(talkRange.nLower, talkRange.nUpper);
    const int show = m_bRightPaneShown ? SW_SHOW : SW_HIDE;
    for (const auto& [splitter, top] :
         {std::pair{&m_ListsSplitter, listsTop}, std::pair{&m_TalkSplitter, talkTop}}) {
        splitter->SetWindowPos(nullptr, left, top, width, kSplitterHeight, kMoveFlags);
        splitter->ShowWindow(show);
    }
    // The base for the next call: the height for scaling, and the top from which OnSplitterMove
    // measures a drag.
    m_nPaneSplitHeight = cy;
    m_nListsSplitterTop = listsTop;
}

// Starts from the pane's splitter, wherever a rule or a drag has left it. A folded pane gets width
// 0 and its windows are hidden as well.
void CRoomPaneLayout::LayOutRightPane(int cx, int cy) {
    const int left = TableAreaRight(cx) + kSplitterWidth;
    const int width = std::max(cx - left, 0);
    const int show = m_bRightPaneShown ? SW_SHOW : SW_HIDE;
    // Must come before the rectangles below are read, because the lists, the talk bar and the
    // props panel are fitted to the splitters' new places.
    PlacePaneSplitters(left, width, cy);
    // The lists above the lists' splitter, the talk bar below the talk splitter, the props
    // client's strip between the two.
    const CRect lists = RectInRoom(m_ListsSplitter);
    const CRect talk = RectInRoom(m_TalkSplitter);
    if (m_UserList.GetSafeHwnd() != nullptr) {
        m_UserList.MoveWindow(left, kPaneTop, width, std::max(lists.top - kPaneTop, 0));
        m_UserList.ShowWindow(show);
    }
    if (m_TalkBar.GetSafeHwnd() != nullptr) {
        // One pixel all round stays free for the talk bar's frame.
        m_TalkBar.MoveWindow(left + 1, talk.bottom + 1, std::max(width - 2, 0),
                             std::max(cy - talk.bottom - 2, 0));
        m_TalkBar.ShowWindow(show);
    }
    // The panel gets the gap between the splitters. With the talk splitter directly under the
    // lists' splitter the gap has no height.
    m_Props.PlacePanel({left, lists.bottom, cx, talk.top});
}

void CRoomPaneLayout::OnSplitterButton(CSkinSplitter* splitter, CRgnButton*) {
    if (splitter != &m_PaneSplitter) {
        return;
    }
    // Flipped before the layout, since PlaceSplitter and LayOutRightPane read it to place the
    // splitter and to show or hide the pane. While folded, the splitter cannot be dragged.
    m_bRightPaneShown = !m_bRightPaneShown;
    m_PaneSplitter.SetButtonImage(g_GlobalSettings.GetSkinPath(SplitterButtonImage(m_bRightPaneShown)));
    m_PaneSplitter.EnableDrag(m_bRightPaneShown ? 1 : 0);
    CRect client;
    m_Window.GetClientRect(&client);
    LayOutRoom(client.Width(), client.Height());
}

void CRoomPaneLayout::OnSplitterMove(CSkinSplitter* splitter, int, int, int) {
    if (splitter == &m_ListsSplitter) {
        // The prop strip keeps its height: the talk splitter follows the lists' splitter.
        const CRect talk = RectInRoom(m_TalkSplitter);
        // The splitter has already moved, so the distance comes from the top remembered at the
        // last placing: from 298 to 318 moves the talk splitter down 20 too. This must precede
        // LayOutRightPane, which overwrites that top.
        const int moved = RectInRoom(m_ListsSplitter).top - m_nListsSplitterTop;
        m_TalkSplitter.SetWindowPos(nullptr, talk.left, talk.top + moved, 0, 0, kMoveFlags | SWP_NOSIZE);
    }
    CRect client;
    m_Window.GetClientRect(&client);
    // The steps of LayOutRoom without PlaceSplitter, which would undo a drag of the pane's
    // splitter.
    m_Room.LayOutTables(client.Width(), client.Height());
    LayOutRightPane(client.Width(), client.Height());
    m_Room.LayOutPageTop(client.Width());
    m_Window.Invalidate(FALSE);
}

// Opens or closes the strip by moving the talk splitter alone; the layout then fits the talk bar
// to it. Without a talk splitter only the shown state changes.
void CRoomPaneLayout::TogglePropPane() {
    const BOOL shown = m_Props.IsPaneShown();
    if (m_TalkSplitter.GetSafeHwnd() != nullptr) {
        const CRect talk = RectInRoom(m_TalkSplitter);
        // Closing puts the talk splitter directly under the lists' splitter, opening puts it 48
        // lower. PlacePaneSplitters keeps that gap because the height is unchanged.
        const int top = RectInRoom(m_ListsSplitter).bottom + (shown ? 0 : ROOM_PROP_STRIP_HEIGHT);
        m_TalkSplitter.SetWindowPos(nullptr, talk.left, top, talk.Width(), talk.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        m_Window.GetClientRect(&client);
        LayOutRoom(client.Width(), client.Height());
    }
    m_Props.SetPaneShown(!shown);
}
