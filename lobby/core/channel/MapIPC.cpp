/*
 * Shows a message box when the channel cannot be opened.
 */
#include "lobby/core/channel/MapIPC.h"

#include "platform/mfc/MessageBox.h"

void CMapIPC::OnOpenError() {
    AfxMessageBox("Error : InitIPc() : error occur 0");
}
