/*
 * Runs the window in which a player picks a phrase and one of two payments. The constructor
 * registers the dialog template, OnInitDialog fills the list from the phrase file and moves the
 * controls to their pixel places, and OnPaint draws everything that isn't a control. A click
 * changes m_nPayment and repaints the marks, and OnOK stores the chosen row in m_nPhrase for the
 * caller to read after the window has closed. The row number stands for the phrase, so the order
 * of the file must survive into the list. The font and the marks bitmap live from OnInitDialog to
 * OnDestroy.
 */
#include "frame/core/DlgLeaveMsg.h"

#include "frame/base/FrameMessageBox.h"
#include "frame/base/SkinDefs.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/ListViewTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDraw.h"
#include "platform/gdi/GdiImages.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Profile.h"
#include "platform/sys/SystemVersion.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

// The window's final size in pixels, which OnInitDialog sets over the size the template gives in
// dialog units.
constexpr int kWidth = 386;
constexpr int kHeight = 284;
constexpr COLORREF kFace = RGB(217, 239, 252);
constexpr COLORREF kBorder = RGB(0, 122, 185);
constexpr COLORREF kFrame = RGB(76, 173, 221);
constexpr COLORREF kCaption = RGB(7, 67, 110);
// Magenta pixels of the marks bitmap are left out by TransparentBlt, so the face shows through
// them.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr int kCell = 10;

