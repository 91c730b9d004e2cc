#pragma once
// The options dialog "系统设置" (dialog 190): the page bar down its left side and the pages beside
// it. The opener gives the pages their copies, picks the start page (commands 32895 to 32898),
// runs it, and after OK takes back what the pages that were shown hand back.

#include "lobby/services/DlgOptionCorvane.h"
#include "lobby/services/DlgOptionIndividual.h"
#include "lobby/services/DlgOptionMessage.h"
#include "lobby/services/DlgOptionRoom.h"
#include "lobby/services/DlgOptionRule.h"
#include "lobby/services/DlgOptionSecurity.h"
#include "lobby/services/DlgOptionSkin.h"
#include "lobby/services/OptionsBar.h"
#include "platform/mfc/Dialog.h"
#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/ImageEx.h"

#include <vector>

constexpr UINT IDM_OPTIONS_RULE = 32895;
constexpr UINT IDM_OPTIONS_MESSAGE = 32896;
constexpr UINT IDM_OPTIONS_ROOM = 32897;
constexpr UINT IDM_OPTIONS_LOBBY = 32898;

class CDlgRoomOptions : public CDialog {
public:
    static constexpr UINT kTemplateId = 190;
    static constexpr int kHelpId = 1107;
    static constexpr int kCloseId = 1222;
    static constexpr int kBarId = 10;

    explicit CDlgRoomOptions(CWnd* parent);
    ~CDlgRoomOptions() override;

    CDlgOptionRule m_pageRule;
    CDlgOptionMessage m_pageMessage;
    CDlgOptionRoom m_pageRoom;
    // Listed fifth, but its row opens the player's card instead.
    CDlgOptionIndividual m_pageIndividual;
    // Built and given data by the openers, but not listed: the lobby has no row for them.
    CDlgOptionSkin m_pageSkin;
    CDlgOptionCorvane m_pageLobby;
    CDlgOptionSecurity m_pageSecurity;

    void SetStartPage(UINT command) { m_nStartPage = command; }
    COptionsBar& GetBar() { return m_OptionsBar; }
    // The page a start command names; null for any other command.
    CDlgOptionBase* PageOfCommand(UINT command);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    void OpenHelp();

    std::vector<CDlgOptionBase*> m_arrPages;
    COptionsBar m_OptionsBar;
    CCoolButtonEx m_btOK, m_btCancel, m_btHelp, m_btClose;
    CImageEx m_imgBack;
    UINT m_nStartPage = IDM_OPTIONS_RULE;
};
