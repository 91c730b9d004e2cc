/*
 * Gives tests real windows whose procedure logs every message it receives, then lets a handler
 * answer it or passes it to DefWindowProc. The log and the handlers live in one process-wide
 * MessageLog, shared by all test windows and guarded by one mutex. A handler meant to see creation
 * messages must be set with SetNextHandler before CreateTestWindow. The pump functions deliver
 * queued messages on the calling thread, and SurfacePixel reads back what was drawn.
 */
#include "tests/support/TestWindow.h"

#include "platform/gdi/Gdi.h"
#include "platform/user/WindowSurfaceStore.h"

#include <cairo.h>

#include <string>
#include <thread>
#include <unistd.h>

namespace test {

MessageLog& MessageLog::Instance() {
    static MessageLog log;
    return log;
}

void MessageLog::Add(const Logged& entry) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(entry);
}

// Drops the entries only; the handlers stay in force.
void MessageLog::Clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::vector<Logged> MessageLog::Entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

// Lists message numbers in order of arrival. A null hwnd matches all windows and an empty list
// matches all messages.
std::vector<UINT> MessageLog::Messages(HWND hwnd, std::vector<UINT> only) const {
    std::lock_guard lock(m_mutex);
    std::vector<UINT> out;
    for (const Logged& e : m_entries) {
        if ((hwnd == nullptr || e.hwnd == hwnd) &&
            (only.empty() || std::find(only.begin(), only.end(), e.message) != only.end())) {
            out.push_back(e.message);
        }
    }
    return out;
}

void MessageLog::SetHandler(HWND hwnd, Handler handler) {
    std::lock_guard lock(m_mutex);
    m_handlers[hwnd] = std::move(handler);
}

void MessageLog::SetNextHandler(Handler handler) {
    std::lock_guard lock(m_mutex);
    m_next = std::move(handler);
}

// A window without a handler of its own takes m_next at its first message and keeps that copy,
// even if SetNextHandler is called again later. The handler is returned by value, so it runs after
// the mutex is released and may use the log itself.
Handler MessageLog::HandlerFor(HWND hwnd) {
    std::lock_guard lock(m_mutex);
    const auto it = m_handlers.find(hwnd);
    if (it != m_handlers.end()) {
        return it->second;
    }
    if (m_next) {
        m_handlers[hwnd] = m_next;
        return m_next;
    }
    return {};
}

namespace {

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageLog::Instance().Add(Logged{hwnd, message, wParam, lParam});
    // A handler that returns false leaves the message to DefWindowProc, and its result is dropped.
    if (Handler handler = MessageLog::Instance().HandlerFor(hwnd)) {
        LRESULT result = 0;
        if (handler(hwnd, message, wParam, lParam, result)) {
            return result;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

LPCSTR TestWindowClass() {
    static const std::string name = "ZbTestWindow" + std::to_string(::getpid());
    // Registered once, on the first call. The name is initialised before this because the lambda
    // uses it.
    static const ATOM atom = [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = name.c_str();
        return RegisterClass(&wc);
    }();
    static_cast<void>(atom);
    return name.c_str();
}

HWND CreateTestWindow(DWORD style, int x, int y, int width, int height, HWND parent, UINT_PTR id,
                      DWORD exStyle, LPCSTR text) {
    return CreateWindowEx(exStyle, TestWindowClass(), text, style, x, y, width, height, parent,
                          reinterpret_cast<HMENU>(id), nullptr, nullptr);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is checked before the deadline and after each single message, so one that
    // already holds succeeds even with a timeout of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        MSG msg{};
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

void PumpPending() {
    MSG msg{};
    // Messages posted while dispatching are taken too, until the queue is empty.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

bool PaintWhite(HWND hwnd, UINT message, LRESULT& result) {
    if (message != WM_PAINT) {
        return false;
    }
    PAINTSTRUCT ps{};
    // BeginPaint validates the update region; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(hwnd, &ps);
    result = 0;
    return true;
}

COLORREF SurfacePixel(HWND top, int x, int y) {
    cairo_surface_t* surface = platform::user::WindowSurfaceStore::Instance().Existing(top);
    if (surface == nullptr) {
        return CLR_INVALID;
    }
    // Pending drawing must reach the image memory before it is read directly.
    cairo_surface_flush(surface);
    // The stride is in bytes and may exceed the width times 4, so the row is found on a byte
    // pointer. A pixel 0xFF112233 gives RGB(0x11, 0x22, 0x33). x and y must lie inside the
    // surface.
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

} // namespace test
