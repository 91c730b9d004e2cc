#pragma once
// The room's right pane beside the tables: the splitter between the pane and the tables, whose
// button folds the pane away and back, the two splitters across the pane around the prop strip,
// and where the user lists, the prop strip and the talk bar stand between them. It is the
// splitters' callback and sees the room through IRoomPaneHost, the room's window, its user lists,
// talk bar and props part, which outlive it.

#include "platform/mfc/Wnd.h"
#include "platform/skin/SkinSplitter.h"
#include "platform/skin/SplitterCallBack.h"

// The splitters: between the tables and the right pane, above the talk bar, below the user lists.
constexpr UINT IDC_ROOM_SPLITTER = 1034;
constexpr UINT IDC_ROOM_TALK_SPLITTER = 1035;
constexpr UINT IDC_ROOM_LISTS_SPLITTER = 1036;

class CDlgTalkBar;
class CDlgUserList;
class CRoomProps;

// What lies beside the pane follows it: the tables at its left and the page top above them.
class IRoomPaneHost {
public:
    virtual void LayOutTables(int cx, int cy) = 0;
    virtual void LayOutPageTop(int cx) = 0;

protected:
    ~IRoomPaneHost() = default;
};

class CRoomPaneLayout final : public ISplitterCallBack {
public:
    CRoomPaneLayout(IRoomPaneHost& room, CWnd& window, CDlgUserList& lists, CDlgTalkBar& talkBar,
                    CRoomProps& props)
        : m_Room(room), m_Window(window), m_UserList(lists), m_TalkBar(talkBar), m_Props(props) {}
    CRoomPaneLayout(const CRoomPaneLayout&) = delete;
    CRoomPaneLayout& operator=(const CRoomPaneLayout&) = delete;

    // The three splitters as children of the room's window, the pane's one placed by its rule.
    void CreateSplitters();
    // The whole room for its client size: the pane's splitter by its rule (at the right edge when
    // the pane is folded), then the tables, the pane and the page top beside it.
    void LayOutRoom(int cx, int cy);
    void LayOutRightPane(int cx, int cy);
    // Where the tables end and the splitter begins, in client coordinates.
    int TableAreaRight(int cx) const;
    // A child's rectangle in room coordinates.
    CRect RectInRoom(const CWnd& child) const;
    // The prop strip between the user lists and the talk bar closes (when shown) or opens 48
    // pixels high (when hidden).
    void TogglePropPane();
    // The bar at the left of the right pane; its button folds the pane away and back.
    CSkinSplitter& GetPaneSplitter() { return m_PaneSplitter; }
    // The right pane's horizontal bars: below the user lists, and above the talk bar; the prop
    // strip lies between them.
    CSkinSplitter& GetListsSplitter() { return m_ListsSplitter; }
    CSkinSplitter& GetTalkSplitter() { return m_TalkSplitter; }
    bool IsRightPaneShown() const { return m_bRightPaneShown; }

    void OnSplitterButton(CSkinSplitter* splitter, CRgnButton* button) override;
    void OnSplitterMove(CSkinSplitter* splitter, int controlId, int x, int y) override;

private:
    void PlaceSplitter(int cx, int cy);
    // The horizontal splitters across the pane, kept within their ranges; a new height moves them
    // in proportion.
    void PlacePaneSplitters(int left, int width, int cy);

    IRoomPaneHost& m_Room;
    CWnd& m_Window;
    CDlgUserList& m_UserList;
    CDlgTalkBar& m_TalkBar;
    CRoomProps& m_Props;
    CSkinSplitter m_PaneSplitter{1, this};
    CSkinSplitter m_ListsSplitter{0, this};
    CSkinSplitter m_TalkSplitter{0, this};
    // The room's height and the lists' splitter's top when the horizontal splitters were last
    // placed (0: not yet).
    int m_nPaneSplitHeight = 0;
    int m_nListsSplitterTop = 0;
    bool m_bRightPaneShown = true;
};
