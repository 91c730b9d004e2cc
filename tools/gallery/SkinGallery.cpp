/*
 * Draws small bitmaps by formula, registers them as resources and shows them in a window of
 * skinned controls. The order in RunSkinGallery matters: the pictures are registered first because
 * Build loads them by id, and the window is created before Build because it is the parent of the
 * controls. OnPaint draws the two images that Build loaded, while the controls are child windows
 * of their own. Button clicks come back through OnCommand and go to standard output.
 */
#include "tools/gallery/SkinGallery.h"

#include "tools/gallery/GalleryWindow.h"

#include "platform/display/Display.h"
#include "platform/display/Snapshot.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ResourceStore.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/RgnButton.h"
#include "platform/skin/SkinComboBox.h"
#include "platform/skin/SkinEdit.h"
#include "platform/skin/SkinListCtrl.h"
#include "platform/skin/SkinResource.h"
#include "platform/skin/SkinTreeCtrl.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The round picture fills its corners with this colour, so the same value has to be passed
// wherever that picture is cut out or drawn transparently.
constexpr COLORREF kKey = RGB(255, 0, 255);
enum Picture : UINT { kButtonStates = 9001, kRound, kDrop, kTile };

// A picture of our own, drawn pixel by pixel, registered as a bitmap resource for every module.
void RegisterPicture(UINT id, int width, int height, const std::function<COLORREF(int, int)>& pixel) {
    platform::gdi::ResourceStore::Instance().AddPixels(nullptr, MAKEINTRESOURCE(id), width, height, pixel);
}

void RegisterPictures() {
    // Four 60 x 24 state faces: normal, pointer over, pressed, disabled.
    const COLORREF faces[] = {RGB(64, 160, 230), RGB(110, 190, 250), RGB(30, 110, 180), RGB(190, 190, 190)};
    // The function holds `faces` by reference, so it is valid only until RegisterPictures returns.
    RegisterPicture(kButtonStates, 240, 24, [&faces](int x, int y) {
        // Column 130 gives local 10 and face 130 / 60 = 2, the pressed one; column 119 gives local
        // 59, the right border of face 1.
        const int local = x % 60;
        const bool edge = local == 0 || local == 59 || y == 0 || y == 23;
        return edge ? RGB(20, 60, 110) : faces[x / 60];
    });
    RegisterPicture(kRound, 32, 32, [](int x, int y) {
        const int dx = x - 16;
        const int dy = y - 16;
        // Squared distances avoid a root. Straight up from the centre, y = 1 gives 225 and stays
        // in the disc, while y = 0 gives 256 and becomes the key colour.
        if (dx * dx + dy * dy > 15 * 15) {
            return kKey;
        }
        // Beyond radius 12 lies the dark rim, up to the disc's edge at 15.
        return dx * dx + dy * dy > 12 * 12 ? RGB(20, 110, 40) : RGB(80, 200, 90);
    });
    RegisterPicture(kDrop, 16, 18, [](int x, int y) {
        // A triangle pointing down that loses one pixel on each side per row: row 7 covers x 4 to
        // 11, row 10 only x 7 and 8.
        const bool arrow = y >= 7 && y <= 10 && x >= 4 + (y - 7) && x <= 11 - (y - 7);
        return arrow ? RGB(255, 255, 255) : RGB(24, 164, 230);
    });
    RegisterPicture(kTile, 8, 8, [](int x, int y) {
        // Squares of 4 x 4 pixels, two each way, so copies laid side by side continue the chequer
        // without a seam.
        return ((x / 4 + y / 4) % 2) != 0 ? RGB(207, 225, 233) : RGB(160, 200, 220);
    });
}

