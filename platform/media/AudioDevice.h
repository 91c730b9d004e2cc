#pragma once
// The process's sound output: one mixer on the machine's audio device, opened on first use and
// kept until the process ends. Without a device (no sound card, no sound server, or
// PLATFORM_AUDIO=none) there is no output and every sound stays silent; SDL_AUDIODRIVER picks the
// driver as SDL reads it ("disk" writes the mixed samples to SDL_DISKAUDIOFILE).

#include "platform/media/AudioMixer.h"

namespace platform::media {

// The mixer of the output; null when the machine has no audio device.
AudioMixer* AudioOutput();

// Starts opening the device on a thread of its own, for a program that will play sounds soon:
// opening it (a sound server's handshake, the sound system's configuration) takes longer than a
// window's first paint, and meanwhile the program goes on. AudioOutput waits for it.
void OpenAudioOutputAhead();
// The mixer without waiting for a device being opened ahead: its sounds are heard once the device
// is open, and played to their end in silence if no device opens. Otherwise as AudioOutput.
AudioMixer* AudioOutputSoon();

// Tests: an output without a device, whose mixer nothing pulls but RenderAudio. Call before the
// first AudioOutput.
void UseManualAudio();
// Mixes the next `frames` stereo frames of the manual output into `out`.
void RenderAudio(std::int16_t* out, int frames);

} // namespace platform::media
