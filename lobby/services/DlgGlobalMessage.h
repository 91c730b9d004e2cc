#pragma once
// The lobby-wide notice toast (dialog 238): a small shaped window at the bottom right of the
// screen that shows one notice for its time and then the next one waiting. It appears (30 ms at
// no height), stays at full size for the notice's time, disappears (30 ms) and shows the next; its
// close button and, for a new-mail notice (any kind but 0), a click on the link skip to the next.
// The link asks the current room for the new mail. Enter and Escape do nothing.

#include "lobby/core/settings/NoticeToast.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Rect.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"

#include <string>
#include <vector>

constexpr UINT IDD_GLOBAL_MESSAGE = 238;
constexpr int IDC_GLOBAL_MESSAGE_CLOSE = 1128;
constexpr int IDC_GLOBAL_MESSAGE_GET_MAIL = 1222;
constexpr UINT_PTR IDT_GLOBAL_MESSAGE_APPEAR = 10;
constexpr UINT_PTR IDT_GLOBAL_MESSAGE_DISAPPEAR = 11;
constexpr UINT_PTR IDT_GLOBAL_MESSAGE_SHOWN = 12;
// A notice with others waiting stays at most this long.
constexpr UINT GLOBAL_MESSAGE_MOST_WHILE_WAITING_MS = 30000;

struct tagDisplayParam {
    UINT nShowTime;
    std::string strText;
    UINT nKind;
};

class CDlgGlobalMessage : public CDialog, public INoticeToast {
    DECLARE_DYNAMIC(CDlgGlobalMessage)

public:
    enum State { STATE_IDLE = 0, STATE_APPEARING = 1, STATE_SHOWN = 2, STATE_DISAPPEARING = 3 };

    CDlgGlobalMessage();
    ~CDlgGlobalMessage() override;

    // INoticeToast: shown time = milliseconds + 10000 (32-bit), at least 1000.
    int AddMessage(LPCSTR text, UINT milliseconds, UINT kind) override;
    int ClearMessages() override;

    int GetState() const { return m_nState; }
    UINT GetShowTime() const { return m_nShowTime; }
    const std::string& GetText() const { return m_strText; }
    UINT GetKind() const { return m_nKind; }
    std::size_t GetQueuedCount() const { return m_arrQueue.size(); }
    // Where a new-mail notice's link lies, in client coordinates.
    static CRect LinkRect() { return CRect(5, 48, 172, 66); }

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnOK() override {}
    void OnCancel() override {}
    DECLARE_MESSAGE_MAP()

private:
    void ShowNext();
    void CloseCurrent();
    void OnGetMail();
    // Timer 12 for the notice on screen: its time, held to the waiting limit when others wait.
    void StartShownTimer();

    UINT m_nShowTime = 0;
    int m_nStepInterval = 30;
    std::string m_strText;
    std::vector<tagDisplayParam> m_arrQueue;
    int m_nState = STATE_IDLE;
    CRect m_rcWindow;
    UINT m_nKind = 0;
    HRGN m_rgnWindow = nullptr;
    CImageEx m_imgBack;
    CCoolButtonEx m_btnClose;
    CCoolButtonEx m_btnGetMail;
    DWORD m_dwShownTick = 0; // when the notice on screen reached its full size
};
