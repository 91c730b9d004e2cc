/*
 * Gives each new or reset user the name colour the options hold at that moment.
 */
#include "lobby/room/UserItem.h"

#include "lobby/core/options/LobbyOptions.h"

CUserItem::CUserItem() : m_crName(g_LobbyOptions.m_crUserListText) {}
