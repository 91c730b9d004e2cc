#pragma once
// The frame's sound device with its fixed pool of 16 sounds, each read once from its WAVE file. The
// device exists only when the game asks for it at start-up; without it (or without an audio device
// on the machine) the core plays through PlaySound.

#include "frame/media/Sound.h"
#include "platform/base/Types.h"
#include "platform/media/DirectSound.h"

class CSoundPool {
public:
    static constexpr int kSlots = 16;

    CSoundPool() = default;
    // Releases every slot's buffer, then the device.
    ~CSoundPool();
    CSoundPool(const CSoundPool&) = delete;
    CSoundPool& operator=(const CSoundPool&) = delete;

    // E_FAIL without an audio device; the cooperative level's failure; else S_OK (the primary
    // format's answer is not looked at).
    HRESULT Initialize(HWND window, DWORD cooperativeLevel, DWORD channels, DWORD frequency,
                       DWORD bitsPerSample);
    HRESULT SetPrimaryBufferFormat(DWORD channels, DWORD frequency, DWORD bitsPerSample);
    // A filled, rewound sound in a slot (S_OK, or DS_NO_VIRTUALIZATION from the device). E_FAIL for
    // a file without sound; the out pointer is left alone when the device refuses the buffer or all
    // 16 slots are playing.
    HRESULT Create(CSound** sound, LPCSTR fileName, DWORD creationFlags, GUID algorithm3D, DWORD bufferCount);
    BOOL IsInitialized() const { return m_pDS != nullptr; }
    CSound* FindFreeSlot();
    void ReleaseFinished();
    void StopAll();

private:
    void ReleaseDevice();

    IDirectSound* m_pDS = nullptr;
    CSound m_Sounds[kSlots];
};
