// A piece of MIDI music started by the frame's music player (open, play with a notice, close):
// the time the calling (UI) thread spends in it, the first time in the process (when the
// synthesiser and its General MIDI font are still to load) and every time after, with the time
// from the first play request to the first audible sample. The floor is a FluidSynth player made,
// started and deleted on a synthesiser kept loaded; the target is 1 ms on the UI thread per start
// after the first, and a first start that does not wait for the font.
//
// Needs a General MIDI font (the system's, or PLATFORM_SOUNDFONT); without one it reports nothing.

#include "frame/media/MusicPlayer.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/MidiSequencer.h"

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread> // the clocks (<chrono> itself does not build with the GBK execution set)
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using platform::media::MidiSequencer;
constexpr double kTargetMs = 1.0;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One note of a piano, a quarter of a second.
std::string TuneBytes() {
    const unsigned char header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    const unsigned char track[] = {0, 0xC0, 0, 0, 0x90, 60, 100, 96, 0x80, 60, 64, 0, 0xFF, 0x2F, 0};
    std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
    bytes += "MTrk";
    bytes += std::string{0, 0, 0, static_cast<char>(sizeof track)};
    bytes.append(reinterpret_cast<const char*>(track), sizeof track);
    return bytes;
}

struct Tune {
    Tune()
        : path(std::filesystem::temp_directory_path() /
               ("zb-bench-tune-" + std::to_string(::getpid()) + ".mid")) {
        std::ofstream(path, std::ios::binary) << TuneBytes();
    }
    ~Tune() { std::filesystem::remove(path); }
    std::filesystem::path path;
};

const Tune& TheTune() {
    static Tune tune;
    return tune;
}

// The frame's player started on the tune; false when it did not play.
bool Start(CMusicPlayer& player) {
    const std::string name = TheTune().path.string();
    return player.Play(nullptr, name.c_str(), FALSE) == 0;
}

bool Audible() {
    std::vector<std::int16_t> samples(2 * 441);
    platform::media::RenderAudio(samples.data(), 441);
    for (std::int16_t s : samples) {
        if (s != 0) {
            return true;
        }
    }
    return false;
}

// Registered first, so that it is the process's first start.
void BM_FirstMusicStart(benchmark::State& state) {
    if (MidiSequencer::FindSoundFont().empty()) {
        state.SkipWithError("no General MIDI font");
        return;
    }
    for (auto _ : state) {
        CMusicPlayer player;
        const auto start = Clock::now();
        const bool playing = Start(player);
        const double uiMs = MsSince(start);
        while (playing && !Audible() && MsSince(start) < 30000) {
        }
        state.counters["ui_thread_ms"] = uiMs;
        state.counters["first_sound_ms"] = MsSince(start);
    }
}
BENCHMARK(BM_FirstMusicStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MusicStart(benchmark::State& state) {
    if (MidiSequencer::FindSoundFont().empty() || !MidiSequencer::WaitForSynthesiser(30000)) {
        state.SkipWithError("no General MIDI font");
        return;
    }
    // The floor: a player on a synthesiser kept loaded.
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    const std::string bytes = TuneBytes();
    double uiMs = 0;
    double floorMs = 0;
    for (auto _ : state) {
        CMusicPlayer music;
        auto start = Clock::now();
        Start(music);
        uiMs += MsSince(start);
        music.Close();
        start = Clock::now();
        fluid_player_t* player = new_fluid_player(synth);
        fluid_player_add_mem(player, bytes.data(), bytes.size());
        fluid_player_play(player);
        delete_fluid_player(player);
        floorMs += MsSince(start);
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    const double n = static_cast<double>(state.iterations());
    state.counters["ui_thread_ms"] = uiMs / n;
    state.counters["floor_ms"] = floorMs / n;
    state.counters["ratio_to_floor"] = floorMs > 0 ? uiMs / floorMs : 0;
    state.counters["target_ms"] = kTargetMs;
    state.counters["sound_font_loads"] = MidiSequencer::SoundFontLoads();
}
BENCHMARK(BM_MusicStart)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    platform::media::UseManualAudio();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
