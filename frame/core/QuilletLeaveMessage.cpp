// The title bar's leave-message button: the player picks a phrase and a payment for his table's
// board in the leave-message window; on OK the core sends the choice to the room.

#include "frame/core/DlgLeaveMsg.h"
#include "frame/core/Quillet.h"
#include "frame/core/QuilletDlg.h"

void CQuilletDlg::OnLeaveMessage() {
    if (m_pCore == nullptr) {
        return;
    }
    CDlgLeaveMsg dialog(this);
    dialog.SetTableNumber(static_cast<WORD>(m_pCore->GetLocalTableID()));
    if (dialog.DoModal() == IDOK) {
        m_pCore->PostLeaveMessage(dialog.GetPaymentCode(), dialog.GetChosenPhrase());
    }
}
