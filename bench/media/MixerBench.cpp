// The mixer with 16 sounds playing at once, each with its own volume and pan and a rate to
// resample: the time for one second of output as a ratio to copying that second's samples (the
// least any output costs). The mix must stay far below real time.
#include "platform/media/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using platform::media::AudioMixer;
using platform::media::Voice;

constexpr int kSounds = 16;
constexpr int kChunk = 1024;

void AddSounds(AudioMixer& mixer) {
    for (int i = 0; i < kSounds; ++i) {
        auto voice = std::make_shared<Voice>();
        voice->format = {1 + i % 2, i % 3 == 0 ? 44100 : 22050, i % 4 == 0 ? 8 : 16};
        voice->data.assign(2 * 44100 * 2, static_cast<std::uint8_t>(i * 7));
        voice->playing = true;
        voice->looping = true;
        platform::media::GainsFor(-100L * i, 600L * (i - 8), voice->gainLeft, voice->gainRight);
        mixer.Add(voice);
    }
}

void BM_MixSixteenSoundsOneSecond(benchmark::State& state) {
    AudioMixer mixer;
    AddSounds(mixer);
    std::vector<std::int16_t> out(kChunk * 2);
    for (auto _ : state) {
        for (int done = 0; done < AudioMixer::kOutputRate; done += kChunk) {
            mixer.Mix(out.data(), kChunk);
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixSixteenSoundsOneSecond);

// The baseline: one second of stereo samples copied in the same chunks.
void BM_CopyOneSecond(benchmark::State& state) {
    std::vector<std::int16_t> source(kChunk * 2, 3);
    std::vector<std::int16_t> out(kChunk * 2);
    for (auto _ : state) {
        for (int done = 0; done < AudioMixer::kOutputRate; done += kChunk) {
            std::memcpy(out.data(), source.data(), out.size() * sizeof(std::int16_t));
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CopyOneSecond);

} // namespace

BENCHMARK_MAIN();
