#pragma once
// The recent-partners window (template 353): the players of the last games, newest first, at most
// 20, one row per user. It lives without a parent until a view hosts it; its rows are kept in
// [RecentGameUser] of the user options INI.

#include "lobby/core/dialogs/RecentGameUser.h"
#include "platform/mfc/Dialog.h"

#include <vector>

class CDlgMsgSystem : public CDialog {
public:
    CDlgMsgSystem();
    ~CDlgMsgSystem() override;

    // 1 when it created the window (no parent), 0 when the window already existed.
    int CreateOnce();
    // 0 when either window is missing; otherwise the host becomes the parent, the list is laid out
    // for the mode (2: it fills the client area), the window shows, 1.
    int AttachToView(CWnd* host, int layoutMode);
    // Moves the window to the rectangle (parent's client coordinates) and lays the list out again.
    void MoveToRect(const RECT& rect);
    // Hides the window and gives it the main window as parent.
    void DetachFromView();

    // Puts the row at the top, replacing a row of the same user; at most 20 rows. `loading` is set
    // while the stored rows are read back (oldest first): the list is drawn once at the end.
    void AddRecentUser(const tagRecentGameUser& user, int loading);
    void SaveRecentUsers() const;
    void LoadRecentUsers();

    const std::vector<tagRecentGameUser>& Rows() const { return m_rows; }

    static constexpr UINT kTemplateId = 353;
    static constexpr int kListId = 1001;
    static constexpr std::size_t kMaxRows = 20;

    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;

    DECLARE_MESSAGE_MAP()

private:
    void LayoutList();
    void ShowRows();

    std::vector<tagRecentGameUser> m_rows;
    int m_layoutMode = 0;
};
