/*
 * Turns a static control into a link that can be clicked. Creation and subclassing both end in
 * BecomeLink, which switches on click notices, fits the window to its text if asked, and sets up
 * the tool tip. Mouse messages change the hover flag and invalidate the window, and OnPaint then
 * picks the colour from that flag. A click goes first to the link's owner and then to one
 * navigation host that all links share.
 */
#include "lobby/core/widgets/SkinHyperLink.h"

#include "lobby/core/navigation/NavigationHost.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/skin/SkinResource.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

constexpr UINT kHandCursor = 209; // the lobby's pointing hand

// One host for all links: setting it changes where each of them opens its address. While it is
// null a click reaches the owner alone.
INavigationHost* g_pPlaceWebHost = nullptr;

HFONT CreateLinkFont(BOOL underline) {
    LOGFONT font{};
    // Negative, so 12 is the height of the characters themselves and not of the whole line cell.
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    font.lfUnderline = underline ? 1 : 0;
    font.lfCharSet = GB2312_CHARSET;
    font.lfOutPrecision = OUT_STROKE_PRECIS;
    font.lfClipPrecision = CLIP_STROKE_PRECIS;
    font.lfQuality = DRAFT_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH;
    std::strcpy(font.lfFaceName, "宋体");
    return CreateFontIndirect(&font);
}

} // namespace

IMPLEMENT_DYNAMIC(CSkinHyperLink, CStatic)

BEGIN_MESSAGE_MAP(CSkinHyperLink, CStatic)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_CONTROL_REFLECT(STN_CLICKED, &CSkinHyperLink::OnClicked)
END_MESSAGE_MAP()

void CSkinHyperLink::SetPlaceWebHost(INavigationHost* host) {
    g_pPlaceWebHost = host;
}

// May be called before the window exists: the address is kept, and BecomeLink brings the tool tip
// up to date later. Null counts as an empty address, which switches the tip off.
void CSkinHyperLink::SetUrl(LPCSTR url) {
    m_strUrl = url != nullptr ? url : "";
    RefreshToolTip();
}

COLORREF CSkinHyperLink::GetTextColour() const {
    // Hover wins over visited, so a visited link also turns red under the mouse.
    if (m_bHover) {
        return LINK_HOVER_COLOUR;
    }
    return m_bVisited ? LINK_VISITED_COLOUR : LINK_NORMAL_COLOUR;
}

void CSkinHyperLink::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    BecomeLink();
}

int CSkinHyperLink::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CStatic::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    BecomeLink();
    return 0;
}

// May run more than once for one window: the style bit is only added, and the tip is created only
// while it has no window.
void CSkinHyperLink::BecomeLink() {
    // A static control reports STN_CLICKED only with SS_NOTIFY; without it OnClicked would not
    // run.
    ModifyStyle(0, SS_NOTIFY);
    if (m_bAutoSize) {
        FitToText();
    }
    RefreshToolTip();
}

void CSkinHyperLink::RefreshToolTip() {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    if (m_ToolTip.GetSafeHwnd() == nullptr) {
        m_ToolTip.Create(this);
    }
    if (m_strUrl.empty()) {
        m_ToolTip.Activate(FALSE);
        return;
    }
    m_ToolTip.Activate(TRUE);
    RECT client{};
    GetClientRect(&client);
    // The tool is registered once. Later calls change its text and rectangle under the same ID, so
    // no second tool is added.
    if (m_ToolTip.GetToolCount() == 0) {
        m_ToolTip.AddTool(this, m_strUrl.c_str(), &client, LINK_TOOL_ID);
    } else {
        m_ToolTip.UpdateTipText(m_strUrl.c_str(), this, LINK_TOOL_ID);
        m_ToolTip.SetToolRect(this, LINK_TOOL_ID, &client);
    }
}

BOOL CSkinHyperLink::PreTranslateMessage(MSG* pMsg) {
    if (m_ToolTip.GetSafeHwnd() != nullptr) {
        // The tip has no other view of the mouse here: it needs these messages relayed to time its
        // showing and hiding.
        m_ToolTip.RelayEvent(pMsg);
    }
    return CStatic::PreTranslateMessage(pMsg);
}

LRESULT CSkinHyperLink::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CStatic::DefWindowProc(message, wParam, lParam);
    // Tested after the base call, because FitToText reads the text back from the window and must
    // find the new one.
    if (message == WM_SETTEXT && m_bAutoSize) {
        FitToText();
    }
    return result;
}

// The window keeps its top-left corner and takes the size of its text in the skin's font.
void CSkinHyperLink::FitToText() {
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    const std::string text = WindowText();
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, CSkinResource::m_HFont != nullptr ? CSkinResource::m_HFont
                                                                     : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string CSkinHyperLink::WindowText() const {
    // One byte more than the length, for the closing zero. For "abc" the buffer has 4 bytes,
    // GetWindowText returns 3, and the resize drops the zero.
    std::string text(static_cast<std::size_t>(GetWindowTextLength()) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(text.data(), static_cast<int>(text.size()))));
    return text;
}

void CSkinHyperLink::OnPaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    HBRUSH back = CreateSolidBrush(m_crBack);
    // OnEraseBkgnd reports the background as done without drawing, so the whole client area must
    // be filled here or old text would show through.
    FillRect(dc, &client, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTextColour());
    HFONT font = CreateLinkFont(m_bUnderline);
    HGDIOBJ old = SelectObject(dc, font);
    const std::string text = WindowText();
    const DWORD style = GetStyle();
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    // The type bits hold one number, not separate flags, so they are masked and compared as a
    // whole.
    if ((style & SS_TYPEMASK) == SS_RIGHT) {
        format |= DT_RIGHT;
    } else if ((style & SS_TYPEMASK) == SS_CENTER) {
        format |= DT_CENTER;
    } else {
        format |= DT_LEFT;
    }
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
    // The font must leave the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    ::EndPaint(m_hWnd, &ps);
}

BOOL CSkinHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
    if (HCURSOR hand = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kHandCursor))) {
        ::SetCursor(hand);
    }
    return TRUE;
}

void CSkinHyperLink::OnMouseMove(UINT nFlags, CPoint point) {
    // Leave tracking ends once WM_MOUSELEAVE has been sent, so it is asked for again at each
    // entry, and not at each move.
    if (!m_bHover) {
        m_bHover = 1;
        Invalidate(FALSE);
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        TrackMouseEvent(&track);
    }
    CStatic::OnMouseMove(nFlags, point);
}

void CSkinHyperLink::OnMouseLeave() {
    m_bHover = 0;
    Invalidate(FALSE);
}

void CSkinHyperLink::OnClicked() {
    if (m_pOwner != nullptr) {
        m_pOwner->OnLinkClick(this);
    }
    if (g_pPlaceWebHost != nullptr) {
        g_pPlaceWebHost->NavigatePlaceWeb(m_strUrl.c_str(), 0, 0);
    }
    // The owner and the host ran first and may have destroyed the window. The link object itself
    // must outlive both calls, as its members are still read here.
    if (GetSafeHwnd() != nullptr) {
        Invalidate(FALSE);
    }
}
