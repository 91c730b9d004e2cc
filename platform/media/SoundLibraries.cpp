/*
 * Turns two shared libraries into tables of typed function pointers. Sdl and Fluid each hold one
 * static table, filled at the first call by LoadSdl or LoadFluid, which open the library and bind
 * its symbols one after another. A table is handed out complete or not at all, so callers need
 * just one null check.
 */
#include "platform/media/SoundLibraries.h"

#include <dlfcn.h>

#include <optional>

namespace platform::media {

namespace {

// Call is deduced from the slot, so the symbol takes the type of the struct's field; dlsym itself
// checks only that the name exists.
template <typename Call> bool Bind(void* library, const char* name, Call& slot) {
    slot = reinterpret_cast<Call>(dlsym(library, name));
    return slot != nullptr;
}

// The library is kept loaded for the process: sounds may still be mixing while it ends.
void* Open(const char* library) {
    // RTLD_NOW makes an unresolvable symbol fail here, as a null handle, instead of at a later
    // call.
    return dlopen(library, RTLD_NOW | RTLD_LOCAL);
}

std::optional<SdlCalls> LoadSdl() {
    void* l = Open("libSDL2-2.0.so.0");
    SdlCalls c{};
    if (l != nullptr && Bind(l, "SDL_InitSubSystem", c.InitSubSystem) &&
        Bind(l, "SDL_QuitSubSystem", c.QuitSubSystem) && Bind(l, "SDL_OpenAudioDevice", c.OpenAudioDevice) &&
        Bind(l, "SDL_CloseAudioDevice", c.CloseAudioDevice) &&
        Bind(l, "SDL_PauseAudioDevice", c.PauseAudioDevice) && Bind(l, "SDL_RWFromFile", c.RWFromFile) &&
        Bind(l, "SDL_LoadWAV_RW", c.LoadWAV_RW) && Bind(l, "SDL_FreeWAV", c.FreeWAV)) {
        return c;
    }
    return std::nullopt;
}

std::optional<FluidCalls> LoadFluid() {
    void* l = Open("libfluidsynth.so.3");
    FluidCalls c{};
    if (l != nullptr && Bind(l, "fluid_set_log_function", c.set_log_function) &&
        Bind(l, "new_fluid_settings", c.new_settings) &&
        Bind(l, "delete_fluid_settings", c.delete_settings) &&
        Bind(l, "fluid_settings_setnum", c.settings_setnum) &&
        Bind(l, "fluid_settings_setint", c.settings_setint) &&
        Bind(l, "fluid_settings_setstr", c.settings_setstr) && Bind(l, "new_fluid_synth", c.new_synth) &&
        Bind(l, "delete_fluid_synth", c.delete_synth) && Bind(l, "fluid_synth_sfload", c.synth_sfload) &&
        Bind(l, "fluid_synth_write_float", c.synth_write_float) &&
        Bind(l, "fluid_synth_all_sounds_off", c.synth_all_sounds_off) &&
        Bind(l, "new_fluid_player", c.new_player) && Bind(l, "delete_fluid_player", c.delete_player) &&
        Bind(l, "fluid_player_add_mem", c.player_add_mem) && Bind(l, "fluid_player_play", c.player_play) &&
        Bind(l, "fluid_player_stop", c.player_stop) &&
        Bind(l, "fluid_player_get_status", c.player_get_status)) {
        return c;
    }
    return std::nullopt;
}

} // namespace

const SdlCalls* Sdl() {
    // A function-local static is initialised once even when threads race here, and a failed load
    // is remembered too: dlopen is not tried again.
    static const std::optional<SdlCalls> calls = LoadSdl();
    return calls ? &*calls : nullptr;
}

const FluidCalls* Fluid() {
    static const std::optional<FluidCalls> calls = LoadFluid();
    return calls ? &*calls : nullptr;
}

} // namespace platform::media
