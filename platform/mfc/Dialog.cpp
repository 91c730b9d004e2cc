#include "platform/mfc/Dialog.h"

#include "platform/controls/ButtonTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/WorkArea.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

LPCSTR AfxDialogClassName() {
    static const char* const name = "ZbDialog";
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &AfxWndProc;
        wc.lpszClassName = name;
        ::RegisterClass(&wc);
    });
    return name;
}

namespace {

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(::GetWindowLongPtr(window, GWL_STYLE));
}

bool TakesFocus(HWND control) {
    const DWORD style = StyleOf(control);
    return (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

bool IsRadio(HWND control) {
    return (::SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// The controls [first, last) of the group that `controls[index]` is in: from the WS_GROUP control
// at or before it to the next WS_GROUP control.
std::pair<std::size_t, std::size_t> GroupOf(const std::vector<HWND>& controls, std::size_t index) {
    std::size_t first = index;
    while (first > 0 && (StyleOf(controls[first]) & WS_GROUP) == 0) {
        --first;
    }
    std::size_t last = first + 1;
    while (last < controls.size() && (StyleOf(controls[last]) & WS_GROUP) == 0) {
        ++last;
    }
    return {first, last};
}

// A radio group is entered at its checked button when that one can take the focus.
HWND EnterRadioGroup(const std::vector<HWND>& controls, std::size_t index) {
    const auto [first, last] = GroupOf(controls, index);
    for (std::size_t i = first; i < last; ++i) {
        if (IsRadio(controls[i]) && TakesFocus(controls[i]) &&
            ::SendMessage(controls[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return controls[i];
        }
    }
    return controls[index];
}

} // namespace

HWND AfxNextTabControl(HWND hDlg, HWND from, bool previous) {
    std::vector<HWND> controls;
    for (HWND child = ::GetWindow(hDlg, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        controls.push_back(child);
    }
    const std::size_t count = controls.size();
    // `from` may be a window inside a control (the edit of a combo box): its control counts.
    while (from != nullptr && from != hDlg && ::GetParent(from) != hDlg) {
        from = ::GetParent(from);
    }
    const auto at = std::find(controls.begin(), controls.end(), from);
    const bool known = at != controls.end();
    // Without a known start the search begins just outside the ends, so it meets the first (or last).
    const std::size_t start =
        known ? static_cast<std::size_t>(at - controls.begin()) : (previous ? 0 : count - 1);
    const bool fromRadio = known && IsRadio(from);
    const auto fromGroup = known ? GroupOf(controls, start) : std::pair<std::size_t, std::size_t>{0, 0};
    for (std::size_t step = 1; step <= count; ++step) {
        const std::size_t i = previous ? (start + count - step) % count : (start + step) % count;
        const HWND control = controls[i];
        if ((StyleOf(control) & WS_TABSTOP) == 0 || !TakesFocus(control)) {
            continue;
        }
        // Tab leaves a radio group as one stop, whichever of its buttons has the focus.
        if (fromRadio && i >= fromGroup.first && i < fromGroup.second && IsRadio(control)) {
            continue;
        }
        return IsRadio(control) ? EnterRadioGroup(controls, i) : control;
    }
    return nullptr;
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

HWND CDialog::FindOwner() const {
    CWnd* owner = m_pParentWnd;
    if (owner == nullptr) {
        CWinThread* thread = AfxGetThread();
        owner = thread != nullptr ? thread->GetMainWnd() : nullptr;
        if (owner == nullptr && AfxGetApp() != nullptr) {
            owner = AfxGetApp()->m_pMainWnd;
        }
    }
    if (owner == nullptr || owner->m_hWnd == nullptr || owner == this) {
        return nullptr;
    }
    CWnd* top = owner->GetTopLevelParent();
    return top != nullptr ? top->m_hWnd : nullptr;
}

BOOL CDialog::CreateFromTemplate(std::shared_ptr<const platform::DialogTemplate> dialogTemplate, HWND owner) {
    if (dialogTemplate == nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    m_template = std::move(dialogTemplate);
    const platform::DialogTemplate& t = *m_template;
    const platform::DialogBaseUnits units = platform::DialogBaseUnitsOfTemplate(t);
    const DWORD style = t.style & ~WS_VISIBLE;
    RECT rect = platform::DialogRectToPixels(t.x, t.y, t.cx, t.cy, units);
    ::AdjustWindowRectEx(&rect, style, FALSE, t.exStyle);
    if ((style & WS_CHILD) == 0) {
        // A template at the origin would put the frame and caption above the screen's top.
        rect = platform::user::KeptInWorkArea(rect);
    }
    if (!CreateEx(t.exStyle, AfxDialogClassName(), t.caption.c_str(), style, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, owner, nullptr)) {
        return FALSE;
    }
    if (!t.fontFace.empty()) {
        const LOGFONT logFont = platform::DialogFontOfTemplate(t);
        m_font = ::CreateFontIndirect(&logFont);
    }
    HWND firstStop = nullptr;
    bool defaultFound = false;
    for (const platform::DialogControlTemplate& c : t.controls) {
        const RECT r = platform::DialogRectToPixels(c.x, c.y, c.cx, c.cy, units);
        const HWND control =
            ::CreateWindowEx(c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD, r.left,
                             r.top, r.right - r.left, r.bottom - r.top, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), nullptr, nullptr);
        if (control == nullptr && (t.style & DS_NOFAILCREATE) == 0) {
            DestroyWindow();
            return FALSE;
        }
        if (control != nullptr && m_font != nullptr) {
            ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        }
        // The first default push button is the one Enter presses.
        if (control != nullptr && !defaultFound &&
            (::SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0) {
            defaultFound = true;
            m_defId = static_cast<UINT>(c.id);
        }
        if (control != nullptr && firstStop == nullptr && (c.style & WS_TABSTOP) != 0 &&
            (c.style & WS_DISABLED) == 0) {
            firstStop = control;
        }
    }
    if ((t.style & DS_CENTER) != 0 && (style & WS_CHILD) == 0) {
        ::CenterWindow(m_hWnd, owner);
    }
    if (SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(firstStop), 0) != 0 && firstStop != nullptr &&
        m_hWnd != nullptr) {
        ::SetFocus(firstStop);
    }
    return m_hWnd != nullptr ? TRUE : FALSE;
}

void CDialog::InitModalIndirect(std::shared_ptr<const platform::DialogTemplate> dialogTemplate) {
    m_modalTemplate = std::move(dialogTemplate);
}

INT_PTR CDialog::DoModal() {
    auto dialogTemplate =
        m_modalTemplate != nullptr ? m_modalTemplate : platform::FindDialogTemplate(m_nIDTemplate);
    if (dialogTemplate == nullptr) {
        return -1;
    }
    const HWND owner = FindOwner();
    const bool disableOwner = owner != nullptr && ::IsWindowEnabled(owner);
    m_inModal = true;
    m_endedEarly = false;
    m_nModalResult = -1;
    if (!CreateFromTemplate(std::move(dialogTemplate), owner)) {
        m_inModal = false;
        return -1;
    }
    if (disableOwner) {
        ::EnableWindow(owner, FALSE);
    }
    if (!m_endedEarly && m_hWnd != nullptr) {
        ShowWindow(SW_SHOW);
        m_modalLoop = std::make_unique<platform::user::NestedLoop>();
        m_nModalResult = static_cast<int>(
            m_modalLoop->Run([](MSG& msg) { return AfxPreTranslateMessage(&msg) != FALSE; }, -1));
        m_modalLoop.reset();
    }
    if (disableOwner) {
        ::EnableWindow(owner, TRUE);
    }
    if (m_hWnd != nullptr) {
        ShowWindow(SW_HIDE);
    }
    if (owner != nullptr && ::IsWindow(owner)) {
        ::SetActiveWindow(owner);
    }
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    m_inModal = false;
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    return CreateIndirect(platform::FindDialogTemplate(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(std::shared_ptr<const platform::DialogTemplate> dialogTemplate,
                             CWnd* pParentWnd) {
    if (pParentWnd != nullptr) {
        m_pParentWnd = pParentWnd;
    }
    if (dialogTemplate == nullptr) {
        return FALSE;
    }
    // A child dialog sits in its parent; a pop-up one is owned by the parent's top-level window.
    const HWND parent = (dialogTemplate->style & WS_CHILD) != 0
                            ? (m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr)
                            : FindOwner();
    if (!CreateFromTemplate(std::move(dialogTemplate), parent)) {
        return FALSE;
    }
    if ((m_template->style & WS_VISIBLE) != 0) {
        ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    if (m_modalLoop != nullptr && m_modalLoop->IsRunning()) {
        m_modalLoop->End(nResult);
    } else if (m_inModal) {
        m_endedEarly = true;
    } else if (m_hWnd != nullptr) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchange::Failure&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::NextDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl != nullptr) {
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
    }
}

void CDialog::SetDefID(UINT nID) {
    m_defId = nID;
}

DWORD CDialog::GetDefID() const {
    return MAKELONG(m_defId, DC_HASDEFID);
}

bool CDialog::HandleDialogKey(HWND hDlg, MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_CHAR) {
        return false;
    }
    if (pMsg->hwnd != hDlg && !::IsChild(hDlg, pMsg->hwnd)) {
        return false;
    }
    const UINT code = pMsg->hwnd != hDlg
                          ? static_cast<UINT>(::SendMessage(pMsg->hwnd, WM_GETDLGCODE, pMsg->wParam,
                                                            reinterpret_cast<LPARAM>(pMsg)))
                          : 0;
    if ((code & DLGC_WANTMESSAGE) != 0) {
        return false;
    }
    const int key = static_cast<int>(pMsg->wParam);
    if (pMsg->message == WM_CHAR) {
        // The characters of the keys the dialog used go nowhere.
        return (key == '\r' || key == 0x1B) || (key == '\t' && (code & DLGC_WANTTAB) == 0);
    }
    switch (key) {
    case VK_TAB: {
        if ((code & DLGC_WANTTAB) != 0) {
            return false;
        }
        const bool previous = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const HWND next = AfxNextTabControl(hDlg, pMsg->hwnd, previous);
        if (next != nullptr) {
            ::SetFocus(next);
        }
        return true;
    }
    case VK_RETURN: {
        UINT id = IDOK;
        HWND button = nullptr;
        if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
            button = pMsg->hwnd;
            id = static_cast<UINT>(::GetDlgCtrlID(button));
        } else {
            const DWORD defId = static_cast<DWORD>(::SendMessage(hDlg, DM_GETDEFID, 0, 0));
            if (HIWORD(defId) == DC_HASDEFID) {
                id = LOWORD(defId);
            }
            button = ::GetDlgItem(hDlg, static_cast<int>(id));
        }
        if (button == nullptr || ::IsWindowEnabled(button)) {
            ::SendMessage(hDlg, WM_COMMAND, MAKELONG(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        }
        return true;
    }
    case VK_ESCAPE: {
        const HWND cancel = ::GetDlgItem(hDlg, IDCANCEL);
        if (cancel == nullptr || ::IsWindowEnabled(cancel)) {
            ::SendMessage(hDlg, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        }
        return true;
    }
    default:
        return false;
    }
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) {
        return TRUE;
    }
    return m_hWnd != nullptr && HandleDialogKey(m_hWnd, pMsg) ? TRUE : FALSE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        return OnInitDialog();
    }
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // A modal dialog whose window goes some other way than its end (its owner went, or someone
    // destroyed it) has nothing left to run for: its loop ends, as cancelled unless it was ended.
    if (message == WM_DESTROY && m_modalLoop != nullptr && m_modalLoop->IsRunning()) {
        if (m_nModalResult == -1) {
            m_nModalResult = IDCANCEL;
        }
        m_modalLoop->End(m_nModalResult);
    }
    // The controls are gone before the dialog's last message, so none still draws with the font.
    if (message == WM_NCDESTROY && m_font != nullptr) {
        ::DeleteObject(m_font);
        m_font = nullptr;
    }
    return result;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE: {
        // Closing a dialog is cancelling it.
        const HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        if (cancel == nullptr || ::IsWindowEnabled(cancel)) {
            ::PostMessage(m_hWnd, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED),
                          reinterpret_cast<LPARAM>(cancel));
        }
        return 0;
    }
    case WM_PAINT: {
        // Nothing of its own to draw, but the paint erases the background.
        PAINTSTRUCT ps{};
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        // The background is the brush the dialog gives itself for CTLCOLOR_DLG, else the button face.
        const LRESULT answer = SendMessage(WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(m_hWnd));
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client,
                   answer != 0 ? reinterpret_cast<HBRUSH>(answer) : ::GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_NEXTDLGCTL: {
        // LOWORD(lParam): wParam is the control to go to; else wParam non-zero goes backwards.
        const HWND target = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                                : AfxNextTabControl(m_hWnd, ::GetFocus(), wParam != 0);
        if (target != nullptr) {
            ::SetFocus(target);
        }
        return 0;
    }
    case DM_GETDEFID:
        return static_cast<LRESULT>(GetDefID());
    case DM_SETDEFID:
        SetDefID(static_cast<UINT>(wParam));
        return TRUE;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDialog, CWnd)
