#pragma once
// A web page at the top level of the tree.

#include "lobby/logon/TreeBase.h"

class CTreeWeb : public CTreeBase {
public:
    explicit CTreeWeb(const CMD_LS_WebItem& item);
    std::string ItemText() const override;
    BOOL SetOnlineCount(DWORD count);

    CMD_LS_WebItem m_WebItem; // its last byte is kept apart
    BYTE m_cbOpenFull;
};
