#include "platform/media/MidiSequencer.h"

#include "platform/media/Mci.h"
#include "platform/user/MessageQueue.h"

#include "platform/media/SoundLibraries.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::media {

namespace {

void QuietFluidSynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            Fluid()->set_log_function(level, nullptr, nullptr);
        }
    });
}

// Music at the level of the sound effects (FluidSynth's default is 0.2).
constexpr double kMusicGain = 1.5;

std::atomic<int> g_soundFontLoads{0};
std::atomic<Synthesiser*> g_synthesiser{nullptr};

} // namespace

// The process's one synthesiser: made, and its sound font loaded, on a worker thread at the first
// open; rendered once for every sequencer playing on it. Everything but the load runs under the
// mixer's lock.
class Synthesiser final : public StreamSource {
public:
    static Synthesiser& Of(AudioMixer& mixer) {
        static Synthesiser* instance = [&mixer] {
            auto* made = new Synthesiser(mixer); // kept to the end: sequencers may close at exit
            g_synthesiser = made;
            // Before the audio output goes at exit, a load still under way is waited for.
            std::atexit([] { g_synthesiser.load()->JoinLoader(); });
            mixer.AddSource(made);
            return made;
        }();
        return *instance;
    }
    static Synthesiser* Existing() { return g_synthesiser.load(); }

    // Adds a sequencer, starting the load when it is the first; false when a load failed.
    bool Join(MidiSequencer* sequencer, const std::string& soundFont) {
        std::lock_guard guard(m_mixer.Mutex());
        if (m_state == State::Failed) {
            return false;
        }
        m_sequencers.push_back(sequencer);
        if (m_state == State::Idle) {
            m_state = State::Loading;
            m_loader = std::thread([this, soundFont] { LoadOnWorker(soundFont); });
        }
        return true;
    }
    void LeaveLocked(MidiSequencer* sequencer) { std::erase(m_sequencers, sequencer); }

    bool ReadyLocked() const { return m_state == State::Ready; }
    bool FailedLocked() const { return m_state == State::Failed; }
    fluid_synth_t* SynthLocked() const { return m_synth; }
    bool OthersPlayingLocked(const MidiSequencer* sequencer) const {
        return std::any_of(m_sequencers.begin(), m_sequencers.end(),
                           [sequencer](const MidiSequencer* s) { return s != sequencer && s->m_playing; });
    }

    bool WaitReady(int milliseconds) {
        std::unique_lock lock(m_mixer.Mutex());
        m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [this] { return m_state != State::Loading; });
        return m_state == State::Ready;
    }

    void Render(float* stereo, int frames, int) override {
        if (m_state != State::Ready || std::none_of(m_sequencers.begin(), m_sequencers.end(),
                                                    [](const MidiSequencer* s) { return s->m_playing; })) {
            return;
        }
        m_left.assign(static_cast<std::size_t>(frames), 0.0f);
        m_right.assign(static_cast<std::size_t>(frames), 0.0f);
        Fluid()->synth_write_float(m_synth, frames, m_left.data(), 0, 1, m_right.data(), 0, 1);
        for (int i = 0; i < frames; ++i) {
            stereo[2 * i] += m_left[static_cast<std::size_t>(i)];
            stereo[2 * i + 1] += m_right[static_cast<std::size_t>(i)];
        }
        for (MidiSequencer* sequencer : m_sequencers) {
            if (sequencer->m_playing &&
                Fluid()->player_get_status(sequencer->m_player) == FLUID_PLAYER_DONE) {
                sequencer->m_playing = false;
                sequencer->NotifyLocked(MCI_NOTIFY_SUCCESSFUL);
            }
        }
    }

private:
    enum class State { Idle, Loading, Ready, Failed };

    explicit Synthesiser(AudioMixer& mixer) : m_mixer(mixer) {}

    void JoinLoader() {
        if (m_loader.joinable()) {
            m_loader.join();
        }
    }

    void LoadOnWorker(const std::string& soundFont) {
        // The library itself is loaded here too, off the UI thread.
        const FluidCalls* fluid = Fluid();
        fluid_settings_t* settings = nullptr;
        if (fluid != nullptr) {
            QuietFluidSynth();
            settings = fluid->new_settings();
        }
        fluid_synth_t* synth = nullptr;
        if (settings != nullptr) {
            fluid->settings_setnum(settings, "synth.sample-rate", m_mixer.Rate());
            fluid->settings_setint(settings, "synth.dynamic-sample-loading", 1);
            fluid->settings_setstr(settings, "player.timing-source", "sample");
            fluid->settings_setint(settings, "synth.threadsafe-api", 0);
            // The synthesiser's own gain leaves a piece some 20 dB below a sound effect played at
            // full volume; this brings a loud note to a few dB under it, with room for chords
            // (the mixer clips what goes over).
            fluid->settings_setnum(settings, "synth.gain", kMusicGain);
            synth = fluid->new_synth(settings);
        }
        const bool loaded =
            synth != nullptr && fluid->synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED;
        ++g_soundFontLoads;
        std::lock_guard guard(m_mixer.Mutex());
        if (loaded) {
            m_settings = settings;
            m_synth = synth;
            m_state = State::Ready;
        } else {
            if (synth != nullptr) {
                fluid->delete_synth(synth);
            }
            if (settings != nullptr) {
                fluid->delete_settings(settings);
            }
            m_state = State::Failed;
        }
        // What was asked to play meanwhile starts now, or hears that it cannot.
        for (MidiSequencer* sequencer : m_sequencers) {
            if (!sequencer->m_waiting) {
                continue;
            }
            sequencer->m_waiting = false;
            if (!loaded || !sequencer->StartLocked()) {
                sequencer->NotifyLocked(MCI_NOTIFY_FAILURE);
            }
        }
        m_changed.notify_all();
    }

    AudioMixer& m_mixer;
    State m_state = State::Idle;
    std::thread m_loader;
    std::condition_variable_any m_changed;
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    std::vector<MidiSequencer*> m_sequencers;
    std::vector<float> m_left;
    std::vector<float> m_right;
};

