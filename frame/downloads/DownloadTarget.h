#pragma once
// Where a download goes and how it is swapped in: a target that does not exist is downloaded
// straight into; an existing one is downloaded beside it into "<target>.dlg", and on completion
// the old file moves to "<target>.bak" and the new one takes its name.

#include "platform/base/Types.h"

class CDownloadTarget {
public:
    // FALSE for a target without a folder part or too long for its endings, a folder that cannot
    // be made, or a stale ".bak" or ".dlg" that cannot be removed.
    BOOL Prepare(const char* target);
    // Both renames; when the second fails the old file goes back to its name. TRUE when the new
    // file is the target.
    BOOL Swap();
    // A download that went straight into the target and did not complete leaves no half file
    // behind (a half module would be loaded at the next start); a ".dlg" stays for a later try.
    void DiscardUnfinished();
    void Clear();

    const char* DownloadPath() const { return m_szDownload; }
    const char* TargetPath() const { return m_szTarget; }
    const char* BackupPath() const { return m_szBackup; }

private:
    char m_szBackup[MAX_PATH] = {};
    char m_szTarget[MAX_PATH] = {};
    char m_szDownload[MAX_PATH] = {};
};
