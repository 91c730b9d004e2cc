// The own user's change of password, face or signature, sent as a one-shot request of the log-on
// link. The options dialogs and the user card hand the record over.

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/LogonCodec.h"
#include "lobby/logon/MissionChangeInfo.h"
#include "lobby/logon/PlaceFormView.h"
#include "platform/base/Gbk.h"

tagSecurityOption CPlaceFormView::OwnSecurityOption() {
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    tagSecurityOption option;
    option.wFaceID = user.wFaceID;
    platform::CopyGbk(option.szSignature, user.szSignature);
    return option;
}

BOOL CPlaceFormView::ChangeUserInfo(const tagSecurityOption& option) {
    const tagLogonUserInfo& user = g_GlobalSettings.m_LogonUser;
    if (user.dwUserID == 0) {
        return FALSE;
    }
    const CMD_LS_ChangeInfo request =
        CLogonCodec::EncodeChangeInfo(user.dwUserID, user.szAccount, user.szLogonKey, option.szNewPassword,
                                      option.szSignature, option.wFaceID);
    GetLink().AddMission(new CMissionChangeInfo(&GetSocketLine(), request));
    return TRUE;
}
