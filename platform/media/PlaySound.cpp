/*
 * Plays one wave file at a time through the process's mixer. Each call first stops the current
 * sound, then loads the new file into a voice, records it as current and hands it to the mixer. An
 * asynchronous call returns at once, while a synchronous one waits until the voice stops playing.
 */
#include "platform/media/PlaySound.h"

#include "platform/media/AudioDevice.h"
#include "platform/sys/Path.h"

#include "platform/media/SoundLibraries.h"

#include <memory>
#include <mutex>
#include <thread>

namespace {

using platform::media::AudioMixer;
using platform::media::Voice;

std::mutex g_currentLock;
std::shared_ptr<Voice> g_current;

// Takes the current-sound lock first and the mixer's inside it. Clearing the flag also releases a
// synchronous call waiting for this voice on another thread.
void StopCurrent(AudioMixer& mixer) {
    std::lock_guard guard(g_currentLock);
    if (g_current != nullptr) {
        {
            std::lock_guard voiceGuard(mixer.Mutex());
            g_current->playing = false;
        }
        mixer.Remove(g_current.get());
        g_current.reset();
    }
}

// The file's samples as a voice; null for a file SDL cannot read or a width the mixer does not play.
std::shared_ptr<Voice> LoadWave(LPCSTR sound) {
    SDL_AudioSpec layout{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    const std::string path = platform::ResolvePath(sound);
    const platform::media::SdlCalls* sdl = platform::media::Sdl();
    if (sdl == nullptr ||
        sdl->LoadWAV_RW(sdl->RWFromFile(path.c_str(), "rb"), 1, &layout, &samples, &length) == nullptr) {
        return nullptr;
    }
    std::shared_ptr<Voice> voice;
    // A refused layout leaves the voice null but still falls through to free SDL's buffer; an
    // accepted one has its samples copied before that.
    if ((layout.format == AUDIO_U8 || layout.format == AUDIO_S16LSB) && layout.channels > 0 && length > 0) {
        voice = std::make_shared<Voice>();
        voice->format = {layout.channels, layout.freq, layout.format == AUDIO_U8 ? 8 : 16};
        voice->data.assign(samples, samples + length);
    }
    sdl->FreeWAV(samples);
    return voice;
}

} // namespace

BOOL PlaySound(LPCSTR sound, HMODULE, DWORD flags) {
    AudioMixer* mixer = platform::media::AudioOutput();
    if (mixer == nullptr) {
        return FALSE;
    }
    // Done before loading, so a null name just silences, and a file that fails to load has already
    // ended the previous sound.
    StopCurrent(*mixer);
    if (sound == nullptr) {
        return TRUE;
    }
    std::shared_ptr<Voice> voice = LoadWave(sound);
    if (voice == nullptr) {
        return FALSE;
    }
    const bool async = (flags & SND_ASYNC) != 0;
    // Looping is honoured only for asynchronous calls, as a synchronous one would wait on a sound
    // without an end.
    voice->looping = async && (flags & SND_LOOP) != 0;
    voice->playing = true;
    {
        std::lock_guard guard(g_currentLock);
        g_current = voice;
    }
    mixer->Add(voice);
    if (!async) {
        for (;;) {
            {
                // The lock is held just for the check and released before the sleep, so the mixer
                // is not held up.
                std::lock_guard guard(mixer->Mutex());
                if (!voice->playing) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return TRUE;
}
