// What the room's message parts see of it.

#include "lobby/room/RoomPartBridge.h"

#include "lobby/core/widgets/MessageHandle.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/room/DlgFindPlayer.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomSystemMessages.h"

#include <cstring>

LPCSTR CRoomPartBridge::GetRoomName() {
    return m_Room.GetRoomName();
}

DWORD CRoomPartBridge::GetGameKind() {
    return m_Room.m_Context.dwGameKind;
}

LONG CRoomPartBridge::GetRoomState() {
    return m_Room.m_lState;
}

CUserItem* CRoomPartBridge::GetOwnUser() {
    return m_Room.m_Context.pOwnUser;
}

int CRoomPartBridge::ShowRoomMessage(LPCSTR text, UINT flags) {
    return m_Room.ShowMessage(text, flags);
}

IMessageHandle* CRoomPartBridge::GetChatWriter() {
    return m_Room.m_Context.pMessageHandle;
}

IChatView* CRoomPartBridge::GetChatView() {
    return m_Room.m_TalkBar.GetChatView();
}

// Turns the filter's result into a plain TRUE or FALSE.
BOOL CRoomPartBridge::AcceptChatFrom(WORD userIndex) {
    return m_Room.m_TalkBar.AcceptMessage(userIndex) != 0;
}

BOOL CRoomPartBridge::SendRoomCommand(BYTE main, BYTE sub, const void* data, WORD size) {
    // The link takes the data and size before the two command codes, the reverse of this method's
    // order.
    return m_Room.m_Link.SendCommand(data, size, main, sub, 0);
}

// Here 0 means sent, unlike SendRoomCommand, whose BOOL must not be tested the same way.
int CRoomPartBridge::SendFrameCommand(BYTE command, const void* data, int size) {
    return m_Room.m_FrameLink.SendFrameCommand(command, data, size);
}

void CRoomPartBridge::ShowStripText(LPCSTR text) {
    // The strip may have been left without a window by CreatePageTop; the text is then dropped.
    if (CDlgAdBar& strip = m_Room.m_PageTop.GetAdBar(); strip.GetSafeHwnd() != nullptr) {
        strip.ShowSystemMessage(text);
    }
}

void CRoomPartBridge::OpenServerPage(LPCSTR url, BYTE action) {
    tagWebOpenInfo page{};
    // The copy stops one short of the buffer in a zeroed struct, so a longer address is cut but
    // still ends in a null.
    std::strncpy(page.szUrl, url, sizeof(page.szUrl) - 1);
    // Any action other than 1 goes to the browser mode, not just 2.
    page.cbMode = action == 1 ? LS_WEB_MODE_PLACE : LS_WEB_MODE_BROWSER;
    m_Room.m_PlugIns.OnSysWeb(page);
}

// The link is closed without a notification, so the follow-up is done here: the delay probe's
// timer stops and the chat gets the closing line.
void CRoomPartBridge::CloseLinkForServer() {
    m_Room.m_Link.Close(FALSE, 0);
    m_Room.KillTimer(ROOM_TIMER_DELAY_PROBE);
    ForwardMessageToSink(m_Room.m_TalkBar.GetChatView(), CRoomSystemMessages::kLinkClosedText, TRUE, 0);
}

void CRoomPartBridge::AskToBeClosed() {
    if (m_Room.m_hWnd != nullptr) {
        // Posted, not called, so that the message being handled can finish before the room goes.
        // Without a window there is no queue to post to, and the room closes within the call.
        m_Room.PostMessage(WM_ROOM_DELETE, 0, 0);
    } else {
        m_Room.CloseThroughOwner();
    }
}

// Closes within the call, unlike AskToBeClosed, so a caller should not count on the room
// afterwards.
void CRoomPartBridge::CloseThroughOwner() {
    m_Room.CloseThroughOwner();
}

BOOL CRoomPartBridge::InviteUser(CUserItem& user) {
    return m_Room.m_UserCommands.InviteUser(user);
}

CUserItem* CRoomPartBridge::GetSelectedUser() {
    return m_Room.m_UserCommands.SelectedUser();
}

// Refits the pane alone at the room's present size; the pane's splitter, the tables and the page
// top stay as they are.
void CRoomPartBridge::LayOutRightPane() {
    CRect client;
    m_Room.GetClientRect(&client);
    m_Room.m_Pane.LayOutRightPane(client.Width(), client.Height());
}

const CMD_GR_RoomInfo& CRoomPartBridge::GetRoomInfo() {
    return m_Room.m_RoomInfo;
}

int CRoomPartBridge::TablesTop() {
    return CRoomPageTop::TablesTop();
}

int CRoomPartBridge::TableAreaRight(int cx) {
    return m_Room.m_Pane.TableAreaRight(cx);
}

void CRoomPartBridge::SetPlaceholderRows(WORD rows) {
    m_Room.m_UserList.OnlineList().SetPlaceholderRows(rows);
}

// Both windows find their rows by the user's address, so this belongs before the user object is
// freed. The find window may not exist.
void CRoomPartBridge::RemoveListedUser(CUserItem& user) {
    m_Room.m_UserList.RemoveUser(&user);
    // The find window lists rows of its own that point at the user, as a leave tells it.
    if (CDlgFindPlayer* finder = m_Room.m_UserCommands.GetFindPlayerWindow()) {
        finder->RemovePlayer(&user);
    }
}

// Reached from the pane's layout once its splitter stands, so TableAreaRight already gives the new
// edge.
void CRoomPartBridge::LayOutTables(int cx, int cy) {
    m_Room.m_Tables.LayOutTables(cx, cy);
}

void CRoomPartBridge::LayOutPageTop(int cx) {
    m_Room.m_PageTop.LayOutPageTop(cx);
}

BOOL CRoomPartBridge::IsSeatAllocation() {
    return m_Room.m_bSeatAllocation;
}

WORD CRoomPartBridge::GetOwnGoldTable() {
    return m_Room.m_Tables.GetOwnGoldTable();
}

LONG CRoomPartBridge::GetGameCount(const CUserItem& user) {
    return m_Room.m_Tables.GetGameCount(user);
}

void CRoomPartBridge::OnAllocatedSeat() {
    m_Room.m_Boxes.CloseSeatWaitBox();
}

// Clears the own user's seat in the local record and takes the placeholder users off the tables;
// no command is sent from here.
void CRoomPartBridge::OnAllocatedSeatLeft(CUserItem& own) {
    own.m_wTableID = TABLE_NO_TABLE;
    own.m_cbChairID = TABLE_NO_CHAIR;
    m_Room.m_Tables.RemovePlaceholderUsers();
}

// Partners are looked up by the own user's table, so this has to run while that table is still
// set: after OnAllocatedSeatLeft it would record nobody.
void CRoomPartBridge::RecordGamePartners() {
    m_Room.RecordGamePartners();
}

void CRoomPartBridge::OnFrameDialogReply(const BYTE* data, int size) {
    m_Room.m_Boxes.OnFrameDialogReply(data, size);
}

void CRoomPartBridge::OnFrameLobbyCommand(BYTE command, const BYTE* data, int size) {
    m_Room.OnFrameLobbyCommand(command, data, size);
}
