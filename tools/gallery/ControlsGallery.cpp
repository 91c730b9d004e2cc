/*
 * Fills one window with sample controls and reports what happens to them as lines on standard
 * output. With a snapshot argument it runs by itself: Exercise paints the controls, counts the
 * distinct colours on each one's area, and sends clicks for the menu, box and dialogs, with
 * responders answering the menu and the box. Without one it prints where its client area lies and
 * then reports real input as it comes. Build must follow the window's creation and come before
 * Exercise, since it creates the children and fills the name and handle list that Exercise reads.
 * Colours are read straight from the top-level window's cairo surface, so painting has to be
 * forced before each count.
 */
#include "tools/gallery/ControlsGallery.h"

#include "tools/gallery/GalleryWindow.h"

#include "platform/base/Hex.h"
#include "platform/display/Snapshot.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImages.h"
#include "platform/mfc/Bitmap.h"
#include "platform/mfc/Button.h"
#include "platform/mfc/ComboBox.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/HotKeyCtrl.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/ListBox.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/MessageBoxDialog.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/mfc/ProgressCtrl.h"
#include "platform/mfc/ScrollBar.h"
#include "platform/mfc/Static.h"
#include "platform/mfc/TabCtrl.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/mfc/TreeCtrl.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/WindowSurfaceStore.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kModalTemplate = 9101;
constexpr UINT kModelessTemplate = 9102;
// The four buttons are 2001 to 2004; menu items start at 2101, apart from them, because OnCommand
// tells both kinds by id alone.
enum Command : UINT { kMenuButton = 2001, kBoxButton, kModalButton, kModelessButton, kMenuFirst = 2101 };
// Travels with the owner-drawn menu item, and DrawMenuItem draws nothing for an item that carries
// another value.
constexpr ULONG_PTR kOwnerDrawnItemData = 0x5A5A;
constexpr UINT kSingleLineEdit = 1201;

// The distinct colours on an area (screen coordinates) of a top-level window's surface.
int ColoursIn(HWND top, const RECT& area) {
    // Existing may give null for a window without a surface; the count is then 0, as for an area
    // wholly outside it.
    cairo_surface_t* surface = platform::user::WindowSurfaceStore::Instance().Existing(top);
    RECT outer{};
    if (surface == nullptr || !GetWindowRect(top, &outer)) {
        return 0;
    }
    // Cairo may hold drawing back, so it must be flushed before the pixels are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::set<std::uint32_t> colours;
    // The surface starts at the window's outer corner. With the window at (40,40), screen row 76
    // is surface row 36; the limits keep an area that sticks out from reading past the surface.
    for (int y = std::max<int>(area.top - outer.top, 0); y < std::min<int>(area.bottom - outer.top, height);
         ++y) {
        // The stride counts bytes and may include padding, so it is applied to the byte pointer
        // before the cast to pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = std::max<int>(area.left - outer.left, 0);
             x < std::min<int>(area.right - outer.left, width); ++x) {
            // The top byte holds alpha or nothing of use; dropping it keeps one colour from being
            // counted twice. A result of 1 means a flat area.
            colours.insert(row[x] & 0xFFFFFF);
        }
    }
    return static_cast<int>(colours.size());
}

// The distinct colours on a window's area (children included).
int Colours(HWND hwnd) {
    RECT area{};
    // The surface belongs to the top-level window, so a child is looked up through its root and
    // measured by its own rectangle.
    return GetWindowRect(hwnd, &area) ? ColoursIn(GetAncestor(hwnd, GA_ROOT), area) : 0;
}

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Output to a pipe is buffered in blocks; without the flush a reader would get the lines late.
    std::fflush(stdout);
}

