// The lobby view's game search: the search box above the tree, its drop-down of matching kinds and
// the choice, which selects the kind in the tree.

#include "lobby/logon/DlgFindGame.h"
#include "lobby/logon/GameNameMatch.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/base/Gbk.h"
#include "platform/controls/EditTypes.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

#include <cstring>

namespace {

constexpr char kSearchHint[] = "查找游戏...";
// Counted in bytes, without the terminator: eight two-byte characters need 16, so seven of them,
// 14 bytes, are kept.
constexpr int kSearchChars = 15;
constexpr int kDropDownLeftOfBox = 30;

} // namespace

BOOL CPlaceFormView::OnFindGameCommand(UINT code) {
    switch (code) {
    case EN_SETFOCUS:
        OnFindGameFocus();
        return TRUE;
    case EN_CHANGE:
        OnFindGameChange();
        return TRUE;
    case EN_KILLFOCUS:
        OnFindGameKillFocus();
        return TRUE;
    default:
        return FALSE;
    }
}

void CPlaceFormView::ShowFindGameList() {
    if (m_pFindGame->IsWindowVisible()) {
        return;
    }
    RECT box{};
    m_SearchEdit.GetWindowRect(&box);
    m_pFindGame->SetWindowPos(nullptr, box.left - kDropDownLeftOfBox, box.bottom, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Shown before the focus call: if SetFocus raises EN_SETFOCUS, OnFindGameFocus finds the list
    // visible and does not come back here.
    m_pFindGame->ShowWindow(SW_SHOWNOACTIVATE);
    m_SearchEdit.SetFocus();
}

// Creates the drop-down on first use, and its window again whenever the window is gone. Only the
// exact hint text is cleared, so what the user typed earlier survives a new focus.
void CPlaceFormView::OnFindGameFocus() {
    if (!m_pFindGame) {
        m_pFindGame = std::make_unique<CDlgFindGame>(this);
    }
    if (m_pFindGame->GetSafeHwnd() == nullptr && !m_pFindGame->CreateDropDown(this)) {
        return;
    }
    if (!m_pFindGame->IsWindowVisible()) {
        ShowFindGameList();
        OnFindGameChange();
    }
    char text[64]{};
    m_SearchEdit.GetWindowText(text, sizeof text);
    if (std::strcmp(text, kSearchHint) == 0) {
        m_SearchEdit.SetWindowText("");
    }
}

// Filters the tree's kinds by the typed text. `index` runs over the kinds while `count` counts
// matches, so the scan ends after the last kind or when the item array is full; an empty box gives
// an empty list.
void CPlaceFormView::OnFindGameChange() {
    if (!m_pFindGame || m_pFindGame->GetSafeHwnd() == nullptr) {
        return;
    }
    ShowFindGameList();
    char typed[256]{};
    m_SearchEdit.GetWindowText(typed, sizeof typed);
    char text[kSearchChars + 1]{};
    platform::CopyGbk(text, typed); // whole characters only
    tagFindGameItem items[FIND_GAME_MAX_ITEMS]{};
    int count = 0;
    if (text[0] != '\0') {
        DWORD kindID = 0;
        for (std::size_t index = 0; count < FIND_GAME_MAX_ITEMS; ++index) {
            LPCSTR name = m_Tree.GetKindAt(index, &kindID);
            if (name == nullptr) {
                break;
            }
            if (MatchGameName(name, text)) {
                items[count].dwKindID = kindID;
                platform::CopyGbk(items[count].szName, name);
                ++count;
            }
        }
    }
    m_pFindGame->SetItems(items, count);
}

void CPlaceFormView::OnFindGameKillFocus() {
    if (!m_pFindGame) {
        return;
    }
    if (m_SearchEdit.GetWindowTextLength() == 0) {
        m_SearchEdit.SetWindowText(kSearchHint);
    }
    if (m_pFindGame->GetSafeHwnd() == nullptr) {
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT list{};
    m_pFindGame->GetWindowRect(&list);
    // A click on the list takes the focus from the box first; hiding the list then would lose the
    // click, so it stays while the cursor is over it.
    if (!::PtInRect(&list, cursor)) {
        m_pFindGame->ShowWindow(SW_HIDE);
    }
}

// Lets the arrow keys, Enter and Escape work the list while the focus stays in the search box.
// TRUE means the key is used up; other keys get FALSE, so typing goes on.
BOOL CPlaceFormView::FindGameKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.hwnd != m_SearchEdit.GetSafeHwnd() || !m_pFindGame ||
        m_pFindGame->GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    switch (msg.wParam) {
    case VK_RETURN:
        m_pFindGame->ConfirmSelection();
        return TRUE;
    case VK_ESCAPE:
        m_pFindGame->ShowWindow(SW_HIDE);
        return TRUE;
    case VK_UP:
        m_pFindGame->SelectPrevious();
        return TRUE;
    case VK_DOWN:
        m_pFindGame->SelectNext();
        return TRUE;
    default:
        return FALSE;
    }
}

void CPlaceFormView::HideFindGameList() {
    if (m_pFindGame && m_pFindGame->GetSafeHwnd() != nullptr) {
        m_pFindGame->ShowWindow(SW_HIDE);
    }
}

// The tree takes the focus even when the kind is no longer there. The kind's type is expanded
// before the kind is selected and scrolled into view.
void CPlaceFormView::OnFindGameSelect(DWORD kindID) {
    m_Tree.SetFocus();
    CTreeKind* kind = m_Tree.FindKind(kindID);
    if (kind == nullptr) {
        return;
    }
    m_Tree.ExpandKind(kind->m_KindItem.dwTypeID, 0xFFFFFFFF);
    m_Tree.SelectItem(kind->m_hItem);
    m_Tree.EnsureVisible(kind->m_hItem);
}
