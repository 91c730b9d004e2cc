// The room's part in the recent partners and the SMS pages: the players of each game the own user
// starts, and the SMS the server announces.
#include "lobby/room/RoomFormView.h"

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/services/DlgMobileMessage.h"
#include "lobby/services/DlgMsgSystem.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Time.h"

#include <string>

namespace {

constexpr int kSmsNoticeMs = 1500;

} // namespace

void CRoomFormView::RecordGamePartners() {
    const CUserItem* own = m_Context.pOwnUser;
    if (own == nullptr || own->m_wTableID == TABLE_NO_TABLE) {
        return;
    }
    SYSTEMTIME now{};
    GetLocalTime(&now);
    const std::string time = platform::FormatString("%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth,
                                                    now.wDay, now.wHour, now.wMinute, now.wSecond);
    CDlgMsgSystem& partners = MsgSystem();
    for (BYTE chair = 0; chair < m_Tables.GetTableFrame().GetChairCount(); ++chair) {
        const CUserItem* user = m_Tables.GetTableFrame().GetChairUser(own->m_wTableID, chair);
        if (user == nullptr || user->m_dwUserID == own->m_dwUserID) {
            continue;
        }
        tagRecentGameUser row{};
        row.dwUserID = user->m_dwUserID;
        platform::CopyGbk(row.szName, user->m_szName);
        platform::CopyGbk(row.szKindName, m_szKindName);
        platform::CopyGbk(row.szRoomName, GetRoomName());
        platform::CopyGbk(row.szTime, time);
        partners.AddRecentUser(row, FALSE);
    }
    partners.SaveRecentUsers();
}

void CRoomFormView::OnMobileMessage(LONG messageID) {
    g_GlobalSettings.ShowGlobalMessage("你有一条手机短信，请注意查收", kSmsNoticeMs, 0);
    // One window per SMS; it deletes itself when closed.
    auto* window = new CDlgMobileMessage(1, nullptr);
    window->ShowShortMessage(static_cast<int>(messageID));
    if (window->GetSafeHwnd() == nullptr) {
        delete window;
    }
}
