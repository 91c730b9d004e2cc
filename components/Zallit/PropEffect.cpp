/*
 * Shows a prop's name in a top-most pop-up window for kShowMs and then reports the end through a
 * callback. The constructor makes the window; the first paint, or a Hide before it, starts the
 * timer, and its tick in OnMessage hands control to the owner. The window finds its object through
 * GWLP_USERDATA, so the object has to stay at its address while the window lives. The callback may
 * delete the object, so nothing touches a member after that call.
 */
#include "components/Zallit/PropEffect.h"

#include "components/FilledPaint.h"
#include "components/ModuleWindowClass.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/WindowTree.h"

namespace {

constexpr char kClassName[] = "ZallitPropEffect";
constexpr UINT_PTR kEndTimer = 1;

} // namespace

CPropEffect::CPropEffect(const std::string& text, const RECT& screenRect, std::function<void()> ended)
    : m_strText(text), m_Ended(std::move(ended)) {
    if (!RegisterUserDataWindowClass<CPropEffect>(kClassName)) {
        return;
    }
    RECT rect = screenRect;
    // RECT{} has right equal to left, so a caller with no rectangle gets 0, 0 to the primary
    // screen's width and height.
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    m_hWnd =
        CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP, rect.left, rect.top,
                       rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    if (m_hWnd == nullptr) {
        return;
    }
    SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Its time runs from its first paint: a frame too busy to paint it at once still shows it
    // for its whole time.
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
}

CPropEffect::~CPropEffect() {
    if (m_hWnd != nullptr) {
        KillTimer(m_hWnd, kEndTimer);
        // Cut off first, so the messages DestroyWindow sends no longer reach an object that is
        // being destroyed.
        SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
}

void CPropEffect::Hide() {
    if (m_hWnd != nullptr) {
        ShowWindow(m_hWnd, SW_HIDE);
        // Hidden before it was painted, it still ends in its time.
        StartTime();
    }
}

void CPropEffect::StartTime() {
    // Later paints come here too; the flag keeps them from setting the timer again and putting off
    // the end.
    if (!m_bTimeStarted) {
        m_bTimeStarted = true;
        SetTimer(m_hWnd, kEndTimer, kShowMs, nullptr);
    }
}

LRESULT CPropEffect::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint();
        StartTime();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_TIMER:
        if (wParam == kEndTimer) {
            // A timer made by SetTimer repeats until it is killed, and the end is to be reported
            // once.
            KillTimer(m_hWnd, kEndTimer);
            // The owner may delete this effect from the call.
            std::function<void()> ended = std::move(m_Ended);
            m_Ended = nullptr;
            if (ended) {
                ended();
            }
        }
        return 0;
    default:
        break;
    }
    return DefWindowProc(m_hWnd, message, wParam, lParam);
}

void CPropEffect::Paint() {
    const CFilledPaint paint(m_hWnd, RGB(255, 120, 160));
    if (paint.GetDC() == nullptr) {
        return;
    }
    RECT client = paint.Client();
    SetTextColor(paint.GetDC(), RGB(255, 255, 255));
    DrawText(paint.GetDC(), m_strText.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
