#pragma once
// A game tree in a window of its own, as the lobby view holds it: type 1 and under it kind 11
// "井字棋" of the sample game, for the rooms opened from its server items.

#include "lobby/logon/ServerTreeManage.h"
#include "platform/base/Gbk.h"

namespace test::room {

inline bool MakeGameTree(CWnd& owner, CServerTreeManage& tree) {
    if (!owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr) ||
        !tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 400), &owner, 100)) {
        return false;
    }
    tree.BuildRoot();
    CMD_LS_TypeItem type{1, "T1"};
    tree.AddTypes(&type, 1);
    CMD_LS_KindItem kind{};
    kind.dwTypeID = 1;
    kind.dwKindID = 11;
    platform::CopyGbk(kind.szKindName, "井字棋");
    platform::CopyGbk(kind.szModuleName, "Tictac");
    tree.AddKinds(&kind, 1, FALSE, FALSE, FALSE);
    return true;
}

} // namespace test::room
