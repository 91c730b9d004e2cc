#pragma once
// The game's settings (section Config): the switches the core reads at its initialisation and
// keeps when the player turns them (sound, flashing, user in/out, the LookonFlag bits), and the
// keys the game reads and writes itself. The game folder's file ("<game folder>\<module>.ini")
// is the install's and only read; what is kept goes to the user's own copy ("<user data
// folder>\<module>\<module>.ini"), whose keys win over the game folder's. A key neither has reads
// as 1.

#include "platform/base/Types.h"

#include <string>

class IQuilletPartHost;

class CQuilletSettings {
public:
    explicit CQuilletSettings(IQuilletPartHost& host) : m_Host(host) {}
    CQuilletSettings(const CQuilletSettings&) = delete;
    CQuilletSettings& operator=(const CQuilletSettings&) = delete;

    // The game folder's file (the installed settings and level texts), and the user's own copy.
    std::string File() const;
    std::string UserFile() const;
    // Reads the switches; every one is on unless the file turns it off. The game hears of the sound.
    void Load();

    BOOL IsFlashEnabled() const { return m_nFlash; }
    void KeepFlash(BOOL on);
    int LookonFlag() const { return m_nLookonFlag; }
    void KeepLookonFlag(int value);

    BOOL Write(const char* key, const char* value);
    int ReadInt(const char* key);
    int ReadString(const char* key, char* buffer, int length);

private:
    IQuilletPartHost& m_Host;
    BOOL m_nFlash = TRUE;
    int m_nLookonFlag = 1;
};
