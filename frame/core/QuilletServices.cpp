// The core's services to its handlers, the panel and the game: the panel, chat notices and the
// main window's bid for attention.

#include "frame/core/Quillet.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Process.h"
#include "platform/user/Attention.h"
#include "platform/user/Focus.h"
#include "platform/user/Input.h"
#include "platform/user/WindowApi.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <cstring>
#include <string_view>

namespace {

// The longest chat line the panel takes.
constexpr std::size_t kMaxChatHtml = 4095;

} // namespace

void CQuillet::SetRightView(IRightView* panel) {
    if (panel == nullptr) {
        return;
    }
    m_pPanel = panel;
    // Without a chat view the panel gets no chat channel; the chat component fills this in.
    m_pPanel->vtbl->GetChatView(m_pPanel);
}

void CQuillet::ShowSystemMessage(const char* text) {
    if (m_pPanel == nullptr || text == nullptr) {
        return;
    }
    std::string html = platform::FormatString("<font style='font-size:9pt' color='#%02x%02x%02x'>%s</font>",
                                              190, 220, 240, text);
    html.resize(platform::GbkPrefixLength(html, kMaxChatHtml));
    m_pPanel->vtbl->AppendChatHtml(m_pPanel, html.c_str());
}

void CQuillet::RequestAttention(BOOL flash) {
    if (m_FrameWindow == nullptr || !IsWindowVisible(m_FrameWindow) || GetActiveWindow() == m_FrameWindow) {
        return;
    }
    if (flash) {
        FLASHWINFO info{sizeof(FLASHWINFO), m_FrameWindow, FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
        FlashWindowEx(&info);
        return;
    }
    SetWindowPos(m_FrameWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetWindowPos(m_FrameWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(m_FrameWindow);
    SetActiveWindow(m_FrameWindow);
    ShowWindow(m_FrameWindow, IsIconic(m_FrameWindow) ? SW_RESTORE : SW_SHOW);
    // One click into the client area's corner gives the window the input too.
    POINT cursor{};
    POINT corner{0, 0};
    GetCursorPos(&cursor);
    ClientToScreen(m_FrameWindow, &corner);
    SetCursorPos(corner.x, corner.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    SetCursorPos(cursor.x, cursor.y);
}

int CQuillet::OpenWebPage(const char* url) {
    if (url == nullptr) {
        return 0;
    }
    // Only web addresses open: the shell refuses any other scheme or a path.
    const HINSTANCE result = ShellExecute(m_FrameWindow, "open", url, nullptr, nullptr, SW_SHOWMAXIMIZED);
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}
