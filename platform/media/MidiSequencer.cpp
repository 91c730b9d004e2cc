#include "platform/media/MidiSequencer.h"

#include "platform/media/Mci.h"
#include "platform/user/MessageQueue.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace platform::media {

namespace {

void QuietFluidSynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

} // namespace

MidiSequencer::MidiSequencer(AudioMixer& mixer, UINT deviceId, std::string midiBytes)
    : m_mixer(mixer), m_deviceId(deviceId), m_bytes(std::move(midiBytes)) {}

MidiSequencer::~MidiSequencer() {
    m_mixer.RemoveSource(this);
    if (m_player != nullptr) {
        delete_fluid_player(m_player);
    }
    if (m_synth != nullptr) {
        delete_fluid_synth(m_synth);
    }
    if (m_settings != nullptr) {
        delete_fluid_settings(m_settings);
    }
}

bool MidiSequencer::IsMidiFile(const std::string& bytes) {
    return bytes.size() >= 14 && bytes.compare(0, 4, "MThd") == 0;
}

std::string MidiSequencer::FindSoundFont() {
    if (const char* chosen = std::getenv("PLATFORM_SOUNDFONT"); chosen != nullptr && *chosen != 0) {
        return std::filesystem::is_regular_file(chosen) ? chosen : std::string();
    }
    for (const char* candidate : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                  "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
        if (std::filesystem::is_regular_file(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool MidiSequencer::Load(const std::string& soundFont) {
    QuietFluidSynth();
    m_settings = new_fluid_settings();
    if (m_settings == nullptr) {
        return false;
    }
    fluid_settings_setnum(m_settings, "synth.sample-rate", m_mixer.Rate());
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setstr(m_settings, "player.timing-source", "sample");
    fluid_settings_setint(m_settings, "synth.threadsafe-api", 0);
    m_synth = new_fluid_synth(m_settings);
    if (m_synth == nullptr || fluid_synth_sfload(m_synth, soundFont.c_str(), 1) == FLUID_FAILED || !NewPlayer()) {
        return false;
    }
    m_mixer.AddSource(this);
    return true;
}

bool MidiSequencer::NewPlayer() {
    if (m_player != nullptr) {
        delete_fluid_player(m_player);
    }
    m_player = new_fluid_player(m_synth);
    return m_player != nullptr && fluid_player_add_mem(m_player, m_bytes.data(), m_bytes.size()) == FLUID_OK;
}

bool MidiSequencer::Play(HWND notifyWindow) {
    std::lock_guard guard(m_mixer.Mutex());
    if (m_player == nullptr || fluid_player_play(m_player) != FLUID_OK) {
        return false;
    }
    m_notifyWindow = notifyWindow;
    m_playing = true;
    return true;
}

void MidiSequencer::Pause() {
    std::lock_guard guard(m_mixer.Mutex());
    if (m_player != nullptr) {
        fluid_player_stop(m_player);
    }
    m_playing = false;
}

bool MidiSequencer::SeekToStart() {
    std::lock_guard guard(m_mixer.Mutex());
    m_playing = false;
    fluid_synth_all_sounds_off(m_synth, -1);
    return NewPlayer();
}

void MidiSequencer::Render(float* stereo, int frames, int) {
    if (!m_playing) {
        return;
    }
    m_left.assign(static_cast<std::size_t>(frames), 0.0f);
    m_right.assign(static_cast<std::size_t>(frames), 0.0f);
    fluid_synth_write_float(m_synth, frames, m_left.data(), 0, 1, m_right.data(), 0, 1);
    for (int i = 0; i < frames; ++i) {
        stereo[2 * i] += m_left[static_cast<std::size_t>(i)];
        stereo[2 * i + 1] += m_right[static_cast<std::size_t>(i)];
    }
    if (fluid_player_get_status(m_player) == FLUID_PLAYER_DONE) {
        m_playing = false;
        if (m_notifyWindow != nullptr) {
            ::PostMessage(m_notifyWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(m_deviceId));
            m_notifyWindow = nullptr;
        }
    }
}

} // namespace platform::media
