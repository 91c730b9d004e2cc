/*
 * Runs a form of repeating message rows that are loaded from a file, edited in place and started
 * or stopped row by row. OnInitDialog measures hidden template controls, builds the rows from them
 * and fills them from the file. A Row holds both the stored message and the controls that show it:
 * ShowRow copies the message to the controls, CollectRow copies it back, and starting or saving
 * goes through CollectRow first. While a row runs its inputs are locked, and the timer lets Tick
 * work on the stored message alone.
 */
#include "lobby/services/DlgManagerMessage.h"

#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/controls/ButtonTypes.h"
#include "platform/controls/EditTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBox.h"
#include "platform/sys/Time.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kScrollMax = 100;
constexpr DWORD kDay = 86400;
// The template's hidden controls that place the first row's, by the row's part numbers.
constexpr int kPlaceIds[] = {1241, 1119, 1120, 1121, 0, 1123, 1287, 1288, 1276, 1275, 1277};
constexpr const char* kScopeTexts[] = {"本服务器", "本游戏所有服务器", "所有服务器"};

void RegisterTemplate() {
    static const bool registered = [] {
        platform::DialogTemplate t;
        t.id = CDlgManagerMessage::kTemplateId;
        t.caption = "消息发布";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VSCROLL;
        t.cx = 530;
        t.cy = 370;
        const DWORD hidden = WS_CHILD;
        const DWORD shown = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        t.controls = {
            {1241, "Edit", "", hidden, 7, 7, 330, 40},
            {1119, "Button", "本服务器", hidden, 345, 7, 60, 10},
            {1120, "Button", "本游戏所有服务器", hidden, 345, 20, 80, 10},
            {1121, "Button", "所有服务器", hidden, 345, 33, 60, 10},
            {1123, "Button", "广告消息", hidden, 430, 7, 60, 10},
            {1287, "Button", "发布信息", hidden, 430, 20, 45, 14},
            {1288, "Button", "预览", hidden, 480, 20, 40, 14},
            {1276, "Edit", "", hidden, 7, 52, 60, 12},
            {1275, "Edit", "", hidden, 75, 52, 60, 12},
            {1277, "Edit", "", hidden, 150, 52, 40, 12},
            {CDlgManagerMessage::kStartAll, "Button", "全部开始", shown | BS_PUSHBUTTON, 400, 350, 55, 14},
            {CDlgManagerMessage::kSaveAll, "Button", "全部保存", shown | BS_PUSHBUTTON, 465, 350, 55, 14},
        };
        platform::RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// Reads at most `limit` bytes of a control's text. GetWindowText counts the terminator in its
// size, hence the extra byte: a limit of 15 takes a 16-byte buffer. The string is then cut to the
// length returned, so an empty control gives an empty string.
std::string TextOf(const CWnd& control, int limit) {
    std::string text(static_cast<std::size_t>(limit) + 1, '\0');
    const int length = control.GetWindowText(text.data(), limit + 1);
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

RECT Lowered(const RECT& rect, int dy) {
    return {rect.left, rect.top + dy, rect.right, rect.bottom + dy};
}

} // namespace

CDlgManagerMessage::CDlgManagerMessage(CWnd* parent) : CDialog(kTemplateId, parent) {
    RegisterTemplate();
}

// WM_SETFONT does not hand the font over, so the dialog frees it here; it is null if OnInitDialog
// never ran.
CDlgManagerMessage::~CDlgManagerMessage() {
    if (m_hFont != nullptr) {
        DeleteObject(m_hFont);
    }
}

// The order matters: the font and the measured rectangles must exist before CreateRow uses them,
// and a row must exist before LoadRow fills its message and ShowRow shows it.
BOOL CDlgManagerMessage::OnInitDialog() {
    CDialog::OnInitDialog();
    SetScrollRange(SB_VERT, 0, kScrollMax);
    m_hFont = CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
    // Part number 4 has no control, so its zero in kPlaceIds is skipped and its rectangle stays
    // empty. GetWindowRect gives screen coordinates, while child windows are created in client
    // ones.
    for (int part = 0; part <= kInterval; ++part) {
        if (CWnd* place = kPlaceIds[part] != 0 ? GetDlgItem(kPlaceIds[part]) : nullptr) {
            place->GetWindowRect(&m_FirstRow[part]);
            ScreenToClient(&m_FirstRow[part]);
        }
    }
    for (int row = 0; row < manager::kRows; ++row) {
        CreateRow(row);
    }
    SetWindowPos(nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int row = 0; row < manager::kRows; ++row) {
        manager::LoadRow(row, &m_Rows[row]->message, m_File.c_str());
        ShowRow(row);
    }
    SetTimer(kTimer, 1000, nullptr);
    return TRUE;
}

// Builds a row as a copy of the first, kRowStep pixels lower for each row: row 3 sits 360 pixels
// down and its control ids lie from 1300 to 1310. The new Row enters m_Rows once its controls are
// made.
void CDlgManagerMessage::CreateRow(int row) {
    auto made = std::make_unique<Row>();
    const int dy = kRowStep * row;
    const DWORD shown = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    const auto id = [row](int part) { return static_cast<UINT>(RowControlId(row, part)); };
    made->text.Create(shown | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, Lowered(m_FirstRow[kText], dy), this,
                      id(kText));
    // WS_GROUP on the first scope button and on the advert box closes off the three radio buttons,
    // so a choice in one row leaves the other rows' scopes alone.
    for (int i = 0; i < 3; ++i) {
        made->scopes[i].Create(kScopeTexts[i], shown | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                               Lowered(m_FirstRow[kScope1 + i], dy), this, id(kScope1 + i));
    }
    made->advert.Create("广告消息", shown | WS_GROUP | BS_AUTOCHECKBOX, Lowered(m_FirstRow[kAdvert], dy),
                        this, id(kAdvert));
    made->send.Create("发布信息", shown | BS_PUSHBUTTON, Lowered(m_FirstRow[kSend], dy), this, id(kSend));
    made->preview.Create("预览", shown | BS_PUSHBUTTON, Lowered(m_FirstRow[kPreview], dy), this,
                         id(kPreview));
    made->firstDay.Create(shown | WS_BORDER, Lowered(m_FirstRow[kFirstDay], dy), this, id(kFirstDay));
    made->lastDay.Create(shown | WS_BORDER, Lowered(m_FirstRow[kLastDay], dy), this, id(kLastDay));
    made->interval.Create(shown | WS_BORDER | ES_NUMBER, Lowered(m_FirstRow[kInterval], dy), this,
                          id(kInterval));
    for (int part = 0; part <= kInterval; ++part) {
        if (CWnd* control = GetDlgItem(RowControlId(row, part))) {
            control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
        }
    }
    m_Rows[row] = std::move(made);
}

void CDlgManagerMessage::ShowRow(int row) {
    Row& r = *m_Rows[row];
    const tagManagerMsg& m = r.message;
    // strnlen keeps the read inside szMessage even when the array is full and has no terminator.
    char text[sizeof(m.szMessage)] = {};
    platform::CopyGbk(text, std::string_view(m.szMessage, strnlen(m.szMessage, sizeof(m.szMessage))));
    r.text.SetWindowText(text);
    for (int i = 0; i < 3; ++i) {
        r.scopes[i].SetCheck(m.nScope == i ? BST_CHECKED : BST_UNCHECKED);
    }
    r.interval.SetWindowText(std::to_string(m.nInterval).c_str());
    r.firstDay.SetWindowText(manager::FormatDay(m.dwFirstDay).c_str());
    r.lastDay.SetWindowText(manager::FormatDay(m.dwLastDay).c_str());
    r.advert.SetCheck(m.bAdvert ? BST_CHECKED : BST_UNCHECKED);
}

bool CDlgManagerMessage::CollectRow(int row) {
    Row& r = *m_Rows[row];
    // A row without a text stays a new row, all zero, whatever its days show.
    if (r.text.GetWindowTextLength() == 0) {
        std::memset(&r.message, 0, sizeof(r.message));
        return true;
    }
    // Both days are parsed before the message is touched, so a refused row keeps its stored
    // values. dwLastRepeat is not written below, so saving a running row with a text does not
    // restart its interval.
    DWORD first = 0;
    DWORD last = 0;
    if (!manager::ParseDay(TextOf(r.firstDay, 63).c_str(), &first) ||
        !manager::ParseDay(TextOf(r.lastDay, 63).c_str(), &last)) {
        ::MessageBox(m_hWnd, "请按 年-月-日 输入2007年至2027年之间的日期!", "消息发布",
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    tagManagerMsg& m = r.message;
    std::memset(m.szMessage, 0, sizeof(m.szMessage));
    platform::CopyGbk(m.szMessage, TextOf(r.text, sizeof(m.szMessage) - 1));
    m.nScope = 0;
    for (int i = 0; i < 3; ++i) {
        if (r.scopes[i].GetCheck() == BST_CHECKED) {
            m.nScope = i;
        }
    }
    m.bAdvert = r.advert.GetCheck() == BST_CHECKED;
    m.nInterval = std::atoi(TextOf(r.interval, 15).c_str());
    m.dwFirstDay = first;
    m.dwLastDay = last;
    return true;
}

// The send button is left out of the list, since it is the one that stops a running row.
void CDlgManagerMessage::EnableRow(int row, bool enable) {
    Row& r = *m_Rows[row];
    for (CWnd* control :
         {static_cast<CWnd*>(&r.text), static_cast<CWnd*>(&r.scopes[0]), static_cast<CWnd*>(&r.scopes[1]),
          static_cast<CWnd*>(&r.scopes[2]), static_cast<CWnd*>(&r.advert), static_cast<CWnd*>(&r.preview),
          static_cast<CWnd*>(&r.firstDay), static_cast<CWnd*>(&r.lastDay), static_cast<CWnd*>(&r.interval)}) {
        control->EnableWindow(enable);
    }
}

// Starting copies the controls into the message and then locks them, so that what Tick reads
// matches what the row shows. An empty row can start too, but its interval is 0 and Tick passes it
// over.
void CDlgManagerMessage::ToggleRow(int row) {
    Row& r = *m_Rows[row];
    if (!r.running) {
        if (!CollectRow(row)) {
            return;
        }
        r.running = true;
        EnableRow(row, false);
        r.send.SetWindowText("取消发布");
    } else {
        r.running = false;
        EnableRow(row, true);
        r.send.SetWindowText("发布信息");
    }
}

// Rows are collected and written one at a time: a row with a bad day is not written, and the loop
// goes on with the rest.
void CDlgManagerMessage::SaveAll() {
    for (int row = 0; row < manager::kRows; ++row) {
        if (m_Rows[row] != nullptr && CollectRow(row)) {
            manager::SaveRow(row, m_Rows[row]->message, m_File.c_str());
        }
    }
}

void CDlgManagerMessage::Tick(std::time_t now) {
    const DWORD at = static_cast<DWORD>(now);
    for (const auto& row : m_Rows) {
        if (row == nullptr || !row->running) {
            continue;
        }
        tagManagerMsg& m = row->message;
        // Advert rows and rows with interval 0 take no part. One interval unit is ten seconds and
        // the comparison is strict: an interval of 6 is noted again once 61 seconds have passed. A
        // row whose dwLastRepeat is 0 is due at its first tick within its days. kDay keeps the row
        // active for 86400 seconds past its stored last day.
        if (!m.bAdvert && m.nInterval > 0 && at >= m.dwFirstDay && at <= m.dwLastDay + kDay &&
            at - m.dwLastRepeat > static_cast<DWORD>(m.nInterval) * 10) {
            m.dwLastRepeat = at;
        }
    }
}

void CDlgManagerMessage::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimer) {
        Tick(platform::WallTime());
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

// Moves the controls by the difference between the old and the new position, starting from where
// they stand now. The difference must therefore be taken before m_nScroll is overwritten.
// Positions run from 0 to kScrollMax, and ScrollDelta turns their change into pixels.
void CDlgManagerMessage::ScrollTo(int position) {
    position = std::clamp(position, 0, kScrollMax);
    const int dy = manager::ScrollDelta(m_nScroll, position);
    m_nScroll = position;
    SetScrollPos(SB_VERT, position);
    if (dy == 0) {
        return;
    }
    for (int row = 0; row < manager::kRows; ++row) {
        for (int part = 0; part <= kInterval; ++part) {
            CWnd* control = m_Rows[row] != nullptr ? GetDlgItem(RowControlId(row, part)) : nullptr;
            if (control == nullptr) {
                continue;
            }
            RECT rect{};
            control->GetWindowRect(&rect);
            ScreenToClient(&rect);
            control->SetWindowPos(nullptr, rect.left, rect.top + dy, 0, 0,
                                  SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    Invalidate();
}

void CDlgManagerMessage::OnVScroll(UINT nSBCode, UINT nPos, CWnd*) {
    // The position may leave the range here, as ScrollTo clamps it: a line up from 1 gives -1 and
    // ends at 0.
    int position = m_nScroll;
    switch (nSBCode) {
    case SB_LINEUP:
        position -= 2;
        break;
    case SB_LINEDOWN:
        position += 2;
        break;
    case SB_PAGEUP:
        position -= 10;
        break;
    case SB_PAGEDOWN:
        position += 10;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = kScrollMax;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = static_cast<int>(nPos);
        break;
    default:
        return;
    }
    ScrollTo(position);
}

BOOL CDlgManagerMessage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id == kStartAll) {
            for (int row = 0; row < manager::kRows; ++row) {
                ToggleRow(row);
            }
            return TRUE;
        }
        if (id == kSaveAll) {
            SaveAll();
            return TRUE;
        }
        // A row's send button; its preview has no message writer to go to.
        if (id >= 1000 && (id - 1000) % 100 == kSend && (id - 1000) / 100 < manager::kRows) {
            // The id is split back by the rule of RowControlId: 1306 less 1000 is 306, whose
            // remainder 6 is kSend and whose quotient 3 is the row. The form's own buttons, 1222
            // and 1289, leave 22 and 89, so they cannot be taken for a row's.
            ToggleRow((id - 1000) / 100);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Destroys a row's windows before the Row that holds their wrappers goes. The slot is left null,
// which Tick, ScrollTo, SaveAll and IsRunning check for.
void CDlgManagerMessage::DestroyRows() {
    for (auto& row : m_Rows) {
        if (row == nullptr) {
            continue;
        }
        for (CWnd* control : {static_cast<CWnd*>(&row->text), static_cast<CWnd*>(&row->firstDay),
                              static_cast<CWnd*>(&row->lastDay), static_cast<CWnd*>(&row->interval),
                              static_cast<CWnd*>(&row->scopes[0]), static_cast<CWnd*>(&row->scopes[1]),
                              static_cast<CWnd*>(&row->scopes[2]), static_cast<CWnd*>(&row->advert),
                              static_cast<CWnd*>(&row->send), static_cast<CWnd*>(&row->preview)}) {
            if (control->GetSafeHwnd() != nullptr) {
                control->DestroyWindow();
            }
        }
        row.reset();
    }
}

// An answer other than yes leaves the dialog and its timer running. Closing does not call SaveAll,
// so edits not yet saved are lost.
void CDlgManagerMessage::OnClose() {
    if (::MessageBox(m_hWnd, "此窗口关闭后将不会定时发送系统消息,确实要关闭吗?", "消息发布",
                     MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    KillTimer(kTimer);
    DestroyRows();
    EndDialog(IDCANCEL);
}
