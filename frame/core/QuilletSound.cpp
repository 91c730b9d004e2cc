// The game's sounds and music.

#include "frame/core/QuilletSound.h"

#include "frame/base/FrameStart.h"
#include "frame/base/GameModuleInterface.h"
#include "platform/base/Gbk.h"
#include "platform/media/PlaySound.h"

#include <cstring>
#include <string>

namespace {

// A null name, or "null.wav", asks for every sound to stop.
bool IsStopName(const char* file) {
    return file == nullptr || std::strcmp(file, "null.wav") == 0;
}

// A game's sound file: a full path as it is, any other name in the game's folder, whatever the
// current folder is by then.
std::string SoundFile(const char* file) {
    std::string name(file);
    const bool full = name.find(':') != std::string::npos || name.starts_with('\\') || name.starts_with('/');
    // "fx\hit.wav" isn't a full path and gets the folder in front; "C:\hit.wav" stays as it is.
    if (!full) {
        name = frame::StartValues().gameFolder + "\\" + name;
    }
    // Trimmed to 259 bytes so that the path and its closing zero fit MAX_PATH, without leaving
    // half of a two-byte GBK character.
    return name.substr(0, platform::GbkPrefixLength(name, MAX_PATH - 1));
}

constexpr GUID kNo3DAlgorithm{};
// The primary format the device is asked for; at the normal level it keeps its own anyway.
constexpr DWORD kPrimaryBits = 16;

} // namespace

void CQuilletSound::Open(IModuleGameView* view, HWND frameWindow) {
    m_FrameWindow = frameWindow;
    // Without a view, or with an answer below 2, the pool stays uninitialised: PlaySound then uses
    // the system's function and PlaySoundEx plays nothing.
    if (view != nullptr && view->vtbl->OnFrameEvent(view, kFrameEventSoundKind, 0, 0) >= 2) {
        m_SoundPool.Initialize(frameWindow, DSSCL_NORMAL, 2, 22050, kPrimaryBits);
    }
}

// Music isn't touched here; StopAllMusic ends that.
void CQuilletSound::StopAllSounds() {
    if (m_SoundPool.IsInitialized()) {
        m_SoundPool.StopAll();
    } else {
        ::PlaySound(nullptr, nullptr, SND_NODEFAULT);
    }
}

BOOL CQuilletSound::PlaySound(const char* file, BOOL async, BOOL loop) {
    // Stopping is handled before the sound switch is looked at, so it works with the sound off
    // too.
    if (IsStopName(file)) {
        StopAllSounds();
        return TRUE;
    }
    if (!frame::StartValues().soundOn) {
        return FALSE;
    }
    const std::string path = SoundFile(file);
    // file now points into path, so path must outlive the last use of file.
    file = path.c_str();
    CSound* sound = nullptr;
    // A sound the pool can't create falls through to the system's PlaySound.
    if (m_SoundPool.IsInitialized() && SUCCEEDED(m_SoundPool.Create(&sound, file, 0, kNo3DAlgorithm, 1)) &&
        sound != nullptr) {
        sound->Play(0, loop ? DSBPLAY_LOOPING : 0);
        return TRUE;
    }
    // A looping sound plays asynchronously: a synchronous one would never return.
    const bool asynchronous = async || loop;
    ::PlaySound(file, nullptr, SND_NODEFAULT | (asynchronous ? SND_ASYNC : 0) | (loop ? SND_LOOP : 0));
    return TRUE;
}

// Volume and pan need the pool's device. The system's PlaySound offers neither, so there is no
// falling back to it, and without a pool the answer is FALSE.
BOOL CQuilletSound::PlaySoundEx(const char* file, int volume, int pan) {
    if (IsStopName(file)) {
        if (m_SoundPool.IsInitialized()) {
            m_SoundPool.StopAll();
        }
        return TRUE;
    }
    if (!frame::StartValues().soundOn || !m_SoundPool.IsInitialized()) {
        return FALSE;
    }
    const std::string path = SoundFile(file);
    file = path.c_str();
    CSound* sound = nullptr;
    // Both controls must be asked for at creation, or DirectSound refuses to change the buffer's
    // volume and pan later.
    if (SUCCEEDED(
            m_SoundPool.Create(&sound, file, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, kNo3DAlgorithm, 1)) &&
        sound != nullptr) {
        sound->SetVolume(volume);
        sound->SetPan(pan);
        sound->Play(0, 0);
    }
    return TRUE;
}

void CQuilletSound::StopAllMusic() {
    for (CMusicPlayer& player : m_MusicPlayers) {
        if (player.IsPlaying()) {
            player.Close();
        }
    }
}

BOOL CQuilletSound::PlayMusic(const char* file, BOOL loop) {
    if (IsStopName(file)) {
        StopAllMusic();
        return TRUE;
    }
    if (!frame::StartValues().soundOn) {
        return FALSE;
    }
    const std::string path = SoundFile(file);
    // The first idle player takes the piece, so those already playing go on beside it.
    for (CMusicPlayer& player : m_MusicPlayers) {
        if (!player.IsPlaying()) {
            player.Play(m_FrameWindow, path.c_str(), loop);
            break;
        }
    }
    return TRUE;
}

void CQuilletSound::OnMusicNotify(WPARAM flags, LPARAM device) {
    for (CMusicPlayer& player : m_MusicPlayers) {
        // The notification names its sender only by device ID, so the playing player with that ID
        // is looked for.
        if (!player.IsPlaying() || static_cast<LPARAM>(player.GetDeviceId()) != device) {
            continue;
        }
        // The other MCI flags, for a piece that was aborted or superseded, leave the player as it
        // is.
        if (flags == MCI_NOTIFY_SUCCESSFUL) {
            player.OnPlayEnded();
        } else if (flags == MCI_NOTIFY_FAILURE) {
            player.Close();
        }
        return;
    }
}
