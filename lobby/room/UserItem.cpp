#include "lobby/room/UserItem.h"

#include "lobby/core/LobbyOptions.h"

CUserItem::CUserItem() : m_crName(g_LobbyOptions.m_crUserListText) {}
