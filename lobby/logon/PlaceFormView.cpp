/*
 * Builds the lobby's main view and keeps its parts in place: the server tree and search strip on
 * the left, a splitter, and the web page on the right. The constructor registers the dialog
 * template, CreateView makes the window, and OnInitDialog creates the children with provisional
 * sizes. Layout depends on the splitter: OnSize, the splitter's button and dragging all lead to
 * ArrangeControls, which reads the splitter's current edges, so the splitter must be moved first.
 * Page changes go through NavigateWeb, which also maintains the flags for a kept page and for the
 * failure help.
 */
#include "lobby/logon/PlaceFormView.h"

#include "lobby/core/options/LobbyOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/settings/LobbyStrings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/WebAddress.h"
#include "lobby/logon/DlgFindGame.h"
#include "lobby/logon/LogonTypes.h"
#include "lobby/logon/NavigationBarDock.h"
#include "lobby/logon/PlaceFormLayout.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/WinApp.h"
#include "platform/skin/SkinResource.h"
#include "platform/sys/Time.h"
#include "platform/user/StringTable.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

namespace {

constexpr UINT ROOT_PAGE_FIRST_MS = 3000;
constexpr COLORREF kPageFrame = RGB(101, 186, 230);
constexpr int kSplitterLowerLimit = 160;
constexpr int kSplitterRightReserve = 500; // the web page keeps at least this much of the width
constexpr UINT UPDATER_DELAY_MS = 5000;
constexpr UINT ONLINE_FIRST_MS = 2000;
constexpr COLORREF kButtonKey = RGB(255, 0, 255);

// The template must be known before CreateView calls Create, so the constructor runs this. The
// static limits the registration to the first view built.
void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = IDD_PLACE_FORM;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 400;
        t.cy = 300;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// DeferWindowPos may return a different handle, so the batch is passed by reference and replaced
// each time. If it fails the batch becomes null and later calls do nothing; windows that don't
// exist yet are skipped.
void Defer(HDWP& batch, CWnd& window, const RECT& rc) {
    if (batch != nullptr && window.GetSafeHwnd() != nullptr) {
        batch = DeferWindowPos(batch, window.GetSafeHwnd(), nullptr, rc.left, rc.top, rc.right - rc.left,
                               rc.bottom - rc.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

CPlaceFormView::CPlaceFormView()
    : CDialog(IDD_PLACE_FORM, nullptr), CLogonRoad(static_cast<CWnd&>(*this)), m_Splitter(1, this),
      m_Tree(this), m_Feed(m_Tree), m_ServerMsgBox(this), m_dwOnlineTick(GetTickCount()) {
    RegisterTemplate();
}

CPlaceFormView::~CPlaceFormView() {
    // The children go while their objects still exist.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CPlaceFormView::CreateView(CWnd* parent) {
    return Create(IDD_PLACE_FORM, parent);
}

// ---- Creation ----

BOOL CPlaceFormView::OnInitDialog() {
    CDialog::OnInitDialog();
    char title[128]{};
    LoadString(AfxGetInstanceHandle(), IDS_APPLICATION_TITLE, title, sizeof(title));
    m_strTitle = title;
    SetApplicationTitle();

    if (m_WebView.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_PLACE_WEB)) {
        m_WebView.SetSilent(TRUE);
    }
    m_Tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, CRect(0, 0, 0, 0), this,
                  IDC_PLACE_TREE);
    // The root items can go in just after Create, since they live in the tree's window.
    m_Tree.BuildRoot();
    m_wPendingKind = static_cast<WORD>(g_LobbyOptions.m_nAutoGameKind);
    m_Splitter.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, PLACE_SPLITTER_WIDTH, 0), this,
                      IDC_PLACE_SPLITTER);

    m_SearchLeft.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_FINDGAME_LEFT.BMP"));
    m_SearchMid.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_FINDGAME_MID.BMP"));
    m_SearchRight.LoadImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BG_FINDGAME_RIGHT.BMP"));