void RegisterTemplate() {
    // The initialiser of a local static runs once, so the template is registered a single time
    // however many windows are made.
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgLeaveMsg::kTemplateId;
        t.caption = "留言板操作界面";
        t.fontFace = "新宋体";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.cx = 257;
        t.cy = 189;
        const DWORD label = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
        // The labels and the OK button keep only their sizes from here; PlaceControls moves them
        // later without resizing. A control added here needs a line there if it is to follow the
        // pixel layout.
        t.controls = {
            {1213, "Static", "所在桌子：", label, 18, 6, 60, 10},
            {CDlgLeaveMsg::kTableLabel, "Static", "", label, 78, 6, 40, 10},
            {1214, "Static", "作用描述：", label, 18, 25, 60, 10},
            {1204, "Static", "能在所在的桌子内留下个性语句", label, 78, 25, 160, 10},
            {1215, "Static", "付款选择：", label, 18, 44, 60, 10},
            {1211, "Static", "1Zo币", label, 93, 44, 40, 10},
            {1212, "Static", "15000金币", label, 160, 44, 50, 10},
            {CDlgLeaveMsg::kPhraseList, "SysListView32", "",
             WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LVS_REPORT | LVS_SINGLESEL |
                 LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER,
             21, 75, 225, 72},
            {IDOK, "Button", "确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 204, 150, 40, 14},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// The system's major version, 0 when its record cannot be read.
DWORD MajorVersion() {
    OSVERSIONINFO info{};
    // GetVersionEx fails unless the structure carries its own size beforehand.
    info.dwOSVersionInfoSize = sizeof(info);
    return GetVersionEx(&info) ? info.dwMajorVersion : 0;
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

} // namespace

CDlgLeaveMsg::CDlgLeaveMsg(CWnd* parent) : CSkinDialog(kTemplateId, parent) {
    // The base constructor has already run with the template's id; the template itself has to be
    // registered before the window is created.
    RegisterTemplate();
}

CDlgLeaveMsg::~CDlgLeaveMsg() = default;

std::string CDlgLeaveMsg::PhraseFile(DWORD majorVersion) {
    // Version 6 leads to the folder in APPDATA. Version 5 leads to the program folder, and so does
    // the 0 that MajorVersion gives on failure.
    if (majorVersion > 5) {
        char appData[MAX_PATH] = {};
        GetEnvironmentVariable("APPDATA", appData, sizeof(appData));
        return platform::FormatString("%s\\Vantorio\\留言板.ini", appData);
    }
    return platform::FormatString("%s\\留言板.ini", platform::ProgramFolder().c_str());
}

std::vector<std::string> CDlgLeaveMsg::ReadPhrases(const std::string& file) {
    std::vector<std::string> phrases;
    // Keys start at 1 and list rows at 0, so row 3 is key "4". The loop ends at the first gap:
    // with keys 1, 2 and 4 the list gets two phrases. The limit of 256 keeps each row within 0 to
    // 255, which GetChosenPhrase needs for its cast to a byte.
    for (int key = 1; key <= kMaxPhrases; ++key) {
        // Read whole, then cut to the phrase's length without splitting a character.
        char value[1024] = {};
        GetPrivateProfileString("config", std::to_string(key).c_str(), "", value, sizeof(value),
                                file.c_str());
        if (value[0] == '\0') {
            break;
        }
        char phrase[kMaxPhraseChars + 1] = {};
        platform::CopyGbk(phrase, value);
        phrases.emplace_back(phrase);
    }
    return phrases;
}

std::vector<std::string> CDlgLeaveMsg::Phrases(DWORD majorVersion) {
    std::vector<std::string> phrases = ReadPhrases(PhraseFile(majorVersion));
    // Without phrases of the user's own the board could never be used (OK wants a phrase): the
    // list the program ships in its folder stands in.
    if (phrases.empty() && majorVersion > 5) {
        // Any version up to 5 makes PhraseFile return the path in the program folder. For such
        // systems the first read has already tried that file, hence the version test above.
        phrases = ReadPhrases(PhraseFile(5));
    }
    return phrases;
}

RECT CDlgLeaveMsg::ChoiceRect(int choice) {
    // Each rectangle is 20 pixels square around a 10-pixel mark: OnPaint draws the first at
    // 125,68, which is 5 pixels in from 120,63. Move the two together, or clicks will miss the
    // mark.
    return choice == kPayZo ? RECT{120, 63, 140, 83} : RECT{221, 63, 241, 83};
}

BOOL CDlgLeaveMsg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    // The labels lie on the window's own face.
    SetSkinColor(kFace, 0);
    m_hFont = CreateFont(13, 0, 0, 0, 600, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                         CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "新宋体");
    m_btOK.SubclassDlgItem(IDOK, this);
    m_List.SubclassDlgItem(kPhraseList, this);
    m_List.InsertColumn(0, "", LVCFMT_LEFT, 500);
    m_List.SetExtendedStyle(LVS_EX_UNDERLINEHOT | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT |
                            LVS_EX_HEADERDRAGDROP);
    m_ScrollBar.SkinWindow(&m_List, frame::SkinFile("滚动条.bmp").c_str());
    // The frame ends at x 369 and y 220, inside the white panel that OnPaint draws, and starts at
    // y 112 to leave room for the heading at y 95.
    m_ScrollBar.PlaceOf(m_List).SetWindowPos(nullptr, 32, 112, 337, 108, SWP_NOZORDER | SWP_NOACTIVATE);
    int row = 0;
    for (const std::string& phrase : Phrases(MajorVersion())) {
        m_List.InsertItem(row++, phrase.c_str());
    }
    // Automatic width is measured from the items present, so this comes after the rows have been
    // inserted.
    m_List.SetColumnWidth(0, LVSCW_AUTOSIZE);
    // Number 434 is among the bitmaps that RegisterFrameResources stores. If the load fails the
    // handle is null, and OnPaint leaves out the marks.
    m_hMarks = LoadBitmap(nullptr, MAKEINTRESOURCE(kMarksBitmap));
    // The size is set before centring, as CenterWindow works from the current size.
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    // Tables are counted from 0 inside and from 1 on screen: table 0 shows as "1".
    SetDlgItemText(kTableLabel, platform::FormatString("%d", m_nTable + 1).c_str());
    PlaceControls();
    return TRUE;
}

void CDlgLeaveMsg::PlaceControls() {
    const auto place = [this](int id, int x, int y) {
        if (CWnd* control = GetDlgItem(id)) {
            // SWP_NOSIZE makes the two zeros for width and height have no effect.
            control->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    };
    place(IDOK, 306, 225);
    place(1213, 27, 10);
    place(kTableLabel, 117, 10);
    place(1214, 27, 38);
    place(1204, 117, 38);
    place(1215, 27, 66);
    place(1211, 140, 66);
    place(1212, 240, 66);
}

void CDlgLeaveMsg::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC target = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    // Everything is drawn into a bitmap in memory and copied to the screen in one step, which
    // avoids flicker.
    const HDC dc = CreateCompatibleDC(target);
    const HBITMAP surface = CreateCompatibleBitmap(target, client.right, client.bottom);
    const HGDIOBJ oldSurface = SelectObject(dc, surface);

    const HBRUSH face = CreateSolidBrush(kFace);
    FillRect(dc, &client, face);
    DeleteObject(face);
    const HPEN border = CreatePen(PS_SOLID, 1, kBorder);
    HGDIOBJ oldPen = SelectObject(dc, border);
    // LineTo leaves out its end point, so with a client height of 284 this line runs to y 281,
    // where the bottom line lies.
    Line(dc, client.left + 2, client.top + 3, client.left + 2, client.bottom - 2);
    Line(dc, client.left + 2, client.bottom - 3, client.right - 2, client.bottom - 3);
    Line(dc, client.right - 3, client.top + 3, client.right - 3, client.bottom - 2);
    Line(dc, client.left + 2, client.top + 3, client.right - 2, client.top + 3);
    // A pen must be out of the device context before it is deleted, hence the old one is put back
    // first.
    SelectObject(dc, oldPen);
    DeleteObject(border);

    if (m_hMarks != nullptr) {
        const HDC marks = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(marks, m_hMarks);
        for (int choice : {kPayZo, kPayGold}) {
            // The bitmap holds two cells side by side: x 0 is the chosen mark, x 10 the other one.
            const int cellX = choice == m_nPayment ? 0 : kCell;
            TransparentBlt(dc, choice == kPayZo ? 125 : 226, 68, kCell, kCell, marks, cellX, 0, kCell, kCell,
                           kKey);
        }
        SelectObject(marks, old);
        DeleteDC(marks);
    }

    const RECT white{20, 89, 369, 221};
    // FillRect leaves out the right and bottom edge, so the panel ends at x 368 and y 220, and the
    // frame lines at 369 and 221 lie just outside it.
    FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ oldFont = SelectObject(dc, m_hFont);
    SetTextColor(dc, kCaption);
    SetBkMode(dc, TRANSPARENT);
    // The length counts bytes, not characters, which strlen gives for this two-byte text.
    TextOut(dc, 25, 95, "留言语句选择：", static_cast<int>(std::strlen("留言语句选择：")));
    SelectObject(dc, oldFont);
    const HPEN frameLine = CreatePen(PS_SOLID, 1, kFrame);
    oldPen = SelectObject(dc, frameLine);
    Line(dc, 20, 89, 20, 221);
    Line(dc, 20, 221, 370, 221);
    Line(dc, 369, 89, 369, 222);
    Line(dc, 20, 89, 369, 89);
    SelectObject(dc, oldPen);
    DeleteObject(frameLine);

    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldSurface);
    DeleteObject(surface);
    DeleteDC(dc);
    EndPaint(m_hWnd, &paint);
}

BOOL CDlgLeaveMsg::OnEraseBkgnd(CDC*) {
    // Reports the background as done; OnPaint covers the whole client area anyway, and erasing
    // first would flicker.
    return TRUE;
}

void CDlgLeaveMsg::OnLButtonDown(UINT nFlags, CPoint point) {
    const int before = m_nPayment;
    for (int choice : {kPayZo, kPayGold}) {
        const RECT rect = ChoiceRect(choice);
        if (PtInRect(&rect, point)) {
            m_nPayment = choice;
        }
    }
    // Both marks are repainted, because one gains the choice and the other loses it. A click
    // elsewhere or on the current choice repaints nothing.
    if (m_nPayment != before) {
        for (int choice : {kPayZo, kPayGold}) {
            const RECT rect = ChoiceRect(choice);
            InvalidateRect(&rect, FALSE);
        }
    }
    CSkinDialog::OnLButtonDown(nFlags, point);
}

void CDlgLeaveMsg::OnOK() {
    UpdateData(FALSE);
    const int mark = m_List.GetSelectionMark();
    // A mark of -1 means that no row was picked. Returning without the base call keeps the window
    // open.
    if (mark < 0) {
        frame::ShowMessageBox(nullptr, "请选择你要留下的语句！", "错误", frame::BoxKind::Error);
        return;
    }
    // Stored before the base call closes the dialog, since the list can't be asked once its window
    // is gone.
    m_nPhrase = mark;
    CSkinDialog::OnOK();
}

void CDlgLeaveMsg::OnDestroy() {
    CSkinDialog::OnDestroy();
    if (m_hFont != nullptr) {
        DeleteObject(m_hFont);
        // Clearing the handle keeps a later pass from deleting it twice.
        m_hFont = nullptr;
    }
    if (m_hMarks != nullptr) {
        DeleteObject(m_hMarks);
        m_hMarks = nullptr;
    }
}
