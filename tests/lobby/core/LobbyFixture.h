#pragma once
// A fresh program folder and data folder per test, with the settings files pointed into them and
// the process-wide option records set back to their state at start.

#include "lobby/core/options/SettingsFiles.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

namespace test::lobby {

class LobbyFixture : public ::testing::Test {
protected:
    LobbyFixture() {
        m_folders.Write("data/.keep", "");
        g_SettingsFiles.SetFolders((m_folders.Windows("program") + "\\").c_str(),
                                   (m_folders.Windows("data") + "\\").c_str());
    }
    ~LobbyFixture() override { g_SettingsFiles.SetFolders("", ""); }

    test::TempFolders m_folders;
};

} // namespace test::lobby
