// The music players and the core's sound operations on the platform's mixer: a MIDI piece is heard
// and ends with its notification, repeats, fails, and the pool of 8; the switch and stop rules.

#include "frame/base/FrameStart.h"
#include "frame/core/Quillet.h"
#include "platform/base/Gbk.h"
#include "platform/media/MidiSequencer.h"
#include "platform/sys/Path.h"
#include "platform/user/MessageQueue.h"
#include "tests/frame/media/MediaFiles.h"
#include "tests/support/RecordingGameView.h"
#include "tests/support/TempFolders.h"
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using test::media::Peak;
using test::media::Render;

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame::StartValues() = {};
        m_Window = test::CreateTestWindow(0, 0, 0, 10, 10);
        test::MessageLog::Instance().SetHandler(m_Window,
                                                [this](HWND, UINT message, WPARAM w, LPARAM l, LRESULT& r) {
                                                    if (message != MM_MCINOTIFY) {
                                                        return false;
                                                    }
                                                    m_Notices.emplace_back(w, l);
                                                    m_Core.Sound().OnMusicNotify(w, l);
                                                    r = 0;
                                                    return true;
                                                });
    }
    void TearDown() override { DestroyWindow(m_Window); }

    // The core initialised for a game whose answer to frame event 9 is `soundKind`.
    void Init(INT_PTR soundKind) {
        m_View.eventAnswers[kFrameEventSoundKind] = soundKind;
        tagGameInfo info;
        info.Reset();
        platform::CopyGbk(info.moduleShortName, "MediaGame");
        ASSERT_TRUE(m_Core.Init(&m_View, &info, m_Window, "MediaGame"));
    }

    // Pulls the output until the next end notification has been handled; the loudest sample heard.
    int PlayToTheEnd() {
        const std::size_t before = m_Notices.size();
        int peak = 0;
        EXPECT_TRUE(test::PumpUntil(
            [&] {
                peak = std::max(peak, Peak(Render(4410)));
                return m_Notices.size() > before;
            },
            20000));
        return peak;
    }

    int BusyPlayers() const {
        int busy = 0;
        for (int i = 0; i < CQuilletSound::kMusicPlayers; ++i) {
            busy += m_Core.Sound().MusicPlayer(i).IsPlaying() ? 1 : 0;
        }
        return busy;
    }

    // The game's settings file lands in a program folder of the test's own.
    test::TempFolders m_Folders;
    test::media::MediaFiles m_Files;
    test::RecordingGameView m_View;
    HWND m_Window = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> m_Notices;
    CQuillet m_Core;
};

TEST_F(MusicTest, APieceIsHeardAndItsEndClosesThePlayer) {
    Init(0);
    ASSERT_EQ(m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), FALSE), TRUE);
    ASSERT_EQ(BusyPlayers(), 1);
    EXPECT_GT(PlayToTheEnd(), 1000);
    EXPECT_EQ(m_Notices.back().first, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(m_Notices.back().second, static_cast<LPARAM>(m_Core.Sound().MusicPlayer(0).GetDeviceId()));
    EXPECT_EQ(BusyPlayers(), 0);
}

// The process has one synthesiser, whose font loads once on a worker thread: a piece asked for
// before the font is in starts when it is; later pieces, two at once here, only add a player.
TEST_F(MusicTest, OneSynthesiserLoadsTheFontOnceAndEveryPiecePlaysOnIt) {
    using platform::media::MidiSequencer;
    Init(0);
    ASSERT_EQ(m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), FALSE), TRUE);
    EXPECT_EQ(BusyPlayers(), 1);
    EXPECT_GT(PlayToTheEnd(), 1000);
    ASSERT_TRUE(MidiSequencer::WaitForSynthesiser(30000));
    m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), FALSE);
    m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), FALSE);
    EXPECT_EQ(BusyPlayers(), 2);
    EXPECT_GT(Peak(Render(4410)), 1000);
    EXPECT_TRUE(test::PumpUntil(
        [&] {
            Render(4410);
            return BusyPlayers() == 0;
        },
        20000));
    EXPECT_EQ(MidiSequencer::SoundFontLoads(), 1);
}

// A font that does not load: the piece waiting for it ends with a failure notice that frees its
// player, and later pieces fail at their open.
TEST_F(MusicTest, AFontThatDoesNotLoadFailsThePieceWaitingForIt) {
    using platform::media::MidiSequencer;
    if (MidiSequencer::SoundFontLoads() > 0) {
        GTEST_SKIP() << "this process's synthesiser is made already";
    }
    const std::filesystem::path junk = std::filesystem::temp_directory_path() / "zb-not-a-font.sf2";
    std::ofstream(junk) << "not a sound font";
    ::setenv("PLATFORM_SOUNDFONT", junk.c_str(), 1);
    Init(0);
    ASSERT_EQ(m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), FALSE), TRUE);
    EXPECT_EQ(BusyPlayers(), 1);
    EXPECT_TRUE(test::PumpUntil([&] { return !m_Notices.empty(); }, 20000));
    ASSERT_FALSE(m_Notices.empty());
    EXPECT_EQ(m_Notices.back().first, MCI_NOTIFY_FAILURE);
    EXPECT_EQ(BusyPlayers(), 0);
    m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), FALSE);
    EXPECT_EQ(BusyPlayers(), 0);
    ::unsetenv("PLATFORM_SOUNDFONT");
    std::filesystem::remove(junk);
}

