#pragma once
// A reader of RIFF WAVE files: the format record (with a non-PCM format's extra bytes) and the
// samples of the "data" chunk, read in pieces from its start. The frame reads only; the writing
// and in-memory forms have no caller and are not built.

#include "platform/base/Types.h"
#include "platform/media/Mmio.h"
#include "platform/media/WaveFormat.h"

#include <vector>

class CWaveStream {
public:
    static constexpr DWORD WAVEFILE_READ = 1;

    CWaveStream() = default;
    ~CWaveStream();
    CWaveStream(const CWaveStream&) = delete;
    CWaveStream& operator=(const CWaveStream&) = delete;

    // Reading (mode 1) only: E_FAIL for a file that is missing, not RIFF/WAVE, without a whole
    // "fmt " chunk, or whose extra format bytes run past that chunk; E_INVALIDARG for other modes.
    // A file without a "data" chunk opens with a data size of 0.
    HRESULT Open(LPCSTR name, const WAVEFORMATEX* format, DWORD mode);
    // Bytes of sound in the data chunk (no more than the file holds); 0 before a successful Open.
    DWORD GetSize() const { return m_dwSize; }
    // The file's format; null before a successful Open.
    const WAVEFORMATEX* GetFormat() const;
    // Back to the first byte of the data chunk.
    HRESULT Rewind();
    // Up to `bytes` of what remains of the data chunk; E_FAIL when the file ends early.
    HRESULT Read(BYTE* destination, DWORD bytes, DWORD* bytesRead);
    void Close();

private:
    HRESULT ReadHeader();

    std::vector<BYTE> m_format; // WAVEFORMATEX and its extra bytes
    HMMIO m_hmmio = nullptr;
    MMCKINFO m_ck{};
    MMCKINFO m_ckRiff{};
    DWORD m_dwSize = 0;
    DWORD m_dwRemaining = 0;
};
