/*
 * Draws a pop-up list of the player's props and turns clicks into use and buy calls on the sink.
 * OnMessage sends a press to OnClick, or to OnPickClick while m_bPicking is set; picking holds the
 * mouse capture until a click, a right click, Close or the loss of the capture ends it.
 * m_dwPendingProp carries a prop from the click that found no target to the click that names one.
 * Paint and OnClick work out the same cells separately, so a change of layout has to be made in
 * both.
 */
#include "components/Zallit/PropShop.h"

#include "components/FilledPaint.h"
#include "components/ModuleWindowClass.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTree.h"

#include <cstdio>

namespace {

constexpr char kClassName[] = "ZallitPropShop";
constexpr int kNameSize = 32;
constexpr int kFootCell = 56;

// Leaves a 2-pixel margin on each side: a 48 by 24 cell at (190, 24) is drawn from (192, 26) to
// (236, 46). OnClick tests the full cell, so the margin answers clicks too.
RECT Cell(int left, int top, int width, int height) {
    return RECT{left + 2, top + 2, left + width - 2, top + height - 2};
}

} // namespace

CPropShop::~CPropShop() {
    Close();
}

// An empty list still takes one row, for the line Paint shows in its place. Three props give 24 +
// 3 * 24 + 30 = 126 pixels.
int CPropShop::Height() const {
    const int rows = m_Props.empty() ? 1 : static_cast<int>(m_Props.size());
    return kTitleHeight + rows * kRowHeight + kFootHeight;
}

