#pragma once
// The top of a room page and its paint: the navigation bar docked at the page's top left, as wide
// as the area left of the right pane, the room's title below it, the system-message strip beside
// the title (made only when [RoomOpt] ShowTopAd is above 0), and the page's own paint (RoomPaint.cpp)
// with the table area's frame and corner pictures. It sees the room through its window, its right
// pane's layout and its talk bar, which outlive it.

#include "lobby/services/DlgAdBar.h"
#include "platform/skin/ImageEx.h"

class CDlgTalkBar;
class CRoomPaneLayout;
class CWnd;

constexpr int IDC_ROOM_TITLE = 1364;

class CRoomPageTop final {
public:
    CRoomPageTop(CWnd& window, CRoomPaneLayout& pane, CDlgTalkBar& talkBar)
        : m_Window(window), m_Pane(pane), m_TalkBar(talkBar), m_AdBar(&window) {}
    CRoomPageTop(const CRoomPageTop&) = delete;
    CRoomPageTop& operator=(const CRoomPageTop&) = delete;

    // The strip, the title's place and the docked bar, once the room's window is up.
    void CreatePageTop();
    void LayOutPageTop(int cx);
    // Re-parents the navigation bar into the room at its top left and lays it out for a room page.
    void DockNavigationBar();
    // The bar goes back to the main window (a room's window goes with its children).
    void ReleaseNavigationBar();
    bool HoldsNavigationBar() const;
    static int NavigationBarHeight();
    // Where the tables begin: below the navigation bar and the title's line.
    static int TablesTop() { return NavigationBarHeight() + 24; }
    // The system-message strip; it has a window only when [RoomOpt] ShowTopAd is above 0.
    CDlgAdBar& GetAdBar() { return m_AdBar; }

    // The table area's corner pictures of the skin.
    void LoadCornerPictures();
    // White where no child stands, the tables' and the talk bar's frames, the table area's corners
    // and the opening of the active navigation button; the children paint the rest.
    void Paint();

private:
    CWnd& m_Window;
    CRoomPaneLayout& m_Pane;
    CDlgTalkBar& m_TalkBar;
    CDlgAdBar m_AdBar;
    CImageEx m_ImageTopLeft;
    CImageEx m_ImageTopRight;
};
