/*
 * Turns a look-on flag word into radio buttons and check boxes and back again. The constructor
 * settles a starting word, OnInitDialog decodes it into the controls once DoDataExchange has bound
 * them, OnCommand keeps a row's two boxes exclusive, and OnOK encodes the controls into the word
 * GetLookonFlags returns. The row table drives the template, the binding and both conversions. The
 * window also paints itself from one bitmap that it shares with its labels, built at start and
 * deleted on destruction.
 */
#include "frame/usermenu/LookonDialog.h"

#include "frame/base/SkinDefs.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/DialogTypes.h"
#include "platform/controls/StaticTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/skin/Image.h"
#include "platform/user/User.h"

#include <algorithm>

namespace {

enum ControlId {
    kAllowAllId = 1047,
    kDenyAllId = 1048,
    kDefaultBoxId = 1083,
    kAdvancedBoxId = 1084,
    kAllowHeaderId = 1086,
    kDenyHeaderId = 1087,
};

constexpr UINT kCancelBitmap = 228;
constexpr UINT kOKBitmap = 229;
constexpr UINT kBackgroundBitmap = 220;

// The groups in their order of priority: the row's label, its allow and deny boxes and bits.
struct Row {
    int label;
    int allowBox;
    int denyBox;
    int allowBit;
    int denyBit;
    const char* text;
};
// An index into this table is also the index into Choices::groups, m_Allow and m_Deny, so
// reordering rows moves all of them together. Each deny bit is the allow bit shifted left by
// eight, 0x10 and 0x1000 for example, but the bits don't follow the row order: 0x40 stands before
// 0x20.
constexpr Row kRows[CLookonDialog::kGroupCount] = {
    {1032, 1054, 1055, 0x1, 0x100, "喜欢的玩家"},   {1033, 1073, 1074, 0x2, 0x200, "厌恶的玩家"},
    {1034, 1075, 1076, 0x4, 0x400, "同社团的玩家"}, {1035, 1077, 1078, 0x10, 0x1000, "同地区的玩家"},
    {1036, 1079, 1080, 0x40, 0x4000, "异性玩家"},   {1085, 1081, 1082, 0x20, 0x2000, "同性玩家"},
};
// The labels in the dialog's member order.
constexpr int kLabelIds[8] = {kDenyHeaderId, kAllowHeaderId, 1085, 1036, 1035, 1034, 1033, 1032};

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CLookonDialog::kTemplateId;
        t.caption = "旁观选项";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        t.cx = 200;
        t.cy = 214;
        const DWORD shown = WS_CHILD | WS_VISIBLE;
        // WS_GROUP on the first radio button and again on the advanced box bounds the automatic
        // radio group, so checking one of the two default buttons clears just the other.
        t.controls = {
            {kDefaultBoxId, "Button", "默认设置(不影响高级设置)", shown | BS_GROUPBOX, 7, 6, 186, 44},
            {kAllowAllId, "Button", "允许所有人旁观", shown | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 18,
             18, 120, 11},
            {kDenyAllId, "Button", "拒绝所有人旁观", shown | BS_AUTORADIOBUTTON, 18, 32, 120, 11},
            {kAdvancedBoxId, "Button", "高级设置(按优先级由高到低排列)", shown | WS_GROUP | BS_GROUPBOX, 7,
             56, 186, 124},
            {kAllowHeaderId, "Static", "允许", shown, 126, 68, 24, 10},
            {kDenyHeaderId, "Static", "拒绝", shown, 158, 68, 24, 10},
        };
        for (int i = 0; i < CLookonDialog::kGroupCount; ++i) {
            const auto y = static_cast<short>(82 + 15 * i);
            t.controls.push_back({kRows[i].label, "Static", kRows[i].text, shown, 18, y, 96, 10});
            t.controls.push_back(
                {kRows[i].allowBox, "Button", "", shown | WS_TABSTOP | BS_AUTOCHECKBOX, 128, y, 12, 10});
            t.controls.push_back(
                {kRows[i].denyBox, "Button", "", shown | WS_TABSTOP | BS_AUTOCHECKBOX, 160, y, 12, 10});
        }
        t.controls.push_back(
            {IDOK, "Button", "", shown | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 46, 190, 48, 16});
        t.controls.push_back({IDCANCEL, "Button", "", shown | WS_TABSTOP | BS_PUSHBUTTON, 106, 190, 48, 16});
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

} // namespace

