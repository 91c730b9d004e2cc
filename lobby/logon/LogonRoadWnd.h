#pragma once
// The hidden window that stands for the lobby view on the log-on road until the view exists: it
// owns the road and hands it the view's messages (the log-on commands, the connecting window's
// cancel, the completion notice and the timers).

#include "lobby/logon/LogonRoad.h"
#include "platform/mfc/Wnd.h"

#include <memory>

class CLogonRoadWnd : public CWnd {
public:
    CLogonRoadWnd();
    ~CLogonRoadWnd() override;

    // A hidden top-level window; FALSE when it cannot be made.
    BOOL CreateRoad();
    CLogonRoad& GetRoad() { return *m_pRoad; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT OnConnectCancel(WPARAM wParam, LPARAM lParam);
    LRESULT OnLogonFinished(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CLogonRoad> m_pRoad;
};
