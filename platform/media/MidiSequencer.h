#pragma once
// One open sequencer device: a MIDI file's bytes and a player on the process's one synthesiser,
// which the mixer renders on the audio thread. The synthesiser is made, and its General MIDI font
// loaded, once per process on a worker thread: opening a device and starting it never wait for
// the font; a piece asked to play before the font is in starts when it is. Every operation takes
// the mixer's lock.

#include "platform/base/Types.h"
#include "platform/media/AudioMixer.h"

#include <string>

struct _fluid_player_t;

namespace platform::media {

class Synthesiser;

class MidiSequencer final {
public:
    MidiSequencer(AudioMixer& mixer, UINT deviceId, std::string midiBytes);
    ~MidiSequencer();
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // Joins the process's synthesiser, starting its load of `soundFont` (a General MIDI font file)
    // when it is the first; false when an earlier load has already failed.
    bool Load(const std::string& soundFont);
    // From the current position; when `notifyWindow` is set, its MM_MCINOTIFY comes at the end (a
    // failure notice when the synthesiser could not be made).
    bool Play(HWND notifyWindow);
    void Pause();
    // Back to the first event, not playing.
    bool SeekToStart();

    // A standard MIDI file the synthesiser plays: a header of format 0 (one track) or 1, at least
    // one track and a division in ticks a quarter; every chunk inside the file, and as many track
    // chunks as the header counts. A damaged file is refused before the synthesiser reads it.
    static bool IsMidiFile(const std::string& bytes);
    // PLATFORM_SOUNDFONT, else the first General MIDI font of the system's folder; empty for none.
    static std::string FindSoundFont();
    // How many times this process has loaded a sound font (one at most), and a wait of at most
    // `milliseconds` for the load under way: true when the synthesiser is ready.
    static int SoundFontLoads();
    static bool WaitForSynthesiser(int milliseconds);

private:
    friend class Synthesiser;
    // With the mixer's lock held and the synthesiser ready.
    bool StartLocked();
    void NewPlayerLocked();
    void NotifyLocked(WPARAM result);

    AudioMixer& m_mixer;
    Synthesiser* m_synthesiser = nullptr;
    UINT m_deviceId;
    std::string m_bytes;
    _fluid_player_t* m_player = nullptr;
    bool m_playing = false;
    bool m_waiting = false; // asked to play before the synthesiser was ready
    HWND m_notifyWindow = nullptr;
};

} // namespace platform::media
