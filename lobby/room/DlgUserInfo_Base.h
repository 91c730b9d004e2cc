#pragma once
// The base of the user card's pages: a child dialog over the card's copy of the user that lays
// itself out and paints its background through IDlgUserInfoItem, draws its labels transparently,
// ignores Enter and Esc, and closes the card when one of its links is clicked.

#include "lobby/core/widgets/Temp.h"
#include "lobby/room/DlgUserInfoItem.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogTemplate.h"

#include <string>

class CUserItem;

// The plain pages' colour.
constexpr COLORREF USER_INFO_PAGE_COLOUR = RGB(182, 218, 235);

class CDlgUserInfo_Base : public CDialog, public IDlgUserInfoItem, public ITemp {
public:
    CDlgUserInfo_Base(UINT templateID, CUserItem* user);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnLinkClick(CSkinHyperLink* link) override;

    // A page's template: a child window of the page area's size, without controls.
    static platform::DialogTemplate PageTemplate(UINT templateID);
    // The whole page in one colour.
    static void FillPage(HDC dc, int width, int height, COLORREF colour);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

protected:
    // The text of a child, at most `limit` bytes.
    std::string ItemText(int id, int limit) const;

    CUserItem* m_pUser;
};
