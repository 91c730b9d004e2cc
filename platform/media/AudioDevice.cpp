#include "platform/media/AudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform::media {

namespace {

class Output {
public:
    ~Output() {
        if (m_device != 0) {
            SDL_CloseAudioDevice(m_device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    AudioMixer* Open() {
        std::call_once(m_once, [this] { m_ready = m_manual || OpenDevice(); });
        return m_ready ? &m_mixer : nullptr;
    }

    void SetManual() { m_manual = true; }
    AudioMixer& Mixer() { return m_mixer; }

private:
    static void Pull(void* self, Uint8* stream, int bytes) {
        static_cast<Output*>(self)->m_mixer.Mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
    }

    bool OpenDevice() {
        const char* wanted = std::getenv("PLATFORM_AUDIO");
        if (wanted != nullptr && std::strcmp(wanted, "none") == 0) {
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = AudioMixer::kOutputRate;
        want.format = AUDIO_S16LSB;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &Output::Pull;
        want.userdata = this;
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (m_device == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    AudioMixer m_mixer;
    std::once_flag m_once;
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

void UseManualAudio() {
    TheOutput().SetManual();
}

void RenderAudio(std::int16_t* out, int frames) {
    TheOutput().Mixer().Mix(out, frames);
}

} // namespace platform::media
