#pragma once
// Where a download goes and how it is swapped in: a target that does not exist is downloaded
// straight into; an existing one is downloaded beside it into "<target>.dlg", and on completion
// the old file moves to "<target>.bak" and the new one takes its name. Code (a library, a module,
// a program, or whatever is to be run) never lands unchecked: it always downloads beside its
// target, and takes the target's place only when the signature fetched with it checks out against
// the service's key for that very place under the program folder and for a version no older than
// the one there (the trust check). The signature that brought a file stays beside it as
// "<target>.sig", the version the next download must not go below.
//
// A download may have a second place, for data: the server's orders name files of the program
// folder's root, where the programs' own files and settings live; unsigned data goes into the
// game's folder instead, under the same name, and only a file signed for its place in the root
// reaches the root. Such a download always arrives beside the data place.
//
// No link is ever followed: a target, a data place or a folder of them that is a link is refused,
// and the component creates the download file itself without following one.

#include "platform/base/Types.h"

class CDownloadTarget {
public:
    // FALSE for a target without a folder part or too long for its endings, a folder that cannot
    // be made, a target, data place or folder that is a link or a folder, or a stale ".bak" or
    // ".dlg" that cannot be removed.
    // `signedOnly`: the file is to be run, so it must be signed whatever its name.
    // `dataTarget`: where the file goes when it is unsigned data (null: the target).
    BOOL Prepare(const char* target, BOOL signedOnly = FALSE, const char* dataTarget = nullptr);
    // The signature check, then both renames; when the second fails the old file goes back to its
    // name. TRUE when the new file is in its place (TargetPath then names it). A download refused
    // (code without a signature for its place) is deleted and every file stays untouched.
    BOOL Swap();
    // After Swap: the download's signature checked out for the place it took / it was thrown away.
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
    BOOL MoveInto(const char* place);

    char m_szBackup[MAX_PATH] = {};
    char m_szTarget[MAX_PATH] = {};
    char m_szData[MAX_PATH] = {};
    char m_szDownload[MAX_PATH] = {};
    BOOL m_bSignedOnly = FALSE;
    BOOL m_bVerified = FALSE;
    BOOL m_bRefused = FALSE;
};
