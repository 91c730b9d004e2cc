// What the room's message parts see of it.

#include "lobby/core/widgets/MessageHandle.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/room/RoomOwner.h"
#include "lobby/room/RoomSystemMessages.h"
#include "lobby/core/wire/LogonProtocol.h"

#include <cstring>

IChatView* CRoomFormView::CPartHost::GetChatView() {
    return m_Room.m_TalkBar.GetChatView();
}

BOOL CRoomFormView::CPartHost::AcceptChatFrom(WORD userIndex) {
    // Reduces the talk bar's answer to TRUE or FALSE.
    return m_Room.m_TalkBar.AcceptMessage(userIndex) != 0;
}

BOOL CRoomFormView::CPartHost::SendRoomCommand(BYTE main, BYTE sub, const void* data, WORD size) {
    return m_Room.m_Link.SendCommand(data, size, main, sub, 0);
}

int CRoomFormView::CPartHost::SendFrameCommand(BYTE command, const void* data, int size) {
    // Goes through the room's own SendFrameCommand and hands its result back unchanged.
    return m_Room.SendFrameCommand(command, data, size);
}

void CRoomFormView::CPartHost::ShowStripText(LPCSTR text) {
    // Without a strip window the text is dropped.
    if (m_Room.m_AdBar.GetSafeHwnd() != nullptr) {
        m_Room.m_AdBar.ShowSystemMessage(text);
    }
}

void CRoomFormView::CPartHost::OpenServerPage(LPCSTR url, BYTE action) {
    tagWebOpenInfo page{};
    // The zeroed struct and the spare last byte keep the address terminated even when it is cut to
    // fit.
    std::strncpy(page.szUrl, url, sizeof(page.szUrl) - 1);
    page.cbMode = action == 1 ? LS_WEB_MODE_PLACE : LS_WEB_MODE_BROWSER;
    m_Room.OnSysWeb(page);
}

// Closes the link first, then stops the delay probe's timer and writes the closing line to the
// chat.
void CRoomFormView::CPartHost::CloseLinkForServer() {
    m_Room.m_Link.Close(FALSE, 0);
    m_Room.KillTimer(ROOM_TIMER_DELAY_PROBE);
    ForwardMessageToSink(m_Room.m_TalkBar.GetChatView(), CRoomSystemMessages::kLinkClosedText, TRUE, 0);
}

void CRoomFormView::CPartHost::AskToBeClosed() {
    // With a window the close is queued, so the current handler returns first; without one it
    // happens at once.
    if (m_Room.m_hWnd != nullptr) {
        m_Room.PostMessage(WM_ROOM_DELETE, 0, 0);
    } else {
        m_Room.CloseThroughOwner();
    }
}
