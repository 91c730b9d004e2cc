/*
 * Shows a page drawn by a separate host process and keeps the child window, that process and the
 * program's event sink in step. Commands go out as a verb with text fields; the host's messages
 * come back through one callback, which updates the ready state and fires events. For a navigation
 * the host asks with "before", the control answers with "decide", and "committed", "finished" or
 * "failed" move the state on. Script calls send a numbered request and wait for its answer. An
 * event handler may destroy the control, so members are used after an event only once a shared
 * flag has been checked.
 */
#include "platform/web/WebBrowserCtrl.h"

#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinThread.h"
#include "platform/sys/Process.h"
#include "platform/user/Input.h"
#include "platform/user/Presenter.h"
#include "platform/web/InternetCookies.h"
#include "platform/web/WebAddressPolicy.h"
#include "platform/web/WebHostLink.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace {

using platform::GbkToUtf8;
using platform::Utf8ToGbk;
using platform::web::HostMessage;
using platform::web::ScriptValue;

// A parent that moves takes the control along without telling it; this timer looks.
constexpr UINT_PTR kPlacementTimer = 0x5742;
constexpr UINT kPlacementMs = 200;
// Set on a control made hidden whose host has not started yet.
constexpr char kHostWaits[] = "WebBrowserHostWaits";
// How long a script call may take before it counts as failed.
constexpr int kScriptLimitMs = 5000;

// The host program sits beside the library that holds this control.
std::string HostProgram() {
    // Looking up this function's own address yields the file that contains it, which need not be
    // the main program. "/opt/app/libweb.so" leads to "/opt/app/webhost", a bare file name to
    // "./webhost".
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&HostProgram), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/webhost";
}

std::string Gbk(const std::string& utf8) {
    return Utf8ToGbk(utf8);
}

} // namespace

// What the page's script objects call: the control, for as long as it has a host.
class CWebBrowserCtrl::Scripting final : public platform::web::IScriptHost {
public:
    explicit Scripting(CWebBrowserCtrl* owner) : m_owner(owner) {}

    bool HasFunction(const std::string& name) override {
        // Field 1 of an answer names the kind of value and field 2 holds it; here the value is the
        // text "function" when the page has one.
        auto answer = Ask("lookup", {name});
        return answer && answer->Field(1) == "string" && answer->Field(2) == "function";
    }

    std::optional<ScriptValue> CallFunction(const std::string& name,
                                            const std::vector<ScriptValue>& args) override {
        // The name comes first, then two fields for each argument, a type letter and the value:
        // f(3, "a") becomes f, n, 3, s, a.
        std::vector<std::string> fields = {name};
        for (const ScriptValue& arg : args) {
            if (arg.type == ScriptValue::Type::Number) {
                char buffer[64];
                // Seventeen significant digits bring a double through text and back unchanged.
                std::snprintf(buffer, sizeof buffer, "%.17g", arg.number);
                fields.push_back("n");
                fields.push_back(buffer);
            } else {
                fields.push_back("s");
                fields.push_back(GbkToUtf8(arg.text));
            }
        }
        auto answer = Ask("script", std::move(fields));
        if (!answer) {
            return std::nullopt;
        }
        const std::string& kind = answer->Field(1);
        if (kind == "number") {
            return ScriptValue::Number(std::strtod(answer->Field(2).c_str(), nullptr));
        }
        if (kind == "string") {
            return ScriptValue::String(Gbk(answer->Field(2)));
        }
        if (kind == "other") {
            // The call worked but gave a value of a type not carried over; this empty value
            // differs from the nullopt of a failed call.
            return ScriptValue{};
        }
        return std::nullopt; // missing or failed
    }

