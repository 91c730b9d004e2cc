/*
 * Keeps the user, the rooms and the folder in fixed buffers, ready for the moment of a crash.
 * PrepareDumpFiles makes the report and dump paths from the folder, and SendReport goes on to
 * MailReport, which attaches the dump and puts the kept texts in the body. The setters must
 * therefore have run before the crash for their values to appear.
 */
#include "lobby/core/crash/CrashReport.h"

#include "lobby/core/diagnostics/SystemInfo.h"
#include "lobby/core/loaders/MailvoHelper.h"
#include "lobby/core/options/SettingsFiles.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"

#include <ctime>

namespace {

// folder + name into `path` with plain copies only.
void JoinPath(char (&path)[MAX_PATH + 16], const char* folder, const char* name) {
    // The loop leaves room for the closing zero, so an overlong path is cut short. A folder of
    // MAX_PATH - 1 characters still fits whole with the 12 of "\Corvane.txt".
    std::size_t used = 0;
    for (const char* part : {folder, name}) {
        for (; *part != 0 && used + 1 < sizeof path; ++part) {
            path[used++] = *part;
        }
    }
    path[used] = 0;
}

} // namespace

namespace lobby {

CCrashReport g_CrashReport;

void CCrashReport::PrepareDumpFiles(IDumpFiles* files) {
    // Before the settings load names the folder there is nowhere to write: "\Corvane.txt" alone
    // would land in the root of the file system.
    if (files == nullptr || m_szFolder[0] == 0) {
        return;
    }
    char path[MAX_PATH + 16];
    JoinPath(path, m_szFolder, "\\Corvane.txt");
    files->SetReportPath(path);
    JoinPath(path, m_szFolder, "\\Corvane.dmp");
    files->SetDumpPath(path);
}

void CCrashReport::OnDumpEvent(int, int) {}

// The result of the mailing is dropped; the component gets 0 either way.
int CCrashReport::SendReport(int, int) {
    MailReport();
    return 0;
}

// A null name keeps the earlier one, while the id is replaced in both cases.
void CCrashReport::SetUser(LPCSTR name, int userId) {
    if (name != nullptr) {
        platform::CopyGbk(m_szUserName, name);
    }
    m_nUserId = userId;
}

// A null room keeps its earlier name, so one room can be changed alone.
void CCrashReport::SetRoomNames(LPCSTR firstRoom, LPCSTR secondRoom) {
    if (firstRoom != nullptr) {
        platform::CopyGbk(m_szFirstRoom, firstRoom);
    }
    if (secondRoom != nullptr) {
        platform::CopyGbk(m_szSecondRoom, secondRoom);
    }
}

void CCrashReport::SetFolder(LPCSTR folder) {
    if (folder != nullptr) {
        platform::CopyGbk(m_szFolder, folder);
    }
}

std::string CCrashReport::ReportBody() const {
    char stamp[64] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // When the local time cannot be had, the stamp stays empty and the rest of the body is still
    // built.
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y_%m_%d——%H:%M", &local);
    }
    return platform::FormatString(
        "时  间：%s\r\n版  本：%s\r\n用户名：%s\r\n用户ID：%d\r\n房间一：%s\r\n房间二：%s\r\n", stamp,
        GetOsName().c_str(), m_szUserName, m_nUserId, m_szFirstRoom, m_szSecondRoom);
}

BYTE CCrashReport::MailReport() {
    CIMailvoHelper mailvo;
    // The component must be both created and ready before its factory is asked for a mail.
    if (!mailvo.Create() || !mailvo.IsComponentReady()) {
        return 0;
    }
    IMailFactory* factory = mailvo->GetMailFactory();
    IMailMessage* mail = factory != nullptr ? factory->CreateMail(IID_IMailMessage, MAILVO_VERSION) : nullptr;
    if (mail == nullptr) {
        return 0;
    }
    char sender[256] = {};
    char recipient[256] = {};
    g_SettingsFiles.ReadIniString(sender, sizeof sender, INI_KIND_SERVICE, "CrashReport", "Sender", "");
    g_SettingsFiles.ReadIniString(recipient, sizeof recipient, INI_KIND_SERVICE, "CrashReport", "Recipient",
                                  "");
    if (sender[0] == 0 || recipient[0] == 0) {
        return 0;
    }
    char attachment[MAX_PATH + 16];
    // This must stay the same path that PrepareDumpFiles gives the dump, or the mail would look
    // for a file that was not written there.
    JoinPath(attachment, m_szFolder, "\\Corvane.dmp");
    mail->SetSender(sender);
    mail->AddRecipient(recipient, 0);
    mail->SetSubject("08.11.09版本大厅错误报告");
    mail->AddAttachment(attachment);
    mail->SetBody(ReportBody().c_str());
    return mail->Send(1);
}

} // namespace lobby
