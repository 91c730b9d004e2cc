#pragma once
// The lobby's crash report: the sink the crash-dump component calls after a crash. It names the
// report "Corvane.txt" and the dump "Corvane.dmp" in the report folder (the user data folder) and
// mails the report with the dump attached through the mail component. The sender and recipient
// addresses are [CrashReport] Sender and Recipient of the service options INI; nothing is mailed
// while they are empty.

#include "components/Dumvex/DumvexSink.h"
#include "platform/base/Types.h"

#include <string>

namespace lobby {

class CCrashReport : public IDumvexSink {
public:
    // Only copies texts: it runs on the crashing thread. Names no file while no folder is set.
    void PrepareDumpFiles(IDumpFiles* files) override;
    void OnDumpEvent(int signal, int frames) override;
    // Mails the report; 0.
    int SendReport(int signal, int frames) override;

    void SetUser(LPCSTR name, int userId);
    void SetRoomNames(LPCSTR firstRoom, LPCSTR secondRoom);
    void SetFolder(LPCSTR folder);

    // The mail component's answer to the send; 0 when it could not be created or gave no mail.
    BYTE MailReport();
    // The mail's body: time, system, user and rooms, each line ended by "\r\n".
    std::string ReportBody() const;

private:
    char m_szUserName[64] = {};
    int m_nUserId = -1;
    char m_szFirstRoom[64] = {};
    char m_szSecondRoom[64] = {};
    char m_szFolder[MAX_PATH] = {};
};

extern CCrashReport g_CrashReport;

} // namespace lobby
