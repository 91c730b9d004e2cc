#pragma once
// The process's sound output: one mixer on the machine's audio device, opened on first use and
// kept until the process ends. Without a device (no sound card, no sound server, or
// PLATFORM_AUDIO=none) there is no output and every sound stays silent; SDL_AUDIODRIVER picks the
// driver as SDL reads it ("disk" writes the mixed samples to SDL_DISKAUDIOFILE).

#include "platform/media/AudioMixer.h"

namespace platform::media {

// The mixer of the output; null when the machine has no audio device.
AudioMixer* AudioOutput();

// Tests: an output without a device, whose mixer nothing pulls but RenderAudio. Call before the
// first AudioOutput.
void UseManualAudio();
// Mixes the next `frames` stereo frames of the manual output into `out`.
void RenderAudio(std::int16_t* out, int frames);

} // namespace platform::media
