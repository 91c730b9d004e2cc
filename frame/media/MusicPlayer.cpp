/*
 * Play opens the file as an MCI element, queries the device and starts it with a notification; a
 * failure after the open closes the device again and returns that step's code. When the end
 * notification arrives, OnPlayEnded picks Replay or Close by m_bLoop.
 */
#include "frame/media/MusicPlayer.h"

CMusicPlayer::~CMusicPlayer() {
    if (m_bOpen) {
        Close();
    }
}

MCIERROR CMusicPlayer::Play(HWND notifyWindow, LPCSTR path, BOOL loop) {
    m_OpenParms = {};
    m_OpenParms.lpstrDeviceType = nullptr;
    m_OpenParms.lpstrElementName = path;
    m_bOpen = TRUE;
    m_dwLastError =
        mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, reinterpret_cast<DWORD_PTR>(&m_OpenParms));
    if (m_dwLastError != 0) {
        m_bOpen = FALSE;
        return m_dwLastError;
    }
    m_DeviceID = m_OpenParms.wDeviceID;
    m_StatusParms = {};
    // Only the success of this query counts: the port it reports is not read, but an error skips
    // the play command.
    m_StatusParms.dwItem = MCI_SEQ_STATUS_PORT;
    m_dwLastError =
        mciSendCommand(m_DeviceID, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&m_StatusParms));
    if (m_dwLastError == 0) {
        m_PlayParms = {};
        m_PlayParms.dwCallback = reinterpret_cast<DWORD_PTR>(notifyWindow);
        m_dwLastError =
            mciSendCommand(m_DeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&m_PlayParms));
    }
    if (m_dwLastError != 0) {
        mciSendCommand(m_DeviceID, MCI_CLOSE, 0, 0);
        m_bOpen = FALSE;
        return m_dwLastError;
    }
    m_bLoop = loop;
    return 0;
}

void CMusicPlayer::Replay() {
    mciSendCommand(m_DeviceID, MCI_SEEK, MCI_SEEK_TO_START, 0);
    // m_PlayParms still holds the window given to Play, so each repeat notifies it again.
    mciSendCommand(m_DeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&m_PlayParms));
}

void CMusicPlayer::Close() {
    m_bLoop = FALSE;
    mciSendCommand(m_DeviceID, MCI_CLOSE, 0, 0);
    m_bOpen = FALSE;
}

void CMusicPlayer::OnPlayEnded() {
    if (m_bLoop) {
        Replay();
    } else {
        Close();
    }
}
