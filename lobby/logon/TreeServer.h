#pragma once
// A game server. Its image follows from three states at once: whether its room is open or was
// closed, whether it is full, and the picture it was inserted with.

#include "lobby/logon/TreeBase.h"

class CTreeServer : public CTreeBase {
public:
    CTreeServer(const CMD_LS_ServerItemEx& item, DWORD moduleVersion, int baseImage);

    std::string ItemText() const override;
    // The text of its copy in the recently-played branch: "(kind name) server text".
    std::string CopyText() const;
    // Keeps the whole 32-bit count (the record's 16-bit field saturates); TRUE unless no item.
    BOOL SetOnlineCount(DWORD count);
    // 1: a room of this server is open, 2: its room closed, otherwise neither.
    void SetRoomState(int state);
    int Image() const;
    int CopyImage() const { return IsFull() ? TREE_IMAGE_FULL : TREE_IMAGE_COPY_FREE; }
    bool IsFull() const { return m_dwOnLine >= m_ServerItem.ServerItem.wMaxCount; }
    DWORD OnLine() const { return m_dwOnLine; }
    void RefreshItem();

    int m_bFull = 0;
    DWORD m_dwModuleVersion;
    HTREEITEM m_hCopyItem = nullptr;
    CMD_LS_ServerItemEx m_ServerItem;
    int m_bHallKind = 0;
    int m_bProgramKind = 0;
    CTreeInside* m_pHotEntry = nullptr;
    int m_nBaseImage;
    int m_nRoomState = 0;

private:
    DWORD m_dwOnLine;
};
