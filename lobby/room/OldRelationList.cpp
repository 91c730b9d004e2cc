/*
 * Holds the whole file as one string and edits it in place: Load fills it, Take cuts lines out and
 * marks the change, and Save writes only a marked list.
 */
#include "lobby/room/OldRelationList.h"

#include "platform/sys/FileOps.h"
#include "platform/sys/Path.h"

#include <cstring>

void COldRelationList::Load(LPCSTR programFolder, LPCSTR dataFolder) {
    m_strContent.clear();
    m_bChanged = false;
    m_strDataPath = std::string(dataFolder != nullptr ? dataFolder : "") + m_strFileName;
    const std::string programPath =
        std::string(programFolder != nullptr ? programFolder : "") + m_strFileName;
    // The data folder's copy comes first because names already taken are missing from it.
    if (!platform::ReadWholeFile(platform::ResolvePath(m_strDataPath), m_strContent)) {
        m_strContent.clear();
        if (!platform::ReadWholeFile(platform::ResolvePath(programPath), m_strContent)) {
            m_strContent.clear();
        }
    }
}

BOOL COldRelationList::Save() {
    if (!m_bChanged || m_strDataPath.empty()) {
        return TRUE;
    }
    if (!platform::WriteFileAtomically(platform::ResolvePath(m_strDataPath), m_strContent)) {
        return FALSE;
    }
    // Cleared only after a successful write, so a failed one is tried again.
    m_bChanged = false;
    return TRUE;
}

bool COldRelationList::Take(LPCSTR name) {
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    if (length == 0) {
        return false;
    }
    for (std::size_t line = 0; line < m_strContent.size();) {
        const std::size_t end = m_strContent.find('\n', line);
        // A last line without a line feed ends with the content.
        const std::size_t next = end == std::string::npos ? m_strContent.size() : end + 1;
        // The name, then at once the carriage return of the line's end.
        if (m_strContent.size() - line > length && m_strContent.compare(line, length, name) == 0 &&
            m_strContent[line + length] == '\r') {
            // The carriage return test keeps "Tom" from matching the line "Tommy"; only the first
            // matching line goes.
            m_strContent.erase(line, next - line);
            m_bChanged = true;
            return true;
        }
        line = next;
    }
    return false;
}
