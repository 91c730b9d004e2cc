// The panel's own menu for one user of the table: props for him, chat, network check, kick,
// look-on, relations, his scores and the spectator options; and what its commands do.

#include "frame/core/GameModuleInterface.h"
#include "frame/core/LookonDialog.h"
#include "frame/core/RightViewSink.h"
#include "frame/panels/PanelGlobals.h"
#include "frame/panels/RightViewDlg.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/base/Format.h"
#include "platform/base/Gbk.h"
#include "platform/user/User.h"

#include "components/Zallit/PropertyOperate.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

enum : UINT {
    kTalk = 130,
    kStopTalk = 138,
    kCheckNetwork = 32773,
    kInformation = 32774,
    kKick = 109,
    kAllowLookon = 131,
    kDenyLookon = 132,
    kLike = 183,
    kDislike = 184,
    kDetails = 380,
    kAddFriend = 383,
    kLookonOptions = 399,
    kNoProps = 382,
    kMyProps = 400,
    kFirstProp = 401,
    kLastProp = 433,
    kReserved6 = 133,
    kVoiceCall = 381,
};

constexpr int kMaxPropRecords = 32;

// The prop list as the core copies it: a count byte, then the records.
struct PropList {
    BYTE count;
    tagPropertyItem items[kMaxPropRecords];
};

std::string NameOf(IClientUserInfo* user) {
    char name[64] = {};
    user->vtbl->GetUserName(user, name, sizeof(name));
    return name;
}

std::string Rate(double part, double total) {
    return platform::FormatString("%4.1f%%", part * 100 / total);
}

// The score line and the win and flee rates by the game's score mode.
struct ScoreTexts {
    std::string line;
    std::string winRate;
    std::string fleeRate;
};

ScoreTexts ScoreTextsOf(const int block[5], int scoreMode) {
    const int score = block[0];
    const int wins = block[1];
    const int losses = block[2];
    const int draws = block[3];
    const int flees = block[4];
    ScoreTexts out;
    if (scoreMode == 0) {
        const int total = wins + losses;
        out.line = platform::FormatString("积分:%d 胜:%d 失败:%d 总局数:%d", score, wins, losses, total);
        if (total > 0) {
            out.winRate = Rate(wins, total);
        }
    } else if (scoreMode == 2) {
        const int total = wins;
        out.line = platform::FormatString("积分:%d 总局数:%d", score, total);
        out.fleeRate = total != 0 ? Rate(losses, total) : "0.00%";
    } else {
        const int total = wins + losses + draws;
        out.line = platform::FormatString("积分:%d 胜:%d 和:%d 失败:%d 总局数:%d", score, wins, draws, losses, total);
        const int decided = wins + losses;
        out.winRate = decided > 0 ? Rate(wins, decided) : "0.00%";
        out.fleeRate = decided > 0 ? Rate(flees, decided) : "0.00%";
    }
    return out;
}

void AddPropItems(CMenu& menu, bool local) {
    const char* title = local ? "对自己使用道具" : "对 TA 使用道具";
    PropList props{};
    g_pRightViewSink->vtbl->GetOption(g_pRightViewSink, kOptionPropList, &props);
    const int count = std::min<int>(props.count, kMaxPropRecords);
    if (count == 0) {
        menu.AppendMenu(MF_STRING, kNoProps, title);
        return;
    }
    CMenu sub;
    sub.CreatePopupMenu();
    for (int i = 0; i < count; ++i) {
        char name[sizeof(props.items[i].szName) + 1] = {};
        std::memcpy(name, props.items[i].szName, sizeof(props.items[i].szName));
        const std::string quantity =
            props.items[i].nCount > 0 ? platform::FormatString("（数量：%d）", props.items[i].nCount) : "";
        sub.AppendMenu(MF_STRING, kFirstProp + i, platform::FormatString("%s %s", name, quantity.c_str()).c_str());
    }
    sub.AppendMenu(MF_STRING, kMyProps, "我的道具...");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), title);
}

} // namespace

