// The room's tables: its table view, laid out below the title, kept in step with the server's
// users and tables, and the seat logic behind its clicks, menus and seat commands.

#include "lobby/room/RoomTables.h"

#include "lobby/core/options/RoomOptions.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/core/wire/RoomProtocol.h"
#include "lobby/room/DlgFindTable.h"
#include "lobby/room/GameUserManage.h"
#include "lobby/room/RoomContext.h"
#include "lobby/room/RoomPartHost.h"
#include "platform/mfc/MessageBoxTypes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A record of main 153 for the table view. The dispatcher checked each record's minimum length; the
// copy gives it its alignment.
template <class Record, class Update> void ShowRecord(const void* data, WORD size, Update update) {
    // A record that is too short is dropped; of a longer one only the leading part that fits the
    // structure is read.
    if (size >= sizeof(Record)) {
        Record record{};
        std::memcpy(&record, data, sizeof(record));
        update(record);
    }
}

// The server's placeholders of a seat-allocation table have the user ids 0 to 5.
constexpr DWORD kLastPlaceholderID = 5;

} // namespace

// Only connects the parts. The windows are made in CreateTables, and until then LayOutTables finds
// no handle and does nothing.
CRoomTables::CRoomTables(IRoomPartHost& room, IRoomTablesHost& host, IRoomSeatHost& seatHost, CWnd& window,
                         tagRoomContext& context, CGameUserManage& users, RoomAlive alive)
    : m_Room(room), m_Host(host), m_Window(window), m_Context(context), m_UserManage(users),
      m_IsRoomAlive(std::move(alive)), m_TableFrame(&context), m_Seats(seatHost, m_TableFrame) {}

CRoomTables::~CRoomTables() = default;

void CRoomTables::CreateTables() {
    // Both pointers are in the context before the view's window is created, so code reached during
    // the creation can already find them.
    m_Context.pTableFrameView = &m_TableFrame;
    m_Context.pTableFrameHandle = &m_Seats;
    m_TableFrame.CreateTableFrame(&m_Window, IDC_ROOM_TABLES);
    m_TableScroll.SkinWindow(&m_TableFrame, g_GlobalSettings.GetSkinPath("\\Common\\SCROLL_BAR.bmp"));
    m_TableFrame.SetSeatForUserHandler(
        [this](DWORD userID, WORD tableID, BYTE chairID) { SendSeatForUser(userID, tableID, chairID); });
    // The first layout is done by hand from the present client size; it has to follow the creation
    // because LayOutTables needs the window handle.
    RECT client{};
    m_Window.GetClientRect(&client);
    LayOutTables(client.right - client.left, client.bottom - client.top);
}

void CRoomTables::LayOutTables(int cx, int cy) {
    if (m_TableFrame.GetSafeHwnd() != nullptr) {
        const int top = m_Host.TablesTop();
        // One pixel all round stays free for the area's frame.
        GetTablePlace().MoveWindow(1, top, std::max(m_Host.TableAreaRight(cx) - 2, 0),
                                   std::max(cy - top - 1, 0));
        // The scroll bars follow the new size, so they are updated after the move.
        m_TableScroll.UpdateScrollBars();
    }
}

// Builds the tables and returns true, or ends the room and returns false. After false the caller
// must not count on this object, since the room may have gone while the error box was open.
bool CRoomTables::InitTables(const CMD_GR_RoomInfo& info) {
    std::string error;
    if (m_TableFrame.InitTableFrame(info.wTableCount, info.cbChairCount, &error)) {
        // Room information sent again with other tables: the seated players sit on them again.
        std::vector<CUserItem*> seated;
        for (WORD table = 0; table < info.wTableCount; ++table) {
            seated.clear();
            m_UserManage.GetTableUsers(table, seated);
            for (CUserItem* user : seated) {
                // A user is put back only on a chair the new layout has: with four chairs, chair 4
                // is left out. Onlookers carry a table and chair as well but do not occupy the
                // seat, and a chair already taken keeps its player.
                if (user->m_cbChairID < info.cbChairCount && user->m_cbStatus >= US_SIT &&
                    user->m_cbStatus != US_LOOKON &&
                    m_TableFrame.GetChairUser(table, user->m_cbChairID) == nullptr) {
                    m_TableFrame.SetChairUser(table, user->m_cbChairID, user);
                }
            }
        }
        return true;
    }
    // A room without its tables is of no use: the link ends here, so that nothing more of the
    // server is taken, the person reads why, and the room goes once the box is closed.
    m_bTablesFailed = true;
    m_Room.CloseLinkForServer();
    // The check is copied to a local because this object may be destroyed while the box is open;
    // afterwards m_Room is used only if the copy says the room still exists. Without an error text
    // there is no box, but the room is still asked to close.
    const RoomAlive alive = m_IsRoomAlive;
    if (!error.empty()) {
        m_Room.ShowRoomMessage(error.c_str(), MB_ICONERROR);
    }
    if (alive()) {
        m_Room.AskToBeClosed();
    }
    return false;
}

