#pragma once
// The tree's colour and expand settings, "ServerListConfig.ini" in the program folder: the types
// expanded after the kinds arrive ([ExpandType]) and the colours of single kinds ([ColorKind]).

#include "lobby/core/options/Ini.h"

class CServerListConfigINI : public CIni {
public:
    CServerListConfigINI() { Clear(); }

    // Reads both sections from the program folder's file; a missing file leaves them empty.
    void Load();
    void Clear();
    BOOL GetKindColors(DWORD kindID, COLORREF& text, COLORREF& background) const;
    BOOL IsExpandType(DWORD typeID) const;

    struct KindColor {
        int nKindID;
        COLORREF crText; // CLR_INVALID-like -1: none
        COLORREF crBack;
    };
    int m_anExpandType[16];
    KindColor m_aKindColor[255];

private:
    COLORREF ReadColour(LPCSTR key) const;
};
