// A test aid: a window that shows drawings and text of the drawing layer, and reports on standard
// output the input messages it receives. The X11 test looks at it; `--snapshot FILE` writes the
// window, painted headless, to a PNG file and exits.
//
//   gallery [--skin | --controls] [--snapshot FILE] [--menu-delay MS]
// `--skin` shows the skinned library's window instead (SkinGallery.h), `--controls` the framework's
// controls and dialogs (ControlsGallery.h); `--menu-delay` sets how long sub-menus wait to open and
// close, as a user's setting does.
// Output lines: "ready HWND CLIENT_X CLIENT_Y" once painted (the client origin in screen
// coordinates), then "down X Y", "up X Y", "dblclk X Y", "wheel DELTA", "key VK", "char CODE",
// "hotkey ID".

#include "platform/controls/MenuTracker.h"
#include "platform/display/Display.h"
#include "platform/display/Snapshot.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/User.h"
#include "tools/gallery/ControlsGallery.h"
#include "tools/gallery/SkinGallery.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The gallery's application object, as every program has one: its windows' dialogs and message
// boxes are owned by its main window, and the boxes carry its name as their caption.
CWinApp theApp("控件画廊");

namespace {

constexpr int kHotKeyId = 7;
constexpr int kWidth = 360;
constexpr int kHeight = 260;

void Paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Shapes in pens and brushes.
    HBRUSH red = CreateSolidBrush(RGB(220, 40, 40));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(40, 90, 200));
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(20, 140, 60));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    HGDIOBJ oldPen = SelectObject(dc, wide);
    Rectangle(dc, 10, 10, 80, 60);
    SelectObject(dc, hatch);
    Ellipse(dc, 90, 10, 170, 60);
    RoundRect(dc, 180, 10, 260, 60, 16, 16);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    POINT triangle[] = {{280, 60}, {310, 10}, {340, 60}};
    SelectObject(dc, red);
    Polygon(dc, triangle, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(red);
    DeleteObject(hatch);
    DeleteObject(wide);
    RECT edge{10, 70, 120, 100};
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    RECT sunken{130, 70, 240, 100};
    DrawEdge(dc, &sunken, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
    // Text in the CJK font and a Latin one.
    HFONT song = CreateFont(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HFONT arial = CreateFont(-13, 0, 0, 0, FW_BOLD, FALSE, TRUE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, song);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOut(dc, 10, 110, "游戏大厅 画廊", 13);
    RECT ellipsis{10, 140, 170, 160};
    DrawText(dc, "一段很长的文字，放不下就用省略号结束", -1, &ellipsis, DT_SINGLELINE | DT_END_ELLIPSIS);
    RECT wrap{180, 110, 350, 200};
    SelectObject(dc, arial);
    SetTextColor(dc, RGB(30, 30, 160));
    DrawText(dc, "Words wrap inside the rectangle on word boundaries.", -1, &wrap, DT_WORDBREAK | DT_CENTER);
    SelectObject(dc, oldFont);
    DeleteObject(song);
    DeleteObject(arial);
    // A colour-keyed and an alpha-blended blit from a memory device.
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP sprite = CreateCompatibleBitmap(dc, 40, 40);
    HGDIOBJ oldBitmap = SelectObject(memory, sprite);
    RECT all{0, 0, 40, 40};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(memory, &all, magenta);
    DeleteObject(magenta);
    SelectObject(memory, GetStockObject(BLACK_BRUSH));
    Ellipse(memory, 5, 5, 35, 35);
    TransparentBlt(dc, 10, 180, 40, 40, memory, 0, 0, 40, 40, RGB(255, 0, 255));
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    AlphaBlend(dc, 60, 180, 40, 40, memory, 0, 0, 40, 40, half);
    SelectObject(memory, oldBitmap);
    DeleteObject(sprite);
    DeleteDC(memory);
}

void Report(const char* format, long a, long b = 0, bool two = false) {
    if (two) {
        std::printf(format, a, b);
    } else {
        std::printf(format, a);
    }
    std::fflush(stdout);
}

LRESULT CALLBACK GalleryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc != nullptr) {
            RECT client;
            GetClientRect(hwnd, &client);
            Paint(dc, client);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        Report("down %ld %ld\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true);
        return 0;
    case WM_LBUTTONUP:
        Report("up %ld %ld\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true);
        return 0;
    case WM_LBUTTONDBLCLK:
        Report("dblclk %ld %ld\n", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true);
        return 0;
    case WM_MOUSEWHEEL:
        Report("wheel %ld\n", static_cast<SHORT>(HIWORD(wParam)));
        return 0;
    case WM_KEYDOWN:
        Report("key %ld\n", static_cast<long>(wParam));
        return 0;
    case WM_CHAR:
        Report("char %ld\n", static_cast<long>(wParam));
        return 0;
    case WM_HOTKEY:
        Report("hotkey %ld\n", static_cast<long>(wParam));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* snapshot = nullptr;
    bool skin = false;
    bool controls = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc) {
            snapshot = argv[i + 1];
        }
        if (std::strcmp(argv[i], "--menu-delay") == 0 && i + 1 < argc) {
            platform::SetMenuShowDelay(static_cast<UINT>(std::strtoul(argv[i + 1], nullptr, 10)));
        }
        skin = skin || std::strcmp(argv[i], "--skin") == 0;
        controls = controls || std::strcmp(argv[i], "--controls") == 0;
    }
    if (snapshot != nullptr) {
        setenv("PLATFORM_DISPLAY", "headless", 1);
    }
    platform::display::InstallPresenter();
    if (skin || controls) {
        const int result = skin ? RunSkinGallery(snapshot) : RunControlsGallery(snapshot);
        platform::display::RemovePresenter();
        return result;
    }
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = GalleryProc;
    wc.lpszClassName = "ZbGallery";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    if (RegisterClass(&wc) == 0) {
        std::fprintf(stderr, "gallery: cannot register the window class\n");
        return 1;
    }
    HWND hwnd = CreateWindowEx(0, "ZbGallery", "画廊 Gallery", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 40,
                               kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    if (hwnd == nullptr) {
        std::fprintf(stderr, "gallery: cannot create the window\n");
        return 1;
    }
    RegisterHotKey(hwnd, kHotKeyId, MOD_CONTROL | MOD_ALT, 'G');
    UpdateWindow(hwnd);
    if (snapshot != nullptr) {
        bool ok = platform::display::WriteWindowPng(hwnd, snapshot);
        DestroyWindow(hwnd);
        platform::display::RemovePresenter();
        return ok ? 0 : 1;
    }
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    std::printf("ready %u %ld %ld\n", HandleToDword(hwnd), static_cast<long>(origin.x),
                static_cast<long>(origin.y));
    std::fflush(stdout);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    platform::display::RemovePresenter();
    return 0;
}