    bool SetBodyAttribute(const std::string& name, const std::string& value) override {
        auto answer = Ask("bodyattr", {name, value});
        return answer && answer->Field(1) == "number";
    }

private:
    std::optional<HostMessage> Ask(const std::string& verb, std::vector<std::string> fields) {
        if (m_owner->m_host == nullptr || !m_owner->m_host->Alive()) {
            return std::nullopt;
        }
        // Each request takes a fresh number and waits for the answer that bears it, so a late
        // answer to a call given up earlier is not taken for this one.
        const std::string id = std::to_string(m_owner->m_nextScript++);
        fields.insert(fields.begin(), id);
        m_owner->m_host->Send(HostMessage{verb, std::move(fields)});
        // A right click in the page waits for the control meanwhile: it is answered at once.
        return m_owner->m_host->Await("result", id, kScriptLimitMs, {"rbutton"});
    }

    CWebBrowserCtrl* m_owner;
};

CWebBrowserCtrl::CWebBrowserCtrl() = default;

// The flag falls first: an event call further up the stack that holds a copy of it learns on
// return that the object is gone. The window is destroyed here, not left to the base class,
// because OnDestroy of this class can be reached only while its own destructor runs. EndHost then
// covers a control without a window and does nothing when OnDestroy has already called it.
CWebBrowserCtrl::~CWebBrowserCtrl() {
    *m_alive = false;
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    EndHost();
}

BOOL CWebBrowserCtrl::Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                             UINT nID) {
    LPCSTR windowClass = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (!CWnd::Create(windowClass, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID)) {
        return FALSE;
    }
    // The folders are resolved once, at creation, and serve each later address check of this
    // control.
    m_folders = platform::web::LoadableFolders();
    // A control that does not show yet (its window hidden, as the lobby's until the log-on) starts
    // its engine when it is first asked for a page or first shown: started now, the engine and the
    // host started ahead beside it would take the machine and the display while the program's
    // first windows are still being painted.
    if (IsWindowVisible()) {
        StartHost();
    } else {
        ::SetProp(m_hWnd, kHostWaits, reinterpret_cast<HANDLE>(1));
    }
    SetTimer(kPlacementTimer, kPlacementMs, nullptr);
    return TRUE;
}

pid_t CWebBrowserCtrl::GetHostProcessId() const {
    return m_host != nullptr && m_host->Alive() ? m_host->Pid() : -1;
}

RECT CWebBrowserCtrl::PlaceInTopLevel() const {
    CRect mine;
    CRect outer;
    GetWindowRect(&mine);
    GetTopLevelParent()->GetWindowRect(&outer);
    // Both rectangles are in screen coordinates, so their difference is the place inside the
    // top-level window: a control at 130, 170 in a window at 100, 100 lies at 30, 70.
    return RECT{mine.left - outer.left, mine.top - outer.top, mine.right - outer.left,
                mine.bottom - outer.top};
}

// Starts a host, replacing the present one. On failure neither a host nor a slot remains, so
// callers test m_host afterwards instead of a result.
void CWebBrowserCtrl::StartHost() {
    EndHost();
    if (m_hWnd != nullptr) {
        ::RemoveProp(m_hWnd, kHostWaits);
    }
    CWnd* top = GetTopLevelParent();
    const RECT place = PlaceInTopLevel();
    const bool visible = IsWindowVisible() != FALSE;
    if (auto* presenter = platform::user::CurrentPresenter()) {
        // The slot must exist before the host starts, because its id is among the start options.
        // Without a presenter it stays 0.
        m_slot = presenter->CreateEmbedSlot(top->GetSafeHwnd(), place, visible);
    }
    m_placed = place;
    m_placedVisible = visible;
    auto host = std::make_unique<platform::web::WebHostLink>();
    platform::web::WebHostLink::Options options;
    options.embedInto = m_slot;
    // An empty control still asks for a view of at least one pixel each way.
    options.width = std::max<int>(1, place.right - place.left);
    options.height = std::max<int>(1, place.bottom - place.top);
    // The callback holds a bare pointer to the control; EndHost, which the destructor calls, drops
    // the link while the members it uses still exist.
    if (!host->Start(HostProgram(), options,
                     [this](const HostMessage& message) { OnHostMessage(message); })) {
        EndHost();
        return;
    }
    m_host = std::move(host);
    m_cookiesSent = 0; // a new host knows none of the program's cookies
    // A CScriptObject holds its host weakly, so one made for the former Scripting expires with it
    // and does not reach the new page.
    m_scripting = std::make_shared<Scripting>(this);
    // SetSilent may have been called before there was a host to tell, so the kept setting is
    // repeated to each new one.
    if (m_bSilent) {
        Send("silent", {"1"});
    }
}