// A zero word is replaced at once by the bit for the default, so m_nFlags is never 0, even after
// Cancel: (1, 0) gives 0x80 and (0, 0) gives 0x8000.
CLookonDialog::CLookonDialog(int allowEverybody, int flags, CWnd* parent)
    : CDialog(kTemplateId, parent), m_nAllowEverybody(allowEverybody != 0 ? 1 : 0),
      m_nFlags(flags != 0 ? flags : (allowEverybody != 0 ? kAllowEverybody : kDenyEverybody)) {
    RegisterTemplate();
}

int CLookonDialog::AllowBit(int index) {
    return index >= 0 && index < kGroupCount ? kRows[index].allowBit : 0;
}

int CLookonDialog::DenyBit(int index) {
    return index >= 0 && index < kGroupCount ? kRows[index].denyBit : 0;
}

// The second argument counts just for a word of 0. With other bits but neither default bit the
// answer is to allow everybody: Decode(0x201, 0) gives allowEverybody 1, allow for group 0 and
// deny for group 1. With both default bits set, allow wins.
CLookonDialog::Choices CLookonDialog::Decode(int flags, int allowEverybody) {
    Choices choices;
    choices.allowEverybody = allowEverybody != 0 ? 1 : 0;
    if (flags == 0) {
        return choices;
    }
    choices.allowEverybody = 1;
    if ((flags & (kAllowEverybody | kDenyEverybody)) != 0) {
        choices.allowEverybody = (flags & kAllowEverybody) != 0 ? 1 : 0;
    }
    for (int i = 0; i < kGroupCount; ++i) {
        choices.groups[i] = (flags & kRows[i].allowBit) != 0  ? kAllow
                            : (flags & kRows[i].denyBit) != 0 ? kDeny
                                                              : kNoChoice;
    }
    return choices;
}

// Refusing everybody, allowing the liked group and denying the disliked one gives 0x8000 | 0x1 |
// 0x200 = 0x8201. The word is built afresh, so bits outside the table and the default pair don't
// survive a pass through Decode and Encode.
int CLookonDialog::Encode(const Choices& choices) {
    int flags = choices.allowEverybody != 0 ? kAllowEverybody : kDenyEverybody;
    for (int i = 0; i < kGroupCount; ++i) {
        if (choices.groups[i] == kAllow) {
            flags |= kRows[i].allowBit;
        } else if (choices.groups[i] == kDeny) {
            flags |= kRows[i].denyBit;
        }
    }
    return flags;
}

void CLookonDialog::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_btCancel);
    DDX_Control(pDX, IDOK, m_btOK);
    for (std::size_t i = 0; i < m_Labels.size(); ++i) {
        DDX_Control(pDX, kLabelIds[i], m_Labels[i]);
    }
    DDX_Control(pDX, kDefaultBoxId, m_DefaultBox);
    DDX_Control(pDX, kAdvancedBoxId, m_AdvancedBox);
    DDX_Control(pDX, kAllowAllId, m_AllowAll);
    DDX_Control(pDX, kDenyAllId, m_DenyAll);
    for (int i = 0; i < kGroupCount; ++i) {
        DDX_Control(pDX, kRows[i].allowBox, m_Allow[i]);
        DDX_Control(pDX, kRows[i].denyBox, m_Deny[i]);
    }
}

