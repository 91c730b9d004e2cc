// The settings object's complaint form: the outside complaint component, created for the
// complaint server the log-on reply named, with the service's help page and the fixed topics,
// then told the caller's record, the member level and the logged-on user each time it is shown.

#include "components/QuerelDLL/Querel.h"
#include "lobby/core/loaders/QuerelHelper.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Format.h"

namespace {

// The help page of the complaint form on the service's web site.
constexpr LPCSTR kHelpPath = "/CorvaneJump/help/";

struct ComplaintTopic {
    LPCSTR title;
    LPCSTR description;
};

constexpr ComplaintTopic kTopics[] = {
    {"有人刷屏", "有玩家不停地向游戏大厅聊天区发恶意攻击，侮骂他人等有害信息，严重防害公共聊天环境"},
    {"有人超时不动", "1.同桌某玩家恶意拖延时间\r\n2.同桌某玩家因网络原因长时间断线未返回\r\n3."
                     "同桌某玩家不能出牌（或不能走棋，不能击球等情况）"},
    {"自已打牌动不了啦", "玩家自己不能出牌（或不能走棋，不能击球等情况）"},
    {"举报有人发布有害消息",
     "1.发布违反国家法规的信息\r\n2.发布假的中奖信息\r\n3.发布假的买卖信息\r\n4.发布假的广告信息"},
    {"围棋问题", "处于劣势玩家不肯清死子，故意拖延时间"},
    {"有人作弊",
     "1.有人利用非正常的手段，正在获得大量的游戏分数\r\n2."
     "有人利用一个帐号赢分，而另外一个帐号输分的方式来作弊\r\n3.有人利用多开大厅的方式进行同桌作弊"},
    {"申请比赛",
     "1.想在Vanto平台上申请比赛，但又不知道怎么申请\r\n2.申请比赛的条件是怎么样呢？时间需要多长？\r\n3."
     "想了解申请平台的情况"},
    {"游戏问题", "在游戏中遇到一些问题，不知道怎么处理，需要在线网管协助处理的"},
};

} // namespace

BOOL CGlobalSettings::ShowComplaintForm(ICallMethod* callMethod, LPCVOID position, int memberLevel) {
    CQuerelHelper* loader = m_pComponents != nullptr ? m_pComponents->ComplaintLoader() : nullptr;
    const BYTE* address = m_cbComplaintAddress;
    if ((address[0] | address[1] | address[2] | address[3]) == 0 || m_LogonUser.dwUserID == 0 ||
        loader == nullptr) {
        return FALSE;
    }
    if (!loader->IsLoaded()) {
        const std::string server =
            platform::FormatString("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
        if (!loader->Create(server.c_str(), m_wComplaintPort)) {
            return FALSE;
        }
        IQuerel* form = loader->GetInterface();
        const std::string help = GetServicePage(kHelpPath);
        form->SetHelpPage(help.c_str());
        for (const ComplaintTopic& topic : kTopics) {
            form->AddTopic(topic.title, topic.description);
        }
        form->SetHelpPage(help.c_str());
        form->SetCallMethod(callMethod);
    }
    IQuerel* form = loader->GetInterface();
    form->SetMemberLevel(memberLevel);
    form->SetPosition(position);
    // The log-on key may be the typed password: an outside form gets the account alone, never it.
    form->SetUser(m_LogonUser.szAccount, "");
    return TRUE;
}
