#pragma once
// The control bar as the parts below it see it. The bar (lobby/bar) owns the lobby view, the open
// rooms, the mail windows, the voice window and the instant-messaging thread; the rooms, the
// services and the log-on road ask it for these through `g_pControlBar` and never include the
// bar itself, so the bar can sit above all of them.

#include "components/YixModule/YixModule.h"
#include "platform/base/Types.h"

#include <cstddef>
#include <functional>
#include <string>

class CDlgMailSend;
class CDlgVoip;
class CPlaceFormView;
struct tagMailInfo;
struct tagMailResult;
struct tagMissionTip;
struct tagUpdateNotice;

// The room the mail windows send through (the bar's current room). Each returns what the room's
// send returned; 0 when nothing went out.
class IMailRoom {
public:
    virtual int SendMailSend(const tagMailInfo& mail) = 0;
    virtual int SendMailRead(int mailID) = 0;
    virtual int SendMailTakeAttachment(int mailID) = 0;
    virtual int SendMailDelete(int mailID) = 0;

protected:
    ~IMailRoom() = default;
};

class IControlBar {
public:
    // ---- Pages ----
    // The lobby view (the page below the bar), or null before the bar made it.
    virtual CPlaceFormView* GetPlaceView() const = 0;
    // Opens the address in the lobby view's web page (the numbers are the navigation's own).
    virtual BOOL NavigatePlaceWeb(LPCSTR url, int first, int second) = 0;
    virtual void ShowOptions(UINT pageCommand) = 0;
    // The card of the logged-on player; 0 when nobody is logged on.
    virtual int ShowMyInfo() = 0;
    // The game kinds of the lobby's game list in its order: the name of the one at `index` with its
    // id in *id, or null past the last.
    virtual LPCSTR GetGameKindAt(std::size_t index, DWORD* id) const = 0;
    // The game list repainted in these colours (after the skin scheme changed).
    virtual void SetGameListColours(COLORREF text, COLORREF back) = 0;

    // ---- Rooms ----
    // Every open room shows the user's new relation (marked, friend, black list) again.
    virtual void RefreshUserRelationInRooms(DWORD userID) = 0;
    // A club line the user sent in a room, handed to every open room as the module's own are.
    virtual void AddClubLine(LPCSTR sender, LPCSTR text) = 0;
    // The user area shows the logged-on user's record again (a room copied its own user into it).
    virtual BOOL UpdateUserTips() = 0;

    // ---- Instant messaging ----
    virtual void StartYixThread() = 0;
    virtual bool IsYixThreadRunning() const = 0;
    virtual BOOL IsYixOnline() const = 0;
    // Null while no module is loaded: a look only; calls go through CallYixModule.
    virtual IYixModuleCtrl* GetYixModule() const = 0;
    // Runs `call` with the module while its thread cannot release it; FALSE without a module.
    virtual BOOL CallYixModule(const std::function<void(IYixModuleCtrl&)>& call) const = 0;
    // A private chat with the user in the module's window; FALSE when the thread does not run.
    virtual BOOL OpenYixChat(DWORD userID, LPCSTR userName) const = 0;
    // Whether the user is on the module's list (YIX_LIST_FRIENDS or YIX_LIST_BLACK).
    virtual BOOL IsInYixList(DWORD userID, int list) const = 0;
    virtual BOOL RefreshYixLists() = 0;
    // A request to the thread's friend window; FALSE when it does not run.
    virtual BOOL PostToYixThread(UINT message, WPARAM wParam, LPARAM lParam) const = 0;

    // ---- Mail ----
    // Asks the current room for the mail newer than the newest the mail box holds; FALSE without
    // a current room.
    virtual BOOL RequestMailList() = 0;
    // A mail result of the server to the window it is for.
    virtual BOOL OnMailReply(const tagMailResult& result) = 0;
    // The compose window shown; the name, when given, becomes its recipient, the reply mark the
    // value.
    virtual BOOL ShowMailSend(LPCSTR name, int reply) = 0;
    virtual BOOL ShowMailBox() = 0;
    // A mail of the current room's server into the shown mail box.
    virtual BOOL ShowMailList(const tagMailInfo& mail, int value) = 0;
    virtual void OnReceiveMail() = 0;
    // The compose window, or null before it was made.
    virtual CDlgMailSend* GetMailSend() const = 0;
    // The room the mail windows send through, or null (then nothing is sent).
    virtual IMailRoom* GetMailLink() = 0;

    // ---- Voice, missions, updates ----
    // The lobby's one voice window, made on first use.
    virtual CDlgVoip& GetVoipWindow() = 0;
    virtual BOOL ShowMissionTip(const tagMissionTip* record) = 0;
    virtual BOOL ShowMissionWeb() = 0;
    // The log-on server's update notice (the question, then the package fetched).
    virtual BOOL OfferLobbyUpdate(const tagUpdateNotice& notice) = 0;

    // ---- Texts of the user area, the same wherever a user is shown ----
    static std::string GetMemberClassText(BYTE member, BYTE memberClass);
    static std::string GetGloryText(WORD gloryID, BYTE gloryLevel);
    // The address under `key` of [URL] in the service file (at most `size` - 1 characters), empty
    // when it has none.
    static std::string GetServiceUrl(LPCSTR key, DWORD size);

protected:
    ~IControlBar() = default;
};

// The lobby's one control bar while it exists, else null.
extern IControlBar* g_pControlBar;