// Script access goes first, then the link to the host, and last the native window that the host
// was drawing into. Calling it again finds nothing left to do.
void CWebBrowserCtrl::EndHost() {
    m_scripting.reset();
    m_host.reset();
    if (m_slot != 0) {
        if (auto* presenter = platform::user::CurrentPresenter()) {
            presenter->DestroyEmbedSlot(m_slot);
        }
        m_slot = 0;
    }
}

void CWebBrowserCtrl::Send(const std::string& verb, std::vector<std::string> fields) {
    // Without a host the message is dropped, so a setting that must outlast a host has to be kept
    // in a member and sent again by StartHost.
    if (m_host != nullptr) {
        m_host->Send(HostMessage{verb, std::move(fields)});
    }
}

void CWebBrowserCtrl::SendCookies() {
    for (const platform::web::StoredCookie& cookie : platform::web::CookiesSetSince(m_cookiesSent)) {
        Send("cookie", {GbkToUtf8(cookie.host), cookie.secure ? "1" : "0", GbkToUtf8(cookie.name),
                        GbkToUtf8(cookie.value)});
    }
}

void CWebBrowserCtrl::UpdatePlacement() {
    // This is the delayed start of a control created hidden. StartHost records the place itself,
    // so nothing else is left to do in this round.
    if (m_hWnd != nullptr && ::GetProp(m_hWnd, kHostWaits) != nullptr && IsWindowVisible()) {
        StartHost();
        return;
    }
    if (m_hWnd == nullptr || m_host == nullptr) {
        return;
    }
    const RECT place = PlaceInTopLevel();
    const bool visible = IsWindowVisible() != FALSE;
    // The timer comes here every 200 ms, so an unchanged place must cost no call to the presenter
    // or the host. RECT is four integers without padding, which makes the byte comparison exact.
    if (std::memcmp(&place, &m_placed, sizeof place) == 0 && visible == m_placedVisible) {
        return;
    }
    // Worked out before m_placed is overwritten. Going from 0, 0, 400, 300 to 10, 0, 410, 300 is a
    // move alone: the slot is placed anew, but the host gets no "size".
    const bool resized = place.right - place.left != m_placed.right - m_placed.left ||
                         place.bottom - place.top != m_placed.bottom - m_placed.top;
    m_placed = place;
    m_placedVisible = visible;
    if (m_slot != 0) {
        if (auto* presenter = platform::user::CurrentPresenter()) {
            presenter->PlaceEmbedSlot(m_slot, place, visible);
        }
    }
    if (resized) {
        Send("size", {std::to_string(std::max<LONG>(1, place.right - place.left)),
                      std::to_string(std::max<LONG>(1, place.bottom - place.top))});
    }
}

void CWebBrowserCtrl::Navigate(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName) {
    const std::string url = GbkToUtf8(lpszURL != nullptr ? lpszURL : "");
    const std::string frame = GbkToUtf8(lpszTargetFrameName != nullptr ? lpszTargetFrameName : "");
    if ((dwFlags & navOpenInNewWindow) != 0 || frame == "_blank") {
        OnNewWindowAsked(url);
        return;
    }
    // The address is judged before a host is started, so a refused one costs no process.
    if (!platform::web::IsLoadableAddress(url, m_folders)) {
        RefuseNavigation(url, frame, INET_E_UNKNOWN_PROTOCOL);
        return;
    }
    if (m_host == nullptr || !m_host->Alive()) {
        StartHost(); // a host that failed is started again for the next page
    }
    if (m_host == nullptr || !m_host->Alive()) {
        RefuseNavigation(url, frame, INET_E_CANNOT_CONNECT);
        return;
    }
    // These are set before the message goes out, so that the host's "before" can be matched with
    // m_asked and a host that ends early is reported for the right address. The cookies go ahead
    // of the navigation, so that its first request can carry them.
    m_navigating = true;
    m_announced = false;
    m_asked = url;
    SendCookies();
    Send("navigate", {url});
}

