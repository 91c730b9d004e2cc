#pragma once
// One row of the mail box's list page: a mail's title, sender (or "系统邮件"), read state and
// date beside its prop picture, on the shared prop frame; a tool tip with the prop's name over the
// picture. A click selects it and tells the list page; an unread mail left selected for two
// seconds tells the mail box it was read.

#include "lobby/services/MailRecords.h"
#include "platform/mfc/Static.h"
#include "platform/mfc/ToolTipCtrl.h"
#include "platform/skin/ImageEx.h"

constexpr int MAIL_ITEM_FIRST_ID = 1024;
// Five rows fill their page (258 x 203): at 262 x 41 the page cut off their right edges and the last
// row's bottom.
constexpr int MAIL_ITEM_WIDTH = 258;
constexpr int MAIL_ITEM_HEIGHT = 40;
constexpr UINT_PTR IDT_MAIL_ITEM_READ = 1;
constexpr UINT MAIL_ITEM_READ_MS = 2000;

class CMailItem : public CStatic {
public:
    // The row `index` (0..4) of the list page, control id 1024 + index.
    BOOL CreateRow(CWnd* page, int index);
    // The mail shown (not owned) or null; asks the props client for the prop's picture and name.
    void SetMail(const tagMailInfo* mail);
    // Deselecting also stops the read timer.
    void Select(BOOL selected);
    const tagMailInfo* GetMail() const { return m_pMail; }
    BOOL IsSelected() const { return m_bSelected; }
    BOOL IsReadTimerOn() const { return m_bReadTimer; }
    LPCSTR GetPropName() const { return m_szPropName; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    DECLARE_MESSAGE_MAP()

private:
    int RowIndex() const { return GetDlgCtrlID() - MAIL_ITEM_FIRST_ID; }
    void PaintRow(HDC dc, int width, int height);

    const tagMailInfo* m_pMail = nullptr;
    CToolTipCtrl m_ToolTip;
    CImageEx m_imgProp;
    BOOL m_bSelected = FALSE;
    BOOL m_bReadTimer = FALSE;
    char m_szPropName[32]{};
};
