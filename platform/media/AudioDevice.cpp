#include "platform/media/AudioDevice.h"

#include "platform/media/SoundLibraries.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::media {

namespace {

class Output {
public:
    ~Output() {
        if (m_opener.joinable()) {
            m_opener.join();
        }
        {
            std::lock_guard lock(m_silenceLock);
            m_ending = true;
        }
        m_silenceWake.notify_all();
        if (m_silence.joinable()) {
            m_silence.join();
        }
        if (m_device != 0) {
            Sdl()->CloseAudioDevice(m_device);
            Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    AudioMixer* Open() {
        std::call_once(m_once, [this] {
            m_ready = m_manual || OpenDevice();
            // Ended first, then asked whether the mixer went out meanwhile (OpenSoon does the
            // two the other way round): one of the two sides sees the other.
            m_opened.store(true);
            if (!m_ready && m_promised.load()) {
                // Sounds were given the mixer before the device failed: they play to their end
                // in silence, at the pace a device would take them.
                m_silence = std::thread([this] { PullSilently(); });
            }
        });
        return m_ready ? &m_mixer : nullptr;
    }

    // Opens the device on a thread of its own; the first Open waits for it.
    void OpenAhead() {
        std::lock_guard lock(m_openerLock);
        if (!m_opener.joinable()) {
            m_opener = std::thread([this] { Open(); });
        }
    }

    // The mixer at once while the device is still being opened ahead (its sounds go out once it is
    // open, or in silence if it fails); otherwise as Open.
    AudioMixer* OpenSoon() {
        bool ahead = false;
        {
            std::lock_guard lock(m_openerLock);
            ahead = m_opener.joinable();
        }
        if (ahead && !m_opened.load()) {
            m_promised.store(true);
            if (!m_opened.load()) {
                return &m_mixer;
            }
        }
        return Open();
    }

    void SetManual() { m_manual = true; }
    AudioMixer& Mixer() { return m_mixer; }

private:
    void PullSilently() {
        constexpr int kFrames = 1024;
        std::vector<std::int16_t> scratch(kFrames * 2);
        const auto period = std::chrono::microseconds(1000000LL * kFrames / AudioMixer::kOutputRate);
        std::unique_lock lock(m_silenceLock);
        while (!m_ending) {
            lock.unlock();
            m_mixer.Mix(scratch.data(), kFrames);
            lock.lock();
            m_silenceWake.wait_for(lock, period, [this] { return m_ending; });
        }
    }

    static void Pull(void* self, Uint8* stream, int bytes) {
        static_cast<Output*>(self)->m_mixer.Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
    }

    bool OpenDevice() {
        const char* wanted = std::getenv("PLATFORM_AUDIO");
        if (wanted != nullptr && std::strcmp(wanted, "none") == 0) {
            return false;
        }
        const SdlCalls* sdl = Sdl();
        if (sdl == nullptr || sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = AudioMixer::kOutputRate;
        want.format = AUDIO_S16LSB;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &Output::Pull;
        want.userdata = this;
        m_device = sdl->OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (m_device == 0) {
            sdl->QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        sdl->PauseAudioDevice(m_device, 0);
        return true;
    }

    AudioMixer m_mixer;
    std::once_flag m_once;
    std::mutex m_openerLock;
    std::thread m_opener;
    std::atomic<bool> m_opened{false};   // the opening has ended, either way
    std::atomic<bool> m_promised{false}; // the mixer was handed out before it ended
    std::mutex m_silenceLock;
    std::condition_variable m_silenceWake;
    bool m_ending = false;
    std::thread m_silence;
    bool m_manual = false;
    bool m_ready = false;
    SDL_AudioDeviceID m_device = 0;
};

Output& TheOutput() {
    static Output output;
    return output;
}

} // namespace

AudioMixer* AudioOutput() {
    return TheOutput().Open();
}

void OpenAudioOutputAhead() {
    TheOutput().OpenAhead();
}

AudioMixer* AudioOutputSoon() {
    return TheOutput().OpenSoon();
}

void UseManualAudio() {
    TheOutput().SetManual();
}

void RenderAudio(std::int16_t* out, int frames) {
    TheOutput().Mixer().Mix(out, frames);
}

} // namespace platform::media