void CPropShop::Open(IPropertySink* sink) {
    m_pSink = sink;
    // The window can have been destroyed from outside; its stale handle is dropped so that a new
    // one is made.
    if (m_hWnd != nullptr && !IsWindow(m_hWnd)) {
        m_hWnd = nullptr;
    }
    if (m_hWnd == nullptr) {
        if (!RegisterUserDataWindowClass<CPropShop>(kClassName)) {
            return;
        }
        // In the middle of the screen, over the program's windows.
        const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
        const int top = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
        m_hWnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "我的道具", WS_POPUP, left, top,
                                kWidth, Height(), nullptr, nullptr, nullptr, nullptr);
        if (m_hWnd == nullptr) {
            return;
        }
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ShowWindow(m_hWnd, SW_SHOW);
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CPropShop::Close() {
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // its handler acts while m_bPicking is set.
    m_bPicking = false;
    m_dwPendingProp = 0;
    if (m_hWnd == nullptr) {
        return;
    }
    if (IsWindow(m_hWnd)) {
        if (GetCapture() == m_hWnd) {
            ReleaseCapture();
        }
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
    m_hWnd = nullptr;
}

void CPropShop::SetSink(IPropertySink* sink) {
    m_pSink = sink;
    if (sink == nullptr) {
        Close(); // the program that showed it goes
    }
}

void CPropShop::SetProps(const std::vector<tagPropertyItem>& props) {
    m_Props = props;
    // OnClick finds the foot from the number of rows, so the window has to change its height
    // together with the list.
    Resize();
}

void CPropShop::SetTarget(const std::string& name) {
    m_strTarget = name;
    if (m_hWnd != nullptr) {
        InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

void CPropShop::Resize() {
    if (m_hWnd == nullptr) {
        return;
    }
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    MoveWindow(m_hWnd, window.left, window.top, kWidth, Height(), TRUE);
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CPropShop::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        if (m_bPicking) {
            OnPickClick();
        } else {
            OnClick(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        }
        return 0;
    case WM_RBUTTONDOWN:
        if (m_bPicking) {
            m_bPicking = false;
            m_dwPendingProp = 0;
            ReleaseCapture();
            InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gets the capture. Taking it again for this window is no loss;
        // another taker ends the picking and drops the pending prop.
        if (m_bPicking && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_bPicking = false;
            m_dwPendingProp = 0;
            InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProc(m_hWnd, message, wParam, lParam);
}

void CPropShop::OnClick(int x, int y) {
    const int foot = Height() - kFootHeight;
    if (y >= foot) {
        // With a width of 300 and foot cells of 56, x from 240 on closes the window and 180 to 239
        // starts picking.
        if (x >= kWidth - kFootCell - 4) {
            Close();
        } else if (x >= kWidth - 2 * kFootCell - 8) {
            m_bPicking = true;
            // The capture brings the next click here even when the cursor is over another window
            // of this thread. No prop is pending on this path, so that click just sets the target.
            SetCapture(m_hWnd);
            InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return;
    }
    const int row = (y - kTitleHeight) / kRowHeight;
    // Integer division rounds toward zero, so a click at y = 10 gives row 0 and only the title
    // test keeps it off the first prop. A click at y = 50 gives row 1.
    if (y < kTitleHeight || row >= static_cast<int>(m_Props.size()) || m_pSink == nullptr) {
        return;
    }
    const tagPropertyItem prop = m_Props[static_cast<std::size_t>(row)];
    if (x >= kUseLeft && x < kUseLeft + kCellWidth) {
        if (!m_strTarget.empty()) {
            m_pSink->UseProperty(static_cast<int>(prop.dwPropID), m_strTarget.c_str(), 0, 0, nullptr);
            return;
        }
        // Nobody chosen yet: the next click names him, and the prop is used on him.
        m_dwPendingProp = prop.dwPropID;
        m_bPicking = true;
        SetCapture(m_hWnd);
        InvalidateRect(m_hWnd, nullptr, FALSE);
    } else if (x >= kBuyLeft && x < kBuyLeft + kCellWidth) {
        m_pSink->BuyProperty(static_cast<int>(prop.dwPropID));
    }
}

void CPropShop::OnPickClick() {
    // The flag has to fall before ReleaseCapture; otherwise the WM_CAPTURECHANGED it sends would
    // clear m_dwPendingProp, which is still read below.
    m_bPicking = false;
    ReleaseCapture();
    POINT cursor{};
    GetCursorPos(&cursor);
    HWND under = WindowFromPoint(cursor);
    char name[kNameSize]{};
    // A click on this window, or where the sink finds no user or an empty name, names nobody: the
    // former target stays and a pending prop is not used.
    const bool named = under != nullptr && under != m_hWnd && m_pSink != nullptr &&
                       m_pSink->BeginPickTarget(name, sizeof(name), under) && name[0] != '\0';
    if (named) {
        m_strTarget = name;
    }
    // Taken into a local and cleared before the calls out, so a call back into this object finds
    // no prop waiting. EndPickTarget goes out whether or not a user was named, and before the use.
    const DWORD pending = m_dwPendingProp;
    m_dwPendingProp = 0;
    if (m_pSink != nullptr) {
        m_pSink->EndPickTarget();
        if (pending != 0 && named) {
            m_pSink->UseProperty(static_cast<int>(pending), name, 0, 0, nullptr);
        }
    }
    InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CPropShop::Paint() {
    const CFilledPaint paint(m_hWnd, RGB(250, 240, 215));
    const HDC dc = paint.GetDC();
    if (dc == nullptr) {
        return;
    }
    const RECT& client = paint.Client();
    HBRUSH title = CreateSolidBrush(RGB(180, 120, 50));
    HBRUSH cell = CreateSolidBrush(RGB(255, 225, 160));
    HBRUSH frame = CreateSolidBrush(RGB(150, 100, 40));
    RECT strip{0, 0, client.right, kTitleHeight};
    FillRect(dc, &strip, title);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT caption{8, 0, client.right, kTitleHeight};
    DrawText(dc, "我的道具", -1, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, RGB(80, 40, 0));
    auto button = [&](RECT rect, const char* text, bool lit) {
        FillRect(dc, &rect, lit ? title : cell);
        FrameRect(dc, &rect, frame);
        DrawText(dc, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    };
    if (m_Props.empty()) {
        RECT line{8, kTitleHeight, client.right, kTitleHeight + kRowHeight};
        DrawText(dc, "还没有道具", -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    for (std::size_t i = 0; i < m_Props.size(); ++i) {
        const tagPropertyItem& prop = m_Props[i];
        const int top = kTitleHeight + static_cast<int>(i) * kRowHeight;
        char text[96];
        // The name is cut at 31 bytes, so the read stays within szName even without a terminator.
        std::snprintf(text, sizeof(text), "%.31s  数量：%d  %.2fZo币", prop.szName, prop.nCount,
                      static_cast<double>(prop.fPrice));
        RECT line{8, top, kUseLeft - 4, top + kRowHeight};
        DrawText(dc, text, -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        button(Cell(kUseLeft, top, kCellWidth, kRowHeight), "使用", false);
        button(Cell(kBuyLeft, top, kCellWidth, kRowHeight), "购买", false);
    }
    // The same height OnClick gets from Height() - kFootHeight, because a borderless pop-up's
    // client area is as tall as its window.
    const int foot = client.bottom - kFootHeight;
    const std::string target =
        m_bPicking ? "点击一位玩家…"
                   : "对象：" + (m_strTarget.empty() ? std::string("（未选择）") : m_strTarget);
    RECT line{8, foot, kWidth - 2 * kFootCell - 12, client.bottom};
    DrawText(dc, target.c_str(), -1, &line, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    button(Cell(kWidth - 2 * kFootCell - 8, foot + 2, kFootCell, kFootHeight - 4), "选择", m_bPicking);
    button(Cell(kWidth - kFootCell - 4, foot + 2, kFootCell, kFootHeight - 4), "关闭", false);
    RECT border = client;
    FrameRect(dc, &border, frame);
    DeleteObject(title);
    DeleteObject(cell);
    DeleteObject(frame);
}
