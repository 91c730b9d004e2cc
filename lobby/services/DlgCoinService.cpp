/*
 * Runs the window behind two kinds of page: forms that talk to the room over the link, and web
 * pages shown in an embedded browser. A web page starts in ShowWebPage with the browser shrunk to
 * nothing and the loading picture up; OnDocumentComplete then swaps the two. Page pictures are
 * painted by OnEraseBkgnd, and RefreshLabelBack reuses that painting as the backdrop of the
 * transparent labels, so a change of picture has to refresh both. Closing goes through
 * CloseWindow, which destroys only the window, so ShowOnTop can create it again on the same
 * object.
 */
#include "lobby/services/DlgCoinService.h"

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/options/WindowPlacement.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/services/DialogButtons.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/MessageBox.h"
#include "platform/user/User.h"

#include <cctype>
#include <cstring>
#include <strings.h>

// The link alone decides m_bNative: a null link gives 0. The two strings are kept as pointers, not
// copied, so they must outlive this object.
CDlgCoinService::CDlgCoinService(UINT templateId, ISocketLine* link, LPCSTR positionKey, LPCSTR noticeCaption,
                                 POINT pagePlace)
    : CSkinDialog(templateId, nullptr), m_pLink(link), m_bNative(link != nullptr ? 1 : 0),
      m_pszPositionKey(positionKey), m_pszNoticeCaption(noticeCaption), m_ptPage(pagePlace) {}

// The window goes first, while the label members and the bitmap they were given still exist.
CDlgCoinService::~CDlgCoinService() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    if (m_hLabelBack != nullptr) {
        DeleteObject(m_hLabelBack);
    }
}

void CDlgCoinService::ShowOnTop() {
    if (m_hWnd == nullptr && !Create(m_nIDTemplate, nullptr)) {
        return;
    }
    ShowWindow(SW_SHOW);
    ::BringWindowToTop(m_hWnd);
}

// Commas go first, then leading blanks, then one optional sign; reading stops at the first
// non-digit. With `commas`, "1,234" gives 1234; without it the comma ends the number and the
// result is 1. " -50abc" gives -50.
int CDlgCoinService::ReadAmount(const std::string& text, bool commas) {
    std::string digits;
    for (const char c : text) {
        if (!(commas && c == ',')) {
            digits.push_back(c);
        }
    }
    std::size_t at = digits.find_first_not_of(" \t\r\n");
    if (at == std::string::npos) {
        return 0;
    }
    bool negative = false;
    if (digits[at] == '-' || digits[at] == '+') {
        negative = digits[at] == '-';
        ++at;
    }
    long long value = 0;
    int count = 0;
    // The cast matters because isdigit is undefined for negative char values, which bytes of
    // Chinese text can be.
    for (; at < digits.size() && std::isdigit(static_cast<unsigned char>(digits[at])) != 0; ++at) {
        // Nine digits reach at most 999999999, which fits an int. Leading zeros count too, so
        // "0000000012" has ten digits and gives 0.
        if (++count > 9) {
            return 0;
        }
        value = value * 10 + (digits[at] - '0');
    }
    return static_cast<int>(negative ? -value : value);
}

bool CDlgCoinService::IsCloseAddress(LPCSTR url) {
    if (url == nullptr) {
        return false;
    }
    constexpr char kScheme[] = "http://";
    constexpr std::size_t kSchemeLength = sizeof(kScheme) - 1;
    if (strncasecmp(url, kScheme, kSchemeLength) != 0) {
        return false;
    }
    const char* host = url + kSchemeLength;
    // The host ends at a port, path, query or fragment. "close/" is cut to five characters and
    // matches in either case, while "closed" has six and does not.
    const std::size_t length = std::strcspn(host, ":/?#");
    return length == 5 && strncasecmp(host, "close", 5) == 0;
}

std::string CDlgCoinService::ReadPageUrl(LPCSTR key) {
    char url[256] = {};
    g_SettingsFiles.ReadIniString(url, sizeof(url), INI_KIND_SERVICE, "URL", key, "");
    return url;
}

