// The sound pool on the platform's mixer: what the mixed output holds after plays, stops, loops,
// volume and pan, a full pool and a device that lost its buffers.

#include "frame/media/SoundPool.h"
#include "tests/frame/media/MediaFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::media::Peak;
using test::media::Render;

class SoundPoolTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_Pool.Initialize(nullptr, DSSCL_NORMAL, 2, 22050, 16), S_OK); }

    CSound* Create(const char* name, DWORD flags = 0) {
        CSound* sound = nullptr;
        const HRESULT result = m_Pool.Create(&sound, m_Files[name].c_str(), flags, GUID{}, 1);
        return SUCCEEDED(result) ? sound : nullptr;
    }

    test::media::MediaFiles m_Files;
    CSoundPool m_Pool;
};

TEST_F(SoundPoolTest, APlayedSoundIsMixedUntilItEndsOrStops) {
    ASSERT_TRUE(m_Pool.IsInitialized());
    EXPECT_EQ(Peak(Render(1000)), 0);
    CSound* sound = Create("long.wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->IsPlaying());
    ASSERT_EQ(sound->Play(0, 0), S_OK);
    EXPECT_GT(Peak(Render(4410)), 15000);
    EXPECT_TRUE(sound->IsPlaying());
    sound->Stop();
    EXPECT_EQ(Peak(Render(4410)), 0);

    // An 8-bit sound plays round its middle value; a short one ends by itself.
    CSound* eight = Create("pcm8.wav");
    ASSERT_NE(eight, nullptr);
    eight->Play(0, 0);
    EXPECT_GT(Peak(Render(4410)), 20000);
    Render(44100);
    EXPECT_FALSE(eight->IsPlaying());
    EXPECT_EQ(Peak(Render(1000)), 0);
}

TEST_F(SoundPoolTest, ALoopedSoundPlaysOnPastItsEnd) {
    CSound* sound = Create("pcm16.wav");
    ASSERT_NE(sound, nullptr);
    sound->Play(0, DSBPLAY_LOOPING);
    Render(44100); // five times its length
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_GT(Peak(Render(4410)), 15000);
    m_Pool.StopAll();
    EXPECT_EQ(Peak(Render(4410)), 0);
    EXPECT_NE(m_Pool.FindFreeSlot(), nullptr);
}

TEST_F(SoundPoolTest, VolumeAndPanNeedTheirControlsAndShapeBothSides) {
    CSound* plain = Create("long.wav");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->SetPan(DSBPAN_RIGHT), DSERR_CONTROLUNAVAIL);
    CSound* sound = Create("long.wav", DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN);
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->SetPan(DSBPAN_RIGHT), S_OK);
    sound->Play(0, 0);
    std::vector<std::int16_t> right = Render(4410);
    EXPECT_EQ(Peak(right, 0), 0);
    EXPECT_GT(Peak(right, 1), 15000);
    // 20 dB less is a tenth of the amplitude.
    sound->SetPan(0);
    sound->SetVolume(-2000);
    const int quiet = Peak(Render(4410), 0);
    EXPECT_GT(quiet, 1500);
    EXPECT_LT(quiet, 2200);
}

TEST_F(SoundPoolTest, NoSlotForASeventeenthUntilSomeHaveFinished) {
    std::vector<CSound*> sounds;
    for (int i = 0; i < CSoundPool::kSlots; ++i) {
        CSound* sound = Create("pcm16.wav");
        ASSERT_NE(sound, nullptr) << i;
        sound->Play(0, i == 0 ? 0 : DSBPLAY_LOOPING);
        sounds.push_back(sound);
    }
    EXPECT_EQ(Create("pcm16.wav"), nullptr);
    // The first has finished: its slot goes to the next sound, the others keep theirs.
    Render(44100);
    EXPECT_FALSE(sounds[0]->IsPlaying());
    EXPECT_EQ(Create("pcm16.wav"), sounds[0]);
    EXPECT_TRUE(sounds[15]->IsPlaying());
}

TEST_F(SoundPoolTest, FilesWithoutSoundTakeNoSlot) {
    for (const char* name :
         {"missing.wav", "empty.wav", "nodata.wav", "notriff.wav", "shortfmt.wav", "hostile.wav"}) {
        CSound* sound = nullptr;
        EXPECT_EQ(m_Pool.Create(&sound, m_Files[name].c_str(), 0, GUID{}, 1), E_FAIL) << name;
        EXPECT_EQ(sound, nullptr);
    }
    CSound* sound = nullptr;
    EXPECT_EQ(m_Pool.Create(&sound, nullptr, 0, GUID{}, 1), E_INVALIDARG);
    CSoundPool none;
    EXPECT_EQ(none.Create(&sound, m_Files["pcm16.wav"].c_str(), 0, GUID{}, 1), CO_E_NOTINITIALIZED);
    // A compressed format is read but not played by this device.
    EXPECT_EQ(Create("adpcm.wav"), nullptr);
}

TEST_F(SoundPoolTest, ALostBufferIsFilledAgainFromItsFileOrGivenUp) {
    CSound* sound = Create("long.wav");
    ASSERT_NE(sound, nullptr);
    platform::media::LoseSoundBuffers();
    ASSERT_EQ(sound->Play(0, 0), S_OK);
    EXPECT_GT(Peak(Render(4410)), 15000);

    platform::media::LoseSoundBuffers();
    platform::media::SetSoundDeviceAvailable(false);
    EXPECT_EQ(sound->Play(0, 0), DSERR_BUFFERLOST);
    platform::media::SetSoundDeviceAvailable(true);
    EXPECT_EQ(Peak(Render(4410)), 0);
}

} // namespace