class CSkinGalleryWnd : public CWnd {
public:
    void Build() {
        m_ok.Create("确定", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 34), this, IDOK);
        m_ok.SetButtonImage(kButtonStates, nullptr, 0);
        m_plain.Create("取消", WS_CHILD | WS_VISIBLE, CRect(100, 10, 180, 34), this, IDCANCEL);
        // The rectangle is 1 x 1 pixel: it gives a position but no useful size for the 32 x 32
        // picture.
        m_round.Create("", WS_CHILD | WS_VISIBLE, CRect(200, 6, 201, 7), this, 1222);
        m_round.LoadRgnImage(nullptr, kRound, kKey);
        m_disabled.Create("禁用", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(250, 10, 330, 34), this, 1223);
        m_disabled.SetButtonImage(kButtonStates, nullptr, 0);
        m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 50, 170, 72), this, 1243);
        m_edit.SetWindowText("皮肤编辑框");
        m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(180, 50, 340, 70), this, 1008);
        m_combo.AddString("所有人");
        m_combo.AddString("玩家一");
        // A drop-down list starts with no selection, so the first entry is chosen explicitly.
        m_combo.SetCurSel(0);
        m_combo.SetBorderColor(RGB(24, 164, 230));
        m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                      CRect(10, 150, 170, 260), this, 1100);
        m_tree.SetBkColor(RGB(16, 109, 169));
        m_tree.SetTextColor(RGB(255, 255, 255));
        const HTREEITEM root = m_tree.InsertItem("Vantorio");
        m_tree.SetItemBold(root, TRUE);
        const HTREEITEM hot = m_tree.InsertItem("热点推荐", root);
        m_tree.SetItemTextColor(hot, RGB(255, 230, 0), RGB(255, 255, 255));
        m_tree.SetItemTextHotPara(hot, TRUE, TRUE);
        const HTREEITEM open = m_tree.InsertItem("已开房间", root);
        m_tree.SetItemTextColor(open, RGB(0, 255, 0), RGB(0, 255, 0));
        m_tree.SetItemBkColor(m_tree.InsertItem("最近玩过的游戏房间", root), RGB(40, 140, 200), 1);
        // Expanding comes after the children are inserted, since an item without children has
        // nothing to expand.
        m_tree.Expand(root, TVE_EXPAND);
        m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(180, 150, 340, 260), this, 1273);
        m_list.InitListCtrl();
        m_list.InsertColumn(0, "用户名", LVCFMT_LEFT, 80);
        m_list.InsertColumn(1, "积分", LVCFMT_LEFT, 70);
        // InsertItem creates the row and fills column 0; SetItemText can fill column 1 only once
        // that row and the column exist.
        m_list.InsertItem(0, "玩家一");
        m_list.SetItemText(0, 1, "1200");
        m_list.InsertItem(1, "玩家二");
        m_list.SetItemText(1, 1, "980");
        m_tile.LoadImage(kTile, nullptr);
        m_sprite.LoadImage(kRound, nullptr);
    }

    void OnPaint() override {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_hWnd, &paint);
        CDC cdc(dc);
        RECT client;
        GetClientRect(&client);
        FillRect(dc, &client, CSkinResource::m_SkinResource.hBackgroundBrush);
        m_tile.TileDrawImage(&cdc, 10, 90, 160, 60);
        // The same picture three ways: keyed at its own size, stretched to 64 x 32 with no key
        // given, and keyed while enlarged from 32 to 48 pixels.
        m_sprite.DrawImageTrans(&cdc, kKey, 180, 90, 32, 32, 0, 0, 32, 32);
        m_sprite.DrawImage(&cdc, 220, 90, 64, 32);
        m_sprite.DrawImageTrans(&cdc, kKey, 290, 90, 48, 48, 0, 0, 32, 32);
        // Ends the BeginPaint above; the pair marks the area as painted, without which WM_PAINT
        // would keep coming.
        EndPaint(m_hWnd, &paint);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == BN_CLICKED) {
            std::printf("clicked %u\n", static_cast<unsigned>(LOWORD(wParam)));
            // Flushed per line so that a program reading through a pipe sees each click at once.
            std::fflush(stdout);
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    void OnDestroy() override {
        // Ends the message loop that FinishGalleryWindow runs for an interactive window.
        PostQuitMessage(0);
        CWnd::OnDestroy();
    }

private:
    CCoolButtonEx m_ok;
    CCoolButtonEx m_plain;
    CCoolButtonEx m_disabled;
    CRgnButton m_round;
    CSkinEdit m_edit;
    CSkinComboBox m_combo;
    CSkinTreeCtrl m_tree;
    CSkinListCtrl m_list;
    CImageEx m_tile;
    CImageEx m_sprite;
};

} // namespace

int RunSkinGallery(const char* snapshot) {
    RegisterPictures();
    CSkinGalleryWnd window;
    if (!window.CreateEx(0, nullptr, "皮肤 Skin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 440, 40, 360, 300,
                         nullptr, nullptr)) {
        std::fprintf(stderr, "gallery: cannot create the skin window\n");
        return 1;
    }
    window.Build();
    window.UpdateWindow();
    return FinishGalleryWindow(window, snapshot);
}
