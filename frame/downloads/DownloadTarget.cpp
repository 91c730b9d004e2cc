#include "frame/downloads/DownloadTarget.h"

#include "frame/base/FrameStart.h"
#include "lobby/core/trust/TrustCheck.h"

#include "platform/sys/FileOps.h"
#include "platform/sys/Folders.h"

#include <cstring>
#include <string>

namespace {

// Deletes the file when it is there; whether it is gone.
bool RemoveFile(const char* path) {
    DeleteFile(path);
    return !PathFileExists(path);
}

bool CopyPath(char (&into)[MAX_PATH], const std::string& path) {
    if (path.size() >= sizeof into) {
        return false;
    }
    std::memcpy(into, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

void CDownloadTarget::Clear() {
    m_szBackup[0] = m_szTarget[0] = m_szDownload[0] = '\0';
    m_bSignedOnly = m_bVerified = m_bRefused = FALSE;
}

BOOL CDownloadTarget::Prepare(const char* target, BOOL signedOnly) {
    Clear();
    const std::string path = target != nullptr ? target : "";
    const std::size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos || slash == 0) {
        return FALSE;
    }
    const std::string folder = path.substr(0, slash);
    CreateDirectory(folder.c_str(), nullptr);
    if (!PathFileExists(folder.c_str()) || !CopyPath(m_szTarget, path)) {
        Clear();
        return FALSE;
    }
    // A folder of that name (the game's own, the trust key's, the pictures') is never a download's
    // target: moved aside for a file, it would take the module or the key with it.
    const DWORD attributes = GetFileAttributes(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        Clear();
        return FALSE;
    }
    m_bSignedOnly = signedOnly || IsCodeFile(path.c_str());
    const bool exists = PathFileExists(path.c_str()) != FALSE;
    if (!exists && !m_bSignedOnly) {
        CopyPath(m_szDownload, path);
        return TRUE;
    }
    const bool paths =
        (!exists || CopyPath(m_szBackup, path + ".bak")) && CopyPath(m_szDownload, path + ".dlg");
    if (!paths || (exists && !RemoveFile(m_szBackup)) || !RemoveFile(m_szDownload) ||
        !RemoveFile((path + ".dlg.sig").c_str())) {
        Clear();
        return FALSE;
    }
    return TRUE;
}

BOOL CDownloadTarget::Swap() {
    if (m_szDownload[0] == '\0') {
        return FALSE;
    }
    const std::string signature = std::string(m_szDownload) + ".sig";
    m_bVerified = IsTrustedFile(m_szDownload, signature.c_str(), frame::StartValues().trustKey.c_str());
    DeleteFile(signature.c_str());
    if (!m_bVerified && (m_bSignedOnly || IsCodeFile(m_szDownload))) {
        DeleteFile(m_szDownload);
        m_bRefused = TRUE;
        return FALSE;
    }
    if (std::strcmp(m_szDownload, m_szTarget) == 0) {
        return TRUE;
    }
    if (m_szBackup[0] == '\0') {
        return MoveFile(m_szDownload, m_szTarget);
    }
    if (!MoveFile(m_szTarget, m_szBackup)) {
        return FALSE;
    }
    if (!MoveFile(m_szDownload, m_szTarget)) {
        MoveFile(m_szBackup, m_szTarget);
        return FALSE;
    }
    return TRUE;
}

void CDownloadTarget::DiscardUnfinished() {
    if (m_szBackup[0] == '\0' && m_szDownload[0] != '\0') {
        DeleteFile(m_szDownload);
    }
}
