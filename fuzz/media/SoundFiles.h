#pragma once
// The sound targets' file: each input written whole to one file of the run's own folder (removed
// when the run ends), which the reader opens by its Windows path as the frame's code does. The
// audio output is the device-less one, pulled by the target itself.

#include "platform/media/AudioDevice.h"
#include "platform/sys/Path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace test::sound_fuzz {

inline std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

// The input as the file `name`; its Windows path.
inline std::string WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
    if (Folder().empty()) {
        platform::media::UseManualAudio();
        Folder() = std::filesystem::temp_directory_path() / ("zb-fuzz-sound-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder());
        std::atexit([] { std::filesystem::remove_all(Folder()); });
    }
    const std::filesystem::path file = Folder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return platform::ToWindowsPath(file.string());
}

// The next `frames` frames of the mixed output.
inline void Render(int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
    platform::media::RenderAudio(samples.data(), frames);
}

} // namespace test::sound_fuzz
