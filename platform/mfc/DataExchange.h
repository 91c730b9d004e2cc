#pragma once
// Data exchange between a dialog's controls and its members: DoDataExchange calls the DDX_ and
// DDV_ functions, which move each value in the direction UpdateData asks for. A value that does
// not pass tells the user, puts the focus on its control and ends the exchange (UpdateData FALSE).

#include "platform/base/Types.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_pDlgWnd(pDlgWnd), m_bSaveAndValidate(bSaveAndValidate) {}

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate; // TRUE: controls to members

    // The control the next checks speak about; null when the dialog has no such control.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the last prepared control (selecting an edit's text) and ends the exchange.
    [[noreturn]] void Fail();
    // Tells the user the text, then fails.
    [[noreturn]] void FailWithMessage(const char* text);
    HWND LastControl() const { return m_hWndLastControl; }

    // What Fail throws; UpdateData catches it.
    struct Failure {};

private:
    HWND m_hWndLastControl = nullptr;
    bool m_bEditLastControl = false;
};

void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value); // also DWORD
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// A text in a character buffer of nMaxLen bytes (the terminator included).
void DDX_Text(CDataExchange* pDX, int nIDC, LPSTR value, int nMaxLen);
// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked button in the group that starts at nIDC (-1 for none).
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Binds a member control object to the dialog's control.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// The text may hold at most nChars bytes; when loading, the edit exchanged last is limited to it.
void DDV_MaxChars(CDataExchange* pDX, const char* value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
