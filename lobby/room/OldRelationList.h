#pragma once
// One of the two old name lists, "Friend.txt" and "Enemy.txt": names one a line, each ended by CR LF.
// The room hands each listed name to the marked-players store once, when that user first enters,
// and then takes the line out of the list.
//
// The list of the program folder is only read. What is left of it after a name was taken goes to
// the list of the same name in the user's data folder, which is read in its place from then on, so
// the old file is never rewritten and a taken name does not stay behind as zero bytes.

#include "platform/base/Types.h"

#include <string>

class COldRelationList {
public:
    explicit COldRelationList(LPCSTR fileName) : m_strFileName(fileName) {}

    // Reads the list: the data folder's copy when there is one, else the program folder's. A missing
    // or empty file leaves the list empty. Both folders end in a backslash.
    void Load(LPCSTR programFolder, LPCSTR dataFolder);
    // Writes what is left to the data folder when a name was taken since the load; FALSE when the
    // file could not be written (the list stays changed, for a later try).
    BOOL Save();

    // True when the name stands on a line of its own, ended by CR LF; that line is taken out.
    bool Take(LPCSTR name);

    const std::string& Content() const { return m_strContent; }
    bool IsChanged() const { return m_bChanged; }

private:
    std::string m_strFileName;
    std::string m_strDataPath;
    std::string m_strContent;
    bool m_bChanged = false;
};
