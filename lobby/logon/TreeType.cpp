/*
 * Builds a game type's item text, either the bare name or the name with a total.
 */
#include "lobby/logon/TreeType.h"

#include "platform/base/Gbk.h"

#include <cstdio>

CTreeType::CTreeType(const CMD_LS_TypeItem& item, int typeFlag)
    : CTreeBase(TREE_NODE_TYPE), m_TypeItem(item), m_nTypeFlag(typeFlag) {
    m_bShowCount = 1;
}

std::string CTreeType::ItemText() const {
    // A total of 0 is shown; only a negative one counts as unknown.
    if (m_bShowCount != 0 || m_nTotal < 0) {
        return m_TypeItem.szTypeName;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s [%ld人]", m_TypeItem.szTypeName, m_nTotal);
    return std::string(text, platform::GbkPrefixLength(text, 63));
}
