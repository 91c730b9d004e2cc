#pragma once
// The invitation window of a room (dialog 208): the invitations other players sent, one shown at
// a time with the inviter's data and a live mirror of his table; "加入" sits down there, "下一条"
// steps to the next invitation still valid, "更改模式" sets whom invitations are taken from, and
// the window closes itself 21 seconds after it opened.

#include "platform/skin/SkinDialog.h"
#include "platform/sys/Time.h"

#include <string>
#include <vector>

class CUserItem;
class ITableMirror;
struct tagRoomContext;

constexpr UINT IDD_INVITE = 208;
constexpr int IDC_INVITE_TIME = 1106;
constexpr int IDC_INVITE_NAME = 1002;
constexpr int IDC_INVITE_ID = 1010;
constexpr int IDC_INVITE_TITLE = 1071;
constexpr int IDC_INVITE_SCORE = 1072;
constexpr int IDC_INVITE_WINS = 1075;
constexpr int IDC_INVITE_GAMES = 1077;
constexpr int IDC_INVITE_LOSSES = 1078;
constexpr int IDC_INVITE_DRAWS = 1112;
constexpr int IDC_INVITE_FLEE = 1115;
constexpr int IDC_INVITE_MIRROR = 1100;
constexpr int IDC_INVITE_JOIN = 1222;
constexpr int IDC_INVITE_NEXT = 1158;
constexpr int IDC_INVITE_MODE = 1157;
constexpr UINT IDM_INVITE_ALL = 32823;
constexpr UINT IDM_INVITE_FRIENDS = 32824;
constexpr UINT IDM_INVITE_NONE = 32825;
constexpr UINT INVITE_COUNTDOWN = 20;
constexpr UINT_PTR INVITE_TIMER = 1;

// One queued invitation.
struct tagInviteInfo {
    WORD wTableID;
    DWORD dwUserID;
    SYSTEMTIME Time;
    CUserItem* pUserItem;
};

class CDlgInvite : public CSkinDialog {
public:
    explicit CDlgInvite(tagRoomContext* context);
    ~CDlgInvite() override;

    // Queues an invitation from the inviter; FALSE when he has no table or is no longer free to play.
    BOOL AddInvite(CUserItem* inviter);

    WORD GetShownTable() const { return m_wShownTable; }
    UINT GetCountdown() const { return m_nCountdown; }
    std::size_t GetQueueSize() const { return m_Queue.size(); }
    ITableMirror* GetMirror() const { return m_pMirror; }
    // "邀请消息：<room> -- [ n ] 条消息".
    std::string TitleText() const;
    // "38%": flees x 100 / games without decimals, "0%" below one game.
    static std::string FleeRate(LONG flees, LONG games);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { DestroyWindow(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;

private:
    void ShowEntry(const tagInviteInfo& entry);
    void ShowNext();
    void Join();
    void ShowModeMenu();
    void SetCloseCaption(UINT seconds);
    // The inviter as the room holds him now: null when he left or the record went to someone else.
    CUserItem* Inviter(const tagInviteInfo& entry) const;

    tagRoomContext* m_pContext;
    std::vector<tagInviteInfo> m_Queue;
    WORD m_wShownTable = 0xFFFF;
    UINT m_nCountdown = INVITE_COUNTDOWN;
    ITableMirror* m_pMirror = nullptr;
};
