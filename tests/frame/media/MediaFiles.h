#pragma once
// The sound tests' files (written by make_media.py into a folder of the test's own) and the mixed
// output of the device-less audio output, pulled by the test.

#include "platform/media/AudioDevice.h"
#include "platform/sys/Path.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace test::media {

class MediaFiles {
public:
    // Also makes this process's audio output the device-less one the test pulls.
    MediaFiles() {
        platform::media::UseManualAudio();
        m_folder = std::filesystem::temp_directory_path() / ("zb-media-" + std::to_string(::getpid()));
        test::ChildProcess writer(
            {ZB_PYTHON, ZB_SOURCE_DIR "/tests/frame/media/make_media.py", m_folder.string()});
        EXPECT_EQ(writer.Wait(std::chrono::seconds(30)), 0) << "the sound files were not written";
    }
    ~MediaFiles() { std::filesystem::remove_all(m_folder); }
    MediaFiles(const MediaFiles&) = delete;
    MediaFiles& operator=(const MediaFiles&) = delete;

    // The file's Windows path, as the system's code passes it.
    std::string operator[](const std::string& name) const {
        return platform::ToWindowsPath((m_folder / name).string());
    }

private:
    std::filesystem::path m_folder;
};

// The next `frames` frames of the output, interleaved left and right.
inline std::vector<std::int16_t> Render(int frames) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 2);
    platform::media::RenderAudio(samples.data(), frames);
    return samples;
}

// The loudest sample of one side (0 left, 1 right).
inline int Peak(const std::vector<std::int16_t>& samples, int side) {
    int peak = 0;
    for (std::size_t i = static_cast<std::size_t>(side); i < samples.size(); i += 2) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

inline int Peak(const std::vector<std::int16_t>& samples) {
    return std::max(Peak(samples, 0), Peak(samples, 1));
}

} // namespace test::media
