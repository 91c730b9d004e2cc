#include "frame/downloads/DownloadTarget.h"

#include "frame/base/FrameStart.h"
#include "lobby/core/trust/TrustCheck.h"

#include "platform/sys/FileOps.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Path.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Deletes the file (a link itself, never what it points at) when it is there; whether it is gone.
bool RemoveFile(const char* path) {
    DeleteFile(path);
    std::error_code error;
    return !std::filesystem::exists(std::filesystem::symlink_status(platform::ResolvePath(path), error));
}

bool CopyPath(char (&into)[MAX_PATH], const std::string& path) {
    if (path.size() >= sizeof into) {
        return false;
    }
    std::memcpy(into, path.c_str(), path.size() + 1);
    return true;
}

bool IsLink(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(platform::ResolvePath(path), error));
}

// A target's folder made (one level) and checked: it is a real folder, no link; the target is no
// link and no folder (a folder of that name, the game's own, the trust key's, the pictures', moved
// aside for a file, would take the module or the key with it).
bool UsablePlace(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos || slash == 0) {
        return false;
    }
    const std::string folder = path.substr(0, slash);
    CreateDirectory(folder.c_str(), nullptr);
    if (!PathFileExists(folder.c_str()) || IsLink(folder) || IsLink(path)) {
        return false;
    }
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

void CDownloadTarget::Clear() {
    m_szBackup[0] = m_szTarget[0] = m_szData[0] = m_szDownload[0] = '\0';
    m_bSignedOnly = m_bVerified = m_bRefused = FALSE;
}

BOOL CDownloadTarget::Prepare(const char* target, BOOL signedOnly, const char* dataTarget) {
    Clear();
    const std::string path = target != nullptr ? target : "";
    const std::string data = dataTarget != nullptr ? dataTarget : "";
    if (!UsablePlace(path) || !CopyPath(m_szTarget, path) ||
        (!data.empty() && (!UsablePlace(data) || !CopyPath(m_szData, data)))) {
        Clear();
        return FALSE;
    }
    m_bSignedOnly = signedOnly || IsCodeFile(path.c_str()) || (!data.empty() && IsCodeFile(data.c_str()));
    const std::string beside = data.empty() ? path : data;
    const bool exists = PathFileExists(path.c_str()) != FALSE;
    if (data.empty() && !exists && !m_bSignedOnly) {
        CopyPath(m_szDownload, path);
        return TRUE;
    }
    // With a data place the backup is known only once the signature says where the file goes.
    const bool backup = data.empty() && exists;
    const bool paths =
        (!backup || CopyPath(m_szBackup, path + ".bak")) && CopyPath(m_szDownload, beside + ".dlg");
    if (!paths || (backup && !RemoveFile(m_szBackup)) || !RemoveFile(m_szDownload) ||
        !RemoveFile((beside + ".dlg.sig").c_str())) {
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
    const std::string& folder = frame::StartValues().programFolder;
    const char* key = frame::StartValues().trustKey.c_str();
    const bool code = m_bSignedOnly || IsCodeFile(m_szDownload);
    const char* place = nullptr;
    if (IsSignedFor(m_szDownload, signature.c_str(), m_szTarget, folder, key)) {
        place = m_szTarget;
    } else if (m_szData[0] != '\0' && IsSignedFor(m_szDownload, signature.c_str(), m_szData, folder, key)) {
        place = m_szData;
    }
    m_bVerified = place != nullptr;
    if (place == nullptr && !code) {
        place = m_szData[0] != '\0' ? m_szData : m_szTarget;
    }
    if (place == nullptr) {
        DeleteFile(m_szDownload);
        DeleteFile(signature.c_str());
        m_bRefused = TRUE;
        return FALSE;
    }
    if (!MoveInto(place)) {
        DeleteFile(signature.c_str());
        return FALSE;
    }
    if (place != m_szTarget) {
        CopyPath(m_szTarget, place);
    }
    // The signature that brought the file stays with it: the version a later one must reach.
    // (A straight download fetched it there already.)
    const std::string kept = std::string(m_szTarget) + ".sig";
    if (kept == signature) {
        if (!m_bVerified) {
            DeleteFile(kept.c_str());
        }
        return TRUE;
    }
    DeleteFile(kept.c_str());
    if (!m_bVerified || !MoveFile(signature.c_str(), kept.c_str())) {
        DeleteFile(signature.c_str());
    }
    return TRUE;
}

BOOL CDownloadTarget::MoveInto(const char* place) {
    if (std::strcmp(m_szDownload, place) == 0) {
        return TRUE;
    }
    if (m_szData[0] != '\0') {
        m_szBackup[0] = '\0';
        if (PathFileExists(place) &&
            (!CopyPath(m_szBackup, std::string(place) + ".bak") || !RemoveFile(m_szBackup))) {
            return FALSE;
        }
    }
    if (m_szBackup[0] == '\0') {
        return MoveFile(m_szDownload, place);
    }
    if (!MoveFile(place, m_szBackup)) {
        return FALSE;
    }
    if (!MoveFile(m_szDownload, place)) {
        MoveFile(m_szBackup, place);
        return FALSE;
    }
    return TRUE;
}

void CDownloadTarget::DiscardUnfinished() {
    if (m_szBackup[0] == '\0' && m_szDownload[0] != '\0') {
        DeleteFile(m_szDownload);
    }
}
