#pragma once
// The user menu's command ids and its information lines, shared by the room's menu and the tests.

#include "platform/base/Types.h"

#include <string>
#include <vector>

class CScoreBufParser;
class CUserItem;

constexpr UINT IDM_SEND_PRIVATE = 32787;
constexpr UINT IDM_COPY_NAME = 32788;
constexpr UINT IDM_CHAT_WITH = 32789;
constexpr UINT IDM_CHAT_CANCEL = 32790;
constexpr UINT IDM_SET_FRIEND = 32792;
constexpr UINT IDM_SET_DISLIKED = 32793;
constexpr UINT IDM_USER_INFO = 32798;
constexpr UINT IDM_USER_INFO_LINE = 32799;
constexpr UINT IDM_LOCATE_USER = 32817;
constexpr UINT IDM_LOOK_ON_USER = 32818;
constexpr UINT IDM_INVITE_USER = 32819;
constexpr UINT IDM_SIT_WITH_USER = 32821;
constexpr UINT IDM_LOOK_ON_WITH_USER = 32822;
constexpr UINT IDM_USE_PROP = 32846;
constexpr UINT IDM_ADD_FRIEND = 32865;
constexpr UINT IDM_DISMISS_GOLD_TABLE = 32872;
constexpr UINT IDM_BECOME_MEMBER = 32901;
constexpr UINT IDM_USER_CLUB = 32904;
// Voice calls: an invitation to another user, a telephone number for oneself.
constexpr UINT IDM_VOIP_INVITE = 32920;
constexpr UINT IDM_VOIP_PHONE = 32921;
// The coin transfer to the user.
constexpr UINT IDM_TRANSFER_TO = 32922;

// "75.00%": part x 100 / whole, "0.00%" for a whole below 1 or a rate below 0.01.
std::string FormatUserRate(LONG part, LONG whole);

// The menu's information lines about a user, the empty ones left out.
std::vector<std::string> UserInfoLines(const CUserItem& user, const CScoreBufParser& columns, LONG games);
