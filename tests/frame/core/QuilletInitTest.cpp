// The core's initialisation from the game's settings file in its game folder (in a program folder
// of the test's own), and the user's own copy that keeps what the player and the game change: its
// keys win, the game folder's file is never written.

#include "frame/base/FrameStart.h"
#include "frame/core/Quillet.h"
#include "platform/base/Gbk.h"
#include "platform/sys/Folders.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/RecordingGameView.h"
#include "tests/support/TempFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

    test::TempFolders m_UserData;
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

TEST_F(QuilletInitTest, WhatIsKeptGoesToTheUsersCopyWhoseKeysWinOverTheGameFolders) {
    const std::string installed = "[GameInfo]\nlevel=a\n[Config]\nEnableSound=0\nSpeed=3\nName=installed\n";
    WriteSettings(installed);
    const std::filesystem::path file = m_Folder / (m_Name + ".ini");
    const auto written = std::filesystem::last_write_time(file);
    ASSERT_TRUE(Init());
    EXPECT_FALSE(frame::StartValues().soundOn);

    CQuilletSettings& settings = m_Core.Settings();
    ASSERT_TRUE(settings.Write("EnableSound", "1"));
    ASSERT_TRUE(settings.Write("Name", "own"));
    settings.KeepFlash(FALSE);
    char text[16] = {};
    const struct {
        const char* key;
        int number;
        const char* text;
    } reads[] = {
        {"EnableSound", 1, "1"}, // the user's copy wins
        {"Speed", 3, "3"},       // only the game folder has it
        {"Name", 0, "own"},      // the user's text over the installed one
        {"FlashWindow", 0, "0"}, // kept by the switch
        {"Nowhere", 1, ""},      // neither: on, and empty
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.key);
        EXPECT_EQ(settings.ReadInt(read.key), read.number);
        EXPECT_EQ(settings.ReadString(read.key, text, sizeof(text)),
                  static_cast<int>(std::strlen(read.text)));
        EXPECT_STREQ(text, read.text);
    }

    // The game folder's file is as installed; the user's copy holds what was kept, below the user
    // data folder in a folder of the game's name.
    std::ifstream game(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(game), {}), installed);
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
    EXPECT_EQ(settings.UserFile(), m_UserData.Windows("config/Vantorio/" + m_Name + "/" + m_Name + ".ini"));
    std::ifstream own(m_UserData.Linux("config/Vantorio/" + m_Name + "/" + m_Name + ".ini"),
                      std::ios::binary);
    const std::string kept(std::istreambuf_iterator<char>(own), {});
    for (const char* line : {"EnableSound=1", "Name=own", "FlashWindow=0"}) {
        EXPECT_NE(kept.find(line), std::string::npos) << line << " in " << kept;
    }

    // The next start reads the kept switch.
    CQuillet again;
    test::RecordingGameView view;
    view.chairCount = 4;
    tagGameInfo info;
    info.Reset();
    platform::CopyGbk(info.moduleShortName, m_Name);
    ASSERT_TRUE(again.Init(&view, &info, nullptr, m_Name.c_str()));
    EXPECT_TRUE(frame::StartValues().soundOn);
}

TEST_F(QuilletInitTest, NoViewNoStart) {
    tagGameInfo info;
    info.Reset();
    EXPECT_FALSE(m_Core.Init(nullptr, &info, nullptr, "x"));
}

} // namespace
