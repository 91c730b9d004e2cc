/*
 * Wraps a system tool-tip control by sending it TTM messages. Create must succeed first, as the
 * other calls test the window handle it stores. Record fills the TOOLINFO that registers a tool or
 * finds it again, and the control identifies a tool by its window and id together. Updates
 * therefore have to rebuild the same pair that AddTool used.
 */
#include "frame/widgets/ToolTip.h"

#include "platform/controls/ToolTipTypes.h"
#include "platform/sys/Library.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Styles.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"

namespace {

TOOLINFO Record(HWND owner, UINT_PTR id, UINT flags, HINSTANCE module, const char* text) {
    TOOLINFO info{};
    info.cbSize = sizeof(TOOLINFO);
    info.uFlags = flags;
    info.hwnd = owner;
    info.uId = id;
    info.hinst = module;
    info.lpszText = const_cast<LPSTR>(text);
    return info;
}

} // namespace

BOOL GToolTip::Create(HWND owner, DWORD style, HINSTANCE module) {
    // Without a module given, the program's own is used.
    m_hModule = module != nullptr ? module : GetModuleHandle(nullptr);
    m_hOwner = owner;
    m_hWnd = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, style | WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, m_hModule, nullptr);
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    // Raises the tip above other windows without moving, sizing or activating it.
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

BOOL GToolTip::AddTool(HWND window, UINT id, const char* text, const RECT* rect) {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    // A rectangle tool is filed under `window` and its number, a whole control under the owner
    // with its handle as the id. TTF_SUBCLASS lets the tip watch the mouse messages itself.
    TOOLINFO info = rect != nullptr ? Record(window, id, TTF_SUBCLASS, m_hModule, text)
                                    : Record(m_hOwner, reinterpret_cast<UINT_PTR>(window),
                                             TTF_IDISHWND | TTF_SUBCLASS, m_hModule, text);
    if (rect != nullptr) {
        info.rect = *rect;
    }
    return SendMessage(m_hWnd, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void GToolTip::Activate(BOOL on) {
    if (m_hWnd != nullptr) {
        SendMessage(m_hWnd, TTM_ACTIVATE, on, 0);
    }
}

void GToolTip::Update(UINT_PTR id, UINT flags, const char* text) {
    if (m_hWnd == nullptr) {
        return;
    }
    // The owner is the window half of the key here, so a rectangle tool is found only if it was
    // added with the owner as its `window`.
    TOOLINFO info = Record(m_hOwner, id, flags, m_hModule, text);
    SendMessage(m_hWnd, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void GToolTip::UpdateTipText(UINT id, const char* text) {
    Update(id, 0, text);
}

void GToolTip::UpdateTipText(HWND tool, const char* text) {
    Update(reinterpret_cast<UINT_PTR>(tool), TTF_IDISHWND, text);
}

void GToolTip::RelayEvent(MSG* message) {
    if (m_hWnd != nullptr && message != nullptr) {
        SendMessage(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(message));
    }
}

void GToolTip::SetToolRect(UINT id, const RECT& rect) {
    if (m_hWnd == nullptr) {
        return;
    }
    // The text is null because TTM_NEWTOOLRECT reads just the tool's identity and the rectangle.
    TOOLINFO info = Record(m_hOwner, id, 0, m_hModule, nullptr);
    info.rect = rect;
    SendMessage(m_hWnd, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
}
