#pragma once
// The sound libraries, SDL (the audio device, WAVE files) and FluidSynth (MIDI), loaded at their
// first use rather than with the program: between them they bring some sixty libraries (sound
// servers, codecs, display back ends) whose loading and relocation cost every start-up, while most
// runs play no music and open the device only after their first window has painted.
// Private to platform/media.

#include <SDL.h>
#include <fluidsynth.h>

namespace platform::media {

// The SDL calls the media layer makes.
struct SdlCalls {
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_RWFromFile) RWFromFile;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW;
    decltype(&SDL_FreeWAV) FreeWAV;
};

// The FluidSynth calls the MIDI sequencer makes.
struct FluidCalls {
    decltype(&fluid_set_log_function) set_log_function;
    decltype(&new_fluid_settings) new_settings;
    decltype(&delete_fluid_settings) delete_settings;
    decltype(&fluid_settings_setnum) settings_setnum;
    decltype(&fluid_settings_setint) settings_setint;
    decltype(&fluid_settings_setstr) settings_setstr;
    decltype(&new_fluid_synth) new_synth;
    decltype(&delete_fluid_synth) delete_synth;
    decltype(&fluid_synth_sfload) synth_sfload;
    decltype(&fluid_synth_write_float) synth_write_float;
    decltype(&fluid_synth_all_sounds_off) synth_all_sounds_off;
    decltype(&new_fluid_player) new_player;
    decltype(&delete_fluid_player) delete_player;
    decltype(&fluid_player_add_mem) player_add_mem;
    decltype(&fluid_player_play) player_play;
    decltype(&fluid_player_stop) player_stop;
    decltype(&fluid_player_get_status) player_get_status;
};

// The library's calls, loaded by the first caller (any thread) and kept for the process; null when
// the library or one of its calls is not on this machine, which leaves the sound silent.
const SdlCalls* Sdl();
const FluidCalls* Fluid();

} // namespace platform::media
