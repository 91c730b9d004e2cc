#pragma once
// The framework's tool-tip control: tools by window or by a rectangle with an id, texts (or a
// string-table number, or the owner asked with TTN_GETDISPINFO), delays, and the mouse messages
// relayed from PreTranslateMessage.

#include "platform/base/CString.h"
#include "platform/controls/ToolTipTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/Wnd.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    // A top-most popup owned by the parent's window.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // Without a rectangle and an id the tool is the whole window `pWnd`; otherwise it is the
    // rectangle of `pWnd`'s client area known by the id.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }

    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(bActivate)); }
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
    // The initial delay, with the others following it; or one delay (TTDT_*).
    void SetDelayTime(UINT nDelay) {
        SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay));
    }
    void SetDelayTime(DWORD dwDuration, int iTime) {
        // dwDuration names the delay (TTDT_*), iTime gives it in milliseconds.
        SendMessage(TTM_SETDELAYTIME, static_cast<WPARAM>(dwDuration), static_cast<LPARAM>(iTime));
    }
    int GetDelayTime(DWORD dwDuration) const {
        return static_cast<int>(SendMessage(TTM_GETDELAYTIME, static_cast<WPARAM>(dwDuration)));
    }
    int SetMaxTipWidth(int iWidth) {
        return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, static_cast<LPARAM>(iWidth)));
    }
    void SetTipBkColor(COLORREF clr) { SendMessage(TTM_SETTIPBKCOLOR, static_cast<WPARAM>(clr)); }
    void SetTipTextColor(COLORREF clr) { SendMessage(TTM_SETTIPTEXTCOLOR, static_cast<WPARAM>(clr)); }
    void Pop() { SendMessage(TTM_POP); }
    void Update() { SendMessage(TTM_UPDATE); }

private:
    static TOOLINFO ToolInfo(CWnd* pWnd, UINT_PTR nIDTool, LPCSTR text);
};
