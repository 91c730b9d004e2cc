/*
 * Collects what a user's context menu has to show, lays the menu out as plain item templates,
 * turns those into a Windows menu and carries out the chosen command. GatherUserMenuFacts does the
 * reading from core and sink, so BuildUserMenu and UserMenuScoresOf work on values alone.
 * CreateUserMenu makes the native menu from the items, and RunUserMenuCommand takes the chosen id.
 * Layout and command share the ids, above all the prop ids, which carry the prop's place in the
 * list.
 */
#include "frame/usermenu/UserMenuModel.h"

#include "frame/base/GameModuleInterface.h"
#include "frame/base/RightViewSink.h"
#include "frame/usermenu/LookonDialog.h"
#include "lobby/core/channel/ChannelCommands.h"
#include "platform/base/Format.h"

#include "components/Zallit/PropertyOperate.h"

#include <algorithm>
#include <cstring>

namespace frame {

namespace {

// Stands for no user: UserOf answers null for it without asking the core, and the stop-talk
// command passes it as the chat target.
constexpr WORD kNobody = 0xFFFF;
constexpr int kMaxPropRecords = 32;

// The prop list as the core copies it: a count byte, then the records.
#pragma pack(push, 1)
struct PropList {
    BYTE count;
    tagPropertyItem items[kMaxPropRecords];
};
#pragma pack(pop)
// One count byte and 32 records of 44 bytes make 1409; without the packing, padding could move the
// records away from where the copy puts them.
static_assert(sizeof(PropList) == 1409);

IClientUserInfo* UserOf(IQuillet* core, WORD userIndex) {
    IClientUserInfo* user = nullptr;
    if (userIndex == kNobody || !core->vtbl->GetUserInfo(core, userIndex, &user)) {
        return nullptr;
    }
    return user;
}

std::string NameOf(const IClientUserInfo* user) {
    char name[64] = {};
    user->vtbl->GetUserName(user, name, sizeof(name));
    return name;
}

// The caller must rule out a total of 0. The number is padded to four characters: 3 of 4 gives
// "75.0%", 1 of 20 gives " 5.0%".
std::string Rate(double part, double total) {
    return platform::FormatString("%4.1f%%", part * 100 / total);
}

std::vector<UserMenuProp> PropsOf(IRightViewSink* sink) {
    PropList list{};
    sink->vtbl->GetOption(sink, kOptionPropList, &list);
    std::vector<UserMenuProp> props;
    // The count byte can say up to 255, so it is capped at the records the buffer holds.
    for (int i = 0; i < std::min<int>(list.count, kMaxPropRecords); ++i) {
        // One byte longer than the field and zeroed, so a name that fills the field still ends.
        char name[sizeof(list.items[i].szName) + 1] = {};
        std::memcpy(name, list.items[i].szName, sizeof(list.items[i].szName));
        props.push_back({name, list.items[i].nCount});
    }
    return props;
}

platform::MenuItemTemplate Item(UINT id, std::string text, UINT flags = MF_STRING) {
    return {id, std::move(text), flags, {}};
}

platform::MenuItemTemplate Separator() {
    return {0, "", MF_SEPARATOR, {}};
}

// Item i gets the id kMenuFirstProp + i, and RunUserMenuCommand subtracts the base again, so the
// third prop is sent as index 2. The order of facts.props therefore has to stay that of the sink's
// list. A count of 0 or less leaves out the quantity, not the prop.
void AddProps(const UserMenuFacts& facts, std::vector<platform::MenuItemTemplate>& items) {
    std::string title = facts.self ? "对自己使用道具" : "对 TA 使用道具";
    if (facts.props.empty()) {
        items.push_back(Item(kMenuNoProps, std::move(title)));
        return;
    }
    platform::MenuItemTemplate popup = Item(0, std::move(title), MF_POPUP);
    for (std::size_t i = 0; i < facts.props.size(); ++i) {
        const UserMenuProp& prop = facts.props[i];
        const std::string quantity = prop.count > 0 ? platform::FormatString("（数量：%d）", prop.count) : "";
        popup.popup.push_back(Item(kMenuFirstProp + static_cast<UINT>(i),
                                   platform::FormatString("%s %s", prop.name.c_str(), quantity.c_str())));
    }
    popup.popup.push_back(Item(kMenuMyProps, "我的道具..."));
    items.push_back(std::move(popup));
}

void BuildInto(HMENU menu, const std::vector<platform::MenuItemTemplate>& items) {
    for (const platform::MenuItemTemplate& item : items) {
        // For a submenu AppendMenu takes the menu handle in place of the id, so the children are
        // built first. The parent owns an appended submenu, and destroying the parent destroys
        // both.
        if ((item.flags & MF_POPUP) != 0) {
            HMENU sub = ::CreatePopupMenu();
            BuildInto(sub, item.popup);
            ::AppendMenu(menu, item.flags, reinterpret_cast<UINT_PTR>(sub), item.text.c_str());
        } else {
            ::AppendMenu(menu, item.flags, item.id, item.text.c_str());
        }
    }
}

// The record the room's detail and friend windows take: the frame's main window, then the user.
void SendUserRecord(IQuillet* core, BYTE command, HWND mainWindow, WORD userIndex) {
    // Window handles carry 32 significant bits, so the cut loses nothing. Bytes 0 to 3 hold the
    // handle and 4 to 5 the user index, with no padding.
    const DWORD handle = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(mainWindow));
    BYTE payload[6] = {};
    std::memcpy(payload, &handle, sizeof(handle));
    std::memcpy(payload + 4, &userIndex, sizeof(userIndex));
    core->vtbl->SendCmd(core, command, payload, sizeof(payload));
}

} // namespace

