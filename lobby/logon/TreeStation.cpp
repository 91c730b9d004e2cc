#include "lobby/logon/TreeStation.h"

BOOL CTreeStation::SetOnlineCount(int count) {
    if (m_hItem == nullptr || TreeControl() == nullptr || count == m_nOnline) {
        return FALSE;
    }
    m_nOnline = count; // stations show their name only
    return TRUE;
}
