#pragma once
// The message functions: each thread that uses them has a queue. Posting works from any thread;
// sending to a window of another thread blocks until that thread has handled the message, and a
// thread waiting in SendMessage or GetMessage handles the messages sent to it meanwhile.

#include "platform/base/Types.h"
#include "platform/user/Messages.h"

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// WM_COPYDATA's lParam. To a window of another process the data is copied, never shared.
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;

#define HWND_BROADCAST (reinterpret_cast<HWND>(static_cast<UINT_PTR>(0xFFFF)))

constexpr DWORD ERROR_INVALID_THREAD_ID = 1444;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// As SendMessage, giving up after `timeoutMs` when the window's thread does not answer: returns 0
// then, with ERROR_TIMEOUT. The message's data must stay valid until the window's thread handled it.
LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           DWORD_PTR* result);
// 1 for a message, 0 for WM_QUIT, -1 for an invalid window filter.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
DWORD GetMessageTime();
// The pointer's screen position when the last message was taken (x low word, y high word).
DWORD GetMessagePos();
// A message number of 0xC000..0xFFFF for a name (compared without ASCII case), the same for the same
// name in this process; 0 when they run out.
UINT RegisterWindowMessage(LPCSTR name);
BOOL InSendMessage();
