#pragma once
// The fixture of the layout cases of the lobby's service windows (cases `WindowLayout.<window>`):
// the headless presenter, the program's own skin, program and data folders of the test's own, and
// every message box noted and answered Yes.

#include "lobby/core/options/SettingsFiles.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/Gbk.h"
#include "platform/display/Display.h"
#include "platform/mfc/MessageBoxResponder.h"
#include "platform/sys/Path.h"
#include "tests/support/TempFolders.h"
#include "tests/support/WindowLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test::lobby {

class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        platform::display::InstallPresenter();
        m_Folders.Write("data/.keep", "");
        platform::CopyGbk(g_GlobalSettings.m_szProgramFolder, m_Folders.Windows("program") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szDataFolder, m_Folders.Windows("data") + "\\");
        platform::CopyGbk(g_GlobalSettings.m_szSkinFolder,
                          platform::ToWindowsPath(ZB_BIN_DIR "/Skin/Default"));
        g_SettingsFiles.SetFolders(g_GlobalSettings.m_szProgramFolder, g_GlobalSettings.m_szDataFolder);
        platform::SetMessageBoxResponder([this](const platform::MessageBoxRequest& box) {
            m_Boxes.push_back(box.text);
            return IDYES;
        });
    }
    void TearDown() override {
        platform::SetMessageBoxResponder({});
        g_GlobalSettings.m_szProgramFolder[0] = 0;
        g_GlobalSettings.m_szDataFolder[0] = 0;
        g_GlobalSettings.m_szSkinFolder[0] = 0;
    }
    // The check's faults of the window, as a test's failure shows them.
    static void ExpectWhole(HWND window, const std::string& what, const test::LayoutRules& rules = {}) {
        const std::vector<std::string> faults = test::CheckWindowLayout(window, rules);
        EXPECT_TRUE(faults.empty()) << what << test::LayoutReport(faults);
    }

    test::TempFolders m_Folders;
    std::vector<std::string> m_Boxes;
};

} // namespace test::lobby
