#pragma once
// The core's user menu: a game that brings its own panel (panel mode 2) gets the frame's user menu,
// driven through the core's panel sink; the menu learns the local player and the room's seat
// allocation. For every other game the part stays empty: their panels have menus of their own.

#include "platform/base/Types.h"

#include <memory>

class CUserMenu;
class IQuilletPartHost;
struct IQuillet;
struct IRightViewSink;

class CQuilletUserMenu {
public:
    explicit CQuilletUserMenu(IQuilletPartHost& host);
    ~CQuilletUserMenu();
    CQuilletUserMenu(const CQuilletUserMenu&) = delete;
    CQuilletUserMenu& operator=(const CQuilletUserMenu&) = delete;

    // Makes the hidden menu window once, for a game with its own panel; its commands go back
    // through `core` and `sink`.
    void Create(IQuillet* core, IRightViewSink* sink);
    void Destroy();
    CUserMenu* Menu() const { return m_pMenu.get(); }
    void Show(WORD userIndex);
    void SetLocalUser(WORD userIndex);
    // The room gives out seats: other users' menus lose their personal items.
    void Restrict();

private:
    IQuilletPartHost& m_Host;
    std::unique_ptr<CUserMenu> m_pMenu;
};
