#pragma once
// Parents, owners, children and siblings; finding windows.

#include "platform/base/Types.h"

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr UINT GW_ENABLEDPOPUP = 6;

constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;

constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

using WNDENUMPROC = BOOL(CALLBACK*)(HWND, LPARAM);

// A child's parent; a top-level WS_POPUP window's owner; otherwise null.
HWND GetParent(HWND hwnd);
// Moves the window under another parent (null: it becomes a top-level window); its position stays the
// same in the new parent's client coordinates. Returns the old parent.
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT command);
HWND GetTopWindow(HWND hwnd);
HWND GetNextWindow(HWND hwnd, UINT command);
HWND GetAncestor(HWND hwnd, UINT flags);
// Every descendant, each followed by its own descendants, in z-order; stops when the callback
// returns FALSE.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);

namespace platform::user {
// GetParent and GetDlgCtrlID in one look at the window: a control's notification names both, and
// a list's fill sends one a row.
HWND ParentAndId(HWND hwnd, int* id);
} // namespace platform::user
// Top-level windows by class and title (either may be null); FindWindow looks at the user's other
// processes when none of this one matches.
HWND FindWindow(LPCSTR className, LPCSTR windowName);
HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);
// Stands for the screen: its rectangles are the screen's.
HWND GetDesktopWindow();
