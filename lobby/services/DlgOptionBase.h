#pragma once
// One page of the options dialog: a child dialog that works on its own copy of an option record.
// A page takes part when its opener gave it data (enabled), and hands values back only when its
// window was created during the run, that is, when the player saw it.

#include "platform/mfc/Dialog.h"
#include "platform/skin/ImageEx.h"

#include <string>

class CDlgOptionBase : public CDialog {
public:
    explicit CDlgOptionBase(UINT dialogId);
    ~CDlgOptionBase() override;

    // Checks the controls and keeps their values in the page's copy; FALSE refuses (the page has
    // told the player why). `reason` is 1 on OK and 0 when the player leaves the page.
    virtual BOOL SaveOptions(int reason) = 0;
    // The short title of the page bar and the heading painted on the page.
    virtual std::string GetTitle() const = 0;
    virtual std::string GetSubTitle() const = 0;

    // The page's window, made once (in the page area of `parent`).
    BOOL CreatePage(CWnd* parent);
    BOOL IsCreated() const { return m_bCreated; }
    BOOL IsEnabled() const { return m_bEnabled; }
    UINT GetDialogID() const { return m_nDialogID; }

    // The page background, shared by every page.
    static constexpr COLORREF kBackColour = RGB(207, 225, 233);

protected:
    void OnOK() override {}
    // Escape closes the whole options dialog.
    void OnCancel() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

    // Tells why a value is refused ("系统配置：", question icon), puts the focus on `controlId`,
    // and refuses.
    BOOL Refuse(LPCSTR text, int controlId);
    void SetCheck(int id, BOOL checked) { CheckDlgButton(id, checked ? 1 : 0); }
    BOOL GetCheck(int id) const { return IsDlgButtonChecked(id) != 0 ? TRUE : FALSE; }
    std::string ControlText(int id, int limit) const;
    // An entry of a drop-down list with its item data, selected when `select` and nothing is yet.
    void AddChoice(int id, LPCSTR text, LPARAM data, bool select);
    // The selected entry's item data, or `none` when nothing is selected.
    LPARAM SelectedChoice(int id, LPARAM none) const;

    BOOL m_bCreated = FALSE;
    BOOL m_bEnabled = FALSE;
    UINT m_nDialogID;
    CImageEx m_imgTitle;
};
