// The room as its seat logic sees it: state and records are the room's, the windows it opens for
// the seats (the password box, the seat-wait box, the find-table window, the table menus) belong
// to the room's window.

#include "lobby/room/RoomSeatBridge.h"

#include "lobby/room/DlgFindTable.h"
#include "lobby/room/DlgInvite.h"
#include "lobby/room/DlgTablePass.h"
#include "lobby/room/RoomBusyScope.h"
#include "lobby/room/RoomFormView.h"
#include "platform/controls/MenuApi.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"

LONG CRoomSeatBridge::GetRoomState() {
    return m_Room.m_lState;
}

CUserItem* CRoomSeatBridge::GetOwnUser() {
    return m_Room.m_Context.pOwnUser;
}

const CMD_GR_RoomInfo& CRoomSeatBridge::GetRoomInfo() {
    return m_Room.m_RoomInfo;
}

WORD CRoomSeatBridge::GetOwnNetDelay() {
    return m_Room.m_wNetDelay;
}

const tagRuleOptions& CRoomSeatBridge::GetRuleOptions() {
    return m_Room.m_RuleOption.m_Rules;
}

LONG CRoomSeatBridge::GetGameCount(const CUserItem& user) {
    return m_Room.m_Tables.GetGameCount(user);
}

int CRoomSeatBridge::ShowMessage(LPCSTR text, UINT flags) {
    return m_Room.ShowMessage(text, flags);
}

// The tables do the sending, and their result is returned unchanged to the seat logic.
BOOL CRoomSeatBridge::SendUserData(BYTE subCmdID, const void* data, WORD size) {
    return m_Room.m_Tables.SendUserData(subCmdID, data, size);
}

// Posted and not sent, so the call returns before the dialog opens. CheckSitDown relies on this:
// it stores the clicked seat, asks for the dialog and ends its own attempt first.
void CRoomSeatBridge::PostTablePassword() {
    m_Room.PostMessage(WM_COMMAND, IDM_TABLE_PASSWORD, 0);
}

BOOL CRoomSeatBridge::AskTablePassword(WORD tableID, LPCSTR carried, char (&password)[16]) {
    // Declared before the return expression, so it lives until Ask has returned and covers the
    // whole time the dialog is open.
    const CRoomBusyScope busy(m_Room.m_nDispatchDepth);
    return CDlgTablePass::Ask(&m_Room, tableID, carried, password);
}

BOOL CRoomSeatBridge::IsRoomValid() {
    // The address is tested first, and the window handle is read just when that test passes,
    // because reading it needs a live room object.
    return CRoomFormView::IsValidRoom(&m_Room) && m_Room.m_hWnd != nullptr;
}

void CRoomSeatBridge::ShowSeatWaitBox() {
    m_Room.m_Boxes.ShowSeatWaitBox();
}

void CRoomSeatBridge::ShowFindTable() {
    m_Room.m_Tables.ShowFindTable();
}

void CRoomSeatBridge::CloseMirrorWindows() {
    if (m_Room.m_pInvite != nullptr && m_Room.m_pInvite->GetSafeHwnd() != nullptr) {
        m_Room.m_pInvite->DestroyWindow();
    }
    if (CDlgFindTable* finder = m_Room.m_Tables.GetFindTableWindow();
        finder != nullptr && finder->GetSafeHwnd() != nullptr) {
        // Posted, so the finder closes after the current click has been handled; the click may
        // come from a mirror inside that very window. The invitation window above is destroyed at
        // once.
        finder->PostMessage(WM_CLOSE, 0, 0);
    }
}

// The cursor position is in screen coordinates, as TrackPopupMenu expects. Without TPM_RETURNCMD
// the choice arrives at the room window as WM_COMMAND, and the call returns once the menu has
// closed.
void CRoomSeatBridge::TrackMenu(HMENU menu) {
    POINT at{};
    GetCursorPos(&at);
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, m_Room.m_hWnd, nullptr);
}

void CRoomSeatBridge::OnUserListAction(CUserItem& user, int action) {
    m_Room.m_UserCommands.OnUserListAction(user, action);
}
