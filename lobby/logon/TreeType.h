#pragma once
// A game type below the root.

#include "lobby/logon/TreeBase.h"

class CTreeType : public CTreeBase {
public:
    CTreeType(const CMD_LS_TypeItem& item, int typeFlag);
    std::string ItemText() const override;

    CMD_LS_TypeItem m_TypeItem;
    int m_nTypeFlag; // the show-count flag of an extended record, 0 for a plain one
    // The sum of its kinds' counts shown by types that hide counts below them; -1 until known.
    long m_nTotal = -1;
};
