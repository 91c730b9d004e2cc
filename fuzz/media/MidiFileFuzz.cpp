// MIDI files as a game could ship them, damaged or hostile: the frame's music player opens each on a
// sequencer device and plays it while the device-less output is pulled (the synthesiser reads the
// file as it plays), then plays it again from the start and closes it. The synthesiser and its font
// are loaded once for the run, before the first input. A file whose bytes are no MIDI file is
// refused at the open and leaves no device open.

#include "frame/media/MusicPlayer.h"
#include "fuzz/media/SoundFiles.h"
#include "platform/media/MidiSequencer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A piece of one note: the synthesiser's font is loaded for it.
constexpr std::uint8_t kOneNote[] = {'M', 'T', 'h', 'd',  0,   0,   0, 6,    0,    0,  0, 1,
                                     0,   96,  'M', 'T',  'r', 'k', 0, 0,    0,    12, 0, 0x90,
                                     60,  100, 96,  0x80, 60,  0,   0, 0xFF, 0x2F, 0};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string path = test::sound_fuzz::WriteInput("music.mid", kOneNote, sizeof(kOneNote));
    CMusicPlayer player;
    if (player.Play(nullptr, path.c_str(), FALSE) != 0 ||
        !platform::media::MidiSequencer::WaitForSynthesiser(120000)) {
        std::fprintf(stderr, "fuzz_midi_file: no synthesiser or General MIDI font; nothing is fuzzed\n");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 14) {
        return 0;
    }
    const std::string path = test::sound_fuzz::WriteInput("music.mid", data, size);
    CMusicPlayer player;
    const MCIERROR opened = player.Play(nullptr, path.c_str(), TRUE);
    const bool midi = size >= 14 && std::memcmp(data, "MThd", 4) == 0;
    if (opened == 0 && !midi) {
        __builtin_trap(); // a file that is no MIDI file on a device
    }
    if (opened == 0) {
        test::sound_fuzz::Render(2048);
        player.Replay();
        test::sound_fuzz::Render(1024);
        player.Close();
        if (player.IsPlaying()) {
            __builtin_trap();
        }
    }
    return 0;
}
