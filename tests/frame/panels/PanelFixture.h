/*
 * Builds the panel under test for each case and gives the tests short ways to read it. SetUp fills
 * three users, registers them with the core, creates the parent and panel windows and hands core
 * and sink to the panel through its function table; the list stays empty until a test calls
 * AddAll. The readers then take rows, combo entries, icons and menu items straight from the live
 * controls. TearDown destroys the windows and puts back the process-wide globals, so cases do not
 * depend on their order.
 */
#pragma once
// The panel of the panel tests: made inside a parent window over a recorded table of three users
// (the local player on chair 0, his opponent on chair 1 and a looker-on watching the local
// player), with the menus it opens read as data.

#include "frame/base/PanelGlobals.h"
#include "frame/panels/RightViewDlg.h"
#include "platform/controls/MenuApi.h"
#include "platform/display/Display.h"
#include "platform/user/User.h"
#include "tests/frame/panels/PanelTable.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test::panels {

constexpr WORD kLocal = 1;
constexpr WORD kOther = 2;
constexpr WORD kLooker = 3;

class PanelFixture : public ::testing::Test {
protected:
    // Before the panel is made: what the test's program folder holds.
    virtual void PrepareFolders() {}
    void SetUp() override {
        platform::display::InstallPresenter();
        // Runs before any window exists, so an override can set up folders that the panel reads
        // while it is created.
        PrepareFolders();
        ASSERT_TRUE(
            m_Parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 800, nullptr, nullptr));
        m_Local.index = kLocal;
        m_Local.chair = 0;
        m_Local.userId = 1001;
        m_Local.name = "本地玩家";
        m_Other.index = kOther;
        m_Other.chair = 1;
        m_Other.userId = 1002;
        m_Other.name = "对手";
        m_Looker.index = kLooker;
        m_Looker.player = false;
        m_Looker.userId = 1003;
        m_Looker.name = "旁观者";
        m_Looker.lookon = "本地玩家";
        // Add files each user under its index, so the indices have to be set before this loop.
        for (TableUser* user : {&m_Local, &m_Other, &m_Looker}) {
            m_Core.Add(*user);
        }
        ASSERT_TRUE(m_Panel.Create(CRightViewDlg::kTemplateId, &m_Parent));
        m_Panel.MoveWindow(0, 0, 300, 700, TRUE);
        IRightView* view = &m_Panel;
        ASSERT_TRUE(view->vtbl->Initialize(view, &m_Core, &m_Sink, 0, 2));
        view->vtbl->SetLocalUser(view, kLocal, "本地玩家");
    }
    void TearDown() override {
        platform::SetMenuResponder({});
        m_Panel.DestroyWindow();
        m_Parent.DestroyWindow();
        // These globals outlive the fixture; left as they are, the next test would start with
        // pointers to a destroyed core and sink.
        g_pFrameCore = nullptr;
        g_pRightViewSink = nullptr;
        g_nChairCount = 1;
        g_wLocalUserIndex = 0xFFFF;
        g_nLocalChair = -1;
    }
    IRightView* View() { return &m_Panel; }
    void AddAll() {
        // The opponent goes first on purpose: the local player then has to be moved to the top row
        // rather than landing there by arrival.
        for (WORD index : {kOther, kLocal, kLooker}) {
            View()->vtbl->AddUser(View(), index);
        }
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int row = 0; row < m_Panel.UserList().GetItemCount(); ++row) {
            rows.emplace_back(m_Panel.UserList().GetItemText(row, 0).GetString());
        }
        return rows;
    }
    std::vector<std::string> Targets() {
        std::vector<std::string> entries;
        for (int i = 0; i < m_Panel.TargetCombo().GetCount(); ++i) {
            char text[128] = {};
            m_Panel.TargetCombo().GetLBText(i, text);
            entries.emplace_back(text);
        }
        return entries;
    }
    std::string Cell(WORD user, int column) {
        return m_Panel.UserList().GetItemText(m_Panel.FindUserRow(user), column).GetString();
    }
    // Asks for the image only; the mask decides which LVITEM fields GetItem fills.
    int Icon(WORD user) {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = m_Panel.FindUserRow(user);
        m_Panel.UserList().GetItem(&item);
        return item.iImage;
    }
    // The menu of a user as the panel builds it, answered with `choose` (0: dismissed).
    std::vector<platform::MenuRequest::Item> MenuOf(WORD user, UINT choose = 0) {
        std::vector<platform::MenuRequest::Item> items;
        // The responder captures the locals by reference, so it is taken out again below before
        // they go out of scope.
        platform::SetMenuResponder([&](const platform::MenuRequest& request) {
            items = request.items;
            return choose;
        });
        m_Panel.ShowUserMenu(user);
        platform::SetMenuResponder({});
        return items;
    }
    static std::vector<std::string> Texts(const std::vector<platform::MenuRequest::Item>& items,
                                          int depth = 0) {
        std::vector<std::string> texts;
        for (const auto& item : items) {
            // Depth 0 is the menu itself and depth 1 its submenus' entries; separators carry no
            // text worth comparing.
            if (item.depth == depth && (item.flags & MF_SEPARATOR) == 0) {
                texts.push_back(item.text);
            }
        }
        return texts;
    }
    // The result points into the given vector, so it holds only while that vector lives unchanged;
    // null means no entry has the id.
    static const platform::MenuRequest::Item* ItemWith(const std::vector<platform::MenuRequest::Item>& items,
                                                       UINT id) {
        for (const auto& item : items) {
            if (item.id == id) {
                return &item;
            }
        }
        return nullptr;
    }

    test::TempFolders m_Folders;
    CWnd m_Parent;
    TableUser m_Local, m_Other, m_Looker;
    TableCore m_Core;
    // Takes the address of m_Core, which therefore has to stay declared above it.
    TableSink m_Sink{m_Core};
    CRightViewDlg m_Panel;
};

} // namespace test::panels
