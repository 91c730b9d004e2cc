/*
 * Builds a web entry's item text and passes new counts to ChangeCount.
 */
#include "lobby/logon/TreeWeb.h"

#include "lobby/logon/ServerTreeManage.h"

#include <cstdio>

CTreeWeb::CTreeWeb(const CMD_LS_WebItem& item)
    : CTreeBase(TREE_NODE_WEB), m_WebItem(item), m_cbOpenFull(item.cbOpenFull) {
    // The flag lives on in m_cbOpenFull only; readers of the record find 0.
    m_WebItem.cbOpenFull = 0;
}

std::string CTreeWeb::ItemText() const {
    char text[96];
    std::snprintf(text, sizeof text, "%s [ %ld 人 ]", m_WebItem.szWebName,
                  static_cast<long>(m_WebItem.dwOnLineCount));
    return text;
}

BOOL CTreeWeb::SetOnlineCount(DWORD count) {
    return ChangeCount(m_WebItem.dwOnLineCount, count);
}
