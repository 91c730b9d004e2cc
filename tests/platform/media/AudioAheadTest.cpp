// The audio device opened ahead: sound objects made meanwhile do not wait for it, and when no
// device opens their sounds still play to their end, in silence, as they would on a device.
// The output is the process's: ctest runs each case in a process of its own.

#include "platform/media/AudioDevice.h"
#include "platform/media/DirectSound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread> // the clocks (<chrono> itself does not build with the GBK execution set)
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A tenth of a second of 16-bit mono at 22050 Hz.
IDirectSoundBuffer* MakeSound(IDirectSound* sound) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwBufferBytes = 4410;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(sound->CreateSoundBuffer(&description, &buffer, nullptr))) {
        return nullptr;
    }
    return buffer;
}

TEST(AudioAhead, WithoutADeviceASoundMadeMeanwhilePlaysToItsEndInSilence) {
    // A driver SDL does not have: the opening fails, after the sound object was made.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    unsetenv("PLATFORM_AUDIO");
    platform::media::OpenAudioOutputAhead();
    IDirectSound* sound = nullptr;
    const HRESULT made = DirectSoundCreate(nullptr, &sound, nullptr);
    if (made == DSERR_NODRIVER) {
        // SDL gave up on the driver before the sound object was asked for: what this case looks
        // at did not happen (it does in practice; the opening takes SDL's start-up).
        GTEST_SKIP() << "the opening failed before the sound object was made";
    }
    ASSERT_EQ(made, DS_OK);
    ASSERT_NE(sound, nullptr);
    IDirectSoundBuffer* buffer = MakeSound(sound);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(platform::media::AudioOutput(), nullptr) << "a device opened";
    const auto start = Clock::now();
    DWORD status = DSBSTATUS_PLAYING;
    while ((status & DSBSTATUS_PLAYING) != 0 && Clock::now() - start < std::chrono::seconds(5)) {
        buffer->GetStatus(&status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u) << "the sound never ended";
    // Not sooner than a device would have played it.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(60));
    buffer->Release();
    sound->Release();
}

TEST(AudioAhead, NoDeviceAskedForMeansNoSoundObjects) {
    // Without the opening ahead, the first use still waits and tells the missing device.
    setenv("PLATFORM_AUDIO", "none", 1);
    IDirectSound* sound = nullptr;
    EXPECT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(sound, nullptr);
}

} // namespace