// Returns false for a null core, sink or facts and for a user who can't be looked up; the result
// is built in a local, so *facts is untouched then.
bool GatherUserMenuFacts(UserMenuOwner owner, IQuillet* core, IRightViewSink* sink, WORD userIndex,
                         WORD localIndex, const char* localName, bool restricted, int scoreMode,
                         UserMenuFacts* facts) {
    if (core == nullptr || sink == nullptr || facts == nullptr) {
        return false;
    }
    IClientUserInfo* user = UserOf(core, userIndex);
    if (user == nullptr) {
        return false;
    }
    UserMenuFacts out;
    out.owner = owner;
    out.self = userIndex == localIndex;
    // A restriction shortens the menu, except that the core's menu stays full for the local
    // player.
    out.full = !restricted || (owner == UserMenuOwner::Core && out.self);
    // The order matters: the panel offers props without asking, and EnsurePropsClient is called
    // just for a full core menu.
    out.offerProps = owner == UserMenuOwner::Panel || (out.full && sink->vtbl->EnsurePropsClient(sink));
    if (out.offerProps) {
        out.props = PropsOf(sink);
    }
    out.name = NameOf(user);
    const WORD target = sink->vtbl->GetChatTarget(sink);
    out.isChatTarget = target == userIndex;
    // A target that doesn't resolve to a user counts as none, so no stop-talk entry appears.
    if (IClientUserInfo* talking = UserOf(core, target)) {
        out.hasChatTarget = true;
        out.chatTargetName = NameOf(talking);
    }
    out.checkingNetwork = user->vtbl->GetNetCheckTick(user) != 0;
    // Only someone who watches the local player by name; before the local player is known nobody.
    char watched[64] = {};
    user->vtbl->GetLookonTarget(user, watched, sizeof(watched));
    out.watchesLocal = localName != nullptr && localName[0] != '\0' && std::strcmp(watched, localName) == 0;
    out.relation = user->vtbl->GetRelation(user);
    char club[64] = {};
    user->vtbl->GetClubName(user, club, sizeof(club));
    out.club = club;
    user->vtbl->GetScoreBlock(user, out.block, sizeof(out.block));
    out.scoreMode = scoreMode;
    char level[128] = {};
    core->vtbl->GetUserLevelName(core, userIndex, level, sizeof(level));
    out.level = level;
    out.netDelay = user->vtbl->GetNetDelay(user);
    *facts = std::move(out);
    return true;
}