// Expects the user's fields to hold the new seat already, with the old one passed separately. The
// old chair is cleared before the new one is set, so a change of status on the same chair ends
// with the user shown there and not with an empty chair.
void CRoomTables::MoveChairUser(CUserItem& user, WORD oldTable, BYTE oldChair) {
    // The old chair is emptied only while it still shows this user; if another player has been put
    // there meanwhile, that player stays.
    if (oldTable != TABLE_NO_TABLE && oldChair != TABLE_NO_CHAIR &&
        m_TableFrame.GetChairUser(oldTable, oldChair) == &user) {
        m_TableFrame.SetChairUser(oldTable, oldChair, nullptr);
    }
    // A user who stood up has no table, and an onlooker holds no chair, so for both only the
    // clearing above takes effect.
    if (user.m_wTableID != TABLE_NO_TABLE && user.m_cbChairID != TABLE_NO_CHAIR &&
        user.m_cbStatus >= US_SIT && user.m_cbStatus != US_LOOKON) {
        m_TableFrame.SetChairUser(user.m_wTableID, user.m_cbChairID, &user);
    }
    // A change of the own user settles any pending seat request and moves the focus to the new
    // table, or to TABLE_NO_TABLE after standing up.
    if (&user == m_Context.pOwnUser) {
        m_Seats.OnOwnStatusChange();
        m_TableFrame.SetFocusTable(user.m_wTableID);
    }
}

void CRoomTables::LookOnAtSeat(WORD tableID, BYTE chairID) {
    const CUserItem* own = m_Context.pOwnUser;
    const CMD_GR_RoomInfo& info = m_Host.GetRoomInfo();
    // The indices are checked against the room information before the view is asked for the chair.
    if (own == nullptr || tableID >= info.wTableCount || chairID >= info.cbChairCount) {
        return;
    }
    const CUserItem* seated = m_TableFrame.GetChairUser(tableID, chairID);
    // Only a chair held by somebody else is passed on; a free chair or the own one does nothing
    // here. The chair click then applies the seat logic's usual rules.
    if (seated != nullptr && seated != own) {
        m_Seats.OnChairClick(tableID, chairID, FALSE);
    }
}

void CRoomTables::OnTableStatus(const CMD_GR_TableStatus& status) {
    // Each status replaces both states: a bit that is not set unlocks the table or ends its
    // playing display, so a message must carry both bits as they now stand.
    m_TableFrame.SetTableLocked(status.wTableID, (status.cbStatus & GR_TABLE_LOCKED) != 0);
    m_TableFrame.SetTablePlaying(status.wTableID, (status.cbStatus & GR_TABLE_PLAYING) != 0);
}

void CRoomTables::OnGoldTable(const CMD_GR_GoldTable& gold) {
    if (gold.wTableID >= m_Host.GetRoomInfo().wTableCount) {
        return;
    }
    if (ITableView* table = m_TableFrame.GetTableView(gold.wTableID); table != nullptr) {
        // The owner's name can fill its field without a terminator; the extra zeroed byte of the
        // buffer supplies one.
        char owner[sizeof(gold.szOwner) + 1]{};
        std::memcpy(owner, gold.szOwner, sizeof(gold.szOwner));
        table->SetGoldTable(gold.cbFlag != 0, owner);
    }
    // The own gold table is the one the own user holds.
    const CUserItem* own = m_Context.pOwnUser;
    // A cleared table clears the own gold table only when it is that table.
    if (gold.cbFlag != 0 && own != nullptr &&
        std::strncmp(gold.szOwner, own->m_szName, sizeof(gold.szOwner)) == 0) {
        m_wOwnGoldTable = gold.wTableID;
    } else if (gold.cbFlag == 0 && gold.wTableID == m_wOwnGoldTable) {
        m_wOwnGoldTable = TABLE_NO_TABLE;
    }
}

