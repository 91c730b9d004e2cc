// The room's tables: its table view, laid out below the title, kept in step with the server's
// users and tables, and the seat logic behind its clicks, menus and seat commands.

#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/room/DlgFindTable.h"
#include "lobby/room/DlgInvite.h"
#include "lobby/room/DlgTablePass.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "platform/controls/MenuApi.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

#include <algorithm>
#include <cstring>

namespace {

// A record of main 153 for the table view. The dispatcher checked each record's minimum length; the
// copy gives it its alignment.
template <class Record, class Update>
void ShowRecord(const void* data, WORD size, Update update) {
    if (size >= sizeof(Record)) {
        Record record{};
        std::memcpy(&record, data, sizeof(record));
        update(record);
    }
}

} // namespace

void CRoomFormView::CreateTables() {
    m_Context.pTableFrameView = &m_TableFrame;
    m_Context.pTableFrameHandle = &m_Seats;
    m_TableFrame.CreateTableFrame(this, IDC_ROOM_TABLES);
    m_TableScroll.SkinWindow(&m_TableFrame, g_GlobalSettings.GetSkinPath("\\Common\\SCROLL_BAR.bmp"));
    m_TableFrame.SetSeatForUserHandler(
        [this](DWORD userID, WORD tableID, BYTE chairID) { SendSeatForUser(userID, tableID, chairID); });
    RECT client{};
    GetClientRect(&client);
    LayOutTables(client.right - client.left, client.bottom - client.top);
}

void CRoomFormView::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayOutRoom(cx, cy);
}

void CRoomFormView::LayOutTables(int cx, int cy) {
    if (m_TableFrame.GetSafeHwnd() != nullptr) {
        const int top = TablesTop();
        // One pixel all round stays free for the area's frame.
        GetTablePlace().MoveWindow(1, top, std::max(TableAreaRight(cx) - 2, 0), std::max(cy - top - 1, 0));
        m_TableScroll.UpdateScrollBars();
    }
}

void CRoomFormView::InitTables(const CMD_GR_RoomInfo& info) {
    std::string error;
    if (!m_TableFrame.InitTableFrame(info.wTableCount, info.cbChairCount, &error) && !error.empty()) {
        ShowMessage(error.c_str(), MB_ICONERROR);
    }
}

void CRoomFormView::MoveChairUser(CUserItem& user, WORD oldTable, BYTE oldChair) {
    if (oldTable != TABLE_NO_TABLE && oldChair != TABLE_NO_CHAIR &&
        m_TableFrame.GetChairUser(oldTable, oldChair) == &user) {
        m_TableFrame.SetChairUser(oldTable, oldChair, nullptr);
    }
    if (user.m_wTableID != TABLE_NO_TABLE && user.m_cbChairID != TABLE_NO_CHAIR &&
        user.m_cbStatus >= US_SIT && user.m_cbStatus != US_LOOKON) {
        m_TableFrame.SetChairUser(user.m_wTableID, user.m_cbChairID, &user);
    }
    if (&user == m_Context.pOwnUser) {
        m_Seats.OnOwnStatusChange();
        m_TableFrame.SetFocusTable(user.m_wTableID);
    }
}

void CRoomFormView::OnTableStatus(const CMD_GR_TableStatus& status) {
    m_TableFrame.SetTableLocked(status.wTableID, (status.cbStatus & GR_TABLE_LOCKED) != 0);
    m_TableFrame.SetTablePlaying(status.wTableID, (status.cbStatus & GR_TABLE_PLAYING) != 0);
}

void CRoomFormView::OnGoldTable(const CMD_GR_GoldTable& gold) {
    if (gold.wTableID >= m_RoomInfo.wTableCount) {
        return;
    }
    if (ITableView* table = m_TableFrame.GetTableView(gold.wTableID); table != nullptr) {
        char owner[sizeof(gold.szOwner) + 1]{};
        std::memcpy(owner, gold.szOwner, sizeof(gold.szOwner));
        table->SetGoldTable(gold.cbFlag != 0, owner);
    }
    // The own gold table is the one the own user holds.
    const CUserItem* own = m_Context.pOwnUser;
    // A cleared table clears the own gold table only when it is that table.
    if (gold.cbFlag != 0 && own != nullptr && std::strncmp(gold.szOwner, own->m_szName, sizeof(gold.szOwner)) == 0) {
        m_wOwnGoldTable = gold.wTableID;
    } else if (gold.cbFlag == 0 && gold.wTableID == m_wOwnGoldTable) {
        m_wOwnGoldTable = TABLE_NO_TABLE;
    }
}

