// The room's coin windows: opened on the room's link when the room's bank flag allows them, and
// handed the game server's replies while their windows exist.

#include "lobby/room/RoomServices.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomPartHost.h"
#include "lobby/services/DlgSafeBox.h"
#include "lobby/services/DlgTransfer.h"
#include "platform/mfc/MessageBoxTypes.h"

#include <cstring>

namespace {

// A window object may exist while its window does not, so the pointer and the handle are both
// tested before a reply is passed on.
template <typename Window> bool IsOpen(const std::unique_ptr<Window>& window) {
    return window && window->GetSafeHwnd() != nullptr;
}

} // namespace

// Routes one flag byte to whoever keeps it: the bank flag goes unchanged to the coin windows, the
// other two become switches of the seat logic, on for every non-zero value. Other sub-commands are
// ignored.
void CRoomFormView::OnRoomFlag(BYTE subCmdID, BYTE value) {
    switch (subCmdID) {
    case GR_SUB_BANK_FLAG:
        m_Services.SetBankFlag(value);
        break;
    case GR_SUB_SEAT_BY_SERVER:
        m_Tables.GetSeatLogic().m_bSeatByServer = value != 0;
        break;
    case GR_SUB_PASSWORD_MODE:
        m_Tables.GetSeatLogic().m_bPasswordMode = value != 0;
        break;
    default:
        break;
    }
}

CRoomServices::CRoomServices(IRoomPartHost& room, ISocketLine& link) : m_Room(room), m_Link(link) {}

// Defined here because the header only declares the dialog classes, and unique_ptr needs their
// full types to delete them.
CRoomServices::~CRoomServices() = default;

LONG CRoomServices::OwnSecondScore() const {
    const CUserItem* own = m_Room.GetOwnUser();
    return own != nullptr ? own->m_lScore2 : 0;
}

void CRoomServices::ShowSafeBox() {
    if (m_cbBankFlag == 0) {
        m_Room.ShowRoomMessage("本游戏房间不支持保险柜操作", MB_ICONQUESTION);
        return;
    }
    // The score is read only when the object is made; later openings show the same object again.
    if (!m_pSafeBox) {
        m_pSafeBox = std::make_unique<CDlgSafeBox>(&m_Link, OwnSecondScore());
    }
    m_pSafeBox->ShowOnTop();
}

void CRoomServices::ShowTransfer() {
    if (m_cbBankFlag == 0) {
        m_Room.ShowRoomMessage("本游戏房间不支持金币转账", MB_ICONQUESTION);
        return;
    }
    if (!m_pTransfer) {
        m_pTransfer = std::make_unique<CDlgTransfer>(&m_Link, OwnSecondScore());
    }
    m_pTransfer->ShowOnTop();
}

void CRoomServices::ShowTransferTo(DWORD gameID, LPCSTR name) {
    ShowTransfer();
    // ShowTransfer reports no result, so the window itself is tested: after a refusal with none
    // open, no receiver is typed in.
    if (IsOpen(m_pTransfer)) {
        m_pTransfer->SetTarget(static_cast<int>(gameID), name);
    }
}

void CRoomServices::OnBankRecord(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case GR_SUB_TRANSFER_RESULT:
        if (IsOpen(m_pTransfer)) {
            m_pTransfer->OnTransferResult(data, size);
        }
        break;
    case GR_SUB_SAFEBOX_RESULT:
        if (IsOpen(m_pSafeBox)) {
            m_pSafeBox->OnOperateResult(data, size);
        }
        break;
    case GR_SUB_SAFEBOX_GUARD:
        if (IsOpen(m_pSafeBox)) {
            m_pSafeBox->OnSafeGuardInfo(data, size);
        }
        break;
    default:
        break;
    }
}

void CRoomServices::OnBankBalance(LONG coins) {
    BYTE record[4];
    // The windows take the balance as a raw four-byte record, so the LONG is copied in its memory
    // order. One that is not open gets nothing.
    std::memcpy(record, &coins, sizeof(record));
    if (IsOpen(m_pSafeBox)) {
        m_pSafeBox->SetCarriedCoins(record, sizeof(record));
    }
    if (IsOpen(m_pTransfer)) {
        m_pTransfer->SetCarriedCoins(record, sizeof(record));
    }
}

void CRoomServices::CloseWindows() {
    // Resetting destroys the dialogs, so the getters return null again and the next opening builds
    // a new one from the score of that moment.
    m_pSafeBox.reset();
    m_pTransfer.reset();
}