void CRoomTables::OnTableRecord(BYTE subCmdID, const void* data, WORD size) {
    switch (subCmdID) {
    case GR_SUB_MSG_BOARD:
        ShowRecord<CMD_GR_Msg_Board_Info>(data, size,
                                          [this](const auto& r) { m_TableFrame.UpdateMsgBoard(r); });
        break;
    case GR_SUB_BLESSING_TABLE:
        ShowRecord<CMD_GR_Blessing_Table>(data, size,
                                          [this](const auto& r) { m_TableFrame.UpdateBlessingTable(r); });
        break;
    case GR_SUB_MATCH_TABLE:
        ShowRecord<CMD_GR_Match_Table>(data, size,
                                       [this](const auto& r) { m_TableFrame.UpdateMatchTable(r); });
        break;
    default:
        break;
    }
}

void CRoomTables::OnPlaceholderUsers(const CMD_GR_PlaceholderUsers& placeholders) {
    // The two counts go different ways: the number of tables to the view, the number of rows to
    // the host, with a copy kept here.
    m_TableFrame.SetFreezeUsers(TRUE);
    m_TableFrame.ShowPlaceholderUsers(placeholders.wTableCount);
    m_wPlaceholderRows = placeholders.wRowCount;
    m_Host.SetPlaceholderRows(m_wPlaceholderRows);
}

void CRoomTables::RemovePlaceholderUsers() {
    // Goes through the six ids 0 to 5 and skips those without a user, so calling it again does no
    // harm.
    for (DWORD id = 0; id <= kLastPlaceholderID; ++id) {
        CUserItem* user = m_UserManage.FindUserById(id);
        if (user == nullptr) {
            continue;
        }
        // The chair is cleared only if it shows this very placeholder, so a real player who has
        // taken it remains.
        if (user->m_wTableID != TABLE_NO_TABLE &&
            m_TableFrame.GetChairUser(user->m_wTableID, user->m_cbChairID) == user) {
            m_TableFrame.SetChairUser(user->m_wTableID, user->m_cbChairID, nullptr);
        }
        m_Host.RemoveListedUser(*user);
        // Removal from the user manager comes last, because the chair and the list entry are
        // cleared through the user item, which must still be valid then.
        m_UserManage.RemoveUser(id);
    }
}

// TRUE means the command belonged to the seats and was handled; FALSE leaves any other id to the
// caller.
BOOL CRoomTables::OnSeatCommand(UINT id) {
    switch (id) {
    case IDM_SIT_HERE:
        m_Seats.OnSitHere();
        return TRUE;
    case IDM_TABLE_PASSWORD:
        m_Seats.OnTablePassword();
        return TRUE;
    case IDM_AUTO_SEAT:
    case IDM_CONDITION_SEAT:
        // A command given by the player starts a new search, so the count of proposal tries begins
        // at zero again. The two commands differ only in whether the conditions dialog opens
        // first.
        m_Seats.ResetProposalTries();
        m_Seats.AutoSeat(id == IDM_CONDITION_SEAT, g_RoomOptions.bSitImmediately);
        return TRUE;
    default:
        return FALSE;
    }
}

void CRoomTables::ShowFindTable() {
    // Built on first use and kept, so later calls show the same dialog again.
    if (m_pFindTable == nullptr) {
        m_pFindTable = std::make_unique<CDlgFindTable>(&m_Context, &m_Seats);
    }
    m_pFindTable->ShowOnTop(&m_Window);
}

LONG CRoomTables::GetGameCount(const CUserItem& user) {
    return m_UserManage.GetScoreParser()->GetTotal(user);
}

BOOL CRoomTables::SendUserData(BYTE subCmdID, const void* data, WORD size) {
    // Sends under the user main command and hands back the room's own result.
    return m_Room.SendRoomCommand(GR_MAIN_USER, subCmdID, data, size);
}

// Reached through the handler set in CreateTables. The user id travels in the record's signed
// lValue field, hence the cast.
void CRoomTables::SendSeatForUser(DWORD userID, WORD tableID, BYTE chairID) {
    CMD_GR_SeatForUser seat{};
    seat.lValue = static_cast<LONG>(userID);
    seat.wTableID = tableID;
    seat.cbChairID = chairID;
    SendUserData(GR_SUB_SEAT_FOR_USER, &seat, sizeof(seat));
}
