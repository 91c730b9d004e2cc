/*
 * Ties CWnd objects to window handles and turns those windows' messages into calls on the objects.
 * A message enters at AfxWndProc, which looks the object up in a process-wide table, then passes
 * through CallWindowProcOnObject, WindowProc and OnWndMsg; what stays unhandled goes to
 * DefWindowProc. An object gains its window through CreateEx, Attach or SubclassWindow and loses
 * it at WM_NCDESTROY or Detach. Handles without an object get a per-thread temporary from
 * FromHandle, which must not be kept across the message loop's idle time. The later methods
 * largely forward to the window function of the same name.
 */
#include "platform/mfc/Wnd.h"

#include "platform/base/Format.h"
#include "platform/base/HotThreadLocal.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ControlWindow.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/TempWindows.h"
#include "platform/mfc/WinThread.h"
#include "platform/user/WindowLifecycle.h"

#include <array>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

namespace {

// The objects bound to windows. Windows live on several threads; the table is shared.
struct WindowTable {
    // Guards objects. The generation counter is raised under this lock but read without it.
    std::mutex mutex;
    // The pointers are not owned: an entry has to be removed before its object dies.
    std::unordered_map<HWND, CWnd*> objects;
    // Counts the bindings made and undone, so that a thread's recent lookups are known stale.
    std::atomic<std::uint64_t> generation{0};
};

// This thread's last lookups of bound objects. A notification looks up its parent and its control
// (row after row, when a list is filled): the shared table's lock would cost more than the rest of
// the routing. Any binding or unbinding anywhere makes them stale.
struct RecentObjects {
    struct Entry {
        HWND hWnd = nullptr;
        // Null is a remembered answer too: the window was looked up and had no object.
        CWnd* wnd = nullptr;
    };
    static constexpr std::size_t kSize = 4;
    // Empty entries hold a null handle, which FromHandlePermanent turns away before it searches,
    // so they can't match.
    std::array<Entry, kSize> entries{};
    std::size_t next = 0;
    std::uint64_t generation = 0;
};
PLATFORM_HOT_THREAD_LOCAL RecentObjects t_recentObjects;

// The temporary objects this thread made for windows without an object of their own (FromHandle),
// among them windows of other processes, which go without a word here. As in the framework they
// are the thread's own and live until its message loop is idle, the window goes, or the thread ends.
struct Temporaries {
    // Owned here; Free and Forget delete them.
    std::unordered_map<HWND, CWnd*> objects;
    Temporaries() = default;
    Temporaries(const Temporaries&) = delete;
    Temporaries& operator=(const Temporaries&) = delete;
    ~Temporaries();
    // Deleting inside the loop leaves the map alone, because ~CWnd does nothing for an object
    // marked temporary.
    void Free() {
        for (const auto& [hWnd, wnd] : objects) {
            delete wnd;
        }
        objects.clear();
    }
    // A handle without a temporary is ignored, so callers need not check first.
    void Forget(HWND hWnd) {
        const auto found = objects.find(hWnd);
        if (found != objects.end()) {
            delete found->second;
            objects.erase(found);
        }
    }
};
thread_local Temporaries t_temporaries;
// Set once the thread's temporaries are gone: windows that static objects end after that find none.
thread_local bool t_temporariesEnded = false;

// The flag is a plain bool with no destructor, so code that runs later in the thread's exit can
// still read it and keep off the destroyed map.
Temporaries::~Temporaries() {
    Free();
    t_temporariesEnded = true;
}

// Built at first use, so objects constructed during static initialization can already bind
// windows.
WindowTable& Table() {
    static WindowTable table;
    return table;
}

// Replaces an existing binding of the handle, where Attach would refuse. The generation goes up
// while the lock is still held, after the table has changed.
void Bind(HWND hWnd, CWnd* wnd) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.objects[hWnd] = wnd;
    table.generation.fetch_add(1, std::memory_order_release);
}

// Removes the entry only while it still names this object. A repeated call, or one made after the
// handle was bound to another object, therefore changes nothing.
void Unbind(HWND hWnd, const CWnd* wnd) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(hWnd);
    if (found != table.objects.end() && found->second == wnd) {
        table.objects.erase(found);
        table.generation.fetch_add(1, std::memory_order_release);
    }
}

// The message being handled on this thread, for CWnd::Default.
struct CurrentMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
PLATFORM_HOT_THREAD_LOCAL CurrentMessage t_currentMessage;

// The object whose window is being created on this thread, bound at its first message.
PLATFORM_HOT_THREAD_LOCAL CWnd* t_creating = nullptr;