void PaintNow(HWND hwnd) {
    // Paints what is already invalid before returning and invalidates nothing itself, so the
    // surface can be read on the next line.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void RegisterTemplates() {
    platform::DialogTemplate modal;
    modal.id = kModalTemplate;
    modal.caption = "模态对话框";
    modal.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    modal.cx = 160;
    modal.cy = 60;
    modal.controls = {
        {1001, "Static", "这是一个模态对话框。", WS_VISIBLE, 10, 10, 140, 10},
        {IDOK, "Button", "确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 30, 36, 45, 15},
        {IDCANCEL, "Button", "取消", WS_VISIBLE | WS_TABSTOP, 85, 36, 45, 15},
    };
    platform::RegisterDialogTemplate(modal);
    // Starts as a copy, so the 160 by 60 size is shared; id, caption, style and controls are
    // replaced.
    platform::DialogTemplate modeless = modal;
    modeless.id = kModelessTemplate;
    modeless.caption = "非模态对话框";
    modeless.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    modeless.controls = {
        {1001, "Static", "非模态对话框留在屏幕上。", WS_VISIBLE, 10, 10, 140, 10},
        {1002, "Edit", "可以输入", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 10, 26, 140, 13},
        {IDCANCEL, "Button", "关闭", WS_VISIBLE | WS_TABSTOP, 58, 44, 45, 14},
    };
    platform::RegisterDialogTemplate(modeless);
}

// The modal dialog; headless it measures itself once painted and ends with IDOK.
class CGalleryModalDlg : public CDialog {
public:
    explicit CGalleryModalDlg(bool headless) : CDialog(kModalTemplate), m_headless(headless) {}
    int m_colours = 0;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Posted, not handled here: the message waits until the dialog's own loop runs, whereas at
        // this point the dialog has yet to be shown.
        if (m_headless) {
            PostMessage(WM_APP);
        }
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_APP) {
            // The order matters: the count needs a painted surface, and the surface is of no use
            // once the dialog has ended. The number stays in the object for the caller to read
            // after DoModal.
            PaintNow(m_hWnd);
            m_colours = Colours(m_hWnd);
            EndDialog(IDOK);
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    bool m_headless;
};

// A button that draws itself: a two-colour face with its caption.
class COwnerDrawButton : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        // This brush is made for one drawing and deleted after the fill; the black brush below is
        // a stock object and is not deleted.
        HBRUSH face =
            CreateSolidBrush((item->itemState & ODS_SELECTED) != 0 ? RGB(200, 90, 20) : RGB(240, 150, 40));
        FillRect(item->hDC, &item->rcItem, face);
        DeleteObject(face);
        FrameRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // Keeps the face visible behind the letters instead of a box in the background colour.
        SetBkMode(item->hDC, TRANSPARENT);
        SetTextColor(item->hDC, RGB(255, 255, 255));
        RECT text = item->rcItem;
        DrawText(item->hDC, "自绘", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
};

// A list box that reports where it scrolled to: "list-box top INDEX".
class CReportingListBox : public CListBox {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The base class scrolls first, so GetTopIndex gives the new position. SB_ENDSCROLL closes
        // a scroll without moving anything and would repeat the last line.
        const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        if (message == WM_VSCROLL && LOWORD(wParam) != SB_ENDSCROLL) {
            Print("list-box top " + std::to_string(GetTopIndex()));
        }
        return result;
    }
};

class CControlsGalleryWnd : public CWnd {
public:
    explicit CControlsGalleryWnd(bool headless) : m_headless(headless) {}

