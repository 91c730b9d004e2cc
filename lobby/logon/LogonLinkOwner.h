#pragma once
// What the log-on link asks of the lobby view that owns it: its windows (the log-on window, the
// connecting window, the password card, the server's message box), its web page, its timers, the
// settings object's boxes and notices; and, as an ILogonDataSink, the game tree and the user record
// that the replies fill.

#include "lobby/core/wire/LogonRecords.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/LogonDataSink.h"
#include "platform/base/Types.h"

#include <functional>
#include <string>
#include <vector>

class ILogonWindow;

class ILogonLinkOwner : public ILogonDataSink {
public:
    // ---- The view's windows and commands ----
    virtual ILogonWindow* GetLogonWindow() = 0;
    // Posts WM_COMMAND `id` to the view (32771 shows the log-on window, 32772 connects).
    virtual void PostViewCommand(UINT id) = 0;
    virtual void StartViewTimer(UINT id, UINT elapse) = 0;
    virtual void StopViewTimer(UINT id) = 0;
    // The host a server text stands for in [CorvaneServerList], or the text itself.
    virtual std::string LookupServerHost(const std::string& serverText) = 0;
    // The view becomes the owner of the connecting window; hides it when it owns it.
    virtual void OwnConnectWindow() = 0;
    virtual void HideConnectWindow() = 0;
    // The failure help page in the lobby web page and the application title on the main window.
    virtual void ShowFailHelp() = 0;
    // An address in the lobby view's web page, in a new browser window, in the web pop-up of the
    // given size, or with the shell (maximised). The link hands on only http and https addresses.
    virtual void NavigatePlaceWeb(LPCSTR address) = 0;
    virtual void OpenUrlInBrowser(LPCSTR address, BOOL maximise) = 0;
    virtual void ShowWebPopup(LPCSTR address, WORD width, WORD height) = 0;
    virtual void OpenWithShell(LPCSTR address) = 0;

    // ---- The settings object's boxes and notice ----
    // A box captioned "游戏广场：" with the MB_ flags; returns the button pressed.
    virtual int ShowMessage(LPCSTR text, UINT flags) = 0;
    virtual void ShowGlobalMessage(LPCSTR text, DWORD milliseconds) = 0;
    virtual void HideGlobalMessage() = 0;

    // ---- The password card and the server's message box ----
    // Runs the card modally with the challenge; TRUE and the answer when the user confirmed.
    virtual BOOL RunPswCard(const std::string& challenge, std::string& answer) = 0;
    virtual BOOL IsPswCardShown() = 0;
    virtual void EndPswCard() = 0;
    // The card's challenge and answer are forgotten: an answer belongs to the one log-on attempt it
    // was typed for, so a new attempt starts without one and a refusal leaves none behind.
    virtual void ForgetPswCard() = 0;
    virtual void ShowServerMessageBox(const CMD_LS_MessageBoxEx& box, bool withCountdown) = 0;
    // A server's box is open and may still answer on the link: the idle close waits for it.
    virtual BOOL IsAnswerAwaited() = 0;

    // ---- What the replies fill ----
    // Fills the logged-on user record, tells the settings object, hands over to the sign-on
    // validation and sets the machine cookie (subs 51 and 55).
    virtual void OnLogonResult(const tagLogonResult& result) = 0;
    // The two values of the props client for LS_SUB_REPORT_MODULE (zeros while it is not loaded).
    virtual void GetReportValues(DWORD& value1, DWORD& value2) = 0;
    // The update notice; its address is empty unless it is an http or https address.
    virtual void OnUpdateNotice(const tagUpdateNotice& notice) = 0;
    // Runs `then` once the game list received so far stands in the tree (at once when nothing of it
    // waits for a later slice): the log-on completes only on a tree that has every kind.
    virtual void WhenListMerged(std::function<void()> then) = 0;
    // The first kinds packet with third byte 0 arrived and was merged: the view's part of completing
    // the log-on (tree, control bar, auto-enter, its timers).
    virtual void OnLogonComplete() = 0;
    // Then the log-on window saved its settings and closed: the main window shows maximised and the
    // view posts itself WM_USER+502, whose handler ends the connecting window.
    virtual void OnLogonWindowClosed() = 0;

protected:
    ~ILogonLinkOwner() = default;
};
