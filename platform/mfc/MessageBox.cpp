/*
 * Turns the message box calls into one request and gets its answer, from a modal dialog or, when
 * the box is unseen, without one. Both AfxMessageBox forms end in MessageBox, adding the owner,
 * the caption and the string table's text.
 */
#include "platform/mfc/MessageBox.h"

#include "platform/mfc/MessageBoxDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/user/StringTable.h"

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    platform::MessageBoxRequest request;
    request.owner = hWnd;
    request.text = lpText != nullptr ? lpText : "";
    request.caption = lpCaption != nullptr ? lpCaption : "错误";
    request.flags = uType;
    if (platform::IsMessageBoxUnseen()) {
        return platform::AnswerUnseenMessageBox(request);
    }
    CMessageBoxDialog box(request);
    const INT_PTR result = box.DoModal();
    // A run that ends without a positive id counts as the default button, so the caller still gets
    // a button of the box.
    return result > 0 ? static_cast<int>(result) : platform::MessageBoxDefaultButton(uType);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    CWinThread* thread = AfxGetThread();
    CWnd* main = thread != nullptr ? thread->GetMainWnd() : nullptr;
    HWND owner = main != nullptr ? main->GetSafeHwnd() : nullptr;
    if (owner != nullptr && !::IsWindowEnabled(owner)) {
        // A disabled main window means a modal run owns the screen: the box goes over the window
        // that has the focus instead.
        owner = ::GetActiveWindow();
    }
    return ::MessageBox(owner, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    const std::string text = platform::user::FindString(nIDPrompt).value_or("");
    // A help id of -1 stands for the prompt's own id.
    return AfxMessageBox(text.c_str(), nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