    // Needs the window to exist, since the controls become its children. Those drawn in a window
    // of their own are noted in m_controls in creation order, which is the order Exercise prints
    // them in.
    void Build() {
        const DWORD child = WS_CHILD | WS_VISIBLE;
        Add("static-left", m_left, "左对齐的文字", child | SS_LEFT, CRect(10, 10, 130, 26));
        Add("static-centre", m_centre, "居中", child | SS_CENTER | WS_BORDER, CRect(140, 10, 260, 26));
        Add("static-right", m_right, "右对齐", child | SS_RIGHT, CRect(270, 10, 390, 26));
        AddButton("push", m_push, "按钮", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(10, 36, 90, 60), 1101);
        AddButton("default-push", m_default, "默认按钮", child | WS_TABSTOP | BS_DEFPUSHBUTTON,
                  CRect(100, 36, 190, 60), 1102);
        AddButton("check", m_check, "复选框", child | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(200, 36, 280, 60),
                  1103);
        m_check.SetCheck(BST_CHECKED);
        // WS_GROUP opens a group at this button; the next one lacks it and so joins, and checking
        // either clears the other.
        AddButton("radio-one", m_radioOne, "单选一", child | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON,
                  CRect(290, 36, 370, 60), 1104);
        m_radioOne.SetCheck(BST_CHECKED);
        AddButton("radio-two", m_radioTwo, "单选二", child | BS_AUTORADIOBUTTON, CRect(380, 36, 460, 60),
                  1105);
        AddButton("owner-draw", m_ownerDraw, "", child | BS_OWNERDRAW, CRect(470, 36, 550, 60), 1106);
        Add("static-icon", m_icon, "", child | SS_ICON, CRect(560, 186, 592, 218));
        m_icon.SetIcon(LoadIcon(nullptr, IDI_INFORMATION));
        Add("static-disabled", m_disabled, "不可用的文字", child | WS_DISABLED | SS_LEFT,
            CRect(600, 190, 790, 206));
        AddButton("check-three-state", m_threeState, "三态复选框", child | WS_TABSTOP | BS_AUTO3STATE,
                  CRect(600, 216, 790, 236), 1108);
        m_threeState.SetCheck(BST_INDETERMINATE);
        // Create takes no caption here, so the list box goes round the Add helpers and is noted by
        // hand once it has a handle.
        m_listBox.Create(child | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, CRect(560, 36, 790, 176), this, 1109);
        for (const char* item : {"第一项", "第二项", "第三项", "第四项", "第五项", "第六项", "第七项",
                                 "第八项", "第九项", "第十项"}) {
            m_listBox.AddString(item);
        }
        m_listBox.SetCurSel(1);
        m_controls.emplace_back("list-box", m_listBox.m_hWnd);
        // The frame spans (10,68)-(330,176) and so encloses the single-line, password and digits
        // edits that follow.
        AddButton("group", m_group, "编辑框", child | BS_GROUPBOX, CRect(10, 68, 330, 176), 1107);
        AddEdit("edit-single", m_single, "单行编辑框", child | WS_BORDER | ES_AUTOHSCROLL,
                CRect(20, 88, 320, 110), kSingleLineEdit);
        AddEdit("edit-password", m_password, "secret", child | WS_BORDER | ES_PASSWORD,
                CRect(20, 118, 165, 140), 1202);
        AddEdit("edit-digits", m_digits, "12345", child | WS_BORDER | ES_NUMBER, CRect(175, 118, 320, 140),
                1203);
        AddEdit("edit-multi", m_multi, "第一行\r\n第二行\r\n第三行\r\n第四行\r\n第五行\r\n第六行",
                child | WS_BORDER | WS_VSCROLL | ES_MULTILINE, CRect(340, 72, 550, 176), 1204);
        AddCombo("combo-dropdown", m_dropDown, child | CBS_DROPDOWN, CRect(10, 186, 110, 206), 1301);
        AddCombo("combo-droplist", m_dropList, child | CBS_DROPDOWNLIST, CRect(120, 186, 220, 206), 1302);
        // An editable one showing what was typed into its edit, not one of its entries.
        AddCombo("combo-editable", m_editable, child | CBS_DROPDOWN, CRect(230, 186, 330, 206), 1303);
        // The text is typed into the combo box's inner edit; the selection set next makes the
        // first character replace the entry chosen by AddCombo.
        const HWND comboEdit = ::GetDlgItem(m_editable.m_hWnd, kComboEditId);
        ::SendMessage(comboEdit, EM_SETSEL, 0, -1);
        // One WM_CHAR goes out per byte, so a Chinese character takes several. The cast keeps a
        // byte such as 0xD7 from being widened as a negative number.
        for (const char c : std::string("自己输入")) {
            ::SendMessage(comboEdit, WM_CHAR, static_cast<unsigned char>(c), 1);
        }

        m_list.Create(child | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(10, 216, 330, 336), this,
                      1401);
        // The columns add up to 350 pixels in a control 320 wide, so the last one runs past the
        // right edge.
        m_list.InsertColumn(0, "用户名", LVCFMT_LEFT, 140);
        m_list.InsertColumn(1, "积分", LVCFMT_LEFT, 90);
        m_list.InsertColumn(2, "等级", LVCFMT_LEFT, 120);
        // The item must exist before its other columns can be set. The scores fall by 13 a row,
        // from 1000 to 623 in the thirtieth.
        for (int i = 0; i < 30; ++i) {
            const std::string name = "玩家" + std::to_string(i + 1);
            m_list.InsertItem(i, name.c_str());
            m_list.SetItemText(i, 1, std::to_string(1000 - i * 13).c_str());
            m_list.SetItemText(i, 2, i % 2 == 0 ? "高手" : "新手");
        }
        m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        m_controls.emplace_back("list", m_list.m_hWnd);

        m_tree.Create(child | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                      CRect(340, 186, 550, 336), this, 1501);
        for (const char* game : {"棋类游戏", "牌类游戏", "休闲游戏"}) {
            const HTREEITEM root = m_tree.InsertItem(game);
            for (int room = 1; room <= 4; ++room) {
                m_tree.InsertItem(("房间 " + std::to_string(room)).c_str(), root);
            }
            // Expanded after its rooms are in, since an item without children has nothing to open.
            // The tree ends with 15 open rows.
            m_tree.Expand(root, TVE_EXPAND);
        }
        m_controls.emplace_back("tree", m_tree.m_hWnd);

        m_tab.Create(child, CRect(10, 346, 330, 376), this, 1601);
        for (const char* page : {"常规", "声音", "热键"}) {
            // The current count as the index appends, which keeps the pages in the order listed.
            m_tab.InsertItem(m_tab.GetItemCount(), page);
        }
        m_controls.emplace_back("tab", m_tab.m_hWnd);
        m_progress.Create(child | WS_BORDER, CRect(340, 346, 550, 364), this, 1701);
        m_progress.SetRange(0, 100);
        m_progress.SetPos(60);
        m_controls.emplace_back("progress", m_progress.m_hWnd);
        m_scroll.Create(child | SBS_HORZ, CRect(340, 370, 550, 387), this, 1801);
        // FALSE leaves the bar undrawn here; setting the position next brings it up to date.
        m_scroll.SetScrollRange(0, 100, FALSE);
        m_scroll.SetScrollPos(30);
        m_controls.emplace_back("scroll-bar", m_scroll.m_hWnd);
        m_hotKey.Create(child | WS_BORDER, CRect(10, 386, 165, 408), this, 1901);
        m_hotKey.SetHotKey('G', HOTKEYF_CONTROL | HOTKEYF_ALT);
        m_controls.emplace_back("hot-key", m_hotKey.m_hWnd);

        AddButton("menu-button", m_menuButton, "菜单...", child | WS_TABSTOP, CRect(175, 386, 250, 408),
                  kMenuButton);
        AddButton("box-button", m_boxButton, "消息框...", child | WS_TABSTOP, CRect(255, 386, 330, 408),
                  kBoxButton);
        AddButton("modal-button", m_modalButton, "模态...", child | WS_TABSTOP, CRect(340, 392, 440, 414),
                  kModalButton);
        AddButton("modeless-button", m_modelessButton, "非模态...", child | WS_TABSTOP,
                  CRect(450, 392, 550, 414), kModelessButton);

        // The tip keeps its usual delays on a display; the mouse reaches it through PreTranslateMessage.
        m_tip.Create(this);
        // The tool is known by its window, so the button must have been created before this.
        m_tip.AddTool(&m_push, "按钮的提示文字");
        m_tip.Activate(TRUE);

        // Three 16 x 16 cells drawn in code, magenta as the mask colour.
        m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
        CDC screen(::GetDC(nullptr));
        CBitmap strip;
        // Made to match the screen's DC: a fresh memory DC holds a monochrome bitmap, and a strip
        // matched to it would lose its colours.
        strip.CreateCompatibleBitmap(&screen, 48, 16);
        CDC memory(CreateCompatibleDC(screen));
        CBitmap* old = memory.SelectObject(&strip);
        RECT all{0, 0, 48, 16};
        HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(memory, &all, key);
        DeleteObject(key);
        const COLORREF colours[] = {RGB(220, 40, 40), RGB(40, 160, 60), RGB(40, 90, 200)};
        for (int i = 0; i < 3; ++i) {
            HBRUSH brush = CreateSolidBrush(colours[i]);
            HGDIOBJ previous = SelectObject(memory, brush);
            // Each circle leaves one pixel free round it in its cell: cell 1 covers columns 16 to
            // 31 and its circle is drawn from 17 to 31, the right edge excluded.
            Ellipse(memory, i * 16 + 1, 1, i * 16 + 15, 15);
            // The brush has to be out of the DC before it is deleted.
            SelectObject(memory, previous);
            DeleteObject(brush);
        }
        // The strip must leave the DC before the image list takes it, as a bitmap selected into a
        // DC cannot be handed over.
        memory.SelectObject(old);
        // Detach takes the handles from the wrappers, so their destructors do not free them again.
        // The created DC is deleted, the borrowed screen DC released.
        DeleteDC(memory.Detach());
        ReleaseDC(nullptr, screen.Detach());
        // The 48-pixel strip is cut into three 16-pixel images, and its magenta pixels become the
        // transparent part.
        m_images.Add(strip, RGB(255, 0, 255));
    }

