#pragma once
// The button bar down the user card's left side: one row an item, drawn at its index whether it is
// hidden or not; the current row on the active picture, red items in red. A click on a shown row
// selects the item whose id is that row's index, and the card shows that page. Esc closes the card.

#include "platform/mfc/Wnd.h"
#include "platform/skin/ImageEx.h"

#include <vector>

class CDlgUserInfo;

struct UserInfoBtnInfo {
    int nID = 0;
    char szText[64]{};
    BOOL bHidden = FALSE;
    BOOL bRedText = FALSE;
    BOOL bThird = FALSE;
};

class CUserInfoBtnBar : public CWnd {
public:
    static constexpr int kRowHeight = 25;
    static constexpr int kRowsTop = 10;

    explicit CUserInfoBtnBar(CDlgUserInfo* card);
    ~CUserInfoBtnBar() override;

    BOOL Create(CWnd* parent, const RECT& rect, UINT id);
    void AddItem(const UserInfoBtnInfo& item);
    // 1 when an item has that id; a new current item shows its page.
    BOOL SelectItem(int id);
    void SetItemFlags(int id, BOOL hidden, BOOL red, BOOL third);
    void SetItemText(int index, int id, LPCSTR text);
    void Clear();

    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    const UserInfoBtnInfo& GetItem(int index) const { return m_Items[static_cast<std::size_t>(index)]; }
    int GetCurrent() const { return m_nCurrent; }
    int GetHot() const { return m_nHot; }
    // The shown row a client point lies on, as the rows are drawn; -1 for none.
    int HitTest(POINT point) const;
    static RECT RowRect(int row);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    DECLARE_MESSAGE_MAP()

private:
    void SetHot(int row);
    void Repaint();

    CDlgUserInfo* m_pCard;
    std::vector<UserInfoBtnInfo> m_Items;
    int m_nHot = -1;
    int m_nCurrent = -1;
    CImageEx m_imgBack;
    CImageEx m_imgActive;
    CImageEx m_imgHot;
};
