/*
 * Carries a call's sound between SDL's audio devices and the caller's 20 ms frames. NextFrame
 * takes captured sound from SDL's queue, while received frames go through Play into the
 * JitterBuffer, from which SDL's audio thread pulls them in Fill. The buffer's mutex and the
 * atomic levels are what the threads share. Open has to come first, and either device may be
 * missing.
 */
#include "components/Sipvox/AudioPath.h"

#include <algorithm>
#include <cstdio>

namespace sipvox {

// Level 70 is unity, so 35 turns 1000 into 500. At 140 a sample of 20000 becomes 40000 and is
// clipped to 32767 instead of wrapping to a negative value.
int16_t ScaleSample(int16_t sample, int level) {
    if (level == kUnityLevel) {
        return sample;
    }
    const long scaled = static_cast<long>(sample) * level / kUnityLevel;
    return static_cast<int16_t>(std::clamp<long>(scaled, -32768, 32767));
}

// Needs m_Lock held by the caller; Push and Pull use it because the mutex cannot be locked twice
// by one thread.
std::size_t JitterBuffer::DepthLocked() const {
    std::size_t depth = 0;
    for (const Slot& slot : m_Slots) {
        if (slot.full) {
            ++depth;
        }
    }
    return depth;
}

std::size_t JitterBuffer::Depth() {
    std::lock_guard<std::mutex> hold(m_Lock);
    return DepthLocked();
}

void JitterBuffer::Push(uint16_t sequence, std::vector<int16_t> samples) {
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!m_bStarted) {
        m_bStarted = true;
        m_nNext = sequence;
    }
    // The signed 16-bit difference survives the wrap of the sequence: with 65535 next, frame 1 is
    // 2 ahead. With 100 next, 98 is 2 behind and dropped, while 120 is 20 ahead and restarts the
    // buffer.
    const auto ahead = static_cast<int16_t>(static_cast<uint16_t>(sequence - m_nNext));
    if (ahead < 0 && ahead > -static_cast<int>(kSlots)) {
        return; // too late: its time was played
    }
    if (ahead < 0 || static_cast<std::size_t>(ahead) >= kSlots) {
        // A jump (a new source or a long gap): start again from this frame.
        for (Slot& slot : m_Slots) {
            slot.full = false;
        }
        m_nNext = sequence;
        m_bPlaying = false;
    }
    Slot& slot = m_Slots[sequence % kSlots];
    slot.full = true;
    slot.sequence = sequence;
    slot.samples = std::move(samples);
    // Too far behind the far end: the oldest frames go, so the delay stays small.
    while (DepthLocked() > kMaxDepth) {
        // An empty slot may be passed here too; the loop goes on until enough full ones are gone.
        Slot& oldest = m_Slots[m_nNext % kSlots];
        oldest.full = false;
        ++m_nNext;
    }
}

void JitterBuffer::Pull(int16_t* out, std::size_t count) {
    std::lock_guard<std::mutex> hold(m_Lock);
    while (count > 0) {
        // The device's request need not match a frame, so the rest of the current frame is kept
        // for the next call.
        if (m_nPosition < m_Current.size()) {
            const std::size_t n = std::min(count, m_Current.size() - m_nPosition);
            std::copy_n(m_Current.data() + m_nPosition, n, out);
            m_nPosition += n;
            out += n;
            count -= n;
            continue;
        }
        const std::size_t depth = DepthLocked();
        if (!m_bPlaying && depth < kPrefill) {
            break;
        }
        if (depth == 0) {
            m_bPlaying = false; // ran dry: wait for a new prefill
            break;
        }
        m_bPlaying = true;
        Slot& slot = m_Slots[m_nNext % kSlots];
        // The slot index repeats every 16 frames, so the sequence is compared as well.
        if (slot.full && slot.sequence == m_nNext) {
            m_Current = std::move(slot.samples);
            slot.full = false;
        } else {
            m_Current.assign(kFrameSamples, 0); // a lost frame is a frame of silence
        }
        m_nPosition = 0;
        ++m_nNext;
    }
    // Whatever could not be supplied becomes silence; count is 0 here if all was.
    std::fill_n(out, count, int16_t{0});
}

AudioPath::AudioPath(std::atomic<int>& microphoneLevel, std::atomic<int>& speakerLevel)
    : m_nMicrophoneLevel(microphoneLevel), m_nSpeakerLevel(speakerLevel) {}

// The devices are closed before the members go, because Fill uses m_Jitter until playback is
// closed.
AudioPath::~AudioPath() {
    if (m_Capture != 0) {
        SDL_CloseAudioDevice(m_Capture);
    }
    if (m_Playback != 0) {
        SDL_CloseAudioDevice(m_Playback);
    }
    if (m_bSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool AudioPath::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "Sipvox: no sound: %s\n", SDL_GetError());
        return false;
    }
    m_bSubsystem = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kFrameSamples;
    SDL_AudioSpec have{};
    // No callback is set for capture, so SDL queues the sound for NextFrame. Allowing no changes
    // makes SDL convert to the wanted format, so `have` needs no check.
    m_Capture = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (m_Capture == 0) {
        std::fprintf(stderr, "Sipvox: no microphone: %s\n", SDL_GetError());
    }
    want.callback = &AudioPath::Fill;
    want.userdata = this;
    m_Playback = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_Playback == 0) {
        std::fprintf(stderr, "Sipvox: no loudspeaker: %s\n", SDL_GetError());
    }
    if (m_Capture != 0) {
        SDL_PauseAudioDevice(m_Capture, 0);
    }
    if (m_Playback != 0) {
        SDL_PauseAudioDevice(m_Playback, 0);
    }
    return m_Capture != 0 || m_Playback != 0;
}

bool AudioPath::NextFrame(int16_t* frame) {
    constexpr Uint32 kBytes = kFrameSamples * sizeof(int16_t);
    // Waits for a whole frame, as dequeuing earlier would take out a partial one.
    if (m_Capture == 0 || SDL_GetQueuedAudioSize(m_Capture) < kBytes) {
        return false;
    }
    if (SDL_DequeueAudio(m_Capture, frame, kBytes) != kBytes) {
        return false;
    }
    const int level = m_nMicrophoneLevel.load();
    for (std::size_t i = 0; i < kFrameSamples; ++i) {
        frame[i] = ScaleSample(frame[i], level);
    }
    return true;
}

// SDL gives the length in bytes, so 640 means 320 samples.
void AudioPath::Fill(void* self, Uint8* stream, int length) {
    auto* path = static_cast<AudioPath*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const std::size_t count = static_cast<std::size_t>(length) / sizeof(int16_t);
    path->m_Jitter.Pull(out, count);
    const int level = path->m_nSpeakerLevel.load();
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = ScaleSample(out[i], level);
    }
}

} // namespace sipvox