// Tells CreateEx how the object will be bound: by its first message when the class uses
// AfxWndProc, otherwise by subclassing afterwards. A null or unknown class name counts as the
// latter.
bool ClassUsesFrameworkProc(LPCSTR className) {
    WNDCLASS info{};
    return className != nullptr && ::GetClassInfo(nullptr, className, &info) &&
           info.lpfnWndProc == &AfxWndProc;
}

} // namespace

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    // No object is bound yet while CreateEx is still inside the system call, so the first message
    // for an unbound handle claims the waiting object. The slot is emptied before the message is
    // handled; otherwise a window created by that handler could be bound to the same object.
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

// Destroys a window the object still holds, but leaves a temporary's window alone. Overrides in
// derived classes are out of reach by now, so the final messages meet CWnd's own versions,
// including its empty PostNcDestroy.
CWnd::~CWnd() {
    if (m_hWnd != nullptr && !m_temporary) {
        // Copied because WM_NCDESTROY clears m_hWnd during the call. The Unbind below serves
        // windows whose last message went to another procedure; after a normal end it finds
        // nothing.
        const HWND hWnd = m_hWnd;
        ::DestroyWindow(hWnd);
        Unbind(hWnd, this);
        m_hWnd = nullptr;
    }
}

// Finds the bound object without ever making a temporary, so null means that the window has none.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == nullptr) {
        return nullptr;
    }
    WindowTable& table = Table();
    RecentObjects& recent = t_recentObjects;
    // Read before the table, so that a binding made meanwhile leaves the answer stored as stale.
    const std::uint64_t generation = table.generation.load(std::memory_order_acquire);
    // One changed binding drops all the remembered answers, since the counter doesn't tell which
    // handle it concerned.
    if (recent.generation != generation) {
        recent = RecentObjects{};
        recent.generation = generation;
    }
    for (const RecentObjects::Entry& entry : recent.entries) {
        if (entry.hWnd == hWnd) {
            return entry.wnd;
        }
    }
    CWnd* wnd = nullptr;
    {
        std::lock_guard lock(table.mutex);
        const auto found = table.objects.find(hWnd);
        wnd = found == table.objects.end() ? nullptr : found->second;
    }
    // The slots are reused in turn: with four of them, the fifth new handle overwrites slot 0. A
    // handle found without an object is stored as well, which spares the lock for plain controls.
    recent.entries[recent.next] = {hWnd, wnd};
    recent.next = (recent.next + 1) % RecentObjects::kSize;
    return wnd;
}

// Returns the bound object if there is one, else this thread's temporary for the handle, made on
// demand. Repeated calls give the same temporary until it is freed.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr || !::IsWindow(hWnd)) {
        return nullptr;
    }
    if (CWnd* permanent = FromHandlePermanent(hWnd)) {
        return permanent;
    }
    // A temporary of one of this process's windows goes with the window, on the thread that ends it.
    static const bool listening = [] {
        // The static's initializer registers the listener once for the process. The lambda has no
        // captures and reaches the thread-local map of whichever thread calls it.
        platform::user::SetWindowGoneListener([](HWND gone) {
            if (!t_temporariesEnded) {
                t_temporaries.Forget(gone);
            }
        });
        return true;
    }();
    (void)listening;
    if (t_temporariesEnded) {
        return nullptr; // the thread is past its end
    }
    // The reference points into the map, so filling in wnd also stores it. A new key starts as
    // null, which marks it as still to be made.
    CWnd*& wnd = t_temporaries.objects[hWnd];
    if (wnd == nullptr) {
        wnd = new CWnd;
        wnd->m_hWnd = hWnd;
        // This mark keeps ~CWnd from destroying a window that the temporary merely refers to.
        wnd->m_temporary = true;
    }
    return wnd;
}

bool AfxHasTempWindows() {
    return !t_temporariesEnded && !t_temporaries.objects.empty();
}

// Invalidates the pointers FromHandle made on this thread; bound objects are unaffected.
void AfxDeleteTempWindows() {
    if (!t_temporariesEnded) {
        t_temporaries.Free();
    }
}

