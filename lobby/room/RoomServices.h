#pragma once
// The room's coin windows: the safe box and the transfer, opened on the room's link when the
// room's bank flag allows them and handed the game server's replies while their windows exist. It
// sees the room through IRoomPartHost and its link, which outlive it.

#include "platform/base/Types.h"

#include <memory>

class CDlgSafeBox;
class CDlgTransfer;
class IRoomPartHost;
class ISocketLine;

class CRoomServices final {
public:
    CRoomServices(IRoomPartHost& room, ISocketLine& link);
    ~CRoomServices();
    CRoomServices(const CRoomServices&) = delete;
    CRoomServices& operator=(const CRoomServices&) = delete;

    // GR_SUB_BANK_FLAG: 0 refuses both windows.
    void SetBankFlag(BYTE flag) { m_cbBankFlag = flag; }
    void ShowSafeBox();
    void ShowTransfer();
    // The transfer window opened for a user of the room's menu, the receiver typed in.
    void ShowTransferTo(DWORD gameID, LPCSTR name);
    // Null until first opened.
    CDlgSafeBox* GetSafeBox() const { return m_pSafeBox.get(); }
    CDlgTransfer* GetTransfer() const { return m_pTransfer.get(); }
    void OnBankRecord(BYTE subCmdID, const void* data, WORD size);
    void OnBankBalance(LONG coins);
    // The windows go with the room.
    void CloseWindows();
    // The own user's second score, which the coin windows start from.
    LONG OwnSecondScore() const;

private:
    IRoomPartHost& m_Room;
    ISocketLine& m_Link;
    BYTE m_cbBankFlag = 0;
    std::unique_ptr<CDlgSafeBox> m_pSafeBox;
    std::unique_ptr<CDlgTransfer> m_pTransfer;
};
