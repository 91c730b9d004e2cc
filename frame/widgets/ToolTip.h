#pragma once
// One system tool-tip window for an owner dialog: create it, register tools (whole controls by
// their window, or rectangles of a window by number), change a text, switch the tips on. The
// system destroys the tip window with its owner.

#include "platform/base/Types.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/MessageQueue.h"

class GToolTip {
public:
    GToolTip() = default;
    virtual ~GToolTip() = default;
    GToolTip(const GToolTip&) = delete;
    GToolTip& operator=(const GToolTip&) = delete;

    // FALSE when the tip window could not be made; the later calls then do nothing.
    BOOL Create(HWND owner, DWORD style = 0, HINSTANCE module = nullptr);
    // Without a rectangle the tool is `window` itself (the id is not used); with one it is that
    // rectangle of `window`, named by `id`. The text is kept by the tip.
    BOOL AddTool(HWND window, UINT id, const char* text, const RECT* rect = nullptr);
    void Activate(BOOL on);
    // The text of a tool under the tip's owner: a rectangle tool by its number, a window tool by
    // its window.
    void UpdateTipText(UINT id, const char* text);
    void UpdateTipText(HWND tool, const char* text);
    void RelayEvent(MSG* message);
    void SetToolRect(UINT id, const RECT& rect);

    HWND Window() const { return m_hWnd; }

private:
    void Update(UINT_PTR id, UINT flags, const char* text);

    HWND m_hWnd = nullptr;
    HWND m_hOwner = nullptr;
    HINSTANCE m_hModule = nullptr;
};