// Binds an existing window without changing its procedure, so its messages don't reach the object
// by this alone. Fails for a null handle, for an object that already has a window, and for a
// window that already has an object.
BOOL CWnd::Attach(HWND hWnd) {
    if (hWnd == nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    {
        WindowTable& table = Table();
        std::lock_guard lock(table.mutex);
        // emplace tests and inserts in one step under the lock, so two threads can't both bind the
        // same handle.
        if (!table.objects.emplace(hWnd, this).second) {
            return FALSE;
        }
        table.generation.fetch_add(1, std::memory_order_release);
    }
    m_hWnd = hWnd;
    if (!t_temporariesEnded) {
        t_temporaries.Forget(hWnd); // this thread's temporary object of the window gives way to this one
    }
    return TRUE;
}

// Gives the window up without destroying it or touching its procedure. A subclassed window should
// go through UnsubclassWindow, which puts the old procedure back first.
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

// Takes over the messages of an existing window and keeps its former procedure for DefWindowProc
// to call.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) {
        return FALSE;
    }
    // Runs with the object attached but the old procedure still in place, so messages sent from an
    // override reach the control directly.
    PreSubclassWindow();
    const auto old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window already on AfxWndProc gets no super procedure: forwarding to it would come back to
    // this object and recurse without end.
    m_pfnSuper = old == &AfxWndProc ? nullptr : old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (pParent == nullptr) {
        return FALSE;
    }
    const HWND item = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return item != nullptr && SubclassWindow(item);
}

// The procedure is restored while m_hWnd is still known, since Detach clears it. A window that was
// never subclassed is simply detached.
HWND CWnd::UnsubclassWindow() {
    if (m_hWnd != nullptr && m_pfnSuper != nullptr) {
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

// Builds the class name from the arguments, so equal arguments share one class: style 8 with three
// null handles gives "Afx:8:0:0:0". The returned pointer stays valid because the set is static,
// its entries are not erased, and its nodes don't move as it grows.
LPCSTR CWnd::AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::mutex mutex;
    static std::set<std::string> names;
    const std::string name = platform::FormatString(
        "Afx:%x:%lx:%lx:%lx", classStyle, static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(cursor)),
        static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(background)),
        static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(icon)));
    // Held through RegisterClass, so another thread asking for the same name can't receive it
    // before the class is registered.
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
    // Turns edges into a size: left 10 and right 110 give a width of 100. The control ID travels
    // in the menu parameter, as the system expects for child windows.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // One object holds one window at a time; a second creation is refused before anything is
    // changed.
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    platform::EnsureControlClasses();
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
    // An override may rewrite cs, so the code below reads from cs and not from the parameters.
    // After a refusal PostNcDestroy runs, and an override of it may delete the object, so no
    // member is touched before returning.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
    }
    // Asked after PreCreateWindow, because that call may have chosen another class.
    const bool ours = ClassUsesFrameworkProc(cs.lpszClass);
    // Creations can nest on one thread, so an object already waiting for its first message is
    // remembered.
    CWnd* const outer = t_creating;
    if (ours) {
        t_creating = this;
    }
    const HWND hWnd =
        ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                         cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Still set when no message reached AfxWndProc, as when creation failed early. Left there, it
    // would be bound to the next unrelated window.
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
    // AttachCreated has set m_hWnd during the call; this confirms that the object still holds the
    // new window.
    return m_hWnd == hWnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    const HWND hWnd = m_hWnd;
    // Read beforehand, since WM_NCDESTROY can end in a PostNcDestroy that deletes the object.
    // Afterwards the pointer's value alone is compared, and members are used only if the table
    // still names it.
    const bool bound = !m_temporary;
    const BOOL result = ::DestroyWindow(hWnd);
    // A window only attached (not subclassed) sends its last message to its own procedure.
    if (bound && FromHandlePermanent(hWnd) == this) {
        Detach();
    }
    return result;
}