BOOL CDlgCoinService::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    const RECT none{0, 0, 0, 0};
    // Created without a size: OnDocumentComplete gives the browser its place once there is
    // something to show.
    m_Browser.Create(nullptr, WS_CHILD | WS_VISIBLE, none, this, kBrowserId);
    m_Browser.SetEventSink(this);
    m_Browser.SetSilent(TRUE);
    BindDialogButtons(*this, {{&m_btnOK, IDOK}, {&m_btnCancel, IDCANCEL}, {&m_btnContinue, kContinueId}});
    SetPagePicture(kLoadingId, m_LoadingImage, "\\Orbel\\WEB_LOADING.bmp");
    ShowLoading(false);
    // This runs again for each window the object creates; without the clear, a label would be
    // listed twice.
    m_Labels.clear();
    AddLabel(m_stCoins, kCoinsLabelId);
    LOGFONT font{};
    font.lfHeight = 16;
    font.lfWidth = 6;
    font.lfWeight = 10;
    m_stCoins.SetFont(font);
    m_stCoins.SetTextColor(RGB(255, 0, 0));
    return TRUE;
}

// The label draws its own text, so the template's text is handed over here and replaces what
// SetLabel stored before the window existed. The label joins the list before the refresh so that
// it receives the backdrop as well.
void CDlgCoinService::AddLabel(lobby::CTransStatic& label, int id) {
    label.SubclassDlgItem(id, this);
    char text[256] = {};
    GetDlgItemText(id, text, sizeof text);
    label.SetText(text);
    m_Labels.push_back(&label);
    RefreshLabelBack();
}

void CDlgCoinService::SetLabel(lobby::CTransStatic& label, LPCSTR text) {
    label.SetText(text);
    if (label.GetSafeHwnd() != nullptr) {
        label.SetWindowText(text);
    }
}

// Paints the window's background into a bitmap the size of the client area and gives it to the
// labels. The previous bitmap is deleted here, so every label in the list must get the new handle.
// An empty client area leaves the old bitmap in use.
void CDlgCoinService::RefreshLabelBack() {
    RECT client{};
    GetClientRect(&client);
    if (client.right <= 0 || client.bottom <= 0) {
        return;
    }
    HDC screen = ::GetDC(m_hWnd);
    if (m_hLabelBack != nullptr) {
        DeleteObject(m_hLabelBack);
    }
    // Made from the window's DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would lose the colours.
    m_hLabelBack = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HDC memory = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(memory, m_hLabelBack);
    CDC dc(memory);
    OnEraseBkgnd(&dc);
    // A bitmap can be selected into only one DC at a time, so it is released before the labels get
    // it.
    SelectObject(memory, old);
    DeleteDC(memory);
    ::ReleaseDC(m_hWnd, screen);
    for (lobby::CTransStatic* label : m_Labels) {
        label->SetBackBitmap(m_hLabelBack);
        label->Invalidate(FALSE);
    }
}

void CDlgCoinService::SetPagePicture(int id, CImageEx& image, const char* skinPath) {
    image.LoadImage(g_GlobalSettings.GetSkinPath(skinPath));
    m_Pictures.emplace_back(id, &image);
    MoveControl(id, m_ptPage.x, m_ptPage.y, 0, 0);
}

// Tests the control's own WS_VISIBLE bit, which is independent of whether the dialog itself is on
// screen yet. An unchanged state returns early and causes no repaint.
void CDlgCoinService::ShowControl(int id, bool shown) {
    CWnd* control = GetDlgItem(id);
    if (control == nullptr || ((control->GetStyle() & WS_VISIBLE) != 0) == shown) {
        return;
    }
    control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    for (const auto& picture : m_Pictures) {
        if (picture.first == id) {
            // The picture is painted by the dialog, not by its sizeless control, so the whole page
            // area has to be erased again, and the labels' backdrop with it.
            const RECT page{m_ptPage.x, m_ptPage.y, m_ptPage.x + kPageWidth, m_ptPage.y + kPageHeight};
            InvalidateRect(&page, TRUE);
            RefreshLabelBack();
        }
    }
}