void CWebBrowserCtrl::LoadFromString(LPCSTR lpszHTML, LPCSTR lpszBaseURL) {
    const std::string base = GbkToUtf8(lpszBaseURL != nullptr ? lpszBaseURL : "about:blank");
    if (m_host == nullptr || !m_host->Alive()) {
        StartHost();
    }
    if (m_host == nullptr || !m_host->Alive()) {
        RefuseNavigation(base, "", INET_E_CANNOT_CONNECT);
        return;
    }
    m_navigating = true;
    m_announced = false;
    // The base counts as the address asked for; OnHostEnded reports it if the host ends before the
    // page has come.
    m_asked = base;
    Send("html", {GbkToUtf8(lpszHTML != nullptr ? lpszHTML : ""), base});
}

void CWebBrowserCtrl::GoBack() {
    Send("back", {});
}

void CWebBrowserCtrl::GoForward() {
    Send("forward", {});
}

void CWebBrowserCtrl::Refresh() {
    Send("reload", {});
}

void CWebBrowserCtrl::Stop() {
    Send("stop", {});
    // The state is settled at once, without waiting for the host. With both fields cleared, a host
    // that ends afterwards fires no error for the stopped page.
    if (m_readyState == READYSTATE_LOADING) {
        m_readyState = READYSTATE_COMPLETE;
    }
    m_navigating = false;
}

void CWebBrowserCtrl::SetSilent(BOOL bSilent) {
    m_bSilent = bSilent ? TRUE : FALSE;
    Send("silent", {m_bSilent ? "1" : "0"});
}

std::shared_ptr<platform::web::CHtmlDocument> CWebBrowserCtrl::GetDocument() const {
    // The ready states are ordered, so this holds from "committed" on. Once OnBefore lets another
    // navigation through, the state falls back to loading and the answer is null again.
    if (m_scripting == nullptr || m_readyState < READYSTATE_INTERACTIVE) {
        return nullptr;
    }
    return std::make_shared<platform::web::CHtmlDocument>(m_scripting);
}

void CWebBrowserCtrl::OnHostMessage(const HostMessage& message) {
    const std::string& verb = message.verb;
    // An empty verb is the link's sign that the host has ended.
    if (verb.empty()) {
        OnHostEnded();
    } else if (verb == "before") {
        OnBefore(message);
    } else if (verb == "committed") {
        // The address and state are set before the event, so a handler can already use
        // GetLocationURL and GetDocument.
        m_strLocation = Gbk(message.Field(0)).c_str();
        m_readyState = READYSTATE_INTERACTIVE;
        if (m_pEvents != nullptr) {
            m_pEvents->OnNavigateComplete2(Gbk(message.Field(0)).c_str());
        }
    } else if (verb == "finished") {
        m_readyState = READYSTATE_COMPLETE;
        m_navigating = false;
        if (m_pEvents != nullptr) {
            m_pEvents->OnDocumentComplete(Gbk(message.Field(0)).c_str());
        }
    } else if (verb == "failed") {
        m_readyState = READYSTATE_COMPLETE;
        m_navigating = false;
        FireNavigateError(message.Field(0), "", static_cast<DWORD>(message.Number(1, INET_E_CANNOT_CONNECT)));
    } else if (verb == "title") {
        if (m_pEvents != nullptr) {
            m_pEvents->OnTitleChange(Gbk(message.Field(0)).c_str());
        }
    } else if (verb == "newwindow") {
        OnNewWindowAsked(message.Field(0));
    } else if (verb == "closing") {
        OnClosingAsked();
    } else if (verb == "rbutton") {
        OnRightButton(message);
    } else if (verb == "pressed") {
        // A click in the page takes the focus to the control, as a click in any control does.
        if (::GetFocus() != m_hWnd) {
            SetFocus();
        }
    }
}

