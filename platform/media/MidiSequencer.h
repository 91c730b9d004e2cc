#pragma once
// One open sequencer device: a MIDI file's bytes, a synthesiser and a player that the mixer renders
// on the audio thread. Every operation takes the mixer's lock.

#include "platform/base/Types.h"
#include "platform/media/AudioMixer.h"

#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace platform::media {

class MidiSequencer final : public StreamSource {
public:
    // `soundFont` a General MIDI font file; `Load` tells whether the synthesiser came up.
    MidiSequencer(AudioMixer& mixer, UINT deviceId, std::string midiBytes);
    ~MidiSequencer() override;
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    bool Load(const std::string& soundFont);
    // From the current position; when `notifyWindow` is set, its MM_MCINOTIFY comes at the end.
    bool Play(HWND notifyWindow);
    void Pause();
    // Back to the first event, not playing.
    bool SeekToStart();

    void Render(float* stereo, int frames, int rate) override;

    // A file whose bytes begin as a standard MIDI file.
    static bool IsMidiFile(const std::string& bytes);
    // PLATFORM_SOUNDFONT, else the first General MIDI font of the system's folder; empty for none.
    static std::string FindSoundFont();

private:
    bool NewPlayer();

    AudioMixer& m_mixer;
    UINT m_deviceId;
    std::string m_bytes;
    _fluid_hashtable_t* m_settings = nullptr;
    _fluid_synth_t* m_synth = nullptr;
    _fluid_player_t* m_player = nullptr;
    bool m_playing = false;
    HWND m_notifyWindow = nullptr;
    std::vector<float> m_left;
    std::vector<float> m_right;
};

} // namespace platform::media
