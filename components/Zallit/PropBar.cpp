/*
 * Draws the player's props as a row of cells in a child window of the host and turns mouse input
 * into calls on the sink. A left click on a prop starts picking: the bar captures the mouse, shows
 * the name of the target under the cursor, and the next click uses the prop on that target or buys
 * one for it. m_nPicking holds the picked cell, or -1, and decides what a message means. Attach
 * must have made the window before anything shows.
 */
#include "components/Zallit/PropBar.h"

#include "components/FilledPaint.h"
#include "components/ModuleWindowClass.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Focus.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTree.h"

#include <cstdio>

namespace {

constexpr char kClassName[] = "ZallitPropBar";
constexpr int kNameSize = 32;

} // namespace

CPropBar::~CPropBar() {
    // Destroys the window, so none is left pointing at a freed object.
    Attach(nullptr);
}

// May be called again with the same host, which keeps the window; another host, or null, destroys
// it first.
void CPropBar::Attach(HWND host) {
    if (m_hWnd != nullptr && !IsWindow(m_hWnd)) {
        m_hWnd = nullptr; // it went with its host
        m_nPicking = -1;
    }
    if (m_hWnd != nullptr && (host == nullptr || GetParent(m_hWnd) != host)) {
        // The user data ties the window to this object and is cleared first. Otherwise the
        // WM_CAPTURECHANGED that ReleaseCapture sends could run EndPicking and call the sink in
        // the middle of the teardown.
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        if (GetCapture() == m_hWnd) {
            ReleaseCapture();
        }
        DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
        m_nPicking = -1;
    }
    if (host == nullptr || m_hWnd != nullptr || !IsWindow(host) ||
        !RegisterUserDataWindowClass<CPropBar>(kClassName)) {
        return;
    }
    RECT client{};
    GetClientRect(host, &client);
    m_hWnd = CreateWindowEx(0, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, host,
                            nullptr, nullptr, nullptr);
    if (m_hWnd != nullptr) {
        // Tied only after creation, so the messages sent while CreateWindowEx runs come before the
        // window knows this object.
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

void CPropBar::Place(const RECT& rect) {
    if (m_hWnd != nullptr) {
        MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
}

void CPropBar::SetProps(const std::vector<tagPropertyItem>& props) {
    m_Props = props;
    // OnPickClick uses m_nPicking as an index into m_Props, so a pick beyond the end of a shorter
    // list must end here.
    if (m_nPicking >= static_cast<int>(m_Props.size())) {
        EndPicking();
    }
    if (m_hWnd != nullptr) {
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

void CPropBar::SetVisible(bool visible) {
    if (m_hWnd != nullptr) {
        ShowWindow(m_hWnd, visible ? SW_SHOW : SW_HIDE);
    }
}

// The shop, when it has an address, is one cell after the props: with 3 props, cells 0 to 2 are
// props, 3 is the shop, and 4 onwards gives -1. Negative x is refused first, as division rounds
// toward zero and would put it in cell 0.
int CPropBar::CellAt(int x) const {
    if (x < 0) {
        return -1;
    }
    const int cell = x / kCellWidth;
    const int cells = static_cast<int>(m_Props.size()) + (m_strShopUrl.empty() ? 0 : 1);
    return cell < cells ? cell : -1;
}

void CPropBar::EndPicking() {
    if (m_nPicking < 0) {
        return;
    }
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED back to this
    // window, and a nested call then returns at the top, so the sink hears EndPickTarget once per
    // pick.
    m_nPicking = -1;
    m_strHover.clear();
    if (m_hWnd != nullptr && GetCapture() == m_hWnd) {
        ReleaseCapture();
    }
    if (m_pSink != nullptr) {
        m_pSink->EndPickTarget();
    }
    if (m_hWnd != nullptr) {
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

HWND CPropBar::WindowUnderCursor() const {
    POINT cursor{};
    GetCursorPos(&cursor);
    return WindowFromPoint(cursor);
}

LRESULT CPropBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole background, so erasing first would only flicker.
        return 1;
    case WM_LBUTTONDOWN:
        if (IsPicking()) {
            OnPickClick();
        } else {
            OnClick(GET_X_LPARAM(lParam));
        }
        return 0;
    case WM_RBUTTONDOWN: {
        if (IsPicking()) {
            EndPicking();
            return 0;
        }
        const int cell = CellAt(GET_X_LPARAM(lParam));
        // The shop cell lies past the props and has nothing to buy, so it is left out.
        if (cell >= 0 && cell < static_cast<int>(m_Props.size()) && m_pSink != nullptr) {
            m_pSink->BuyProperty(static_cast<int>(m_Props[static_cast<std::size_t>(cell)].dwPropID));
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (IsPicking()) {
            OnPickMove();
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            EndPicking();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the picking cannot go on.
        if (IsPicking() && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            EndPicking();
        }
        return 0;
    default:
        break;
    }
    return DefWindowProc(m_hWnd, message, wParam, lParam);
}

void CPropBar::OnClick(int x) {
    const int cell = CellAt(x);
    if (cell < 0 || m_pSink == nullptr) {
        return;
    }
    if (cell == static_cast<int>(m_Props.size())) {
        m_pSink->OpenUrl(m_strShopUrl.c_str());
        return;
    }
    m_pSink->SelectProperty(cell);
    m_nPicking = cell;
    // The capture brings mouse messages from outside the bar, where the targets are; the focus
    // brings the Escape key that cancels.
    SetCapture(m_hWnd);
    SetFocus(m_hWnd);
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CPropBar::OnPickMove() {
    HWND under = WindowUnderCursor();
    if (under == nullptr || under == m_hWnd || m_pSink == nullptr) {
        return;
    }
    m_pSink->OnPickTargetMove(under);
    char name[kNameSize]{};
    // A target the sink does not accept gives an empty name, which also removes the old hint. The
    // bar is repainted only when the name changes, not at each mouse move.
    const std::string hover = m_pSink->GetTargetAtCursor(name, sizeof(name), under) ? name : "";
    if (hover != m_strHover) {
        m_strHover = hover;
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

void CPropBar::OnPickClick() {
    HWND under = WindowUnderCursor();
    if (under == nullptr || under == m_hWnd || m_pSink == nullptr) {
        EndPicking();
        return;
    }
    char name[kNameSize]{};
    const bool named = m_pSink->BeginPickTarget(name, sizeof(name), under) && name[0] != '\0';
    // Copied before EndPicking, which sets m_nPicking to -1. Picking is over before the sink acts,
    // so a list it replaces meanwhile does no harm here.
    const tagPropertyItem prop = m_Props[static_cast<std::size_t>(m_nPicking)];
    EndPicking();
    if (!named) {
        return;
    }
    // With prop 12 and the name "Anna", a count of 3 uses one on her; a count of 0 buys one for
    // her instead.
    if (prop.nCount > 0) {
        m_pSink->UseProperty(static_cast<int>(prop.dwPropID), name, 0, 0, nullptr);
    } else {
        m_pSink->BuyPropertyFor(1, prop.dwPropID, 1, name);
    }
}

void CPropBar::Paint() {
    const CFilledPaint paint(m_hWnd, RGB(250, 240, 215));
    const HDC dc = paint.GetDC();
    if (dc == nullptr) {
        return;
    }
    const RECT& client = paint.Client();
    HBRUSH frame = CreateSolidBrush(RGB(180, 140, 80));
    HBRUSH chosen = CreateSolidBrush(RGB(255, 210, 120));
    SetTextColor(dc, RGB(80, 40, 0));
    const int cells = static_cast<int>(m_Props.size()) + (m_strShopUrl.empty() ? 0 : 1);
    for (int i = 0; i < cells; ++i) {
        // A pixel is left free on each side: if cells were 50 wide, cell 1 would run from 51 to
        // 99.
        RECT cell{i * kCellWidth + 1, 1, (i + 1) * kCellWidth - 1, client.bottom - 1};
        if (i == m_nPicking) {
            FillRect(dc, &cell, chosen);
        }
        FrameRect(dc, &cell, frame);
        char text[64];
        if (i < static_cast<int>(m_Props.size())) {
            const tagPropertyItem& prop = m_Props[static_cast<std::size_t>(i)];
            // The name is cut at 31 characters; with the line break, the "x", up to 11 characters
            // of number and the end mark that is at most 45 of the 64 bytes.
            std::snprintf(text, sizeof(text), "%.31s\nx%d", prop.szName, prop.nCount);
        } else {
            std::snprintf(text, sizeof(text), "商城");
        }
        DrawText(dc, text, -1, &cell, DT_CENTER | DT_WORDBREAK);
    }
    if (!m_strHover.empty()) {
        // The hint takes the room to the right of the last cell.
        RECT hint{cells * kCellWidth + 4, 0, client.right, client.bottom};
        const std::string text = "→ " + m_strHover;
        DrawText(dc, text.c_str(), -1, &hint, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    DeleteObject(frame);
    DeleteObject(chosen);
}
