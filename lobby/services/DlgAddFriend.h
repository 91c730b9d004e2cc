#pragma once
// The friend request (dialog 330, "添加好友"): a note for the player, sent through the
// instant-messaging module from the lobby's thread; without a module it closes and sends nothing.

#include "platform/skin/CoolButtonEx.h"
#include "platform/skin/SkinDialog.h"

#include <functional>
#include <string>

constexpr UINT IDD_ADD_FRIEND = 330;
constexpr int IDC_ADD_FRIEND_NOTE = 1242;
constexpr int IDC_ADD_FRIEND_LABEL = 1278;

class CDlgAddFriend : public CSkinDialog {
public:
    explicit CDlgAddFriend(CWnd* parent);
    // The one request of the process that the rooms open modeless when a game frame asks.
    static CDlgAddFriend& ForGameFrames();

    // Stores the player; the label shows his name when the window exists.
    void SetFriend(DWORD userID, LPCSTR userName);
    DWORD GetFriendID() const { return m_dwFriendID; }

    // The window of another process (a game frame's) the request was opened over, null for none:
    // it gets the foreground back when the request closes, as an owner would.
    void SetReturnWindow(HWND window) { m_hReturnWindow = window; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ShowLabel();
    // Closes the request with `close`, then hands the foreground back to the return window when the
    // request was the active window.
    void CloseTo(const std::function<void()>& close);

    CCoolButtonEx m_btCancel;
    CCoolButtonEx m_btOK;
    std::string m_strFriendName;
    DWORD m_dwFriendID = 0;
    HWND m_hReturnWindow = nullptr;
};