BOOL CLookonDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    const Choices choices = Decode(m_nFlags, m_nAllowEverybody);
    (choices.allowEverybody != 0 ? m_AllowAll : m_DenyAll).SetCheck(1);
    for (int i = 0; i < kGroupCount; ++i) {
        m_Allow[i].SetCheck(choices.groups[i] == kAllow ? 1 : 0);
        m_Deny[i].SetCheck(choices.groups[i] == kDeny ? 1 : 0);
    }
    BuildBackground();
    // The labels take their text from the template and borrow the background's handle, which is
    // why BuildBackground comes first; OnDestroy takes the handle away again.
    for (frame::CTransStatic& label : m_Labels) {
        char text[128] = {};
        label.GetWindowText(text, sizeof(text));
        label.SetText(text);
        label.SetTextColor(RGB(0, 0, 0));
        label.SetBackBitmap(m_hBackground);
    }
    m_btOK.SetImage(frame::SkinFile("旁观窗口确定.bmp").c_str(), kOKBitmap, nullptr);
    m_btCancel.SetImage(frame::SkinFile("旁观窗口取消.bmp").c_str(), kCancelBitmap, nullptr);
    Invalidate();
    UpdateData(FALSE);
    return TRUE;
}

// An automatic check box has already changed its own state when the click arrives, so unchecking a
// box leaves the row with neither, which OnOK reads as no choice. The message still goes on to the
// base class.
BOOL CLookonDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        // A row never keeps both boxes checked: the one clicked clears its partner.
        for (int i = 0; i < kGroupCount; ++i) {
            if (id == kRows[i].allowBox && m_Deny[i].GetCheck() != 0) {
                m_Deny[i].SetCheck(0);
            } else if (id == kRows[i].denyBox && m_Allow[i].GetCheck() != 0) {
                m_Allow[i].SetCheck(0);
            }
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CLookonDialog::OnOK() {
    Choices choices;
    choices.allowEverybody = m_AllowAll.GetCheck() != 0 ? 1 : 0;
    for (int i = 0; i < kGroupCount; ++i) {
        choices.groups[i] = m_Allow[i].GetCheck() != 0  ? kAllow
                            : m_Deny[i].GetCheck() != 0 ? kDeny
                                                        : kNoChoice;
    }
    // Stored before the base call ends the dialog, so the word is ready when DoModal returns.
    m_nFlags = Encode(choices);
    CDialog::OnOK();
}

void CLookonDialog::BuildBackground() {
    RECT client{};
    GetClientRect(&client);
    const HDC screen = ::GetDC(m_hWnd);
    const HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made from the window's context because a new memory context holds a monochrome
    // one and would yield the same. The size is raised to at least 1 by 1 for an empty client
    // area.
    m_hBackground = CreateCompatibleBitmap(screen, std::max(1L, static_cast<long>(client.right)),
                                           std::max(1L, static_cast<long>(client.bottom)));
    const HGDIOBJ old = SelectObject(memory, m_hBackground);
    CImage picture;
    const std::string file = frame::SkinFile("旁观窗口背景.bmp");
    if (!picture.LoadImage(file.c_str())) {
        picture.LoadBitmap(kBackgroundBitmap, nullptr);
    }
    CDC dc(memory);
    if (!picture.IsNull()) {
        picture.TitleDrawImage(&dc, 0, 0, client.right, client.bottom);
    } else {
        FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));
    }
    // The CDC merely wraps the handle and must let go of it, as DeleteDC below frees it. The old
    // bitmap goes back first because a bitmap can be selected into one context at a time, and
    // OnPaint selects this one again.
    dc.Detach();
    SelectObject(memory, old);
    DeleteDC(memory);
    ::ReleaseDC(m_hWnd, screen);
}

void CLookonDialog::OnPaint() {
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint run even without a bitmap, since otherwise the area stays invalid
    // and paint messages keep coming.
    const HDC dc = BeginPaint(m_hWnd, &paint);
    if (m_hBackground != nullptr) {
        RECT client{};
        GetClientRect(&client);
        const HDC memory = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(memory, m_hBackground);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(m_hWnd, &paint);
}

// Reports the background as erased, since OnPaint covers the client area from the bitmap; erasing
// first would flicker.
BOOL CLookonDialog::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CLookonDialog::OnDestroy() {
    CDialog::OnDestroy();
    // The labels drop the shared handle before it is deleted, and the null keeps OnPaint and a
    // second call off a dead bitmap.
    for (frame::CTransStatic& label : m_Labels) {
        label.SetBackBitmap(nullptr);
    }
    if (m_hBackground != nullptr) {
        DeleteObject(m_hBackground);
        m_hBackground = nullptr;
    }
}
