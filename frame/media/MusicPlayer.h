#pragma once
// One piece of music: a MIDI file on a sequencer device, played with an end notification
// (MM_MCINOTIFY) to the frame window, played again from the start at each end while it repeats.
// Busy from a successful Play until Close.

#include "platform/base/Types.h"
#include "platform/media/Mci.h"

class CMusicPlayer {
public:
    CMusicPlayer() = default;
    // A busy player closes its device.
    ~CMusicPlayer();
    CMusicPlayer(const CMusicPlayer&) = delete;
    CMusicPlayer& operator=(const CMusicPlayer&) = delete;

    // 0, or the device's error code (the player stays free).
    MCIERROR Play(HWND notifyWindow, LPCSTR path, BOOL loop);
    void Replay();
    void Close();
    // At the piece's successful end: again from the start while it repeats, else closed.
    void OnPlayEnded();
    BOOL IsPlaying() const { return m_bOpen; }
    MCIDEVICEID GetDeviceId() const { return m_DeviceID; }

private:
    MCIDEVICEID m_DeviceID = 0;
    MCIERROR m_dwLastError = 0;
    MCI_OPEN_PARMS m_OpenParms{};
    MCI_PLAY_PARMS m_PlayParms{};
    MCI_STATUS_PARMS m_StatusParms{};
    BOOL m_bOpen = FALSE;
    BOOL m_bLoop = FALSE;
};