    m_Splitter.SetButtonImage(g_GlobalSettings.GetSkinPath("\\Common\\BTN_SPLITTER_VOR_L.BMP"));
    m_btLastServer.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 59, 19), this,
                          IDC_PLACE_LAST_SERVER);
    m_btLastServer.SetButtonImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BTN_LAST_SERVER.bmp"), FALSE);

    m_btFastEnter.LoadRgnImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BTN_FAST_ENTER.BMP"), kButtonKey);
    m_btEnter.LoadRgnImage(g_GlobalSettings.GetSkinPath("\\Orbel\\BTN_ENTER.BMP"), kButtonKey);

    SetTimer(IDT_PLACE_ROOT_PAGE, ROOT_PAGE_FIRST_MS, nullptr);
    SetTimer(IDT_PLACE_UPDATER, UPDATER_DELAY_MS, nullptr);
    // Posted, not called, so the log-on opens from the message loop after this method has finished
    // creating the controls.
    PostMessage(WM_COMMAND, IDM_SHOW_LOGON, 0);

    // The two buttons are children of the tree, so they can stand beside its items, while their
    // ids are handled in this view's OnCommand; hence the view is set as their target. They are
    // created without WS_VISIBLE and appear when a fitting node is selected.
    for (auto [button, id] :
         {std::pair{&m_btFastEnter, IDC_PLACE_FAST_ENTER}, std::pair{&m_btEnter, IDC_PLACE_ENTER}}) {
        button->SetTarget(this);
        button->Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, PLACE_ENTER_BUTTON_CX, PLACE_ENTER_BUTTON_CY),
                       &m_Tree, static_cast<UINT>(id));
    }
    m_TreeScroll.SkinWindow(&m_Tree, g_GlobalSettings.GetSkinPath("\\Common\\SCROLL_BAR.bmp"));

    m_WebNavigation.CreateBar(this);
    m_SearchEdit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, IDC_PLACE_SEARCH);
    m_SearchEdit.SetWindowText("查找游戏...");
    m_SearchEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(CSkinResource::m_HFont), TRUE);
    if (m_ToolTip.Create(this)) {
        m_ToolTip.Activate(TRUE);
        m_ToolTip.SetDelayTime(0);
        m_ToolTip.AddTool(&m_btLastServer, "可以回到上次登陆时第一个进入的服务器");
    }
    // Null means "dock the bar already given". A bar handed over before this window existed was
    // merely stored, and this call puts it in place.
    DockNavigationBar(nullptr);
    return TRUE;
}

BOOL CPlaceFormView::PreTranslateMessage(MSG* pMsg) {
    if (FindGameKey(*pMsg)) {
        return TRUE;
    }
    // The tooltip learns of mouse movement over its tools from the messages relayed here, so it
    // must see them before normal handling goes on.
    if (m_ToolTip.GetSafeHwnd() != nullptr) {
        m_ToolTip.RelayEvent(pMsg);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CPlaceFormView::SetApplicationTitle() {
    if (CWnd* main = MainWindow()) {
        main->SetWindowText(m_strTitle.c_str());
    }
}

// ---- Layout ----

int CPlaceFormView::NavigationBarHeight() {
    return m_pNavigationBar != nullptr ? m_pNavigationBar->GetBarHeight() : 0;
}

void CPlaceFormView::SplitterEdges(int& left, int& right) const {
    CRect rc;
    // The rectangle comes in screen coordinates. Its two corners are converted separately into
    // this view's client coordinates, which the layout uses.
    m_Splitter.GetWindowRect(&rc);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rc.right));
    left = rc.left;
    right = rc.right;
}

void CPlaceFormView::ArrangeControls(int cx, int cy) {
    // A size change can arrive before the children are created, and then there is nothing to
    // arrange.
    if (m_WebView.GetSafeHwnd() == nullptr) {
        return;
    }
    int left = 0;
    int right = 0;
    SplitterEdges(left, right);
    const tagPlaceLayout layout = ComputePlaceLayout(cx, cy, left, right, NavigationBarHeight());
    // The 8 is just a starting size, as Windows enlarges the batch when needed. Moving the windows
    // in one batch avoids repainting after each single move.
    HDWP batch = BeginDeferWindowPos(8);
    Defer(batch, GetTreePlace(), layout.rcTree);
    Defer(batch, m_WebView, layout.rcWeb);
    Defer(batch, m_WebNavigation, layout.rcWebBar);
    Defer(batch, m_SearchEdit, layout.rcSearch);
    Defer(batch, m_btLastServer, layout.rcLastServer);
    if (m_pNavigationBar != nullptr && m_pNavigationBar->GetBarWnd() != nullptr) {
        Defer(batch, *m_pNavigationBar->GetBarWnd(), layout.rcNavigation);
    }
    // A null batch means that creating it or one of the steps failed, and it must not be passed to
    // EndDeferWindowPos.
    if (batch != nullptr) {
        EndDeferWindowPos(batch);
    }
    m_Tree.Invalidate(FALSE);
    m_TreeScroll.UpdateScrollBars();
    m_Splitter.Invalidate(FALSE);
    if (m_pNavigationBar != nullptr) {
        m_pNavigationBar->SetLayout(left, TRUE, FALSE);
    }
    Invalidate(FALSE);
}