// The block's meaning depends on the mode, and rates leave out draws: in the last branch 3 wins, 1
// loss, 4 draws and 1 flight give 8 games, a win rate of 75.0% and a flee rate of 25.0%. Mode 0
// without games leaves the win rate empty, which makes BuildUserMenu omit it; the other branches
// write "0.00%" for the rates they set.
UserMenuScores UserMenuScoresOf(const int block[5], int scoreMode) {
    const int score = block[0];
    const int wins = block[1];
    const int losses = block[2];
    const int draws = block[3];
    const int flees = block[4];
    UserMenuScores out;
    if (scoreMode == 0) {
        const int total = wins + losses;
        out.line = platform::FormatString("积分:%d 胜:%d 失败:%d 总局数:%d", score, wins, losses, total);
        if (total > 0) {
            out.winRate = Rate(wins, total);
        }
    } else if (scoreMode == 2) {
        // The second value counts the games here, the third the flights.
        out.line = platform::FormatString("积分:%d 总局数:%d", score, wins);
        out.fleeRate = wins != 0 ? Rate(losses, wins) : "0.00%";
    } else {
        const int total = wins + losses + draws;
        out.line = platform::FormatString("积分:%d 胜:%d 和:%d 失败:%d 总局数:%d", score, wins, draws, losses,
                                          total);
        const int decided = wins + losses;
        out.winRate = decided > 0 ? Rate(wins, decided) : "0.00%";
        out.fleeRate = decided > 0 ? Rate(flees, decided) : "0.00%";
    }
    return out;
}

// Talk, friend, like and dislike need facts.full and someone other than the local player, and are
// left out otherwise; kicking is greyed for oneself instead.
std::vector<platform::MenuItemTemplate> BuildUserMenu(const UserMenuFacts& facts) {
    using platform::FormatString;
    const char* name = facts.name.c_str();
    const bool spaced = facts.owner == UserMenuOwner::Panel;
    std::vector<platform::MenuItemTemplate> items;
    if (facts.offerProps) {
        AddProps(facts, items);
    }
    if (!facts.self && !facts.isChatTarget && facts.full) {
        items.push_back(Item(kMenuTalk, FormatString(spaced ? "与 %s 交谈" : "与%s交谈", name)));
    }
    if (facts.hasChatTarget) {
        items.push_back(Item(kMenuStopTalk, FormatString(spaced ? "取消与 %s 交谈" : "取消与%s交谈",
                                                         facts.chatTargetName.c_str())));
    }
    const bool checking = facts.checkingNetwork;
    items.push_back(
        Item(kMenuCheckNetwork,
             facts.self ? (checking ? "正在检查自己的网络状况..." : "检查自己的网络状况")
                        : FormatString(checking ? "正在检查 %s 的网络状况..." : "检查 %s 的网络状况", name),
             checking ? MF_GRAYED : MF_STRING));
    items.push_back(Item(kMenuKick, FormatString("将 %s 踢出房间（会员特权）", name),
                         facts.self ? MF_GRAYED : MF_STRING));
    items.push_back(Separator());
    if (facts.watchesLocal) {
        items.push_back(Item(kMenuAllowLookon, FormatString("允许 %s 观看", name)));
        items.push_back(Item(kMenuDenyLookon, FormatString("不允许 %s 观看", name)));
        items.push_back(Separator());
    }
    if (!facts.self && facts.full) {
        items.push_back(Item(kMenuAddFriend, "加为好友..."));
        items.push_back(Item(kMenuLike, "设为[喜爱]玩家", facts.relation == 1 ? MF_CHECKED : MF_STRING));
        items.push_back(Item(kMenuDislike, "设为[厌恶]玩家", facts.relation == 2 ? MF_CHECKED : MF_STRING));
        items.push_back(Separator());
    }
    if (!facts.club.empty()) {
        items.push_back(Item(kMenuInformation, FormatString("所属社团：%s", facts.club.c_str())));
        items.push_back(Separator());
    }
    const UserMenuScores scores = UserMenuScoresOf(facts.block, facts.scoreMode);
    items.push_back(Item(kMenuInformation, scores.line));
    std::string standing;
    // The pairs hold references to strings in facts and scores, which outlive the loop. Empty
    // parts vanish with their label: in mode 0 the flee rate is never set, so the line ends with
    // the win rate at most.
    for (const auto& [label, value] : {std::pair<const char*, const std::string&>{"级别: ", facts.level},
                                       {" 胜率: ", scores.winRate},
                                       {" 逃跑: ", scores.fleeRate}}) {
        if (!value.empty()) {
            standing += label + value;
        }
    }
    items.push_back(Item(kMenuInformation, standing));
    items.push_back(Item(kMenuInformation, FormatString("网络延时: %d", facts.netDelay)));
    if (facts.full) {
        items.push_back(Separator());
        items.push_back(Item(kMenuDetails, "显示详细信息..."));
    }
    items.push_back(Item(kMenuLookonOptions, "设置旁观选项..."));
    return items;
}

