#include "platform/mfc/Wnd.h"

#include "platform/base/Format.h"
#include "platform/mfc/WinThread.h"

#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

namespace {

// The objects bound to windows. Windows live on several threads; the table is shared.
struct WindowTable {
    std::mutex mutex;
    std::unordered_map<HWND, CWnd*> objects;
    std::size_t temporariesSinceSweep = 0;
};

WindowTable& Table() {
    static WindowTable table;
    return table;
}

void Bind(HWND hWnd, CWnd* wnd) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.objects[hWnd] = wnd;
}

void Unbind(HWND hWnd, const CWnd* wnd) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(hWnd);
    if (found != table.objects.end() && found->second == wnd) {
        table.objects.erase(found);
    }
}

// The message being handled on this thread, for CWnd::Default.
struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
thread_local CurrentMessage t_currentMessage;

// The object whose window is being created on this thread, bound at its first message.
thread_local CWnd* t_creating = nullptr;

// A child's parent, a top-level window's owner.
HWND ParentOf(HWND hWnd) {
    return reinterpret_cast<HWND>(::GetWindowLongPtr(hWnd, GWLP_HWNDPARENT));
}

bool ClassUsesFrameworkProc(LPCSTR className) {
    WNDCLASS info{};
    return className != nullptr && ::GetClassInfo(nullptr, className, &info) &&
           info.lpfnWndProc == &AfxWndProc;
}

} // namespace

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd == nullptr && t_creating != nullptr) {
        wnd = t_creating;
        t_creating = nullptr;
        wnd->AttachCreated(hWnd);
    }
    if (wnd == nullptr) {
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    }
    return wnd->CallWindowProcOnObject(message, wParam, lParam);
}

CWnd::~CWnd() {
    if (m_hWnd != nullptr && !m_temporary) {
        const HWND hWnd = m_hWnd;
        ::DestroyWindow(hWnd);
        Unbind(hWnd, this);
        m_hWnd = nullptr;
    }
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == nullptr) {
        return nullptr;
    }
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(hWnd);
    return found == table.objects.end() || found->second->m_temporary ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr || !::IsWindow(hWnd)) {
        return nullptr;
    }
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(hWnd);
    if (found != table.objects.end()) {
        return found->second;
    }
    // Objects of windows that are gone are dropped now and then.
    if (++table.temporariesSinceSweep >= 64) {
        table.temporariesSinceSweep = 0;
        for (auto it = table.objects.begin(); it != table.objects.end();) {
            if (it->second->m_temporary && !::IsWindow(it->first)) {
                delete it->second;
                it = table.objects.erase(it);
            } else {
                ++it;
            }
        }
    }
    CWnd* wnd = new CWnd;
    wnd->m_hWnd = hWnd;
    wnd->m_temporary = true;
    table.objects[hWnd] = wnd;
    return wnd;
}

BOOL CWnd::Attach(HWND hWnd) {
    if (hWnd == nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    // A temporary object of the window gives way to this one.
    {
        WindowTable& table = Table();
        std::lock_guard lock(table.mutex);
        const auto found = table.objects.find(hWnd);
        if (found != table.objects.end()) {
            if (!found->second->m_temporary) {
                return FALSE;
            }
            delete found->second;
            table.objects.erase(found);
        }
    }
    m_hWnd = hWnd;
    Bind(hWnd, this);
    return TRUE;
}

HWND CWnd::Detach() {
    const HWND hWnd = m_hWnd;
    if (hWnd != nullptr) {
        Unbind(hWnd, this);
    }
    m_hWnd = nullptr;
    return hWnd;
}

void CWnd::AttachCreated(HWND hWnd) {
    m_hWnd = hWnd;
    Bind(hWnd, this);
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) {
        return FALSE;
    }
    PreSubclassWindow();
    const auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    m_pfnSuper = old == &AfxWndProc ? nullptr : old;
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd != nullptr && m_pfnSuper != nullptr) {
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

LPCSTR CWnd::AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::mutex mutex;
    static std::set<std::string> names;
    const std::string name = platform::FormatString(
        "Afx:%x:%lx:%lx:%lx", classStyle, static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(cursor)),
        static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(background)),
        static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(icon)));
    std::lock_guard lock(mutex);
    const auto [it, inserted] = names.insert(name);
    if (inserted) {
        WNDCLASS wc{};
        wc.style = classStyle;
        wc.lpfnWndProc = &AfxWndProc;
        wc.hCursor = cursor;
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = it->c_str();
        ::RegisterClass(&wc);
    }
    return it->c_str();
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
    }
    const bool ours = ClassUsesFrameworkProc(cs.lpszClass);
    CWnd* const outer = t_creating;
    if (ours) {
        t_creating = this;
    }
    const HWND hWnd =
        ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                         cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (t_creating == this) {
        t_creating = outer;
    }
    if (hWnd == nullptr) {
        return FALSE;
    }
    if (!ours) {
        // A window of a class with its own procedure (a control): taken over once it exists.
        return SubclassWindow(hWnd);
    }
    return m_hWnd == hWnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    const HWND hWnd = m_hWnd;
    const bool bound = !m_temporary;
    const BOOL result = ::DestroyWindow(hWnd);
    // A window only attached (not subclassed) sends its last message to its own procedure.
    if (bound && FromHandlePermanent(hWnd) == this) {
        Detach();
    }
    return result;
}