MidiSequencer::MidiSequencer(AudioMixer& mixer, UINT deviceId, std::string midiBytes)
    : m_mixer(mixer), m_deviceId(deviceId), m_bytes(std::move(midiBytes)) {}

MidiSequencer::~MidiSequencer() {
    if (m_synthesiser == nullptr) {
        return;
    }
    std::lock_guard guard(m_mixer.Mutex());
    m_synthesiser->LeaveLocked(this);
    if (m_player != nullptr) {
        Fluid()->delete_player(m_player);
    }
}

bool MidiSequencer::IsMidiFile(const std::string& bytes) {
    const auto word = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 8 |
               static_cast<unsigned char>(bytes[at + 1]);
    };
    const auto length = [&](std::size_t at) { return std::uint64_t{word(at)} << 16 | word(at + 2); };
    if (bytes.size() < 14 || bytes.compare(0, 4, "MThd") != 0 || length(4) < 6 ||
        length(4) > bytes.size() - 8) {
        return false;
    }
    // The synthesiser plays one track or tracks played together, timed in ticks a quarter.
    const unsigned format = word(8);
    const unsigned tracks = word(10);
    if (format > 1 || tracks == 0 || (format == 0 && tracks != 1) || (word(12) & 0x8000) != 0 ||
        word(12) == 0) {
        return false;
    }
    // Every chunk lies inside the file, and the tracks the header counts are there: the
    // synthesiser is never left to look past the end for them.
    unsigned found = 0;
    for (std::size_t at = 8 + length(4); at + 8 <= bytes.size();) {
        const std::uint64_t size = length(at + 4);
        if (size > bytes.size() - at - 8) {
            return false;
        }
        found += bytes.compare(at, 4, "MTrk") == 0 ? 1 : 0;
        at += 8 + static_cast<std::size_t>(size);
    }
    return found >= tracks;
}

std::string MidiSequencer::FindSoundFont() {
    if (const char* chosen = std::getenv("PLATFORM_SOUNDFONT"); chosen != nullptr && *chosen != 0) {
        return std::filesystem::is_regular_file(chosen) ? chosen : std::string();
    }
    for (const char* candidate :
         {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
          "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
        if (std::filesystem::is_regular_file(candidate)) {
            return candidate;
        }
    }
    return {};
}

int MidiSequencer::SoundFontLoads() {
    return g_soundFontLoads.load();
}

bool MidiSequencer::WaitForSynthesiser(int milliseconds) {
    Synthesiser* synthesiser = Synthesiser::Existing();
    return synthesiser != nullptr && synthesiser->WaitReady(milliseconds);
}

bool MidiSequencer::Load(const std::string& soundFont) {
    Synthesiser& synthesiser = Synthesiser::Of(m_mixer);
    if (!synthesiser.Join(this, soundFont)) {
        return false;
    }
    m_synthesiser = &synthesiser;
    return true;
}

void MidiSequencer::NewPlayerLocked() {
    const FluidCalls* fluid = Fluid();
    if (m_player != nullptr) {
        fluid->delete_player(m_player);
    }
    m_player = fluid->new_player(m_synthesiser->SynthLocked());
    if (m_player != nullptr && fluid->player_add_mem(m_player, m_bytes.data(), m_bytes.size()) != FLUID_OK) {
        fluid->delete_player(m_player);
        m_player = nullptr;
    }
}

bool MidiSequencer::StartLocked() {
    if (m_player == nullptr) {
        NewPlayerLocked();
    }
    if (m_player == nullptr || Fluid()->player_play(m_player) != FLUID_OK) {
        return false;
    }
    m_playing = true;
    return true;
}

void MidiSequencer::NotifyLocked(WPARAM result) {
    if (m_notifyWindow != nullptr) {
        ::PostMessage(m_notifyWindow, MM_MCINOTIFY, result, static_cast<LPARAM>(m_deviceId));
        m_notifyWindow = nullptr;
    }
}

bool MidiSequencer::Play(HWND notifyWindow) {
    std::lock_guard guard(m_mixer.Mutex());
    if (m_synthesiser == nullptr || m_synthesiser->FailedLocked()) {
        return false;
    }
    m_notifyWindow = notifyWindow;
    if (!m_synthesiser->ReadyLocked()) {
        m_waiting = true; // starts when the font is in
        return true;
    }
    return StartLocked();
}

void MidiSequencer::Pause() {
    std::lock_guard guard(m_mixer.Mutex());
    m_waiting = false;
    if (m_player != nullptr) {
        Fluid()->player_stop(m_player);
    }
    m_playing = false;
}

bool MidiSequencer::SeekToStart() {
    std::lock_guard guard(m_mixer.Mutex());
    m_playing = false;
    m_waiting = false;
    if (m_synthesiser == nullptr || !m_synthesiser->ReadyLocked()) {
        return m_synthesiser != nullptr && !m_synthesiser->FailedLocked();
    }
    // The synthesiser is shared: its notes are silenced only when no other piece is sounding.
    if (!m_synthesiser->OthersPlayingLocked(this)) {
        Fluid()->synth_all_sounds_off(m_synthesiser->SynthLocked(), -1);
    }
    NewPlayerLocked();
    return m_player != nullptr;
}

} // namespace platform::media