// Music and the sound effects come out at one level: the loud note of a piece peaks within 6 dB
// of an effect played at full volume (the test's tone peaks at 20000 of 32767).
TEST_F(MusicTest, APieceSoundsAtTheLevelOfTheSoundEffects) {
    Init(2);
    ASSERT_EQ(m_Core.Sound().PlaySoundEx(m_Files["long.wav"].c_str(), 0, 0), TRUE);
    const int effect = Peak(Render(4410));
    m_Core.Sound().PlaySoundEx("null.wav", 0, 0);
    ASSERT_EQ(Peak(Render(4410)), 0);
    ASSERT_EQ(m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), FALSE), TRUE);
    const int music = PlayToTheEnd();
    EXPECT_GE(music * 2, effect) << "music " << music << ", effect " << effect;
    EXPECT_LE(music, effect * 2) << "music " << music << ", effect " << effect;
}

TEST_F(MusicTest, ARepeatingPieceStartsAgainAtEachEndUntilAFailureOrAStop) {
    Init(0);
    m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), TRUE);
    PlayToTheEnd();
    EXPECT_GT(PlayToTheEnd(), 1000); // heard again after the first end
    EXPECT_EQ(BusyPlayers(), 1);
    // A failure closes it for good; a notice for an unknown device changes nothing.
    m_Core.Sound().OnMusicNotify(MCI_NOTIFY_SUCCESSFUL, 9999);
    EXPECT_EQ(BusyPlayers(), 1);
    m_Core.Sound().OnMusicNotify(MCI_NOTIFY_FAILURE,
                                 static_cast<LPARAM>(m_Core.Sound().MusicPlayer(0).GetDeviceId()));
    EXPECT_EQ(BusyPlayers(), 0);
    EXPECT_EQ(Peak(Render(4410)), 0);
}

TEST_F(MusicTest, EightPiecesAtOnceAndTheNinthIsNotPlayedAndStopClosesThemAll) {
    Init(0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), TRUE), TRUE);
    }
    EXPECT_EQ(BusyPlayers(), 8);
    EXPECT_EQ(m_Core.Sound().PlayMusic("null.wav", FALSE), TRUE);
    EXPECT_EQ(BusyPlayers(), 0);
    // What no sequencer opens leaves the player free: damaged pieces among them.
    for (const char* name : {"missing.mid", "notmidi.mid", "pcm16.wav", "pastend.mid", "smpte.mid",
                             "format2.mid", "fewtracks.mid"}) {
        m_Core.Sound().PlayMusic(m_Files[name].c_str(), FALSE);
        EXPECT_EQ(BusyPlayers(), 0) << name;
    }
}

TEST_F(MusicTest, TheSwitchOffStopsEverythingAndPlaysNothing) {
    Init(2);
    ASSERT_TRUE(m_Core.Sound().SoundPool().IsInitialized());
    m_Core.Sound().PlaySound(m_Files["long.wav"].c_str(), TRUE, TRUE);
    m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), TRUE);
    EXPECT_GT(Peak(Render(4410)), 15000);
    m_Core.EnableSound(FALSE);
    EXPECT_EQ(Peak(Render(4410)), 0);
    EXPECT_EQ(BusyPlayers(), 0);
    EXPECT_EQ(m_Core.Sound().PlaySound(m_Files["long.wav"].c_str(), TRUE, FALSE), FALSE);
    EXPECT_EQ(m_Core.Sound().PlaySoundEx(m_Files["long.wav"].c_str(), 0, 0), FALSE);
    EXPECT_EQ(m_Core.Sound().PlayMusic(m_Files["tune.mid"].c_str(), FALSE), FALSE);
    // Stopping is always answered.
    EXPECT_EQ(m_Core.Sound().PlaySound(nullptr, FALSE, FALSE), TRUE);
    EXPECT_EQ(m_Core.Sound().PlaySoundEx("null.wav", 0, 0), TRUE);
}

