/*
 * Sets up a server tree with only its root, ready for a test to fill. The builders zero a record
 * and set the fields the tests care about; AddBasicList and AddServers hand such records straight
 * to the tree, without a link. ChildTexts and ImageOf then read back what the tree control shows.
 * The tree lives in a child window of m_Owner, so both windows must exist before the root is
 * built.
 */
#pragma once
// A game tree in a window of the headless display, with fresh settings folders, and builders of
// the game-list records the tests feed it.

#include "lobby/core/settings/GlobalSettings.h"
#include "lobby/logon/ServerTreeManage.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "tests/lobby/core/LobbyFixture.h"

#include <string>
#include <vector>

namespace test::lobby {

inline CMD_LS_KindItem Kind(DWORD typeID, DWORD kindID, const char* name, DWORD online = 0) {
    CMD_LS_KindItem item{};
    // Derived from the ID so that the two differ: kind 11 gets 33.
    item.dwKindValue = kindID * 3;
    item.dwOnLineCount = online;
    item.dwTypeID = typeID;
    item.dwKindID = kindID;
    platform::CopyGbk(item.szKindName, name);
    platform::CopyGbk(item.szModuleName, "Game.dll");
    return item;
}

inline CMD_LS_ServerItem Server(DWORD serverID, DWORD kindID, DWORD stationID, WORD online,
                                WORD capacity = 100, DWORD address = 0x0100007F, DWORD port = 9000) {
    CMD_LS_ServerItem item{};
    item.dwServerAddr = address;
    item.dwServerID = serverID;
    item.dwKindID = kindID;
    item.dwStationID = stationID;
    item.wOnLineCount = online;
    item.wMaxCount = capacity;
    item.dwServerPort = port;
    // Server 1000 is named "S1000"; the cast makes the argument fit %lu whatever the width of
    // DWORD.
    std::snprintf(item.szServerName, sizeof item.szServerName, "S%lu", static_cast<unsigned long>(serverID));
    return item;
}

class GameTreeFixture : public LobbyFixture {
protected:
    GameTreeFixture() : m_Tree(nullptr) {}

    void SetUp() override {
        platform::display::InstallPresenter();
        // The settings are global to the process, so each test sets its own folder, with the
        // closing backslash, and clears the substation an earlier test may have left.
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_folders.Windows("data") + "\\");
        g_GlobalSettings.m_SubStation = {};
        ASSERT_TRUE(
            m_Owner.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr));
        ASSERT_TRUE(
            m_Tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 400), &m_Owner, 100));
        m_Tree.BuildRoot();
    }
    // A derived fixture that overrides this must call it last, after stopping whatever still feeds
    // the tree.
    void TearDown() override {
        m_Tree.DestroyWindow();
        m_Owner.DestroyWindow();
    }

    // Types 1 and 2, kinds 11 (placeholder) and 12 of type 1, station 51 below kind 11.
    void AddBasicList() {
        // Parents come first, since each record names its parent by ID: kinds their type, the
        // station its kind 11.
        CMD_LS_TypeItem types[2] = {{1, "T1"}, {2, "T2"}};
        m_Tree.AddTypes(types, 2);
        CMD_LS_KindItem kinds[2] = {Kind(1, 11, "K11", 30), Kind(1, 12, "K12", 12)};
        m_Tree.AddKinds(kinds, 2, FALSE, TRUE, FALSE);
        CMD_LS_StationItem station{11, 51, "ST51"};
        m_Tree.AddStations(&station, 1);
    }
    // Takes the records by value, so nothing done to the buffer reaches the caller's own.
    void AddServers(std::vector<CMD_LS_ServerItem> servers) {
        m_Tree.AddServers(servers.data(), static_cast<int>(servers.size()));
    }

    // The texts of the items below an item, in order.
    std::vector<std::string> ChildTexts(HTREEITEM parent) const {
        // Goes one level deep only; an item without children gives an empty list.
        std::vector<std::string> texts;
        for (HTREEITEM item = m_Tree.GetChildItem(parent); item != nullptr;
             item = m_Tree.GetNextSiblingItem(item)) {
            texts.emplace_back(m_Tree.GetItemText(item).GetString()); // GBK, as the literals of the tests
        }
        return texts;
    }
    // Gives the normal image, not the selected one, and -1 if the tree sets none.
    int ImageOf(HTREEITEM item) const {
        int image = -1;
        int selected = -1;
        m_Tree.GetItemImage(item, image, selected);
        return image;
    }

    CWnd m_Owner;
    CServerTreeManage m_Tree;
};

} // namespace test::lobby
