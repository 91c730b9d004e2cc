/*
 * Turns a server's state into the text and picture of its tree item, and of its copy item when one
 * exists. The setters store the new state first and then call RefreshItem, which works both out
 * afresh from the fields. The online count is held twice: m_dwOnLine drives text and fullness, and
 * the record's 16-bit field follows it.
 */
#include "lobby/logon/TreeServer.h"

#include "lobby/logon/ServerTreeManage.h"
#include "platform/base/Gbk.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

CTreeServer::CTreeServer(const CMD_LS_ServerItemEx& item, DWORD moduleVersion, int baseImage)
    : CTreeBase(TREE_NODE_SERVER), m_dwModuleVersion(moduleVersion), m_ServerItem(item),
      m_nBaseImage(baseImage), m_dwOnLine(item.ServerItem.wOnLineCount) {}

std::string CTreeServer::ItemText() const {
    // "[%3lu] - name" put together by hand: every server of a list of thousands makes its text.
    char text[128];
    std::size_t length = 0;
    if (m_bShowCount != 0) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, m_dwOnLine).ptr;
        const auto count = static_cast<std::size_t>(end - digits);
        text[length++] = '[';
        // Pads to three places: 7 becomes "[  7] - ", while 1234 is written in full.
        for (std::size_t pad = count; pad < 3; ++pad) {
            text[length++] = ' ';
        }
        std::memcpy(text + length, digits, count);
        length += count;
        std::memcpy(text + length, "] - ", 4);
        length += 4;
    }
    const char* name = m_ServerItem.ServerItem.szServerName;
    const std::size_t nameLength = strnlen(name, sizeof m_ServerItem.ServerItem.szServerName);
    std::memcpy(text + length, name, nameLength);
    length += nameLength;
    // The text ends within 63 bytes; a plain cut there could leave half of a two-byte GBK
    // character.
    return std::string(text, platform::GbkPrefixLength(std::string_view(text, length), 63));
}

std::string CTreeServer::CopyText() const {
    const CServerTreeManage* tree = g_pServerTree;
    // Without a tree or a matching kind the prefix is an empty pair of brackets.
    const CTreeKind* kind = tree == nullptr ? nullptr : tree->FindKind(m_ServerItem.ServerItem.dwKindID);
    char text[260];
    std::snprintf(text, sizeof text, "(%s) %s", kind == nullptr ? "" : kind->m_KindItem.szKindName,
                  ItemText().c_str());
    return text;
}

int CTreeServer::Image() const {
    // The room state outranks fullness: a full server with an open room still shows
    // TREE_IMAGE_ROOM_OPEN.
    if (m_nRoomState == 1) {
        return TREE_IMAGE_ROOM_OPEN;
    }
    if (m_nRoomState == 2) {
        return TREE_IMAGE_ROOM_CLOSED;
    }
    return m_bFull != 0 ? TREE_IMAGE_FULL : m_nBaseImage;
}

void CTreeServer::RefreshItem() {
    CServerTreeManage* tree = TreeControl();
    if (tree == nullptr || m_hItem == nullptr) {
        return;
    }
    tree->SetItemImage(m_hItem, Image(), Image());
    tree->SetItemText(m_hItem, ItemText().c_str());
    if (m_hCopyItem != nullptr) {
        tree->SetItemImage(m_hCopyItem, CopyImage(), CopyImage());
        tree->SetItemText(m_hCopyItem, CopyText().c_str());
    }
}

BOOL CTreeServer::SetOnlineCount(DWORD count) {
    if (m_hItem == nullptr || TreeControl() == nullptr) {
        return FALSE;
    }
    m_dwOnLine = count;
    // A count of 70000 is stored as 65535; the bare cast would wrap it to 4464.
    m_ServerItem.ServerItem.wOnLineCount = static_cast<WORD>(std::min<DWORD>(count, 0xFFFF));
    // IsFull reads m_dwOnLine and Image reads m_bFull, so this line must stay between the
    // assignment above and the refresh below.
    m_bFull = IsFull() ? 1 : 0;
    RefreshItem();
    return TRUE;
}

void CTreeServer::SetRoomState(int state) {
    m_nRoomState = state == 1 || state == 2 ? state : 0;
    RefreshItem();
}