BOOL CRightViewDlg::ShowUserMenu(WORD userIndex) {
    m_wMenuUser = userIndex;
    IClientUserInfo* user = frame::PanelUser(userIndex);
    if (userIndex == kEverybody || user == nullptr || g_pRightViewSink == nullptr) {
        return FALSE;
    }
    IRightViewSink* sink = g_pRightViewSink;
    const bool restricted = sink->vtbl->GetOption(sink, kOptionAutoSeat, nullptr) != 0;
    const bool local = userIndex == g_wLocalUserIndex;
    const std::string name = NameOf(user);
    const WORD target = sink->vtbl->GetChatTarget(sink);
    CMenu menu;
    menu.CreatePopupMenu();

    AddPropItems(menu, local);
    if (!local && target != userIndex && !restricted) {
        menu.AppendMenu(MF_STRING, kTalk, platform::FormatString("与 %s 交谈", name.c_str()).c_str());
    }
    if (IClientUserInfo* talking = target != kEverybody ? frame::PanelUser(target) : nullptr) {
        menu.AppendMenu(MF_STRING, kStopTalk, platform::FormatString("取消与 %s 交谈", NameOf(talking).c_str()).c_str());
    }
    const bool checking = user->vtbl->GetNetCheckTick(user) != 0;
    const std::string check =
        local ? (checking ? "正在检查自己的网络状况..." : "检查自己的网络状况")
              : platform::FormatString(checking ? "正在检查 %s 的网络状况..." : "检查 %s 的网络状况", name.c_str());
    menu.AppendMenu(MF_STRING | (checking ? MF_GRAYED : 0), kCheckNetwork, check.c_str());
    menu.AppendMenu(MF_STRING | (local ? MF_GRAYED : 0), kKick,
                    platform::FormatString("将 %s 踢出房间（会员特权）", name.c_str()).c_str());
    menu.AppendMenu(MF_SEPARATOR);

    char watched[64] = {};
    user->vtbl->GetLookonTarget(user, watched, sizeof(watched));
    if (!user->vtbl->IsPlayer(user) && std::strcmp(watched, m_szLocalName) == 0) {
        menu.AppendMenu(MF_STRING, kAllowLookon, platform::FormatString("允许 %s 观看", name.c_str()).c_str());
        menu.AppendMenu(MF_STRING, kDenyLookon, platform::FormatString("不允许 %s 观看", name.c_str()).c_str());
        menu.AppendMenu(MF_SEPARATOR);
    }
    if (!local && !restricted) {
        const int relation = user->vtbl->GetRelation(user);
        menu.AppendMenu(MF_STRING, kAddFriend, "加为好友...");
        menu.AppendMenu(MF_STRING | (relation == 1 ? MF_CHECKED : 0), kLike, "设为[喜爱]玩家");
        menu.AppendMenu(MF_STRING | (relation == 2 ? MF_CHECKED : 0), kDislike, "设为[厌恶]玩家");
        menu.AppendMenu(MF_SEPARATOR);
    }
    char club[64] = {};
    user->vtbl->GetClubName(user, club, sizeof(club));
    if (club[0] != '\0') {
        menu.AppendMenu(MF_STRING, kInformation, platform::FormatString("所属社团：%s", club).c_str());
        menu.AppendMenu(MF_SEPARATOR);
    }
    int block[5] = {};
    user->vtbl->GetScoreBlock(user, block, sizeof(block));
    const ScoreTexts scores = ScoreTextsOf(block, m_GameInfo.scoreMode);
    menu.AppendMenu(MF_STRING, kInformation, scores.line.c_str());
    char level[128] = {};
    g_pFrameCore->vtbl->GetUserLevelName(g_pFrameCore, userIndex, level, sizeof(level));
    std::string standing;
    for (const auto& [label, value] : {std::pair<const char*, std::string>{"级别: ", level},
                                       {" 胜率: ", scores.winRate},
                                       {" 逃跑: ", scores.fleeRate}}) {
        if (!value.empty()) {
            standing += label + value;
        }
    }
    menu.AppendMenu(MF_STRING, kInformation, standing.c_str());
    menu.AppendMenu(MF_STRING, kInformation,
                    platform::FormatString("网络延时: %d", user->vtbl->GetNetDelay(user)).c_str());
    if (!restricted) {
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, kDetails, "显示详细信息...");
    }
    menu.AppendMenu(MF_STRING, kLookonOptions, "设置旁观选项...");

    POINT cursor{};
    ::GetCursorPos(&cursor);
    const UINT chosen = ::TrackPopupMenu(menu.GetSafeHmenu(), TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0,
                                         m_hWnd, nullptr);
    if (chosen != 0) {
        OnUserMenuCommand(chosen);
    }
    return TRUE;
}

