#include "lobby/logon/MissionLogon.h"

#include "lobby/core/link/LinkInterfaces.h"
#include "lobby/core/wire/LogonProtocol.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/LogonWindow.h"

int CMissionLogon::Execute() {
    if (m_pLogonWindow == nullptr) {
        return 0;
    }
    // The status tells of a request on its way; a type without one (or a refused send) shows none.
    if (m_pLogonWindow->SendLogonRequest(m_pSocketLine)) {
        m_pLogonWindow->SetStatusText("正在验证用户信息...");
    }
    return 1;
}