// Records the message for Default while it is handled, then restores the outer one, because a
// handler may send further messages that come through here before it finishes.
LRESULT CWnd::CallWindowProcOnObject(UINT message, WPARAM wParam, LPARAM lParam) {
    const CurrentMessage outer = t_currentMessage;
    t_currentMessage = {message, wParam, lParam};
    const LRESULT result = WindowProc(message, wParam, lParam);
    t_currentMessage = outer;
    // The object is released after WindowProc, so handlers of this last message still see m_hWnd.
    // PostNcDestroy comes last because an override may delete the object; what remains is
    // returning a local.
    if (message == WM_NCDESTROY) {
        const HWND hWnd = m_hWnd;
        // Null when a handler has already detached the object.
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

// Offers the message to the handlers first; the default procedure gets it when OnWndMsg returns
// FALSE.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

// Tries the routes in order and stops at the first that takes the message. FALSE leaves *pResult
// untouched. Owner-draw requests go to menu objects, then to the control itself, and then to this
// window's message map.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        // A handled command answers 0, as result is not changed on this path.
        if (!OnCommand(wParam, lParam)) {
            return FALSE;
        }
    } else if (message == WM_NOTIFY) {
        if (!OnNotify(wParam, lParam, &result)) {
            return FALSE;
        }
    } else if (message == WM_DRAWITEM && CMenu::AnswerMenuDraw(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam))) {
        result = TRUE; // an item of a menu object, which drew it
    } else if (message == WM_MEASUREITEM &&
               CMenu::AnswerMenuMeasure(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam))) {
        result = TRUE;
    } else if (message == WM_DRAWITEM && ReflectDrawItem(wParam, lParam, &result)) {
        // the owner-drawn control drew itself
    } else if (message == WM_MEASUREITEM && ReflectMeasureItem(wParam, lParam, &result)) {
        // the owner-drawn control measured its items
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
    // A subclassed control's own behavior lives in its former procedure, so that comes before the
    // system default.
    if (m_pfnSuper != nullptr) {
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    if (message == WM_NOTIFY) {
        return 0; // the system does nothing with a notification nobody took; a list's fill sends one a row
    }
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats the message with the parameters it arrived with; changes a handler made to its own
// copies are not seen.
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

// Splits wParam into ID and notification code: 0x00020065 is ID 101 with code 2. What the control
// doesn't take itself goes on to OnCmdMsg.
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
    // Without a control the command comes from a menu or an accelerator. An accelerator puts 1 in
    // the high word, so the code is forced to 0 and both reach the same handler.
    const int nCode = control == nullptr ? 0 : HIWORD(wParam);
    return OnCmdMsg(nID, nCode, wParam, lParam);
}

// The sending control is asked first, then this window's map. Unlike in OnCommand, the control's
// result is passed back to the sender.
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

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The control's own map entries for its notifications (ON_NOTIFY_REFLECT, ON_CONTROL_REFLECT).
    LRESULT result = 0;
    bool handled = false;
    // WM_REFLECT_BASE keeps a control's entries for its own notifications apart from those it has
    // for its children's. Other messages, such as WM_DRAWITEM, return FALSE here and need an
    // override to be taken.
    if (message == WM_NOTIFY && lParam != 0) {
        handled = Dispatch(WM_REFLECT_BASE + WM_NOTIFY, {reinterpret_cast<const NMHDR*>(lParam)->code, 0},
                           wParam, lParam, &result);
    } else if (message == WM_COMMAND) {
        handled = Dispatch(WM_REFLECT_BASE + WM_COMMAND, {HIWORD(wParam), 0}, wParam, lParam, &result);
    }
    if (handled && pResult != nullptr) {
        *pResult = result;
    }
    return handled ? TRUE : FALSE;
}

bool CWnd::ReflectDrawItem(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // A menu item names its menu there, no window.
    CWnd* child =
        item != nullptr && item->CtlType != ODT_MENU ? FromHandlePermanent(item->hwndItem) : nullptr;
    return child != nullptr && child->OnChildNotify(WM_DRAWITEM, wParam, lParam, pResult);
}

bool CWnd::ReflectMeasureItem(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // wParam is the control's ID, and 0 stands for a menu. An ID with no matching item gives a
    // null handle, for which FromHandlePermanent returns null.
    CWnd* child = wParam != 0 ? FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(wParam))) : nullptr;
    return child != nullptr && child->OnChildNotify(WM_MEASUREITEM, wParam, lParam, pResult);
}

// The last call after the window has gone, and the place where a derived class may delete itself.
// CreateEx also calls it when PreCreateWindow refuses.
void CWnd::PostNcDestroy() {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
    const HWND item = ::GetDlgItem(m_hWnd, nID);
    // A missing item answers 0, which can't be told from a real result of 0.
    return item == nullptr ? 0 : ::SendMessage(item, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

// Like the other lookups through FromHandle, this may return a temporary object.
CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const {
    return FromHandle(::GetWindow(m_hWnd, GW_OWNER));
}

// Climbs while the window has WS_CHILD, so a popup or main window returns itself, even if it has
// an owner.
CWnd* CWnd::GetTopLevelParent() const {
    HWND hWnd = m_hWnd;
    while (hWnd != nullptr && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) != 0) {
        hWnd = ::GetParent(hWnd);
    }
    return FromHandle(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    return pWnd != nullptr && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

// Returns the window that had the focus before, or null if there was none.
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}

CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
}

namespace {

BOOL ModifyLong(HWND hWnd, int index, DWORD remove, DWORD add, UINT flags) {
    const DWORD old = static_cast<DWORD>(::GetWindowLongPtr(hWnd, index));
    // Removal comes before addition, so a bit named in both ends up set: old 5, remove 1, add 2
    // gives 6.
    const DWORD value = (old & ~remove) | add;
    // FALSE means that nothing changed, and then flags are not applied either.
    if (value == old) {
        return FALSE;
    }
    ::SetWindowLongPtr(hWnd, index, static_cast<LONG_PTR>(value));
    // Flags such as SWP_FRAMECHANGED take effect through this call; the fixed ones keep size,
    // position, order and activation as they are.
    if (flags != 0) {
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    }
    return TRUE;
}

} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}