// Also called by RefreshLabelBack with a memory DC, so all drawing must go through pDC. Pictures
// come after the skin's background and cover it; where several are shown, the one registered last
// is on top.
BOOL CDlgCoinService::OnEraseBkgnd(CDC* pDC) {
    const BOOL erased = CSkinDialog::OnEraseBkgnd(pDC);
    for (const auto& [id, image] : m_Pictures) {
        const CWnd* control = GetDlgItem(id);
        if (control != nullptr && (control->GetStyle() & WS_VISIBLE) != 0 && !image->IsNull()) {
            image->DrawImage(pDC, m_ptPage.x, m_ptPage.y);
        }
    }
    return erased;
}

void CDlgCoinService::MoveControl(int id, int x, int y, int width, int height) {
    if (CWnd* control = GetDlgItem(id)) {
        control->MoveWindow(x, y, width, height);
    }
}

std::string CDlgCoinService::ControlText(int id) const {
    char text[512] = {};
    GetDlgItemText(id, text, sizeof(text));
    return text;
}

void CDlgCoinService::SetCoinsText(int amount) {
    SetLabel(m_stCoins, std::to_string(amount).c_str());
}

void CDlgCoinService::Notice(LPCSTR text) {
    ::MessageBox(m_hWnd, text, m_pszNoticeCaption, MB_OK | MB_ICONINFORMATION);
}

// A size of 0 sends the bare command and ignores the payload.
void CDlgCoinService::Send(BYTE sub, const void* payload, WORD size) {
    if (m_pLink == nullptr) {
        return;
    }
    if (size == 0) {
        m_pLink->SendCommandOnly(GR_MAIN_USER, sub, 0);
    } else {
        m_pLink->SendCommand(payload, size, GR_MAIN_USER, sub, 0);
    }
}

void CDlgCoinService::ShrinkBrowser() {
    m_Browser.Stop();
    m_Browser.MoveWindow(0, 0, 0, 0);
}

void CDlgCoinService::ShowLoading(bool shown) {
    ShowControl(kLoadingId, shown);
}

// The browser is shrunk before navigation starts, because OnDocumentComplete is what restores it.
// With a null or empty address nothing is loaded and the loading picture stays.
void CDlgCoinService::ShowWebPage(const char* url) {
    ShrinkBrowser();
    ShowLoading(true);
    if (url != nullptr && url[0] != '\0') {
        m_Browser.Navigate(url);
    }
}

void CDlgCoinService::OnDocumentComplete(LPCSTR) {
    // A document may still complete after the window has changed to a form; sizing the browser
    // then would cover that form.
    if (IsNativePage()) {
        return;
    }
    m_Browser.MoveWindow(m_ptPage.x, m_ptPage.y, kPageWidth, kPageHeight);
    ShowLoading(false);
}

void CDlgCoinService::OnBeforeNavigate2(LPCSTR lpszURL, LPCSTR, BOOL* pbCancel) {
    if (!IsCloseAddress(lpszURL)) {
        return;
    }
    // The close runs after the browser's own event has returned.
    if (pbCancel != nullptr) {
        *pbCancel = TRUE;
    }
    // A page may navigate to the close address again before the posted message is handled; the
    // flag keeps it to one WM_CLOSE.
    if (!m_bClosePosted) {
        m_bClosePosted = true;
        PostMessage(WM_CLOSE);
    }
}

void CDlgCoinService::CloseWindow() {
    // Cleared even when there is no window, so that a window created later can again be closed by
    // its page.
    m_bClosePosted = false;
    if (m_hWnd == nullptr) {
        return;
    }
    // The position is read from the live window, so it is saved before the window is destroyed.
    SaveWindowPos(m_pszPositionKey, m_hWnd);
    DestroyWindow();
}

// The base handler is not called: it would end in EndDialog, which only hides a modeless dialog.
void CDlgCoinService::OnCancel() {
    CloseWindow();
}

void CDlgCoinService::OnClose() {
    CloseWindow();
}
