/*
 * Runs a row or column of tabs and keeps track of the selected one. Create makes the buttons as
 * children of the owner's window, and Layout later places them one after another by their real
 * sizes or by a fixed step. Presses and SelectTab both end in OnTabClick, which marks the tab,
 * stores its index and sends WM_TAB_SELECTED to the owner.
 */
#include "lobby/core/widgets/TabButtonGroup.h"

#include "platform/base/Gbk.h"
#include "platform/user/User.h"

#include <new>

namespace {
// The size each tab starts with, until a loaded picture sets its own.
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 20;
} // namespace

BOOL CTabButtonGroup::Create(int count, CWnd* owner, int x, int y, int direction, int autoSize, int step) {
    m_bAutoSize = autoSize;
    m_nStep = step;
    // Any earlier buttons are replaced. A negative count gives an empty array, and failed memory
    // gives null instead of an exception.
    m_pButtons.reset(new (std::nothrow) CTabButton[count > 0 ? count : 0]);
    if (!m_pButtons) {
        return FALSE;
    }
    m_pOwner = owner;
    m_nDirection = direction;
    m_nCount = count;
    m_nX = x;
    m_nY = y;
    for (int j = 0; j < count; ++j) {
        POINT at{};
        if (direction == 0) {
            // With x 10 and step 65 the tabs start at 10, 75 and 140.
            at = {x + j * step, y};
        } else if (direction == 1) {
            at = {x, y + j * step};
        } else {
            return FALSE;
        }
        CTabButton& button = m_pButtons[j];
        const RECT rect{at.x, at.y, at.x + kButtonWidth, at.y + kButtonHeight};
        if (!button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect, owner, TAB_BUTTON_FIRST_ID + j)) {
            return FALSE;
        }
        button.SetOwner(this);
        button.SetIndex(j);
        button.ShowWindow(SW_SHOW);
    }
    m_nExtent = count * step;
    // -1 means no selection. One that is already set is marked on the new buttons and reported
    // here, because OnTabClick would ignore the same index.
    if (m_nSelected != -1) {
        Mark(m_nSelected);
        if (m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr) {
            ::SendMessage(m_pOwner->m_hWnd, WM_TAB_SELECTED, m_nSelected, m_nSelected);
        }
    }
    return TRUE;
}

BOOL CTabButtonGroup::LoadImages(LPCSTR path, COLORREF key) {
    for (int j = 0; j < m_nCount; ++j) {
        // Stops at the first failure: tabs before it keep the new picture, and no new layout is
        // made.
        if (!m_pButtons[j].LoadImage(path, key)) {
            return FALSE;
        }
    }
    if (m_bAutoSize) {
        Layout();
    }
    return TRUE;
}

BOOL CTabButtonGroup::LoadButtonImage(int index, LPCSTR path, COLORREF key) {
    // The range is tested first, so the array is not read with a bad index.
    if (index < 0 || index >= m_nCount || !m_pButtons[index].LoadImage(path, key)) {
        return FALSE;
    }
    if (m_bAutoSize) {
        Layout();
    }
    return TRUE;
}

BOOL CTabButtonGroup::SetOrigin(int x, int y) {
    m_nX = x;
    m_nY = y;
    Layout();
    return TRUE;
}

BOOL CTabButtonGroup::SelectTab(int index) {
    // The first argument is unused, and the owner is told just as for a press. An index of -1
    // unmarks all tabs.
    OnTabClick(0, index);
    return TRUE;
}

BOOL CTabButtonGroup::SetTextColor(COLORREF colour) {
    for (int j = 0; j < m_nCount; ++j) {
        m_pButtons[j].SetTextColor(colour);
    }
    return TRUE;
}

BOOL CTabButtonGroup::SetButtonText(int index, LPCSTR text) {
    if (index < 0 || index >= m_nCount) {
        return FALSE;
    }
    m_pButtons[index].SetWindowText(text);
    return TRUE;
}

BOOL CTabButtonGroup::GetButtonText(int index, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return FALSE;
    }
    // Emptied before the index is tested, so a bad index still leaves the caller a valid empty
    // string.
    buffer[0] = 0;
    if (index < 0 || index >= m_nCount) {
        return FALSE;
    }
    ::GetWindowText(m_pButtons[index].m_hWnd, buffer, size);
    return TRUE;
}

LRESULT CTabButtonGroup::OnTabClick(UINT, int index) {
    if (index == m_nSelected) {
        return 0;
    }
    Mark(index);
    // Stored before the message goes out: an owner that selects the same tab again while handling
    // it returns at once instead of looping.
    m_nSelected = index;
    if (m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr) {
        ::SendMessage(m_pOwner->m_hWnd, WM_TAB_SELECTED, index, index);
    }
    return 0;
}

void CTabButtonGroup::Layout() {
    // Runs along x for a row and along y for a column; the other coordinate stays at the origin.
    int at = m_nDirection == 0 ? m_nX : m_nY;
    m_nExtent = 0;
    for (int j = 0; j < m_nCount; ++j) {
        CTabButton& button = m_pButtons[j];
        // A button without a window takes no room, so the next one closes the gap.
        if (button.m_hWnd == nullptr) {
            continue;
        }
        const int x = m_nDirection == 0 ? at : m_nX;
        const int y = m_nDirection == 0 ? m_nY : at;
        button.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client{};
        button.GetClientRect(&client);
        // With auto-size, a row from x 10 with widths 60, 70 and 80 starts its tabs at 10, 70 and
        // 140, and the extent is 210.
        const int length = !m_bAutoSize        ? m_nStep
                           : m_nDirection == 0 ? client.right - client.left
                                               : client.bottom - client.top;
        at += length;
        m_nExtent += length;
    }
}

void CTabButtonGroup::Mark(int index) {
    for (int j = 0; j < m_nCount; ++j) {
        m_pButtons[j].SetSelected(j == index);
    }
}