void CRoomFormView::OnTableRecordShown(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case GR_SUB_MSG_BOARD:
        ShowRecord<CMD_GR_Msg_Board_Info>(data, size, [this](const auto& r) { m_TableFrame.UpdateMsgBoard(r); });
        break;
    case GR_SUB_BLESSING_TABLE:
        ShowRecord<CMD_GR_Blessing_Table>(data, size, [this](const auto& r) { m_TableFrame.UpdateBlessingTable(r); });
        break;
    case GR_SUB_MATCH_TABLE:
        ShowRecord<CMD_GR_Match_Table>(data, size, [this](const auto& r) { m_TableFrame.UpdateMatchTable(r); });
        break;
    default:
        break;
    }
}

void CRoomFormView::OnPlaceholderUsers(const CMD_GR_PlaceholderUsers& placeholders) {
    m_TableFrame.SetFreezeUsers(TRUE);
    m_TableFrame.ShowPlaceholderUsers(placeholders.wTableCount);
    m_wPlaceholderRows = placeholders.wRowCount;
    m_UserList.OnlineList().SetPlaceholderRows(m_wPlaceholderRows);
}

void CRoomFormView::OnSitResult(BYTE type, DWORD code) {
    m_Seats.OnSitResult(type, code);
}

void CRoomFormView::OnSeatProposal(const CMD_GR_SeatProposal& proposal) {
    m_Seats.OnSeatProposal(proposal);
}

void CRoomFormView::FindSeat(int mode, int sitAtOnce) {
    m_Seats.FindSeat(mode, sitAtOnce);
}

BOOL CRoomFormView::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDM_SIT_HERE: m_Seats.OnSitHere(); return TRUE;
    case IDM_TABLE_PASSWORD: m_Seats.OnTablePassword(); return TRUE;
    case IDM_AUTO_SEAT:
    case IDM_CONDITION_SEAT:
        m_Seats.ResetProposalTries();
        m_Seats.AutoSeat(LOWORD(wParam) == IDM_CONDITION_SEAT, g_RoomOptions.bSitImmediately);
        return TRUE;
    default: return OnUserCommand(LOWORD(wParam)) || CDialog::OnCommand(wParam, lParam);
    }
}

// ---- IRoomSeatHost ----

LONG CRoomFormView::GetGameCount(const CUserItem& user) {
    return m_UserManage.GetScoreParser()->GetTotal(user);
}

BOOL CRoomFormView::SendUserData(BYTE subCmdID, const void* data, WORD size) {
    return m_Link.SendCommand(data, size, GR_MAIN_USER, subCmdID, 0);
}

void CRoomFormView::SendSeatForUser(DWORD userID, WORD tableID, BYTE chairID) {
    CMD_GR_SeatForUser seat{};
    seat.lValue = static_cast<LONG>(userID);
    seat.wTableID = tableID;
    seat.cbChairID = chairID;
    SendUserData(GR_SUB_SEAT_FOR_USER, &seat, sizeof(seat));
}

void CRoomFormView::PostTablePassword() {
    PostMessage(WM_COMMAND, IDM_TABLE_PASSWORD, 0);
}

BOOL CRoomFormView::AskTablePassword(WORD tableID, LPCSTR carried, char (&password)[16]) {
    return CDlgTablePass::Ask(this, tableID, carried, password);
}

void CRoomFormView::ShowFindTable() {
    if (m_pFindTable == nullptr) {
        m_pFindTable = std::make_unique<CDlgFindTable>(&m_Context, &m_Seats);
    }
    m_pFindTable->ShowOnTop(this);
}

void CRoomFormView::CloseMirrorWindows() {
    if (m_pInvite != nullptr && m_pInvite->GetSafeHwnd() != nullptr) {
        m_pInvite->DestroyWindow();
    }
    if (m_pFindTable != nullptr && m_pFindTable->GetSafeHwnd() != nullptr) {
        m_pFindTable->PostMessage(WM_CLOSE, 0, 0);
    }
}

void CRoomFormView::TrackMenu(HMENU menu) {
    POINT at{};
    GetCursorPos(&at);
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
}

