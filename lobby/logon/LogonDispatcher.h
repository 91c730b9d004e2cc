#pragma once
// The dispatcher of the log-on link: a command packet goes by its main id to the handler of that
// main, which checks the length before it reads and hands the decoded reply to the sink.

#include "platform/base/Types.h"

class ILogonReplySink;

class CLogonDispatcher {
public:
    explicit CLogonDispatcher(ILogonReplySink& sink) : m_Sink(sink) {}

    // The command word as the link gives it: main | sub << 8 | flag << 16. Returns 0 for a packet
    // that failed its length test, 1 otherwise (also for a main or sub that is not handled).
    BOOL OnSocketRead(DWORD command, const void* data, WORD size);

    BOOL OnLogonLink(BYTE subCmdID, const void* data, WORD size);
    BOOL OnServerList(BYTE subCmdID, BYTE flag, const void* data, WORD size);
    BOOL OnUserInfo(BYTE subCmdID, const void* data, WORD size);
    BOOL OnSystemMessage(BYTE subCmdID, const void* data, WORD size);
    BOOL OnUpdateNotice(BYTE subCmdID, const void* data, WORD size);

private:
    ILogonReplySink& m_Sink;
};
