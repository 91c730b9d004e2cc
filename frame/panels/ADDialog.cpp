/*
 * Shows a web page in a browser control that fills a child dialog. Navigate checks the address and
 * creates the control when needed; its events then come back to this object. A completed
 * navigation starts a timer, and OnTimer waits for the control to finish loading before it stores
 * the page's answer in m_cbVideo. m_bHasPage follows the document and error events on its own,
 * without the timer.
 */
#include "frame/panels/ADDialog.h"

#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/User.h"
#include "platform/web/WebAddressPolicy.h"

namespace {

// The video check waits for a page still loading, at most this many ticks, so that a page whose
// script has not come yet is not taken for one without the function.
constexpr int kMostChecksWaited = 50;

void RegisterTemplate() {
    // The static's initialiser runs once, so further dialogs do not register the template again.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CADDialog::kTemplateId;
        t.style = WS_CHILD | WS_CLIPCHILDREN;
        t.cx = 240;
        t.cy = 120;
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

CADDialog::CADDialog() : CDialog(kTemplateId, nullptr) {
    RegisterTemplate();
}

CADDialog::~CADDialog() {
    // Done here and not left to the base class, because m_Browser and this class's handlers still
    // exist at this point.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CADDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

bool CADDialog::MakeBrowser() {
    if (m_Browser.GetSafeHwnd() != nullptr) {
        return true;
    }
    CRect client;
    GetClientRect(&client);
    // The browser needs this dialog as its parent, so a Navigate before the dialog has a window
    // gives FALSE.
    if (m_hWnd == nullptr || !m_Browser.Create("", WS_CHILD | WS_VISIBLE, client, this, kBrowserId)) {
        return false;
    }
    // The sink is in place before Navigate loads the first page, so that page's events arrive
    // here.
    m_Browser.SetEventSink(this);
    m_Browser.SetSilent(TRUE);
    return true;
}

BOOL CADDialog::Navigate(LPCSTR url) {
    // The address is checked first, so a refused one never creates the browser.
    if (url == nullptr || !platform::web::IsWebAddress(platform::GbkToUtf8(url)) || !MakeBrowser()) {
        return FALSE;
    }
    m_Browser.Navigate(url);
    return TRUE;
}

BOOL CADDialog::IsVideoPage() {
    const auto document = m_Browser.GetDocument();
    if (document == nullptr) {
        return FALSE;
    }
    const auto answer = document->CallFunction(
        "GetIsVideo", {platform::web::ScriptValue::Number(::GetSystemMetrics(SM_CXMAXIMIZED))});
    // No answer from the script counts as no video, like a number below 1.
    return answer && answer->ToLong() >= 1 ? TRUE : FALSE;
}

void CADDialog::HideScrollBars() {
    if (const auto document = m_Browser.GetDocument()) {
        document->SetBodyAttribute("scroll", "no");
    }
}

void CADDialog::OnNavigateComplete2(LPCSTR) {
    // Each completed navigation gets the full wait again.
    m_nChecksWaited = 0;
    SetTimer(kVideoCheckTimer, kVideoCheckMs, nullptr);
    HideScrollBars();
}

void CADDialog::OnDocumentComplete(LPCSTR) {
    m_bHasPage = TRUE;
}

void CADDialog::OnNavigateError(LPCSTR, LPCSTR, DWORD, BOOL*) {
    m_bHasPage = FALSE;
}

void CADDialog::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kVideoCheckTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // The count moves only while the browser is busy. At 100 ms a tick, 49 busy ticks return and
    // the 50th goes on regardless, after about 5 seconds.
    if (m_Browser.GetBusy() && ++m_nChecksWaited < kMostChecksWaited) {
        return;
    }
    // The timer stops before the script is called, so one load gets one check.
    KillTimer(kVideoCheckTimer);
    // The body is there once the page has loaded.
    HideScrollBars();
    m_cbVideo = IsVideoPage() ? 1 : 0;
}

void CADDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    FitBrowser();
}

void CADDialog::FitBrowser() {
    // A size message can come before the first page, when there is no browser to move yet.
    if (m_Browser.GetSafeHwnd() != nullptr) {
        CRect client;
        GetClientRect(&client);
        m_Browser.MoveWindow(&client, TRUE);
    }
}

void CADDialog::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // OnEraseBkgnd reports the erasing as done and paints nothing, so this white fill is the
    // dialog's only background.
    FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    EndPaint(m_hWnd, &paint);
    if (m_Browser.GetSafeHwnd() != nullptr) {
        m_Browser.Invalidate(FALSE);
    }
}
