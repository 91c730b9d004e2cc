#pragma once
// The frame's crash report: the sink the crash-dump component calls after a crash. The report and
// the dump are "Quillet.txt" and "Quillet.dmp" in the report folder (the user data folder: the game
// folder is the install's, read-only to the programs), and the report mail carries the dump, the
// frame's and the game's versions, the local user and the game.

#include "components/Dumvex/DumvexSink.h"
#include "platform/base/Types.h"

#include <string>

namespace frame {

class CCrashReport : public IDumvexSink {
public:
    static constexpr char kUnknown[] = "unknown";

    void PrepareDumpFiles(IDumpFiles* files) override;
    void OnDumpEvent(int signal, int frames) override;
    // Mails the report; 0 whatever the mail's answer.
    int SendReport(int signal, int frames) override;

    // The folder the two files go to, named before the sink is installed: at the crash the paths
    // are only copied together. Without one nothing is written.
    void SetFolder(const std::string& folder);
    void SetUserId(int userId) { m_nUserId = userId; }
    void SetGameId(int gameId) { m_nGameId = gameId; }
    // Up to 31 bytes; null is ignored.
    void SetUserName(const char* name);
    void SetGameName(const char* name);

    // The mail component's answer to the send; FALSE when it could not be created, gave no mail or
    // the sender or recipient setting is empty.
    BOOL WriteAndSend();
    // The mail's body: the time, then the ids and the versions.
    std::string ReportBody() const;
    std::string Subject() const;
    // The sender setting with "%BUILD%" replaced by the frame's build number.
    static std::string SenderAddress(const std::string& setting, DWORD build);

private:
    char m_szFolder[MAX_PATH] = {};
    int m_nUserId = 0;
    int m_nGameId = 0;
    char m_szUserName[32] = "unknown";
    char m_szGameName[32] = "unknown";
};

extern CCrashReport g_CrashReport;

} // namespace frame