void CRightViewDlg::SendUserCommand(BYTE command) {
    if (m_wMenuUser != kEverybody) {
        frame::SendUserCommand(m_hWnd, command, m_wMenuUser);
    }
}

bool CRightViewDlg::OnUserMenuCommand(UINT id) {
    IRightViewSink* sink = g_pRightViewSink;
    if (sink == nullptr) {
        return false;
    }
    const WORD user = m_wMenuUser;
    const bool someoneElse = user != kEverybody && user != g_wLocalUserIndex;
    const auto toggledRelation = [user](int relation) {
        IClientUserInfo* info = frame::PanelUser(user);
        return info != nullptr && info->vtbl->GetRelation(info) == relation ? 0 : relation;
    };
    switch (id) {
    case kTalk:
        sink->vtbl->SetChatTarget(sink, user);
        SelectTarget(user);
        return true;
    case kStopTalk:
        sink->vtbl->SetChatTarget(sink, kEverybody);
        SelectTarget(kEverybody);
        return true;
    case kCheckNetwork:
        sink->vtbl->CheckNetwork(sink, user);
        return true;
    case kKick:
        if (someoneElse) {
            sink->vtbl->DoUserCommand(sink, kUserKick, user, 0);
        }
        return true;
    case kAllowLookon:
    case kDenyLookon:
        sink->vtbl->SetUserLookon(sink, user, id == kAllowLookon);
        return true;
    case kLike:
    case kDislike:
        if (someoneElse) {
            sink->vtbl->SetUserRelation(sink, user, toggledRelation(id == kLike ? 1 : 2));
        }
        return true;
    case kDetails:
        SendUserCommand(IPC_CMD_SHOW_USER_INFO);
        return true;
    case kAddFriend:
        SendUserCommand(IPC_CMD_ADD_FRIEND);
        return true;
    case kLookonOptions: {
        CLookonDialog options(static_cast<int>(sink->vtbl->GetOption(sink, kOptionLookonAllowed, nullptr)),
                              static_cast<int>(sink->vtbl->GetOption(sink, kOptionLookonFlag, nullptr)), this);
        if (options.DoModal() == IDOK) {
            sink->vtbl->DoUserCommand(sink, kUserLookonFlag, options.GetLookonFlags(), 0);
        }
        return true;
    }
    case kNoProps:
    case kMyProps:
        sink->vtbl->DoUserCommand(sink, kUserMyProps, 0, 0);
        return true;
    case kReserved6:
        sink->vtbl->Reserved6(sink);
        return true;
    case kVoiceCall:
        sink->vtbl->DoUserCommand(sink, kUserVoiceCall, user, 0);
        return true;
    default:
        if (id >= kFirstProp && id <= kLastProp) {
            sink->vtbl->DoUserCommand(sink, kUserUseProp, static_cast<INT_PTR>(id - kFirstProp), user);
            return true;
        }
        return false;
    }
}