LRESULT CWnd::CallWindowProcOnObject(UINT message, WPARAM wParam, LPARAM lParam) {
    const CurrentMessage outer = t_currentMessage;
    t_currentMessage = {message, wParam, lParam};
    const LRESULT result = WindowProc(message, wParam, lParam);
    t_currentMessage = outer;
    if (message == WM_NCDESTROY) {
        const HWND hWnd = m_hWnd;
        if (hWnd != nullptr) {
            Unbind(hWnd, this);
        }
        m_hWnd = nullptr;
        m_pfnSuper = nullptr;
        // A thread ends with its main window.
        CWinThread* thread = AfxGetThread();
        if (thread != nullptr && thread->m_pMainWnd == this) {
            thread->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) {
            return FALSE;
        }
    } else if (message == WM_NOTIFY) {
        if (!OnNotify(wParam, lParam, &result)) {
            return FALSE;
        }
    } else if (!DispatchToMessageMap(message, wParam, lParam, &result) &&
               !DispatchStandardMessage(message, wParam, lParam, &result)) {
        return FALSE;
    }
    if (pResult != nullptr) {
        *pResult = result;
    }
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) {
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    return DefWindowProc(t_currentMessage.message, t_currentMessage.wParam, t_currentMessage.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    const HWND control = reinterpret_cast<HWND>(lParam);
    if (control != nullptr) {
        // The control sees its own notification first.
        CWnd* child = FromHandlePermanent(control);
        LRESULT ignored = 0;
        if (child != nullptr && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) {
            return TRUE;
        }
    }
    const int nCode = control == nullptr ? 0 : HIWORD(wParam);
    return OnCmdMsg(nID, nCode, wParam, lParam);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr) {
        return FALSE;
    }
    CWnd* child = FromHandlePermanent(header->hwndFrom);
    if (child != nullptr && child->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult)) {
        return TRUE;
    }
    return DispatchToMessageMap(WM_NOTIFY, wParam, lParam, pResult) ? TRUE : FALSE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

CWnd* CWnd::GetParent() const {
    return FromHandle(ParentOf(m_hWnd));
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND hWnd = m_hWnd;
    while (hWnd != nullptr && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) != 0) {
        hWnd = ParentOf(hWnd);
    }
    return FromHandle(hWnd);
}

int CWnd::GetDlgCtrlID() const {
    return static_cast<int>(::GetWindowLongPtr(m_hWnd, GWLP_ID));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
}

namespace {

BOOL ModifyLong(HWND hWnd, int index, DWORD remove, DWORD add) {
    const DWORD old = static_cast<DWORD>(::GetWindowLongPtr(hWnd, index));
    const DWORD value = (old & ~remove) | add;
    if (value == old) {
        return FALSE;
    }
    ::SetWindowLongPtr(hWnd, index, static_cast<LONG_PTR>(value));
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd) {
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd);
}

BOOL CWnd::IsWindow() const {
    return m_hWnd != nullptr && ::IsWindow(m_hWnd);
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    ::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString));
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    if (lpszStringBuf == nullptr || nMaxCount <= 0) {
        return 0;
    }
    lpszStringBuf[0] = '\0';
    return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                          reinterpret_cast<LPARAM>(lpszStringBuf)));
}

int CWnd::GetWindowTextLength() const {
    return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}