void CWebBrowserCtrl::OnClosingAsked() {
    BOOL cancel = FALSE;
    // A copy of the pointer keeps the flag itself alive; reading m_alive after the object was
    // deleted would touch freed memory.
    const std::shared_ptr<bool> alive = m_alive;
    if (m_pEvents != nullptr) {
        m_pEvents->OnWindowClosing(FALSE, &cancel);
    }
    // The owner may have destroyed the control (and this object) from inside the event.
    if (!*alive || cancel || m_hWnd == nullptr) {
        return;
    }
    // The page is emptied, but the window stays; destroying it is left to the owner.
    Navigate("about:blank");
}

void CWebBrowserCtrl::OnHostEnded() {
    // Script objects stop working here, but m_host keeps the ended link, since this runs inside
    // that link's own callback. Navigate and LoadFromString find it no longer alive and call
    // StartHost, which replaces it.
    m_scripting.reset();
    if (m_readyState == READYSTATE_LOADING || m_navigating) {
        // The engine went away (or never came, without a display for it): the page will not come.
        m_readyState = READYSTATE_COMPLETE;
        // Keeps BeforeNavigate2 ahead of the error without firing it twice. A navigation the page
        // began itself, with m_navigating false, was announced by OnBefore when the state went to
        // loading; one asked for here may have died before the host's "before" came, and
        // RefuseNavigation then fires both events.
        const bool announced = !m_navigating || m_announced;
        m_navigating = false;
        // A copy, because a handler may navigate again and change m_asked, or delete the control,
        // while the address is still in use.
        const std::string url = m_asked;
        if (announced) {
            FireNavigateError(url, "", INET_E_CANNOT_CONNECT);
        } else {
            RefuseNavigation(url, "", INET_E_CANNOT_CONNECT);
        }
    }
}

void CWebBrowserCtrl::OnBefore(const HostMessage& message) {
    const std::string& id = message.Field(0);
    const std::string& url = message.Field(1);
    const std::string& frame = message.Field(2);
    BOOL cancel = FALSE;
    if (m_pEvents != nullptr) {
        const std::shared_ptr<bool> alive = m_alive;
        // Valid during the event alone: it is put back to true below, after the check that the
        // object still exists.
        m_bTopFrameNavigation = message.Field(3) == "1";
        m_pEvents->OnBeforeNavigate2(Gbk(url).c_str(), Gbk(frame).c_str(), &cancel);
        if (!*alive) {
            return; // the owner closed the control; its host is told to quit
        }
        m_bTopFrameNavigation = true;
        if (m_hWnd == nullptr) {
            return;
        }
    }
    // Marks the navigation asked for by the program as told to the sink; one to another address,
    // such as a frame's, leaves the mark alone.
    if (url == m_asked) {
        m_announced = true;
    }
    if (cancel) {
        Send("decide", {id, "ignore"});
        m_navigating = false;
        return;
    }
    // Links and scripts in the page start navigations that did not pass through Navigate, so the
    // address is checked here as well. The sink has heard BeforeNavigate2 by now, which keeps the
    // order of the two events.
    if (!platform::web::IsLoadableAddress(url, m_folders)) {
        Send("decide", {id, "ignore"});
        m_navigating = false;
        FireNavigateError(url, frame, INET_E_UNKNOWN_PROTOCOL);
        return;
    }
    // Loading begins here and not in Navigate, so GetBusy does not turn TRUE until the navigation
    // has been let through.
    m_readyState = READYSTATE_LOADING;
    Send("decide", {id, "use"});
}