BOOL CWnd::IsWindow() const {
    return m_hWnd != nullptr && ::IsWindow(m_hWnd);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null object becomes a null handle, which means the top of the order unless SWP_NOZORDER is
    // given.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}

// Converts the two corners separately, reading right and bottom as a point. This relies on the
// four RECT fields lying in the order left, top, right, bottom.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    ::CenterWindow(m_hWnd, pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr);
}

// The null rectangle stands for the whole client area.
void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) {
    const HWND item = ::GetDlgItem(m_hWnd, nID);
    if (item != nullptr) {
        ::SetWindowText(item, lpszString);
    }
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    const HWND item = ::GetDlgItem(m_hWnd, nID);
    if (item == nullptr) {
        // A missing item yields an empty string, so the caller doesn't read what was in the buffer
        // before.
        if (lpStr != nullptr && nMaxCount > 0) {
            lpStr[0] = '\0';
        }
        return 0;
    }
    return ::GetWindowText(item, lpStr, nMaxCount);
}

namespace {

// Windows' reading of a number in an item: blanks around it, a sign when signed, decimal digits,
// and the value within the range of the kind.
bool ParseItemInt(const std::string& text, bool isSigned, UINT* value) {
    // Accepts " 42 " as 42 and, when signed, "-5". "12a", "4 2", a lone sign and empty text fail,
    // and *value is then left as it was.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (isSigned && i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    unsigned long long magnitude = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
        // Checked at each digit, so the product stays near ten times the 32-bit limit at most and
        // can't overflow 64 bits however long the text is.
        if (magnitude > 0xFFFFFFFFULL) {
            return false;
        }
        ++i;
    }
    if (i == digitsStart) {
        return false;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    if (i != text.size()) {
        return false;
    }
    if (isSigned) {
        // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
        const unsigned long long limit = negative ? 0x80000000ULL : 0x7FFFFFFFULL;
        if (magnitude > limit) {
            return false;
        }
        // Made signed before negating, so -5 comes out as the bit pattern 0xFFFFFFFB, which the
        // caller casts back to int.
        const long long signedValue =
            negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
        *value = static_cast<UINT>(static_cast<int>(signedValue));
    } else {
        *value = static_cast<UINT>(magnitude);
    }
    return true;
}

} // namespace

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    char buffer[64] = {};
    const HWND item = ::GetDlgItem(m_hWnd, nID);
    UINT value = 0;
    // The buffer holds 63 characters and the terminator. A text that fills it may have been cut,
    // so a length of 63 is refused rather than read as a shorter number.
    const bool ok = item != nullptr &&
                    ::GetWindowText(item, buffer, sizeof buffer) < static_cast<int>(sizeof buffer) - 1 &&
                    ParseItemInt(buffer, bSigned != FALSE, &value);
    if (lpTrans != nullptr) {
        *lpTrans = ok ? TRUE : FALSE;
    }
    // Failure gives 0 as well; lpTrans is what tells it from a real zero.
    return ok ? value : 0;
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    // The sign decides how the same bits are shown: 0xFFFFFFFF becomes "-1" when signed and
    // "4294967295" otherwise.
    const std::string text = bSigned ? std::to_string(static_cast<int>(nValue)) : std::to_string(nValue);
    SetDlgItemText(nID, text.c_str());
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return static_cast<UINT>(SendDlgItemMessage(nIDButton, BM_GETCHECK, 0, 0));
}

// Sets each button of the inclusive ID range, so the IDs of a group must be consecutive. Gaps do
// no harm, as a missing item is skipped. A nIDCheckButton outside the range clears the whole
// group.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Returns the lowest checked ID, or 0 when none is checked; a missing button reads as unchecked.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (IsDlgButtonChecked(id) == BST_CHECKED) {
            return id;
        }
    }
    return 0;
}
