#pragma once
// A call's sound through SDL: the microphone read in 20 ms frames for the agent to send, and the
// received frames played from a small jitter buffer that puts them back in order, waits for two of
// them before it plays and drops the oldest when the far end runs ahead. The two levels scale the
// sound (70 leaves it as it is). SDL_AUDIODRIVER picks the driver ("disk" reads and writes files).

#include "components/Sipvox/VoiceCodec.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace sipvox {

constexpr int kUnityLevel = 70;

// Received frames in sequence order for the loudspeaker's thread.
class JitterBuffer {
public:
    static constexpr std::size_t kSlots = 16;
    static constexpr std::size_t kPrefill = 2;  // frames before playing starts
    static constexpr std::size_t kMaxDepth = 8; // frames kept before the oldest go

    void Push(uint16_t sequence, std::vector<int16_t> samples);
    // Fills `out` with the next samples, silence where there are none.
    void Pull(int16_t* out, std::size_t count);
    std::size_t Depth();

private:
    struct Slot {
        bool full = false;
        uint16_t sequence = 0;
        std::vector<int16_t> samples;
    };
    std::size_t DepthLocked() const;

    std::mutex m_Lock;
    std::array<Slot, kSlots> m_Slots;
    bool m_bStarted = false; // a first frame set the sequence
    bool m_bPlaying = false;
    uint16_t m_nNext = 0;
    std::vector<int16_t> m_Current;
    std::size_t m_nPosition = 0;
};

class AudioPath {
public:
    AudioPath(std::atomic<int>& microphoneLevel, std::atomic<int>& speakerLevel);
    ~AudioPath();
    AudioPath(const AudioPath&) = delete;
    AudioPath& operator=(const AudioPath&) = delete;

    // Opens the devices that can be had; false when neither can.
    bool Open();
    // The next captured frame of kFrameSamples samples; false while none is complete.
    bool NextFrame(int16_t* frame);
    // A received frame for the loudspeaker.
    void Play(uint16_t sequence, std::vector<int16_t> samples) {
        m_Jitter.Push(sequence, std::move(samples));
    }
    bool HasMicrophone() const { return m_Capture != 0; }
    bool HasSpeaker() const { return m_Playback != 0; }

private:
    static void Fill(void* self, Uint8* stream, int length);

    std::atomic<int>& m_nMicrophoneLevel;
    std::atomic<int>& m_nSpeakerLevel;
    bool m_bSubsystem = false;
    SDL_AudioDeviceID m_Capture = 0;
    SDL_AudioDeviceID m_Playback = 0;
    JitterBuffer m_Jitter;
};

// A sample scaled by a level, clipped.
int16_t ScaleSample(int16_t sample, int level);

} // namespace sipvox
