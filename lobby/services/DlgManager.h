#pragma once
// The administrator's one-shot broadcast (dialog 173, "网络管理"): a system or advertisement
// message to this server, to all servers of this game or to all servers, sent on the room's link
// as GR_OLD_ADMIN. Its OK and Escape only hide it.

#include "platform/mfc/Dialog.h"

class ISocketLine;

class CDlgManager : public CDialog {
public:
    static constexpr UINT kTemplateId = 173;
    enum ControlId { kMessage = 1117, kPublish = 1118, kScopeFirst = 1119, kAdvert = 1123 };
    static constexpr int kMaxMessage = 511;

    explicit CDlgManager(CWnd* parent = nullptr);

    // The room's link; without one "发布信息" sends nothing.
    void SetLink(ISocketLine* link) { m_pLink = link; }
    // "发布信息": the controls' values, then the message on the link.
    void OnPublish();

    char m_strMessage[kMaxMessage + 1] = "【系统消息】";
    int m_nScope = 0;
    int m_bAdvert = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    ISocketLine* m_pLink = nullptr;
};
