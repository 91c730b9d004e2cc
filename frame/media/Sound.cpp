/*
 * Plays one DirectSound buffer and brings its samples back when the device has lost them. Play
 * asks RestoreBuffer first, and only a buffer that was lost and restored is filled again from the
 * named file through FillBuffer. The slot holds its buffer from Assign to ReleaseBuffer; the
 * destructor does not release it, so the owner has to.
 */
#include "frame/media/Sound.h"

#include "frame/media/WaveStream.h"
#include "platform/sys/Time.h"

#include <cstring>

void CSound::Assign(IDirectSoundBuffer* buffer, DWORD size, const std::string& sourceName) {
    // The slot must be free here: an earlier pointer would be overwritten without a Release.
    m_pBuffer = buffer;
    m_dwBufferSize = size;
    m_sourceName = sourceName;
}

HRESULT CSound::FillBuffer(IDirectSoundBuffer* buffer, DWORD size, CWaveStream& source, bool repeat) {
    void* data = nullptr;
    DWORD locked = 0;
    HRESULT result = buffer->Lock(0, size, &data, &locked, nullptr, nullptr, 0);
    if (FAILED(result)) {
        return result;
    }
    auto* bytes = static_cast<BYTE*>(data);
    const WAVEFORMATEX* format = source.GetFormat();
    // 8-bit PCM samples are unsigned with their middle at 128, while wider ones are signed around
    // 0.
    const BYTE silence = format != nullptr && format->wBitsPerSample == 8 ? 128 : 0;
    DWORD filled = 0;
    result = source.Rewind();
    // For a 1000-byte buffer and 400 bytes of sound, `repeat` reads 400, 400 and 200; without it
    // one read gives 400 and 600 bytes of silence follow. The stop at a read of 0 keeps an empty
    // source from looping forever.
    while (SUCCEEDED(result) && filled < locked) {
        DWORD read = 0;
        result = source.Read(bytes + filled, locked - filled, &read);
        filled += read;
        if (read == 0 || !repeat) {
            break;
        }
        if (filled < locked) {
            result = source.Rewind();
        }
    }
    std::memset(bytes + filled, silence, locked - filled);
    buffer->Unlock(data, locked, nullptr, 0);
    // A source that fails part way leaves silence, not an error; only a failed Lock is reported.
    return S_OK;
}

HRESULT CSound::RestoreBuffer(bool& restored) {
    restored = false;
    DWORD status = 0;
    const HRESULT result = m_pBuffer->GetStatus(&status);
    if (FAILED(result)) {
        return result;
    }
    if ((status & DSBSTATUS_BUFFERLOST) == 0) {
        return S_OK;
    }
    // The wait holds the calling thread: 50 tries with 10 ms after each come to about half a
    // second.
    for (int attempt = 0; attempt < kRestoreAttempts; ++attempt) {
        if (m_pBuffer->Restore() != DSERR_BUFFERLOST) {
            restored = true;
            return S_OK;
        }
        ::Sleep(10);
    }
    return DSERR_BUFFERLOST;
}

HRESULT CSound::Play(DWORD priority, DWORD flags) {
    if (m_pBuffer == nullptr) {
        return CO_E_NOTINITIALIZED;
    }
    bool restored = false;
    HRESULT result = RestoreBuffer(restored);
    if (FAILED(result)) {
        return result;
    }
    if (restored) {
        // The samples went with the device: read them again from the file they came from.
        CWaveStream source;
        if (FAILED(source.Open(m_sourceName.c_str(), nullptr, CWaveStream::WAVEFILE_READ)) ||
            source.GetSize() == 0 || FAILED(result = FillBuffer(m_pBuffer, m_dwBufferSize, source, false))) {
            // When the open or the size test fails, result still holds RestoreBuffer's success, so
            // E_FAIL stands in for it.
            return FAILED(result) ? result : E_FAIL;
        }
        Rewind();
    }
    // DirectSound starts at the current position, so after a Stop a caller that wants the
    // beginning calls Rewind first.
    return m_pBuffer->Play(0, priority, flags);
}

HRESULT CSound::Stop() {
    return m_pBuffer != nullptr ? m_pBuffer->Stop() : CO_E_NOTINITIALIZED;
}

HRESULT CSound::Rewind() {
    return m_pBuffer != nullptr ? m_pBuffer->SetCurrentPosition(0) : CO_E_NOTINITIALIZED;
}

BOOL CSound::IsPlaying() const {
    DWORD status = 0;
    return m_pBuffer != nullptr && SUCCEEDED(m_pBuffer->GetStatus(&status)) &&
           (status & DSBSTATUS_PLAYING) != 0;
}

HRESULT CSound::SetVolume(LONG volume) {
    return m_pBuffer != nullptr ? m_pBuffer->SetVolume(volume) : CO_E_NOTINITIALIZED;
}

HRESULT CSound::SetPan(LONG pan) {
    return m_pBuffer != nullptr ? m_pBuffer->SetPan(pan) : CO_E_NOTINITIALIZED;
}

void CSound::ReleaseBuffer() {
    if (m_pBuffer != nullptr) {
        m_pBuffer->Release();
        m_pBuffer = nullptr;
    }
}
