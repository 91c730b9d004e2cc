// The bar's side of voice calls: it keeps the lobby's one voice window, and hands the window's
// messages to the open room whose server id the call holds; with that room gone nothing is sent.

#include "lobby/bar/DlgControlBar.h"
#include "lobby/room/RoomFormView.h"
#include "lobby/services/DlgVoip.h"

CDlgVoip& CDlgControlBar::GetVoipWindow() {
    if (!m_pVoip) {
        m_pVoip = std::make_unique<CDlgVoip>();
        m_pVoip->SetSignalling(this);
    }
    return *m_pVoip;
}

namespace {

template <typename Send> BOOL SendInCallRoom(CDlgControlBar& bar, Send send) {
    CRoomFormView* room = bar.FindRoomByServer(bar.GetVoipWindow().m_wVoipServerID);
    return room != nullptr ? send(*room) : FALSE;
}

} // namespace

BOOL CDlgControlBar::VoipSendAnswer(BYTE accept) {
    return SendInCallRoom(*this,
                          [accept](CRoomFormView& room) { return room.GetVoip().SendVoipAnswer(accept); });
}

BOOL CDlgControlBar::VoipSendReady(int answeringSide) {
    return SendInCallRoom(
        *this, [answeringSide](CRoomFormView& room) { return room.GetVoip().SendVoipReady(answeringSide); });
}

BOOL CDlgControlBar::VoipSendCancel() {
    return SendInCallRoom(*this, [](CRoomFormView& room) { return room.GetVoip().SendVoipCancel(); });
}

BOOL CDlgControlBar::VoipSendHangUp(int reason) {
    return SendInCallRoom(*this,
                          [reason](CRoomFormView& room) { return room.GetVoip().SendVoipHangUp(reason); });
}
