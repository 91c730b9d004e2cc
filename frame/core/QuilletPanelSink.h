#pragma once
// The core's sink for the right-hand panel, the chat input, the function buttons, the user menu and
// the user card: their commands, typed chat with its console words, network checks, relations and
// the switches the panel reads. It keeps the chat target; everything else is the core's, reached
// through IQuilletPanelHost.

#include "frame/base/RightViewSink.h"
#include "platform/base/Types.h"

class IQuilletPanelHost;

class CQuilletPanelSink : public IRightViewSink {
public:
    explicit CQuilletPanelSink(IQuilletPanelHost& host);
    CQuilletPanelSink(const CQuilletPanelSink&) = delete;
    CQuilletPanelSink& operator=(const CQuilletPanelSink&) = delete;

    IQuilletPanelHost& Host() const { return m_Host; }
    // Asks the room for the user's network delay; while a check runs, its start tick.
    int CheckNetwork(WORD userIndex);
    // A function button (RightViewSinkCode).
    void DoCommand(int code);
    // A typed line to the user (0xFFFF everybody); 0 when nothing went out.
    int SendChatText(const char* text, WORD target, const tagChatFormat* format);
    int SetUserRelation(WORD userIndex, int relation);
    // The panel's and the menus' commands (RightViewUserCode).
    void DoUserCommand(int code, INT_PTR a, INT_PTR b);
    INT_PTR GetOption(int code, void* out);
    WORD ChatTarget() const { return m_wChatTarget; }
    void SetChatTarget(WORD userIndex) { m_wChatTarget = userIndex; }
    // The user left the table: what was said to him now goes to everybody.
    void ForgetChatTarget(WORD userIndex);
    // The user on the master's chair, 0xFFFF when it is empty.
    WORD MasterChairUserIndex();

private:
    IQuilletPanelHost& m_Host;
    WORD m_wChatTarget = 0xFFFF;
};
