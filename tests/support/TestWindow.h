#pragma once
// A window class for the window-model tests: every message is logged, and a test may give a window
// a handler of its own.

#include "platform/user/User.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace test {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Returns true with `result` set when it handled the message; else DefWindowProc runs.
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)>;

class MessageLog {
public:
    static MessageLog& Instance();
    void Add(const Logged& entry);
    void Clear();
    std::vector<Logged> Entries() const;
    // The messages of `hwnd` (all windows when null), in order, among `only` when it is not empty.
    std::vector<UINT> Messages(HWND hwnd = nullptr, std::vector<UINT> only = {}) const;
    void SetHandler(HWND hwnd, Handler handler);
    // A handler for windows not yet created (it sees WM_NCCREATE and WM_CREATE too).
    void SetNextHandler(Handler handler);
    Handler HandlerFor(HWND hwnd);

private:
    mutable std::mutex m_mutex;
    std::vector<Logged> m_entries;
    std::map<HWND, Handler> m_handlers;
    Handler m_next;
};

// The class name, registered on first use (styles CS_DBLCLKS).
LPCSTR TestWindowClass();

// A visible or hidden window of the test class.
HWND CreateTestWindow(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
                      UINT_PTR id = 0, DWORD exStyle = 0, LPCSTR text = "");

// Gets and dispatches messages until `done` is true or `timeoutMs` of real time passed.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
// Dispatches whatever is waiting now.
void PumpPending();

// Paints the client area white (WM_PAINT, true with `result` set); false for any other message.
bool PaintWhite(HWND hwnd, UINT message, LRESULT& result);

// A pixel of a top-level window's surface, in window coordinates; CLR_INVALID without a surface.
COLORREF SurfacePixel(HWND top, int x, int y);

} // namespace test
