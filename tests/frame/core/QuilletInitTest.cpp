// The core's initialisation from the game's settings file in its game folder (in a program folder
// of the test's own).

#include "frame/base/FrameStart.h"
#include "frame/core/Quillet.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Folders.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/RecordingGameView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class QuilletInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_View.chairCount = 4;
        frame::StartValues() = {};
        m_Name = "IniGame" + std::to_string(getpid());
        m_Folder = m_Program / m_Name;
        std::filesystem::create_directories(m_Folder);
        platform::SetProgramFolderForTest(m_Program.Folder().string());
    }
    void TearDown() override { platform::SetProgramFolderForTest(""); }

    void WriteSettings(const std::string& text) { std::ofstream(m_Folder / (m_Name + ".ini")) << text; }

    bool Init() {
        tagGameInfo info;
        info.Reset();
        platform::CopyGbk(info.moduleShortName, m_Name);
        info.scoreMode = 2;
        return m_Core.Init(&m_View, &info, nullptr, m_Name.c_str());
    }

    test::ProgramFolderCopy m_Program;
    test::RecordingGameView m_View;
    std::string m_Name;
    std::filesystem::path m_Folder;
    CQuillet m_Core;
};

TEST_F(QuilletInitTest, SettingsFileTurnsSwitchesOffAndGivesTheLevelTexts) {
    WriteSettings("[GameInfo]\nlevel=a,b,c\nextlevelset=9\n[Config]\nEnableSound=0\nFlashWindow=0\n"
                  "ShowUserIO=-1\nLookonFlag=32896\n");
    ASSERT_TRUE(Init());
    // The game hears that sound is off before anything else happens; last it is asked which sound
    // it wants.
    ASSERT_EQ(m_View.events.size(), 3u);
    EXPECT_EQ(m_View.events[1], std::make_pair(static_cast<int>(kFrameEventSoundSwitched), INT_PTR{0}));
    EXPECT_EQ(m_View.events[2], std::make_pair(static_cast<int>(kFrameEventSoundKind), INT_PTR{0}));
    EXPECT_FALSE(frame::StartValues().soundOn);
    EXPECT_FALSE(frame::StartValues().showUserInOut);
    EXPECT_FALSE(m_Core.IsFlashEnabled());
    EXPECT_EQ(m_Core.LookonFlag(), 32896);
    EXPECT_STREQ(m_Core.Levels().Text(0), "a,b,c");
    EXPECT_STREQ(m_Core.Levels().Text(1), "");
    EXPECT_STREQ(m_Core.Levels().Text(3), "9");
    EXPECT_EQ(frame::StartValues().scoreMode, 2);
    EXPECT_EQ(frame::StartValues().gameFolder, platform::ProgramFolder() + "\\" + m_Name);
}

TEST_F(QuilletInitTest, WithoutASettingsFileEverySwitchIsOn) {
    ASSERT_TRUE(Init());
    ASSERT_EQ(m_View.events.size(), 3u);
    EXPECT_EQ(m_View.events[1], std::make_pair(static_cast<int>(kFrameEventSoundSwitched), INT_PTR{1}));
    EXPECT_TRUE(frame::StartValues().soundOn);
    EXPECT_TRUE(frame::StartValues().showUserInOut);
    EXPECT_TRUE(m_Core.IsFlashEnabled());
    EXPECT_EQ(m_Core.LookonFlag(), 1);
    EXPECT_STREQ(m_Core.Levels().Text(0), "");
    EXPECT_TRUE(m_Core.ArePropsEnabled()); // the props client beside the frame is recent enough
}

TEST_F(QuilletInitTest, NoViewNoStart) {
    tagGameInfo info;
    info.Reset();
    EXPECT_FALSE(m_Core.Init(nullptr, &info, nullptr, "x"));
}

} // namespace
