/*
 * Gathers what is known about the running program into a crash report and mails it. The setters
 * copy the folder, names and ids into plain members beforehand, so that at the crash
 * PrepareDumpFiles only has to join the two file paths from them. SendReport leads to
 * WriteAndSend, which checks the mail settings, creates the mail component and fills one mail from
 * Subject, ReportBody and SenderAddress. The folder must be set before a crash, since the dump
 * paths and the attachment are both built from it.
 */
#include "frame/crash/CrashReport.h"

#include "frame/base/FrameStart.h"
#include "lobby/core/loaders/MailvoHelper.h"
#include "lobby/core/version/FileVersionInfo.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Folders.h"

#include <cstring>
#include <ctime>
#include <utility>

namespace frame {

CCrashReport g_CrashReport;

namespace {

constexpr char kBuildPlaceholder[] = "%BUILD%";
// Limits only the line of ids and versions; the time stamp before it is not counted.
constexpr std::size_t kBodyLineLimit = 255;
constexpr std::size_t kSubjectLimit = 1023;

// Reads the running program's own file: the mail's body takes the version string from it, the
// sender address the build number.
CFileVersionInfo FrameVersion() {
    CFileVersionInfo version(CFileVersionInfo::kFrameMaxBlockSize);
    version.Open(platform::ProgramFilePath().c_str());
    return version;
}

} // namespace

void CCrashReport::PrepareDumpFiles(IDumpFiles* files) {
    if (files == nullptr) {
        return;
    }
    if (m_szFolder[0] == 0) {
        return;
    }
    // Plain copies only: this runs inside the crash's signal handler.
    char path[MAX_PATH + 16];
    for (const auto& [name, set] : {std::pair{"\\Quillet.txt", &IDumpFiles::SetReportPath},
                                    std::pair{"\\Quillet.dmp", &IDumpFiles::SetDumpPath}}) {
        std::size_t length = 0;
        for (const char* part : {static_cast<const char*>(m_szFolder), name}) {
            // One byte is kept for the terminator. The folder gives at most 259 characters and a
            // name 12, so the 271 and the terminator fit the 276 bytes uncut.
            for (; *part != 0 && length + 1 < sizeof path; ++part) {
                path[length++] = *part;
            }
        }
        path[length] = 0;
        (files->*set)(path);
    }
}

void CCrashReport::SetFolder(const std::string& folder) {
    platform::CopyGbk(m_szFolder, folder);
}

void CCrashReport::OnDumpEvent(int, int) {}

int CCrashReport::SendReport(int, int) {
    WriteAndSend();
    return 0;
}

void CCrashReport::SetUserName(const char* name) {
    // Null keeps the earlier name, which is "unknown" until the first call.
    if (name != nullptr) {
        platform::CopyGbk(m_szUserName, name);
    }
}

void CCrashReport::SetGameName(const char* name) {
    if (name != nullptr) {
        platform::CopyGbk(m_szGameName, name);
    }
}

std::string CCrashReport::SenderAddress(const std::string& setting, DWORD build) {
    // A plain substitution: the setting is never a format.
    std::string address = setting;
    // Only the first placeholder is replaced: with build 12, "frame%BUILD%" becomes "frame12". A
    // setting without one comes back unchanged.
    const std::size_t at = address.find(kBuildPlaceholder);
    if (at != std::string::npos) {
        address.replace(at, std::strlen(kBuildPlaceholder), std::to_string(build));
    }
    return address;
}

std::string CCrashReport::Subject() const {
    return platform::FormatString("%s,%s", m_szGameName, m_szUserName).substr(0, kSubjectLimit);
}

std::string CCrashReport::ReportBody() const {
    char stamp[64] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // When the local time cannot be had, the stamp stays empty and the body begins with the line
    // break.
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof stamp, "DATE:%Y_%m_%d——%H:%M", &local);
    }
    const std::string frameVersion = FrameVersion().GetFileVersionString();
    std::string gameVersion;
    // Without a game name there is no module to ask, and the text after "game version:" stays
    // empty, as it does when the module cannot be opened.
    if (std::strcmp(m_szGameName, kUnknown) != 0) {
        // The module is where the frame loads it from: its own folder below the program folder.
        CFileVersionInfo game(CFileVersionInfo::kFrameMaxBlockSize);
        const std::string folder = frame::StartValues().programFolder;
        if (game.Open(platform::FormatString("%s\\%s\\%s.dll", folder.c_str(), m_szGameName, m_szGameName)
                          .c_str())) {
            gameVersion = game.GetFileVersionString();
        }
    }
    const std::string line =
        platform::FormatString("User ID : %d Game ID: %d,frame version:%s,game version:%s", m_nUserId,
                               m_nGameId, frameVersion.c_str(), gameVersion.c_str());
    return std::string(stamp) + "\r\n" + line.substr(0, kBodyLineLimit);
}

BOOL CCrashReport::WriteAndSend() {
    const frame::FrameStartValues& settings = frame::StartValues();
    // Tested first, so that without a sender or a recipient the mail component is not even
    // created.
    if (settings.crashSender.empty() || settings.crashRecipient.empty()) {
        return FALSE;
    }
    CIMailvoHelper mailvo(MAILVO_FRAME_VERSION);
    if (!mailvo.Create() || !mailvo.IsComponentReady()) {
        return FALSE;
    }
    IMailFactory* factory = mailvo->GetMailFactory();
    IMailMessage* mail =
        factory != nullptr ? factory->CreateMail(IID_IMailMessage, MAILVO_FRAME_VERSION) : nullptr;
    if (mail == nullptr) {
        return FALSE;
    }
    // The dump by the name it was written under.
    mail->AddAttachment(platform::FormatString("%s\\Quillet.dmp", m_szFolder).c_str());
    mail->SetBody(ReportBody().c_str());
    mail->SetSender(SenderAddress(settings.crashSender, FrameVersion().GetFileVersionBuild()).c_str());
    mail->AddRecipient(settings.crashRecipient.c_str(), 0);
    mail->SetSubject(Subject().c_str());
    return mail->Send(1) != 0;
}

} // namespace frame