TEST_F(MusicTest, WithoutTheGamesRequestThereIsNoDeviceAndPlaySoundPlays) {
    Init(1);
    EXPECT_FALSE(m_Core.Sound().SoundPool().IsInitialized());
    EXPECT_EQ(m_Core.Sound().PlaySoundEx(m_Files["long.wav"].c_str(), 0, 0), FALSE);
    EXPECT_EQ(m_Core.Sound().PlaySound(m_Files["long.wav"].c_str(), TRUE, FALSE), TRUE);
    EXPECT_GT(Peak(Render(4410)), 15000);
    EXPECT_EQ(m_Core.Sound().PlaySound(nullptr, FALSE, FALSE), TRUE);
    EXPECT_EQ(Peak(Render(4410)), 0);
}

// A sound named without a folder is one of the game's own files, in the game's folder, also when
// something has made another folder current since the start-up (a file dialog, the game itself):
// a file of that name in the current folder is never played instead.
class GameSoundNamesTest : public MusicTest {
protected:
    // The game's folder holds "hit.wav", "sound\hit.wav" and "tune.mid"; the folder made current
    // holds only files of other names.
    void PlaceFiles() {
        const std::filesystem::path game = platform::ResolvePath(frame::StartValues().gameFolder);
        const auto copy = [](const std::string& from, const std::filesystem::path& to) {
            std::filesystem::create_directories(to.parent_path());
            std::filesystem::copy_file(platform::ResolvePath(from), to,
                                       std::filesystem::copy_options::overwrite_existing);
        };
        copy(m_Files["long.wav"], game / "hit.wav");
        copy(m_Files["long.wav"], game / "sound" / "hit.wav");
        copy(m_Files["tune.mid"], game / "tune.mid");
        const std::filesystem::path elsewhere = m_Folders.Linux("elsewhere");
        copy(m_Files["long.wav"], elsewhere / "here.wav");
        copy(m_Files["tune.mid"], elsewhere / "here.mid");
        std::filesystem::current_path(elsewhere);
    }
    int Heard() {
        const int peak = Peak(Render(4410));
        m_Core.Sound().PlaySound(nullptr, FALSE, FALSE);
        Render(4410);
        return peak;
    }
};

TEST_F(GameSoundNamesTest, WithTheDeviceTheGamesFolderIsSearchedNotTheCurrentOne) {
    Init(2);
    ASSERT_TRUE(m_Core.Sound().SoundPool().IsInitialized());
    PlaceFiles();
    for (const char* name : {"hit.wav", "sound\\hit.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_Core.Sound().PlaySound(name, TRUE, FALSE), TRUE);
        EXPECT_GT(Heard(), 15000);
        EXPECT_EQ(m_Core.Sound().PlaySoundEx(name, 0, 0), TRUE);
        EXPECT_GT(Heard(), 15000);
    }
    EXPECT_EQ(m_Core.Sound().PlaySound("here.wav", TRUE, FALSE), TRUE);
    EXPECT_EQ(Heard(), 0);
    EXPECT_EQ(m_Core.Sound().PlaySoundEx("here.wav", 0, 0), TRUE);
    EXPECT_EQ(Heard(), 0);
    // A full path is taken as it is.
    EXPECT_EQ(m_Core.Sound().PlaySound(platform::ToWindowsPath(m_Folders.Linux("elsewhere/here.wav")).c_str(),
                                       TRUE, FALSE),
              TRUE);
    EXPECT_GT(Heard(), 15000);
}

TEST_F(GameSoundNamesTest, WithoutTheDeviceAndForMusicTheGamesFolderIsSearchedNotTheCurrentOne) {
    Init(1);
    ASSERT_FALSE(m_Core.Sound().SoundPool().IsInitialized());
    PlaceFiles();
    EXPECT_EQ(m_Core.Sound().PlaySound("hit.wav", TRUE, FALSE), TRUE);
    EXPECT_GT(Heard(), 15000);
    EXPECT_EQ(m_Core.Sound().PlaySound("here.wav", TRUE, FALSE), TRUE);
    EXPECT_EQ(Heard(), 0);

    m_Core.Sound().PlayMusic("here.mid", FALSE);
    EXPECT_EQ(BusyPlayers(), 0);
    ASSERT_EQ(m_Core.Sound().PlayMusic("tune.mid", FALSE), TRUE);
    ASSERT_EQ(BusyPlayers(), 1);
    EXPECT_GT(PlayToTheEnd(), 1000);
}

TEST_F(MusicTest, WithTheDeviceSoundsWithVolumeAndPanPlayOnce) {
    Init(2);
    EXPECT_EQ(m_Core.Sound().PlaySoundEx(m_Files["pcm16.wav"].c_str(), 0, DSBPAN_LEFT), TRUE);
    const auto samples = Render(4410);
    EXPECT_GT(Peak(samples, 0), 15000);
    EXPECT_EQ(Peak(samples, 1), 0);
    Render(44100);
    EXPECT_EQ(Peak(Render(4410)), 0);
}

} // namespace
