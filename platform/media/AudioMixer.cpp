/*
 * Sums voices and streamed sources into a float accumulator, then clips the total to 16-bit
 * stereo. Voices are resampled by stepping a fractional position and taking the frame it falls in,
 * without interpolation. One mutex guards the lists and the voices' fields, so MixVoice and Render
 * run with it held and must not take it again.
 */
#include "platform/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

// Dividing by 2000 turns hundredths of a decibel into an amplitude exponent: -600 gives 10^-0.3,
// about 0.5. The floor is cut to true zero.
float DecibelsToGain(long hundredths) {
    if (hundredths <= -10000) {
        return 0;
    }
    return static_cast<float>(std::pow(10.0, static_cast<double>(hundredths) / 2000.0));
}

float SampleAt(const Voice& voice, std::size_t frame, int channel) {
    const std::size_t index =
        frame * static_cast<std::size_t>(voice.format.channels) + static_cast<std::size_t>(channel);
    if (voice.format.bits == 8) {
        // Unsigned 8-bit rests at 128, so 0 maps to -1 and 255 to about 0.99.
        return (static_cast<float>(voice.data[index]) - 128.0f) / 128.0f;
    }
    const std::size_t at = index * 2;
    const auto value = static_cast<std::int16_t>(voice.data[at] | voice.data[at + 1] << 8);
    return static_cast<float>(value) / 32768.0f;
}

} // namespace

std::size_t Voice::FrameCount() const {
    const int frameBytes = format.channels * (format.bits / 8);
    // An incomplete frame at the end is not counted, which keeps SampleAt inside the data.
    return frameBytes > 0 ? data.size() / static_cast<std::size_t>(frameBytes) : 0;
}

void GainsFor(long volume, long pan, float& left, float& right) {
    const float gain = DecibelsToGain(std::clamp(volume, -10000L, 0L));
    pan = std::clamp(pan, -10000L, 10000L);
    // Only the side away from the pan is lowered: pan 600 leaves the right alone and roughly
    // halves the left.
    left = gain * (pan > 0 ? DecibelsToGain(-pan) : 1.0f);
    right = gain * (pan < 0 ? DecibelsToGain(pan) : 1.0f);
}

void AudioMixer::Add(std::shared_ptr<Voice> voice) {
    std::lock_guard guard(m_lock);
    m_voices.push_back(std::move(voice));
}

void AudioMixer::Remove(const Voice* voice) {
    std::lock_guard guard(m_lock);
    std::erase_if(m_voices, [voice](const std::shared_ptr<Voice>& held) { return held.get() == voice; });
}

void AudioMixer::AddSource(StreamSource* source) {
    std::lock_guard guard(m_lock);
    m_sources.push_back(source);
}

// Sources are not owned. Taking the lock waits out a running mix, so afterwards the mixer no
// longer uses the pointer.
void AudioMixer::RemoveSource(StreamSource* source) {
    std::lock_guard guard(m_lock);
    std::erase(m_sources, source);
}

void AudioMixer::MixVoice(Voice& voice, float* accumulator, int frames) const {
    const std::size_t count = voice.FrameCount();
    if (count == 0 || voice.format.rate <= 0 || (voice.format.bits != 8 && voice.format.bits != 16)) {
        voice.playing = false;
        return;
    }
    // From 22050 to 44100 the step is 0.5, so each source frame is used twice.
    const double step = static_cast<double>(voice.format.rate) / m_rate;
    const int lastChannel = voice.format.channels - 1;
    for (int i = 0; i < frames; ++i) {
        if (voice.position >= static_cast<double>(count)) {
            if (!voice.looping) {
                voice.playing = false;
                voice.position = static_cast<double>(count);
                return;
            }
            // fmod keeps the fraction past the end and copes with a step longer than the whole
            // sound.
            voice.position = std::fmod(voice.position, static_cast<double>(count));
        }
        const auto frame = static_cast<std::size_t>(voice.position);
        // Mono plays on both sides; more than two channels play their first two.
        accumulator[2 * i] += SampleAt(voice, frame, 0) * voice.gainLeft;
        accumulator[2 * i + 1] += SampleAt(voice, frame, std::min(lastChannel, 1)) * voice.gainRight;
        voice.position += step;
    }
}

void AudioMixer::Mix(std::int16_t* out, int frames) {
    std::lock_guard guard(m_lock);
    m_accumulator.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    for (const auto& voice : m_voices) {
        if (voice->playing) {
            MixVoice(*voice, m_accumulator.data(), frames);
        }
    }
    for (StreamSource* source : m_sources) {
        source->Render(m_accumulator.data(), frames, m_rate);
    }
    for (std::size_t i = 0; i < m_accumulator.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(m_accumulator[i], -1.0f, 1.0f) * 32767.0f));
    }
}

} // namespace platform::media
