#pragma once
// The game's sounds and music: the pool's device when the game asked for one, the system's
// PlaySound otherwise, and the 8 music players with their end notifications to the frame window.
// The sound switch off plays nothing; a null name or "null.wav" stops everything.

#include "frame/media/MusicPlayer.h"
#include "frame/media/SoundPool.h"
#include "platform/base/Types.h"

struct IModuleGameView;

class CQuilletSound {
public:
    static constexpr int kMusicPlayers = 8;

    CQuilletSound() = default;
    CQuilletSound(const CQuilletSound&) = delete;
    CQuilletSound& operator=(const CQuilletSound&) = delete;

    // The frame window the device and the music players notify; the device only when the game
    // asks for it (frame event 9 answers 2 or more).
    void Open(IModuleGameView* view, HWND frameWindow);
    BOOL PlaySound(const char* file, BOOL async, BOOL loop);
    BOOL PlaySoundEx(const char* file, int volume, int pan);
    BOOL PlayMusic(const char* file, BOOL loop);
    void StopAllSounds();
    void StopAllMusic();
    // The main window's MM_MCINOTIFY: the end of a piece, or its failure.
    void OnMusicNotify(WPARAM flags, LPARAM device);
    const CSoundPool& SoundPool() const { return m_SoundPool; }
    const CMusicPlayer& MusicPlayer(int index) const { return m_MusicPlayers[index]; }

private:
    HWND m_FrameWindow = nullptr;
    CSoundPool m_SoundPool;
    CMusicPlayer m_MusicPlayers[kMusicPlayers];
};
