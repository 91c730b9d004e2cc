#pragma once
// The one menu of actions and facts about a user of the table, which the frame's own panel and the
// core's user menu (for a game that brings its own panel) both show: what it holds for a user is
// read from the core into plain facts, the items follow from the facts alone, and a chosen
// command acts on the menu's user through the core's panel sink and the core.

#include "platform/base/Types.h"
#include "platform/controls/MenuApi.h"

#include <string>
#include <vector>

struct IQuillet;
struct IRightViewSink;
class CWnd;

namespace frame {

// The menu's command ids.
enum UserMenuCommand : UINT {
    kMenuTalk = 130,
    kMenuStopTalk = 138,
    kMenuCheckNetwork = 32773,
    kMenuInformation = 32774,
    kMenuKick = 109,
    kMenuAllowLookon = 131,
    kMenuDenyLookon = 132,
    kMenuLike = 183,
    kMenuDislike = 184,
    kMenuDetails = 380,
    kMenuVoiceCall = 381,
    kMenuNoProps = 382,
    kMenuAddFriend = 383,
    kMenuLookonOptions = 399,
    kMenuMyProps = 400,
    kMenuFirstProp = 401,
    kMenuLastProp = 433,
    kMenuNothing = 133,
};

// Whose menu: the panel's own names its users with spaces around them and always offers props;
// the core's follows the seat-allocation flag it was given and offers props only with a props
// client.
enum class UserMenuOwner { Panel, Core };

struct UserMenuProp {
    std::string name;
    int count = 0;
};

// Everything the menu shows of one user.
struct UserMenuFacts {
    UserMenuOwner owner = UserMenuOwner::Panel;
    bool self = false;
    // Chat, friends, relations, details and props may show: not in a room that gives out seats,
    // except (in the core's menu) for the local player.
    bool full = true;
    // The panel always offers props; the core's menu only when full and with a props client.
    bool offerProps = true;
    std::vector<UserMenuProp> props;
    std::string name;
    bool isChatTarget = false;
    bool hasChatTarget = false;
    std::string chatTargetName;
    bool checkingNetwork = false;
    bool watchesLocal = false;
    int relation = 0;
    std::string club;
    int block[5] = {}; // score, wins, losses, draws, flees
    int scoreMode = 0;
    std::string level;
    int netDelay = 0;
};

// Reads the facts of one user from the core and its sink; false without either or without the
// user's record. `restricted` is the seat-allocation flag as the owner knows it.
bool GatherUserMenuFacts(UserMenuOwner owner, IQuillet* core, IRightViewSink* sink, WORD userIndex,
                         WORD localIndex, const char* localName, bool restricted, int scoreMode,
                         UserMenuFacts* facts);

// The items in order; a popup item carries its items.
std::vector<platform::MenuItemTemplate> BuildUserMenu(const UserMenuFacts& facts);

// The popup menu of the items; the caller destroys it.
HMENU CreateUserMenu(const std::vector<platform::MenuItemTemplate>& items);

// The score line and the two rates by the game's score mode (empty rates are not shown).
struct UserMenuScores {
    std::string line;
    std::string winRate;
    std::string fleeRate;
};
UserMenuScores UserMenuScoresOf(const int block[5], int scoreMode);

// Runs one of the menu's commands on its user; false for an id the menu does not carry.
// `mainWindow` is the frame's main window that the room's detail and friend windows belong to;
// `owner` is the spectator options' parent.
bool RunUserMenuCommand(UINT id, WORD userIndex, WORD localIndex, IQuillet* core, IRightViewSink* sink,
                        HWND mainWindow, CWnd* owner);

} // namespace frame