void CWebBrowserCtrl::RefuseNavigation(const std::string& url, const std::string& frame, DWORD status) {
    BOOL cancel = FALSE;
    if (m_pEvents != nullptr) {
        const std::shared_ptr<bool> alive = m_alive;
        m_pEvents->OnBeforeNavigate2(Gbk(url).c_str(), Gbk(frame).c_str(), &cancel);
        if (!*alive) {
            return;
        }
    }
    // A sink that cancels the navigation hears no error for it.
    if (!cancel) {
        FireNavigateError(url, frame, status);
    }
}

// The sink's `cancel` is not read. Nothing touches the object after the event, so callers can make
// this their last step even if the handler deletes the control.
void CWebBrowserCtrl::FireNavigateError(const std::string& url, const std::string& frame, DWORD status) {
    BOOL cancel = FALSE;
    if (m_pEvents != nullptr) {
        m_pEvents->OnNavigateError(Gbk(url).c_str(), Gbk(frame).c_str(), status, &cancel);
    }
}

void CWebBrowserCtrl::OnNewWindowAsked(const std::string& url) {
    BOOL cancel = FALSE;
    const std::string gbk = Gbk(url);
    if (m_pEvents != nullptr) {
        const std::shared_ptr<bool> alive = m_alive;
        m_pEvents->OnNewWindow(gbk.c_str(), &cancel);
        if (!*alive) {
            return;
        }
    }
    // Without a sink `cancel` stays FALSE and the address goes to the desktop. ShellExecute would
    // open local files and programs too, so only http and https get that far.
    if (!cancel && platform::web::IsWebAddress(url)) {
        ::ShellExecute(m_hWnd, "open", gbk.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}

void CWebBrowserCtrl::OnRightButton(const HostMessage& message) {
    // The click goes through the program's pre-translation as the control's own message would;
    // a window there that takes it keeps it from the page.
    MSG msg{};
    msg.hwnd = m_hWnd;
    msg.message = message.Field(2) == "2" ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
    msg.wParam = MK_RBUTTON;
    // The position is packed with x in the low word and y in the high one: 10, 20 becomes 20 *
    // 65536 + 10 = 1310730.
    msg.lParam = MAKELPARAM(static_cast<WORD>(message.Number(0)), static_cast<WORD>(message.Number(1)));
    const BOOL taken = AfxPreTranslateMessage(&msg);
    // An answer goes out in both cases, because the click in the page is held until it comes.
    Send("rbutton-answer", {taken ? "taken" : "pass"});
}

void CWebBrowserCtrl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    UpdatePlacement();
}

void CWebBrowserCtrl::OnMove(int x, int y) {
    CWnd::OnMove(x, y);
    UpdatePlacement();
}

void CWebBrowserCtrl::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd::OnShowWindow(bShow, nStatus);
    // The window's visible state changes after this message: look again from the loop.
    PostMessage(WM_TIMER, kPlacementTimer, 0);
}

void CWebBrowserCtrl::OnTimer(UINT_PTR nIDEvent) {
    // Reached by the repeating timer and by the message OnShowWindow posts under the same id.
    if (nIDEvent == kPlacementTimer) {
        UpdatePlacement();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void CWebBrowserCtrl::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    Send("focus", {});
}

void CWebBrowserCtrl::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    // With a native slot the keyboard may be with the host's window, so it is handed back to the
    // top-level window for the program's other controls to get keys.
    if (m_slot != 0) {
        if (auto* presenter = platform::user::CurrentPresenter()) {
            presenter->FocusTopLevel(GetTopLevelParent()->GetSafeHwnd());
        }
    }
}

// The timer, the property and the slot are given up while m_hWnd is still valid. The object may
// outlive its window; with m_host empty, later commands through Send are dropped.
void CWebBrowserCtrl::OnDestroy() {
    KillTimer(kPlacementTimer);
    ::RemoveProp(m_hWnd, kHostWaits);
    EndHost();
    CWnd::OnDestroy();
}
