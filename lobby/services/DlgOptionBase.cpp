/*
 * Gives option pages their shared window creation, painting and control access. CreatePage makes
 * the window once. After that OnPaint draws the whole surface itself, and OnCtlColor hands labels
 * and buttons the same brush so that they blend into it. Derived pages fill their lists with
 * AddChoice, read them back with SelectedChoice and ControlText, and end a failed check with
 * Refuse.
 */
#include "lobby/services/DlgOptionBase.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Gbk.h"
#include "platform/base/SecretWipe.h"
#include "platform/controls/ComboBoxTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/user/User.h"

#include <algorithm>
#include <vector>

namespace {

// One brush of the page colour for every page of the process.
HBRUSH PageBrush() {
    // Made on the first call and kept for the life of the process: OnCtlColor hands it to the
    // system, which still paints with it after the handler has returned, so no page may delete it.
    static const HBRUSH brush = CreateSolidBrush(CDlgOptionBase::kBackColour);
    return brush;
}

} // namespace

CDlgOptionBase::CDlgOptionBase(UINT dialogId) : CDialog(dialogId, nullptr), m_nDialogID(dialogId) {}

CDlgOptionBase::~CDlgOptionBase() = default;

// A second call keeps the existing window and only loads the title image again. A failed creation
// leaves m_bCreated FALSE, so a later call tries once more.
BOOL CDlgOptionBase::CreatePage(CWnd* parent) {
    if (!m_bCreated) {
        m_bCreated = Create(m_nDialogID, parent) ? TRUE : FALSE;
    }
    m_imgTitle.LoadImage(g_GlobalSettings.GetSkinPath("\\Common\\BG_OPTIONS_TITLE.BMP"));
    return m_bCreated;
}

void CDlgOptionBase::OnCancel() {
    // Posted, not sent, so this handler has returned before the parent starts to close and take
    // the page down with it.
    if (CWnd* options = GetParent()) {
        options->PostMessage(WM_CLOSE);
    }
}

// Claims the erase as done, because OnPaint fills the whole client area; erasing here as well
// would only add flicker.
BOOL CDlgOptionBase::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDlgOptionBase::OnPaint() {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_hWnd, &paint);
    RECT client{};
    GetClientRect(&client);
    FillRect(dc, &client, PageBrush());
    if (!m_imgTitle.IsNull()) {
        CDC target(dc);
        m_imgTitle.DrawImage(&target, 0, 0);
        // The DC belongs to BeginPaint and is still drawn on below, so the wrapper must let go of
        // it before it goes out of scope.
        target.Detach();
    }
    LOGFONT face{};
    face.lfHeight = 12;
    face.lfWeight = FW_BOLD;
    face.lfCharSet = GB2312_CHARSET;
    platform::CopyGbk(face.lfFaceName, "宋体");
    const HFONT font = CreateFontIndirect(&face);
    const HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(6, 65, 109));
    const std::string heading = GetSubTitle();
    TextOut(dc, 18, 5, heading.c_str(), static_cast<int>(heading.size()));
    // The old font goes back first, since a font must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(m_hWnd, &paint);
}

HBRUSH CDlgOptionBase::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // Edit fields and list boxes use other control types and so keep the base class's colours.
    if (nCtlColor != CTLCOLOR_DLG && nCtlColor != CTLCOLOR_STATIC && nCtlColor != CTLCOLOR_BTN) {
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    SetBkMode(pDC->m_hDC, TRANSPARENT);
    SetBkColor(pDC->m_hDC, kBackColour);
    ::SetTextColor(pDC->m_hDC, RGB(0, 0, 0));
    return PageBrush();
}

// The result is always FALSE, so a SaveOptions can return this call directly.
BOOL CDlgOptionBase::Refuse(LPCSTR text, int controlId) {
    g_GlobalSettings.ShowSystemMessage("系统配置：", text, MB_ICONQUESTION);
    if (CWnd* control = GetDlgItem(controlId)) {
        GotoDlgCtrl(control);
    }
    return FALSE;
}

// `limit` counts bytes without the terminator. With 15, the buffer holds 17 bytes and the copy is
// bounded to 16, terminator included; `cut` caps any limit at 259 bytes of text.
std::string CDlgOptionBase::ControlText(int id, int limit) const {
    std::vector<char> text(static_cast<std::size_t>(limit) + 2, '\0');
    GetDlgItemText(id, text.data(), static_cast<int>(text.size()));
    char cut[260] = {};
    platform::CopyGbk(cut, std::min<std::size_t>(static_cast<std::size_t>(limit) + 1, sizeof(cut)),
                      text.data());
    std::string value = cut;
    // The text may be a password: nothing of it stays behind.
    platform::WipeSecret(text.data(), text.size());
    platform::WipeSecret(cut, sizeof(cut));
    return value;
}

void CDlgOptionBase::AddChoice(int id, LPCSTR text, LPARAM data, bool select) {
    const LRESULT item = SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessage(id, CB_SETITEMDATA, static_cast<WPARAM>(item), data);
    // The first entry that asks to be selected wins; later ones find a selection and leave it
    // alone.
    if (select && SendDlgItemMessage(id, CB_GETCURSEL) == CB_ERR) {
        SendDlgItemMessage(id, CB_SETCURSEL, static_cast<WPARAM>(item));
    }
}

LPARAM CDlgOptionBase::SelectedChoice(int id, LPARAM none) const {
    const LRESULT item = SendDlgItemMessage(id, CB_GETCURSEL);
    return item == CB_ERR ? none : SendDlgItemMessage(id, CB_GETITEMDATA, static_cast<WPARAM>(item));
}
