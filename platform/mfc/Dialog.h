#pragma once
// A dialog made from a registered template: modal (DoModal runs a nested loop with the owner
// disabled and returns what EndDialog was given) or modeless (Create), with Enter, Esc and Tab
// handled as dialogs do, and data exchange between controls and members.

#include "platform/controls/DialogTypes.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBoxTypes.h"
#include "platform/mfc/Wnd.h"

#include <memory>

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // The template of the next DoModal, in place of the registered one of the dialog's id.
    void InitModalIndirect(std::shared_ptr<const platform::DialogTemplate> dialogTemplate);
    // A modeless dialog; it stays until DestroyWindow.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // A modeless dialog from a template that need not be registered.
    BOOL CreateIndirect(std::shared_ptr<const platform::DialogTemplate> dialogTemplate,
                        CWnd* pParentWnd = nullptr);
    // Ends a modal run with the result; a modeless dialog is hidden.
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Moves data between the controls and the members: to the members (and checks them) when
    // bSaveAndValidate, else to the controls. FALSE when a check failed (the user was told).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDHelp = 0;
    LPCSTR m_lpszTemplateName = nullptr;

    DECLARE_MESSAGE_MAP()

protected:
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    // Handles Enter, Esc and Tab for the dialog `hDlg`; true when the key was used.
    static bool HandleDialogKey(HWND hDlg, MSG* pMsg);

private:
    BOOL CreateFromTemplate(std::shared_ptr<const platform::DialogTemplate> dialogTemplate, HWND owner);
    HWND FindOwner() const;

    std::shared_ptr<const platform::DialogTemplate> m_template;
    std::shared_ptr<const platform::DialogTemplate> m_modalTemplate; // from InitModalIndirect
    std::unique_ptr<platform::user::NestedLoop> m_modalLoop;
    int m_nModalResult = -1;
    bool m_inModal = false;    // DoModal is between creating the window and destroying it
    bool m_endedEarly = false; // EndDialog came before the modal loop ran
    UINT m_defId = 1;          // the template's first default push button, else IDOK; DM_SETDEFID
    HFONT m_font = nullptr;    // the template's font, given to its controls; freed after them
};

// The window class of the framework's dialogs.
LPCSTR AfxDialogClassName();
// The next (or previous) control of the dialog that takes Tab after `from` (null: the first): a
// visible, enabled WS_TABSTOP control; a radio group counts once and is entered at its checked
// button. Null when there is none.
HWND AfxNextTabControl(HWND hDlg, HWND from, bool previous);
