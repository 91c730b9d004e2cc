#pragma once
// What the list and tree controls share: their window, font, painting through BeginPaint, erasing
// with their background, WM_SETREDRAW, focus notifications and notifications to the parent.

#include "platform/base/Types.h"
#include "platform/controls/Notify.h"

namespace platform {

class ItemsControl {
public:
    explicit ItemsControl(HWND hWnd);
    virtual ~ItemsControl() = default;
    ItemsControl(const ItemsControl&) = delete;
    ItemsControl& operator=(const ItemsControl&) = delete;

protected:
    // Handles the messages every such control answers alike; false for any other message.
    bool HandleCommonMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    LRESULT Notify(NMHDR& header, UINT code) const;
    DWORD Style() const;
    // The class's own style bits (the low word: LVS_*, TVS_*), kept from WM_STYLECHANGED: only
    // SetWindowLong changes them, and an insert asks for them every row.
    DWORD ControlStyle() const { return m_controlStyle; }
    int ClientHeight() const;
    // The font set with WM_SETFONT, else the default one.
    HFONT Font() const;
    // False between WM_SETREDRAW FALSE and TRUE: a fill then invalidates nothing, as the TRUE
    // invalidates the whole control.
    bool Redraws() const { return m_redraws; }

    virtual void Paint(HDC dc, const RECT& dirty) = 0;
    virtual void Invalidate() = 0;
    // The row height and the like after the font or the style changed.
    virtual void UpdateMetrics() = 0;
    // A child window of the control (the list's header) is left out of its erasing and painting,
    // and painted right after it.
    virtual void ClipChildren(HDC) {}
    virtual void PaintChildren() {}
    // CLR_NONE: nothing is erased.
    virtual COLORREF Background() const = 0;

    HWND m_hWnd;
    HFONT m_font = nullptr;
    bool m_redraws = true;

private:
    DWORD m_controlStyle;
};

} // namespace platform
