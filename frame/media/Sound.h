#pragma once
// One slot of the sound pool: a secondary buffer filled once from a WAVE file, played from the
// start. A buffer the device lost is restored and filled again from its file before it plays.

#include "platform/base/Types.h"
#include "platform/media/DirectSound.h"

#include <string>

class CWaveStream;

class CSound {
public:
    // How often a lost buffer is asked back, 10 ms apart, before the play is given up.
    static constexpr int kRestoreAttempts = 50;

    CSound() = default;
    virtual ~CSound() = default;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // The slot takes the buffer (filled and rewound by the pool) and keeps the file's name for a
    // refill.
    void Assign(IDirectSoundBuffer* buffer, DWORD size, const std::string& sourceName);
    HRESULT Play(DWORD priority, DWORD flags);
    HRESULT Stop();
    HRESULT Rewind();
    BOOL IsPlaying() const;
    HRESULT SetVolume(LONG volume);
    HRESULT SetPan(LONG pan);
    void ReleaseBuffer();
    bool IsFree() const { return m_pBuffer == nullptr; }

    // Fills the whole buffer from the start of the source's data; the rest is silence, or (with
    // `repeat`) the data again.
    static HRESULT FillBuffer(IDirectSoundBuffer* buffer, DWORD size, CWaveStream& source, bool repeat);

private:
    // S_OK with `restored` set when the buffer had been lost and is back.
    HRESULT RestoreBuffer(bool& restored);

    IDirectSoundBuffer* m_pBuffer = nullptr;
    DWORD m_dwBufferSize = 0;
    std::string m_sourceName;
};
