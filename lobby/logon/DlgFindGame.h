#pragma once
// The game search's drop-down (dialog 384): a borderless pop-up under the lobby view's search box
// that lists up to 15 matching kinds, one 20-pixel row each, in a rounded frame. The row under the
// mouse is selected; a click or Enter hands the row's kind to the owner.

#include "lobby/logon/FindGameSink.h"
#include "platform/mfc/Dialog.h"

constexpr UINT IDD_FIND_GAME = 384;
constexpr int FIND_GAME_MAX_ITEMS = 15;

struct tagFindGameItem {
    DWORD dwKindID;
    char szName[128];
};
static_assert(sizeof(tagFindGameItem) == 132);

class CDlgFindGame : public CDialog {
    DECLARE_DYNAMIC(CDlgFindGame)

public:
    explicit CDlgFindGame(IFindGameSink* owner);
    ~CDlgFindGame() override;

    BOOL CreateDropDown(CWnd* parent) { return Create(IDD_FIND_GAME, parent); }
    // Copies the whole table, keeps `count` (at most 15) items, sizes the window to them (250 x
    // 20n + 40, neither moved nor activated), clears the selection and repaints.
    void SetItems(const tagFindGameItem* items, int count);
    void SelectNext();
    void SelectPrevious();
    // Hands the selected row's kind to the owner, then hides in every case.
    void ConfirmSelection();

    int GetItemCount() const { return m_nItemCount; }
    int GetSelection() const { return m_nSelected; }
    const tagFindGameItem& GetItem(int row) const { return m_Items[row]; }
    // The row under a client point, -1 for none.
    int RowAt(POINT point) const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void Select(int row);

    IFindGameSink* m_pOwner;
    tagFindGameItem m_Items[FIND_GAME_MAX_ITEMS]{};
    int m_nItemCount = 0;
    int m_nSelected = -1;
    HFONT m_hFont = nullptr;
};
