#pragma once
// Where a download goes and how it is swapped in: a target that does not exist is downloaded
// straight into; an existing one is downloaded beside it into "<target>.dlg", and on completion
// the old file moves to "<target>.bak" and the new one takes its name. Code (a library, a module,
// a program, or whatever is to be run) never lands unchecked: it always downloads beside its
// target, and takes the target's place only when the signature fetched with it checks out against
// the service's key. The signature is checked where it was fetched, beside the download, and goes
// with the check, so an old one never vouches for a later file.

#include "platform/base/Types.h"

class CDownloadTarget {
public:
    // FALSE for a target without a folder part or too long for its endings, a folder that cannot
    // be made, or a stale ".bak" or ".dlg" that cannot be removed.
    // `signedOnly`: the file is to be run, so it must be signed whatever its name.
    BOOL Prepare(const char* target, BOOL signedOnly = FALSE);
    // The signature check of code, then both renames; when the second fails the old file goes back
    // to its name. TRUE when the new file is the target. Unsigned code is deleted and the old file
    // stays untouched.
    BOOL Swap();
    // After Swap: the download's signature checked out / unsigned code was thrown away.
    BOOL Verified() const { return m_bVerified; }
    BOOL Refused() const { return m_bRefused; }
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
    BOOL m_bSignedOnly = FALSE;
    BOOL m_bVerified = FALSE;
    BOOL m_bRefused = FALSE;
};