    // Headless: every control's colours, the tool tip shown, then each menu, box and dialog once.
    void Exercise() {
        // Must come first: the counts below read the surface, and OnPaint sets the image list's
        // count during this call.
        PaintNow(m_hWnd);
        for (const auto& [name, hwnd] : m_controls) {
            Print("painted " + name + " " + std::to_string(Colours(hwnd)));
        }
        Print("painted image-list " + std::to_string(m_imageColours));
        // A made-up move over the push button, handed straight to the tip as the message loop
        // would do. With the delay at 0 the tip need not wait.
        MSG move{m_push.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {0, 0}};
        m_tip.SetDelayTime(0);
        m_tip.RelayEvent(&move);
        PaintNow(m_tip.m_hWnd);
        // A tip that did not show is reported as 0 instead of measuring what lies beneath it.
        Print("painted tool-tip " + std::to_string(m_tip.IsWindowVisible() ? Colours(m_tip.m_hWnd) : 0));
        m_tip.Pop();
        // The dialog a message box shows (headless the box itself is answered unseen).
        platform::MessageBoxRequest request;
        request.caption = "消息框";
        request.text = "消息框：要继续吗？";
        request.flags = MB_YESNO | MB_ICONQUESTION;
        CMessageBoxDialog box(request);
        // Created without a modal loop, so control comes back here to paint and count before the
        // box is destroyed.
        if (box.CreateIndirect(CMessageBoxDialog::MakeTemplate(request), this)) {
            box.ShowWindow(SW_SHOW);
            PaintNow(box.m_hWnd);
            Print("painted message-box " + std::to_string(Colours(box.m_hWnd)));
            box.DestroyWindow();
        }
        // Both responders must be in place before the clicks below, which would otherwise wait for
        // a person. This one picks the second item, command 2102.
        platform::SetMenuResponder([](const platform::MenuRequest& request) {
            Print("menu " + std::to_string(request.items.size()));
            return static_cast<UINT>(kMenuFirst + 1);
        });
        platform::SetMessageBoxResponder([](const platform::MessageBoxRequest& request) {
            // For the box opened by the button the flags are 4 + 32, so the line reads "messagebox
            // 36".
            Print("messagebox " + std::to_string(request.flags));
            return IDYES;
        });
        // Sent, not posted: each click is done with its menu, box or dialog before the next
        // starts, so the lines come in a fixed order. The button's handle goes along, as OnCommand
        // needs it to report a click.
        for (const UINT command : {kMenuButton, kBoxButton, kModalButton, kModelessButton}) {
            SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, static_cast<int>(command))));
        }
        MSG msg;
        // Handles what is still queued, then stops at an empty queue; PeekMessage does not wait as
        // GetMessage would.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
        }
    }

    void OnPaint() override {
        PAINTSTRUCT paint;
        // BeginPaint marks the area as painted and must be paired with EndPaint, or WM_PAINT would
        // keep coming.
        HDC dc = BeginPaint(m_hWnd, &paint);
        CDC cdc(dc);
        RECT client;
        GetClientRect(&client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        // The cells land at x = 560, 580 and 600 on row 10; ImageColours measures exactly this
        // strip, so the two must change together.
        for (int i = 0; i < 3; ++i) {
            m_images.Draw(&cdc, i, CPoint(560 + i * 20, 10), ILD_TRANSPARENT);
        }
        EndPaint(m_hWnd, &paint);
        // The image list has no window: its cells are measured on the surface here.
        m_imageColours = ImageColours();
    }
    BOOL PreTranslateMessage(MSG* pMsg) override {
        // Mouse messages for a button go to the button's window, so the tip is shown them here,
        // before they are dispatched.
        m_tip.RelayEvent(pMsg);
        return CWnd::PreTranslateMessage(pMsg);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        if (reinterpret_cast<const NMHDR*>(lParam)->code == TTN_SHOW) {
            Print("tip shown");
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A menu asks its owner window for the item's size. The type is checked because
        // owner-drawn controls send the same messages, and theirs must go on to the base class,
        // which passes them to the control's DrawItem.
        if (message == WM_MEASUREITEM && reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlType == ODT_MENU) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measure->itemWidth = 120;
            measure->itemHeight = 24;
            return TRUE;
        }
        if (message == WM_DRAWITEM && reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlType == ODT_MENU) {
            DrawMenuItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        if (message == WM_MOUSEMOVE) {
            // The window's bare face tracks the pointer's leave, as a lit button does.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            // A request is used up by the WM_MOUSELEAVE it brings, so it is made anew on each
            // move.
            TrackMouseEvent(&track);
        } else if (message == WM_MOUSELEAVE) {
            Print("mouse left");
        } else if (message == WM_INITMENUPOPUP) {
            Print("initmenupopup");
        } else if (message == WM_MENUSELECT) {
            Print("menuselect " + std::to_string(LOWORD(wParam)));
        } else if (message == WM_SIZE && !m_headless) {
            // Resizing can move the client area, so a reader that aims the mouse by screen
            // position gets the new origin.
            PrintOrigin("client");
        }
        // The messages reported above are merely watched and still get their normal handling.
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The owner-drawn menu item: a colour swatch with its name, lit when selected.
    static void DrawMenuItem(const DRAWITEMSTRUCT& item) {
        if (item.itemData != kOwnerDrawnItemData) {
            return;
        }
        RECT rect = item.rcItem;
        FillRect(item.hDC, &rect,
                 GetSysColorBrush((item.itemState & ODS_SELECTED) != 0 ? COLOR_HIGHLIGHT : COLOR_MENU));
        // In an item 24 high the swatch is 16 by 16; the text starts at 26, leaving 6 pixels
        // between them.
        RECT swatch{rect.left + 4, rect.top + 4, rect.left + 20, rect.bottom - 4};
        HBRUSH orange = CreateSolidBrush(RGB(240, 150, 40));
        FillRect(item.hDC, &swatch, orange);
        DeleteObject(orange);
        SetBkMode(item.hDC, TRANSPARENT);
        RECT text{rect.left + 26, rect.top, rect.right, rect.bottom};
        DrawText(item.hDC, "自绘菜单项", -1, &text, DT_SINGLELINE | DT_VCENTER);
    }
    // "WHAT HWND X Y": the client area's origin on the screen.
    void PrintOrigin(const char* what) {
        POINT origin{0, 0};
        ::ClientToScreen(m_hWnd, &origin);
        Print(std::string(what) + " " + std::to_string(HandleToDword(m_hWnd)) + " " +
              std::to_string(origin.x) + " " + std::to_string(origin.y));
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const UINT id = LOWORD(wParam);
        // A menu command has 0 in the high word, the same as BN_CLICKED, so the control's handle
        // in lParam is what marks a real button.
        if (lParam != 0 && HIWORD(wParam) == BN_CLICKED) {
            Print("clicked " + std::to_string(id));
        }
        if (id == kSingleLineEdit && HIWORD(wParam) == EN_CHANGE) {
            // The text's GBK bytes in hexadecimal, whatever the terminal's character set.
            char text[256] = {};
            // Takes at most 255 bytes of the text; anything beyond is left out of the line.
            m_single.GetWindowText(text, sizeof text);
            Print("edit-single " + platform::HexEncode(text, platform::HexCase::Upper));
        }
        if (id == kMenuButton) {
            ShowMenu();
        } else if (id == kBoxButton) {
            // Returns once the box is answered; Yes gives "answer 6".
            const int answer = AfxMessageBox("消息框：要继续吗？", MB_YESNO | MB_ICONQUESTION);
            Print("answer " + std::to_string(answer));
        } else if (id == kModalButton) {
            // The dialog object outlives its window, so the count can be read after DoModal. It
            // stays 0 when a person closes the dialog, since nothing is measured then.
            CGalleryModalDlg dialog(m_headless);
            const INT_PTR result = dialog.DoModal();
            Print("modal " + std::to_string(result) + " " + std::to_string(dialog.m_colours));
        } else if (id == kModelessButton) {
            // Created at the first click and kept. A dialog that was merely hidden is shown again,
            // and one whose handle is gone is created anew.
            if (m_modeless.m_hWnd == nullptr) {
                m_modeless.Create(kModelessTemplate, this);
            }
            m_modeless.ShowWindow(SW_SHOW);
            PaintNow(m_modeless.m_hWnd);
            Print("modeless " + std::to_string(Colours(m_modeless.m_hWnd)));
        } else if (id >= kMenuFirst && id < kMenuFirst + 10) {
            Print("command " + std::to_string(id));
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    void OnDestroy() override {
        // The modeless dialog goes first, while the window that owns it still exists; the quit
        // message then ends the message loop.
        if (m_modeless.m_hWnd != nullptr) {
            m_modeless.DestroyWindow();
        }
        PostQuitMessage(0);
        CWnd::OnDestroy();
    }

private:
    template <typename Control>
    void Add(const char* name, Control& control, LPCSTR text, DWORD style, const CRect& rect) {
        // The handle is noted after Create, because m_hWnd is null before it.
        control.Create(text, style, rect, this);
        m_controls.emplace_back(name, control.m_hWnd);
    }
    void AddButton(const char* name, CButton& button, LPCSTR text, DWORD style, const CRect& rect, UINT id) {
        button.Create(text, style, rect, this, id);
        m_controls.emplace_back(name, button.m_hWnd);
    }
    void AddEdit(const char* name, CEdit& edit, LPCSTR text, DWORD style, const CRect& rect, UINT id) {
        edit.Create(style, rect, this, id);
        // An edit's Create takes no text, so it is set once the window exists.
        edit.SetWindowText(text);
        m_controls.emplace_back(name, edit.m_hWnd);
    }
    void AddCombo(const char* name, CComboBox& combo, DWORD style, const CRect& rect, UINT id) {
        combo.Create(style, rect, this, id);
        for (const char* item : {"所有人", "好友", "同桌玩家"}) {
            combo.AddString(item);
        }
        // Without a selection the box would show no entry; 0 is the first one added above.
        combo.SetCurSel(0);
        m_controls.emplace_back(name, combo.m_hWnd);
    }
    void ShowMenu() {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kMenuFirst, "打开");
        menu.AppendMenu(MF_STRING | MF_CHECKED, kMenuFirst + 1, "显示在线好友");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING | MF_GRAYED, kMenuFirst + 2, "不可用");
        CMenu more;
        more.CreatePopupMenu();
        more.AppendMenu(MF_STRING, kMenuFirst + 3, "子菜单一");
        more.AppendMenu(MF_STRING, kMenuFirst + 4, "子菜单二(&2)");
        // Detach hands the submenu over: the parent menu destroys it along with itself, so the
        // local wrapper must no longer own it.
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(more.Detach()), "更多(&M)");
        // For an owner-drawn item the text argument carries the item's data instead, which comes
        // back in WM_DRAWITEM.
        menu.AppendMenu(MF_OWNERDRAW, kMenuFirst + 5, reinterpret_cast<LPCSTR>(kOwnerDrawnItemData));
        CRect button;
        // The menu takes screen coordinates, and GetWindowRect gives them; it opens at the
        // button's lower left corner.
        m_menuButton.GetWindowRect(&button);
        menu.TrackPopupMenu(TPM_LEFTBUTTON, button.left, button.bottom, this);
    }
    int ImageColours() {
        // From the first cell's left edge to 4 pixels past the third's right edge. The gaps of
        // bare face are included, so the face colour counts as well.
        RECT cells{560, 10, 620, 26};
        // The rectangle is passed as its two corner points, and a null target means the screen,
        // which is what ColoursIn expects.
        MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&cells), 2);
        return ColoursIn(m_hWnd, cells);
    }

    bool m_headless;
    // The handles are noted, not owned; the controls themselves are the members below.
    std::vector<std::pair<std::string, HWND>> m_controls;
    CStatic m_left, m_centre, m_right, m_icon, m_disabled;
    CButton m_push, m_default, m_check, m_radioOne, m_radioTwo, m_group, m_threeState;
    CReportingListBox m_listBox;
    COwnerDrawButton m_ownerDraw;
    CButton m_menuButton, m_boxButton, m_modalButton, m_modelessButton;
    CEdit m_single, m_password, m_digits, m_multi;
    CComboBox m_dropDown, m_dropList, m_editable;
    CListCtrl m_list;
    CTreeCtrl m_tree;
    CTabCtrl m_tab;
    CProgressCtrl m_progress;
    CScrollBar m_scroll;
    CHotKeyCtrl m_hotKey;
    CToolTipCtrl m_tip;
    CImageList m_images;
    CDialog m_modeless;
    // Stays 0 until the first OnPaint has run.
    int m_imageColours = 0;
};

} // namespace

int RunControlsGallery(const char* snapshot) {
    // The dialogs are created by template id, so the templates must be known before any button is
    // pressed.
    RegisterTemplates();
    CControlsGalleryWnd window(snapshot != nullptr);
    if (!window.CreateEx(0, nullptr, "控件 Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 800, 460,
                         nullptr, nullptr)) {
        std::fprintf(stderr, "gallery: cannot create the controls window\n");
        return 1;
    }
    // The application keeps a pointer to this local object, so it is good no longer than this
    // function runs.
    AfxGetApp()->m_pMainWnd = &window;
    window.Build();
    // Paints the window's own face now, before Exercise or the "ready" line.
    window.UpdateWindow();
    if (snapshot != nullptr) {
        window.Exercise();
    } else {
        // Printed after Build, so whoever waits for "ready" finds the controls in place.
        window.PrintOrigin("ready");
    }
    return FinishGalleryWindow(window, snapshot);
}