CWnd& CPlaceFormView::GetTreePlace() {
    return m_TreeScroll.PlaceOf(m_Tree);
}

void CPlaceFormView::ArrangeClient() {
    CRect client;
    GetClientRect(&client);
    ArrangeControls(client.Width(), client.Height());
}

void CPlaceFormView::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    if (m_Splitter.GetSafeHwnd() == nullptr) {
        return;
    }
    // The limits follow the width: at 1200 pixels the splitter can be dragged between 160 and 700.
    m_Splitter.SetDragLimits(kSplitterLowerLimit, cx - kSplitterRightReserve);
    // The place is computed from the width and the collapsed state, and must be set before
    // ArrangeControls reads the edges.
    m_Splitter.SetWindowPos(nullptr, PlaceSplitterLeft(cx, m_bLeftCollapsed), 0, PLACE_SPLITTER_WIDTH, cy,
                            SWP_NOZORDER | SWP_NOACTIVATE);
    ArrangeControls(cx, cy);
}

void CPlaceFormView::OnSplitterButton(CSkinSplitter* splitter, CRgnButton*) {
    if (splitter != &m_Splitter) {
        return;
    }
    m_bLeftCollapsed = !m_bLeftCollapsed;
    CRect client;
    GetClientRect(&client);
    m_Splitter.SetButtonImage(g_GlobalSettings.GetSkinPath(
        m_bLeftCollapsed ? "\\Common\\BTN_SPLITTER_VOR_R.bmp" : "\\Common\\BTN_SPLITTER_VOR_L.bmp"));
    m_Splitter.SetWindowPos(nullptr, PlaceSplitterLeft(client.Width(), m_bLeftCollapsed), 0,
                            PLACE_SPLITTER_WIDTH, client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // A collapsed pane can't be dragged open; the splitter's button is the way back.
    m_Splitter.EnableDrag(m_bLeftCollapsed ? 0 : 1);
    ArrangeControls(client.Width(), client.Height());
}

void CPlaceFormView::OnSplitterMove(CSkinSplitter*, int, int, int) {
    ArrangeClient();
}

void CPlaceFormView::ShowLeftPane() {
    if (m_bLeftCollapsed) {
        // Goes through the button's handler so that picture, dragging and layout change together.
        // The splitter is passed because the handler ignores other senders.
        OnSplitterButton(&m_Splitter, nullptr);
    }
}

void CPlaceFormView::DockNavigationBar(INavigationBarDock* bar) {
    // Stored before the checks below, so a bar given too early isn't lost.
    if (bar != nullptr) {
        m_pNavigationBar = bar;
    }
    if (m_pNavigationBar == nullptr || m_pNavigationBar->GetBarWnd() == nullptr || m_hWnd == nullptr) {
        return;
    }
    CWnd* window = m_pNavigationBar->GetBarWnd();
    m_pNavigationBar->SetParentWnd(this);
    int left = 0;
    int right = 0;
    SplitterEdges(left, right);
    window->SetWindowPos(nullptr, 0, 0, left, m_pNavigationBar->GetBarHeight(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
    window->ShowWindow(SW_SHOW);
    ArrangeClient();
}

// ---- Painting and showing ----

void CPlaceFormView::OnPaint() {
    PAINTSTRUCT paint{};
    CDC dc(BeginPaint(m_hWnd, &paint));
    CRect client;
    GetClientRect(&client);
    int left = 0;
    int right = 0;
    SplitterEdges(left, right);
    const int y = NavigationBarHeight();
    // The search strip: left end, the middle repeated, right end ending at the splitter.
    const HBRUSH back = CreateSolidBrush(RGB(255, 255, 255));
    RECT whole = client;
    FillRect(dc, &whole, back);
    DeleteObject(back);
    // The strip is drawn just when all three pictures are loaded; otherwise the white background
    // shows.
    if (!m_SearchLeft.IsNull() && !m_SearchMid.IsNull() && !m_SearchRight.IsNull()) {
        m_SearchLeft.DrawImage(&dc, 0, y);
        const int rightStart = left - m_SearchRight.GetWidth();
        // The last tile is cut to fit. With a left end of 10, a middle of 50 and the right end
        // starting at 180, tiles start at 10, 60, 110 and 160, and the last is 20 wide.
        for (int x = m_SearchLeft.GetWidth(); x < rightStart; x += m_SearchMid.GetWidth()) {
            m_SearchMid.DrawImage(&dc, x, y, std::min(m_SearchMid.GetWidth(), rightStart - x),
                                  m_SearchMid.GetHeight(), 0, 0,
                                  std::min(m_SearchMid.GetWidth(), rightStart - x), m_SearchMid.GetHeight());
        }
        m_SearchRight.DrawImage(&dc, rightStart, y);
    }
    const HBRUSH frame = CreateSolidBrush(kPageFrame);
    RECT page{right, PLACE_WEB_BAR_HEIGHT, client.right, client.bottom};
    FrameRect(dc, &page, frame);
    DeleteObject(frame);
    EndPaint(m_hWnd, &paint);
}

void CPlaceFormView::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow) {
        return;
    }
    SetApplicationTitle();
    // Setting a timer again under the same id restarts it, so showing the view repeatedly doesn't
    // pile up timers.
    SetTimer(IDT_PLACE_ONLINE_FIRST, ONLINE_FIRST_MS, nullptr);
    if (m_pNavigationBar != nullptr) {
        int left = 0;
        int right = 0;
        SplitterEdges(left, right);
        m_pNavigationBar->SetLayout(left, TRUE, FALSE);
    }
}

// ---- The web page ----

BOOL CPlaceFormView::NavigateWeb(LPCSTR address, int, int, BOOL respectKeepPage) {
    if (m_WebView.GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    // Leaving a kept page in place counts as success, so the caller gets TRUE though nothing was
    // loaded.
    if (respectKeepPage && m_bKeepPage) {
        return TRUE;
    }
    // From here on the new request wins: the keep and help flags are cleared and the root page
    // timer is stopped, so it can't fire afterwards and replace this page. An empty address still
    // does all this but loads nothing.
    m_bKeepPage = FALSE;
    m_bFailHelpShown = FALSE;
    KillTimer(IDT_PLACE_ROOT_PAGE);
    if (address != nullptr && address[0] != 0) {
        m_WebView.Navigate(address);
    }
    return TRUE;
}

void CPlaceFormView::NavigatePlaceWeb(LPCSTR address) {
    NavigateWeb(address, 0, 0, FALSE);
}

void CPlaceFormView::ShowFailHelp() {
    char page[MAX_PATH]{};
    g_GlobalSettings.ReadIniString(page, sizeof(page), INI_KIND_SERVICE, "URL", "Fail_Help", "");
    // An address in the service settings takes precedence over the built-in help page.
    const std::string address =
        page[0] != 0 ? std::string(page) : g_GlobalSettings.GetServicePage("/MyGames/FailHelp.htm");
    if (IsWebAddress(address.c_str())) {
        NavigateWeb(address.c_str(), 0, 0, FALSE);
        // Set after NavigateWeb, which clears this flag; the other order would lose it.
        m_bFailHelpShown = TRUE;
    }
    SetApplicationTitle();
}

LRESULT CPlaceFormView::OnEndConnectWindowMessage(WPARAM, LPARAM) {
    OnEndConnectWindow();
    return 0;
}

BEGIN_MESSAGE_MAP(CPlaceFormView, CDialog)
ON_MESSAGE(WM_CONNECT_CANCEL, &CPlaceFormView::OnConnectCancelMessage)
ON_MESSAGE(WM_END_CONNECT_WINDOW, &CPlaceFormView::OnEndConnectWindowMessage)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CPlaceFormView, CDialog)