// The caller owns the returned menu and has to destroy it, which takes the submenus along. Null
// when Windows can't create it.
HMENU CreateUserMenu(const std::vector<platform::MenuItemTemplate>& items) {
    HMENU menu = ::CreatePopupMenu();
    if (menu != nullptr) {
        BuildInto(menu, items);
    }
    return menu;
}

// The result tells whether the id is handled here, not whether something happened: kicking oneself
// sends nothing and still returns true. False means a null sink or an id that isn't handled.
bool RunUserMenuCommand(UINT id, WORD userIndex, WORD localIndex, IQuillet* core, IRightViewSink* sink,
                        HWND mainWindow, CWnd* owner) {
    if (sink == nullptr) {
        return false;
    }
    const bool someoneElse = userIndex != kNobody && userIndex != localIndex;
    // Liking a liked user (or disliking a disliked one) clears the relation.
    const auto toggled = [&](int relation) {
        // With the user liked (1), the like command sends 0 and the dislike command sends 2. For a
        // user who can't be looked up the asked relation is sent.
        IClientUserInfo* user = core != nullptr ? UserOf(core, userIndex) : nullptr;
        return user != nullptr && user->vtbl->GetRelation(user) == relation ? 0 : relation;
    };
    switch (id) {
    case kMenuTalk:
        sink->vtbl->SetChatTarget(sink, userIndex);
        return true;
    case kMenuStopTalk:
        sink->vtbl->SetChatTarget(sink, kNobody);
        return true;
    case kMenuCheckNetwork:
        sink->vtbl->CheckNetwork(sink, userIndex);
        return true;
    case kMenuKick:
        if (someoneElse) {
            sink->vtbl->DoUserCommand(sink, kUserKick, userIndex, 0);
        }
        return true;
    case kMenuAllowLookon:
    case kMenuDenyLookon:
        sink->vtbl->SetUserLookon(sink, userIndex, id == kMenuAllowLookon);
        return true;
    case kMenuLike:
    case kMenuDislike:
        if (someoneElse) {
            sink->vtbl->SetUserRelation(sink, userIndex, toggled(id == kMenuLike ? 1 : 2));
        }
        return true;
    case kMenuDetails:
    case kMenuAddFriend:
        if (userIndex != kNobody && core != nullptr) {
            SendUserRecord(core, id == kMenuDetails ? IPC_CMD_SHOW_USER_INFO : IPC_CMD_ADD_FRIEND, mainWindow,
                           userIndex);
        }
        return true;
    case kMenuLookonOptions: {
        CLookonDialog options(static_cast<int>(sink->vtbl->GetOption(sink, kOptionLookonAllowed, nullptr)),
                              static_cast<int>(sink->vtbl->GetOption(sink, kOptionLookonFlag, nullptr)),
                              owner);
        // Cancel sends nothing. After OK the word is sent even when it equals the old one.
        if (options.DoModal() == IDOK) {
            sink->vtbl->DoUserCommand(sink, kUserLookonFlag, options.GetLookonFlags(), 0);
        }
        return true;
    }
    case kMenuNoProps:
    case kMenuMyProps:
        sink->vtbl->DoUserCommand(sink, kUserMyProps, 0, 0);
        return true;
    case kMenuVoiceCall:
        sink->vtbl->DoUserCommand(sink, kUserVoiceCall, userIndex, 0);
        return true;
    case kMenuNothing:
        return true;
    default:
        // Reached after the fixed ids have had their turn. The command carries the prop's index
        // first and the user it is meant for second.
        if (id >= kMenuFirstProp && id <= kMenuLastProp) {
            sink->vtbl->DoUserCommand(sink, kUserUseProp, static_cast<INT_PTR>(id - kMenuFirstProp),
                                      userIndex);
            return true;
        }
        return false;
    }
}

} // namespace frame
