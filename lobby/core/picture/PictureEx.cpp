/*
 * Shows an avatar in stages: a local picture at once, then the file that the avatar component
 * delivers. ShowAvatar draws the placeholder and starts a timer, OnTimer sends the request, and
 * OnAvatarImage stores the answer under a lock and posts a message, so that loading and drawing
 * happen in WindowProc on the window's thread. A refused request or a failed file ends in the
 * default face. A prop picture borrows the control until its own timer calls ShowAvatar again. The
 * copied parent background is a separate matter, used whenever the control paints.
 */
#include "lobby/core/picture/PictureEx.h"

#include "platform/base/Gbk.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Folders.h"
#include "platform/user/User.h"

#include <cstdio>

namespace {

constexpr UINT kFetchDelayMs = 50;
// A prop frame's delay of this many milliseconds or less (4 hundredths) counts as a second.
constexpr int kQuickPropFrameMs = 40;
constexpr int kQuickPropFrameCountsMs = 1000;

// The pattern takes the program folder first, then `text` if it is not null, then the number; its
// placeholders must match that choice. A path longer than the buffer is cut.
std::string Format(LPCSTR pattern, LPCSTR text, int number) {
    char path[MAX_PATH];
    if (text != nullptr) {
        std::snprintf(path, sizeof path, pattern, platform::ProgramFolder().c_str(), text, number);
    } else {
        std::snprintf(path, sizeof path, pattern, platform::ProgramFolder().c_str(), number);
    }
    return path;
}

} // namespace

CPictureEx::~CPictureEx() {
    // The component first: it cancels its fetch and calls back no more once released.
    m_AvatarHelper.Release();
    // The pointer came from the helper, so it is dropped along with it.
    m_pAvatarImage = nullptr;
    UnLoad();
    FreeBackground();
}

void CPictureEx::SetAvatarUrl(LPCSTR url) {
    if (url != nullptr) {
        platform::CopyGbk(m_szUrl, url);
    }
}

std::string CPictureEx::DefaultFacePath() const {
    return Format("%s\\avatar\\default\\%s%d.gif", m_nSex == 1 ? "man" : "woman", m_nDefaultFace);
}

std::string CPictureEx::PlaceholderPath() const {
    return Format("%s\\avatar\\default\\download%d.gif", nullptr, m_nDefaultFace);
}

BOOL CPictureEx::ShowAvatar() {
    // A set pointer marks the component as created, so later calls skip this step. After a failure
    // it stays null and the next call tries again.
    if (m_pAvatarImage == nullptr) {
        if (!m_AvatarHelper.Create(this) || m_AvatarHelper.GetInterface() == nullptr) {
            return FALSE;
        }
        m_pAvatarImage = m_AvatarHelper.GetInterface();
    }
    if (m_hWnd != nullptr) {
        ShowWindow(SW_SHOW);
    }
    if (m_szUrl[0] != '\0') {
        if (Load(PlaceholderPath().c_str())) {
            Draw();
        }
        // Without a window there is no timer and so no request. Setting a running timer again
        // restarts it, so calls in quick succession lead to one request.
        if (m_hWnd != nullptr) {
            SetTimer(kFetchTimer, kFetchDelayMs, nullptr);
        }
    } else if (Load(DefaultFacePath().c_str())) {
        Draw();
    }
    return TRUE;
}

BOOL CPictureEx::ShowPropertyAvatar(int propId) {
    if (!Load(Format("%s\\avatar\\property\\%d.gif", nullptr, propId).c_str())) {
        return FALSE;
    }
    Draw();
    // The timer covers one pass through the frames: delays of 40, 100 and 200 ms count as 1000 +
    // 100 + 200 = 1300 ms.
    int total = 0;
    for (int delay : GetFrameDelays()) {
        total += delay <= kQuickPropFrameMs ? kQuickPropFrameCountsMs : delay;
    }
    if (m_hWnd != nullptr) {
        KillTimer(kPropertyTimer);
        SetTimer(kPropertyTimer, static_cast<UINT>(total), nullptr);
    }
    return TRUE;
}

void CPictureEx::SetAnimating(BOOL animate) {
    // Any non-zero value becomes TRUE, so that the comparison with the stored flag holds.
    animate = animate ? TRUE : FALSE;
    if (animate == m_bAnimate) {
        return;
    }
    m_bAnimate = animate;
    // The flag is already stored, so a still picture needs nothing now; ShowArrivedAvatar applies
    // the flag to the next delivered one.
    if (!IsAnimatedGIF()) {
        return;
    }
    if (m_bAnimate) {
        Draw();
    } else {
        Stop();
    }
}

