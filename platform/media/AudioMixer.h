#pragma once
// The mixer behind every sound of the process: voices (PCM data of any channel count, rate and
// sample width, played with a gain per side, once or looping) and streamed sources (the MIDI
// sequencer), summed into signed 16-bit stereo at the output rate. The audio device's thread pulls
// from it; everything else changes voices under its lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::media {

struct PcmFormat {
    int channels = 2;
    int rate = 22050;
    int bits = 16; // 8 (unsigned) or 16 (signed little-endian)
};

// One sound's samples and how it plays. Fields are read by the device thread: change them only
// while holding the mixer's lock.
struct Voice {
    PcmFormat format;
    std::vector<std::uint8_t> data;
    double position = 0; // in frames of the voice's own rate
    bool playing = false;
    bool looping = false;
    float gainLeft = 1;
    float gainRight = 1;

    std::size_t FrameCount() const;
};

// Adds its samples (stereo float, -1..1) into the output; called on the device thread with the
// mixer's lock held.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    virtual void Render(float* stereo, int frames, int rate) = 0;
};

class AudioMixer {
public:
    static constexpr int kOutputRate = 44100;

    explicit AudioMixer(int rate = kOutputRate) : m_rate(rate) {}

    std::mutex& Mutex() { return m_lock; }
    int Rate() const { return m_rate; }
    void Add(std::shared_ptr<Voice> voice);
    void Remove(const Voice* voice);
    void AddSource(StreamSource* source);
    void RemoveSource(StreamSource* source);

    // Mixes `frames` stereo frames into `out` (interleaved, left first), advancing every playing
    // voice; a voice that reaches its end stops unless it loops.
    void Mix(std::int16_t* out, int frames);

private:
    void MixVoice(Voice& voice, float* accumulator, int frames) const;

    std::mutex m_lock;
    int m_rate;
    std::vector<std::shared_ptr<Voice>> m_voices;
    std::vector<StreamSource*> m_sources;
    std::vector<float> m_accumulator;
};

// DirectSound's units: volume in hundredths of a decibel of attenuation (0 full, -10000 silent),
// pan from -10000 (left only) to 10000 (right only), the far side attenuated by the pan's amount.
void GainsFor(long volume, long pan, float& left, float& right);

} // namespace platform::media
