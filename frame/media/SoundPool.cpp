/*
 * Holds the DirectSound device and hands out sounds from a fixed array of slots. Create opens the
 * file, makes a buffer of its data size, finds a slot, fills the buffer and assigns it last; until
 * then the local pointer owns the buffer and the failure paths release it. A slot is free when it
 * has no buffer, and a finished sound keeps its buffer until ReleaseFinished or ReleaseDevice
 * takes it.
 */
#include "frame/media/SoundPool.h"

#include "frame/media/WaveStream.h"

CSoundPool::~CSoundPool() {
    ReleaseDevice();
}

void CSoundPool::ReleaseDevice() {
    // The buffers go before the device that made them; the slots themselves remain and can be
    // filled again.
    for (CSound& sound : m_Sounds) {
        sound.ReleaseBuffer();
    }
    if (m_pDS != nullptr) {
        m_pDS->Release();
        m_pDS = nullptr;
    }
}

HRESULT CSoundPool::Initialize(HWND window, DWORD cooperativeLevel, DWORD channels, DWORD frequency,
                               DWORD bitsPerSample) {
    // A repeated Initialize starts afresh, so sounds created earlier lose their buffers.
    ReleaseDevice();
    if (FAILED(DirectSoundCreate(nullptr, &m_pDS, nullptr)) || m_pDS == nullptr) {
        m_pDS = nullptr;
        return E_FAIL;
    }
    const HRESULT result = m_pDS->SetCooperativeLevel(window, cooperativeLevel);
    if (FAILED(result)) {
        return result;
    }
    // Only the priority level may change the primary format; at the normal level the device keeps
    // its own.
    SetPrimaryBufferFormat(channels, frequency, bitsPerSample);
    return S_OK;
}

HRESULT CSoundPool::SetPrimaryBufferFormat(DWORD channels, DWORD frequency, DWORD bitsPerSample) {
    if (m_pDS == nullptr) {
        return CO_E_NOTINITIALIZED;
    }
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    HRESULT result = m_pDS->CreateSoundBuffer(&description, &primary, nullptr);
    if (FAILED(result)) {
        return result;
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = frequency;
    format.wBitsPerSample = static_cast<WORD>(bitsPerSample);
    // For 16 bits and 2 channels a block is 16 / 8 * 2 = 4 bytes; at 22050 Hz that gives 88200
    // bytes a second.
    format.nBlockAlign = static_cast<WORD>(bitsPerSample / 8 * channels);
    format.nAvgBytesPerSec = format.nBlockAlign * frequency;
    result = primary->SetFormat(&format);
    primary->Release();
    return FAILED(result) ? result : S_OK;
}

CSound* CSoundPool::FindFreeSlot() {
    for (CSound& sound : m_Sounds) {
        if (sound.IsFree()) {
            return &sound;
        }
    }
    return nullptr;
}

// Finished means not playing now, so a stopped sound or one created but not yet started is emptied
// too. A pointer from Create still points to its slot afterwards, but the slot may be empty or
// hold another sound.
void CSoundPool::ReleaseFinished() {
    for (CSound& sound : m_Sounds) {
        if (!sound.IsFree() && !sound.IsPlaying()) {
            sound.ReleaseBuffer();
        }
    }
}

void CSoundPool::StopAll() {
    for (CSound& sound : m_Sounds) {
        if (sound.IsPlaying()) {
            sound.Stop();
        }
    }
    ReleaseFinished();
}

HRESULT CSoundPool::Create(CSound** sound, LPCSTR fileName, DWORD creationFlags, GUID algorithm3D, DWORD) {
    if (m_pDS == nullptr) {
        return CO_E_NOTINITIALIZED;
    }
    if (fileName == nullptr || sound == nullptr) {
        return E_INVALIDARG;
    }
    CWaveStream source;
    // A file without samples ends here, before a buffer of 0 bytes is asked for.
    if (FAILED(source.Open(fileName, nullptr, CWaveStream::WAVEFILE_READ)) || source.GetSize() == 0) {
        return E_FAIL;
    }
    DSBUFFERDESC description{};
    description.dwSize = sizeof(description);
    description.dwFlags = creationFlags;
    description.dwBufferBytes = source.GetSize();
    // The format lies inside source, which therefore has to stay open in scope until the buffer is
    // created; the cast only satisfies the field's non-const type.
    description.lpwfxFormat = const_cast<WAVEFORMATEX*>(source.GetFormat());
    description.guid3DAlgorithm = algorithm3D;
    IDirectSoundBuffer* buffer = nullptr;
    HRESULT result = m_pDS->CreateSoundBuffer(&description, &buffer, nullptr);
    if (FAILED(result) || buffer == nullptr) {
        return FAILED(result) ? result : E_FAIL;
    }
    // DS_NO_VIRTUALIZATION is a success code that the caller should see, so it is kept apart
    // before result is reused for the fill.
    const HRESULT created = result == DS_NO_VIRTUALIZATION ? DS_NO_VIRTUALIZATION : S_OK;
    CSound* slot = FindFreeSlot();
    // Finished sounds are cleared out only when no slot is free.
    if (slot == nullptr) {
        ReleaseFinished();
        slot = FindFreeSlot();
    }
    if (slot == nullptr) {
        // Every slot still plays: the buffer goes back rather than being lost.
        buffer->Release();
        return E_FAIL;
    }
    result = CSound::FillBuffer(buffer, description.dwBufferBytes, source, false);
    if (FAILED(result)) {
        buffer->Release();
        return result;
    }
    slot->Assign(buffer, description.dwBufferBytes, fileName);
    slot->Rewind();
    *sound = slot;
    return created;
}