void CPictureEx::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kFetchTimer) {
        // Windows timers repeat, so both of these are stopped at their first tick to act once.
        KillTimer(kFetchTimer);
        // An address the component refuses (not http or https) is never fetched: the default face
        // instead of a placeholder for ever.
        if (m_pAvatarImage == nullptr || !m_pAvatarImage->RequestAvatar(m_nUserID, m_szUrl, m_nDefaultFace,
                                                                        m_nAvatarType, m_nParam, m_nSex)) {
            ShowArrivedAvatar(std::nullopt);
        }
    } else if (nIDEvent == kPropertyTimer) {
        KillTimer(kPropertyTimer);
        ShowAvatar();
    } else {
        CAnimatedPicture::OnTimer(nIDEvent);
    }
}

void CPictureEx::OnAvatarImage(LPCSTR file) {
    {
        std::lock_guard<std::mutex> guard(m_arrivedLock);
        // The conditional is an optional string, so a null file still fills the outer optional,
        // with an empty inner one: an answer came, but without a picture. A newer answer replaces
        // one not yet shown.
        m_arrived = file != nullptr ? std::optional<std::string>(file) : std::nullopt;
    }
    if (m_hWnd != nullptr) {
        ::PostMessage(m_hWnd, kAvatarArrivedMessage, 0, 0);
    }
}

void CPictureEx::ShowArrivedAvatar(const std::optional<std::string>& file) {
    // An answer that arrives while the control is hidden is dropped, and the loaded picture stays.
    if (!IsWindowVisible()) {
        return;
    }
    UnLoad();
    if (!file || !Load(file->c_str())) {
        Load(DefaultFacePath().c_str());
    }
    Draw();
    if (!m_bAnimate) {
        Stop(); // the first frame only
    }
    if (HWND parent = ::GetParent(m_hWnd)) {
        ::InvalidateRect(parent, nullptr, FALSE);
    }
}

LRESULT CPictureEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The range runs from 0x200 to 0x206: movement and the left and right buttons. Middle button
    // and wheel messages lie above it. The hook's result is ignored, so it can't hold a message
    // back.
    if (message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK && m_pMouseHook != nullptr) {
        m_pMouseHook->OnMouseEvent(message, wParam, lParam);
    }
    if (message == kAvatarArrivedMessage) {
        std::optional<std::optional<std::string>> arrived;
        {
            std::lock_guard<std::mutex> guard(m_arrivedLock);
            // The swap empties m_arrived, so if two answers come before the first message is
            // handled, that message shows the newer one and the second finds nothing. Loading and
            // drawing wait until the lock is released, so as not to hold up the component's
            // thread.
            arrived.swap(m_arrived);
        }
        if (arrived) {
            ShowArrivedAvatar(*arrived);
        }
        return 0;
    }
    return CAnimatedPicture::WindowProc(message, wParam, lParam);
}

void CPictureEx::FreeBackground() {
    if (m_hBackgroundDC != nullptr) {
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one goes back in first.
        SelectObject(m_hBackgroundDC, m_hOldBackground);
        DeleteDC(m_hBackgroundDC);
        DeleteObject(m_hBackground);
        m_hBackgroundDC = nullptr;
        m_hBackground = nullptr;
        m_hOldBackground = nullptr;
    }
}

void CPictureEx::CaptureParentBackground(HDC parentDC) {
    FreeBackground();
    if (parentDC == nullptr || m_hWnd == nullptr) {
        return;
    }
    RECT area{};
    ::GetWindowRect(m_hWnd, &area);
    // The parent's device uses its client coordinates: a control at screen (300, 200) in a parent
    // whose client area starts at (250, 150) is copied from (50, 50).
    if (HWND parent = ::GetParent(m_hWnd)) {
        POINT corner{area.left, area.top};
        ::ScreenToClient(parent, &corner);
        area = RECT{corner.x, corner.y, corner.x + (area.right - area.left),
                    corner.y + (area.bottom - area.top)};
    }
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    m_hBackgroundDC = CreateCompatibleDC(parentDC);
    // Made from parentDC, because a new memory device context holds a monochrome bitmap and one
    // compatible with it would be monochrome too. A side of zero is raised to 1.
    m_hBackground = CreateCompatibleBitmap(parentDC, width > 0 ? width : 1, height > 0 ? height : 1);
    m_hOldBackground = SelectObject(m_hBackgroundDC, m_hBackground);
    BitBlt(m_hBackgroundDC, 0, 0, width, height, parentDC, area.left, area.top, SRCCOPY);
    Invalidate(FALSE);
}

// Until a background has been captured, the base class paints its own.
void CPictureEx::DrawBackground(HDC dc, const RECT& client) {
    if (m_hBackgroundDC == nullptr) {
        CAnimatedPicture::DrawBackground(dc, client);
        return;
    }
    BitBlt(dc, 0, 0, client.right - client.left, client.bottom - client.top, m_hBackgroundDC, 0, 0, SRCCOPY);
}

IMPLEMENT_DYNAMIC(CPictureEx, CAnimatedPicture)
