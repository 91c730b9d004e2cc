#pragma once
// A row or column of tab buttons inside a dialog: at most one selected (none until the first
// selection); selecting another tells the owner dialog with WM_TAB_SELECTED, sent with the new
// index in both parameters.

#include "lobby/core/widgets/TabButton.h"
#include "lobby/core/widgets/TabButtonMouseEvent.h"

#include <memory>

constexpr UINT WM_TAB_SELECTED = WM_USER + 30;
constexpr UINT TAB_BUTTON_FIRST_ID = 30000;

class CTabButtonGroup : public ITabButtonMouseEvent {
public:
    CTabButtonGroup() = default;
    CTabButtonGroup(const CTabButtonGroup&) = delete;
    CTabButtonGroup& operator=(const CTabButtonGroup&) = delete;
    virtual ~CTabButtonGroup() = default;

    // Direction 0 a row, 1 a column; any other direction fails after the buttons made so far.
    BOOL Create(int count, CWnd* owner, int x, int y, int direction, int autoSize, int step);
    BOOL LoadImages(LPCSTR path, COLORREF key);
    BOOL LoadButtonImage(int index, LPCSTR path, COLORREF key);
    BOOL SetOrigin(int x, int y);
    BOOL SelectTab(int index);
    BOOL SetTextColor(COLORREF colour);
    BOOL SetButtonText(int index, LPCSTR text);
    BOOL GetButtonText(int index, LPSTR buffer, int size);

    int GetSelected() const { return m_nSelected; }
    int GetCount() const { return m_nCount; }
    int GetExtent() const { return m_nExtent; }
    CTabButton* GetButton(int index) { return index >= 0 && index < m_nCount ? &m_pButtons[index] : nullptr; }

    LRESULT OnTabClick(UINT controlId, int index) override;

private:
    void Layout();
    void Mark(int index);

    std::unique_ptr<CTabButton[]> m_pButtons;
    int m_nSelected = -1;
    int m_nCount = 0;
    int m_nDirection = 0;
    int m_bAutoSize = 1;
    int m_nX = 0;
    int m_nY = 0;
    int m_nExtent = 0;
    int m_nStep = 0;
    CWnd* m_pOwner = nullptr;
};
