/*
 * Reads a WAVE file through the mmio functions. Open calls ReadHeader, which enters the RIFF chunk
 * and stores the format, and then Rewind, which finds the data chunk and sets the size and the
 * remaining count. Read counts that remainder down, and a further Rewind starts again from the
 * first sample. m_ckRiff, filled by ReadHeader, is the parent for every chunk search, so Rewind
 * depends on a header that was read.
 */
#include "frame/media/WaveStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFormatChunk = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kDataChunk = mmioFOURCC('d', 'a', 't', 'a');
// The common part of every format record: tag, channels, rate, average rate, alignment, width.
constexpr LONG kCommonFormatBytes = 16;

} // namespace

CWaveStream::~CWaveStream() {
    Close();
}

HRESULT CWaveStream::Open(LPCSTR name, const WAVEFORMATEX*, DWORD mode) {
    Close();
    // Close leaves the format and size in place, so a new Open has to clear those of the last
    // file.
    m_format.clear();
    m_dwSize = 0;
    if (mode != WAVEFILE_READ) {
        return E_INVALIDARG;
    }
    m_hmmio = mmioOpen(name, nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (m_hmmio == nullptr) {
        return E_FAIL;
    }
    if (FAILED(ReadHeader())) {
        Close();
        m_format.clear();
        return E_FAIL;
    }
    // A file without sound opens; its size of 0 tells the caller.
    Rewind();
    return S_OK;
}

HRESULT CWaveStream::ReadHeader() {
    if (mmioDescend(m_hmmio, &m_ckRiff, nullptr, 0) != MMSYSERR_NOERROR || m_ckRiff.ckid != FOURCC_RIFF ||
        m_ckRiff.fccType != kWave) {
        return E_FAIL;
    }
    MMCKINFO chunk{};
    chunk.ckid = kFormatChunk;
    // The search stays inside the RIFF chunk and passes over other chunks that come before the
    // format.
    if (mmioDescend(m_hmmio, &chunk, &m_ckRiff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR ||
        chunk.cksize < static_cast<DWORD>(kCommonFormatBytes)) {
        return E_FAIL;
    }
    // The record is longer than the 16 bytes read next; the zero fill gives cbSize a value where a
    // PCM chunk ends without one.
    m_format.assign(sizeof(WAVEFORMATEX), 0);
    if (mmioRead(m_hmmio, reinterpret_cast<HPSTR>(m_format.data()), kCommonFormatBytes) !=
        kCommonFormatBytes) {
        return E_FAIL;
    }
    WAVEFORMATEX format;
    std::memcpy(&format, m_format.data(), sizeof(format));
    if (format.wFormatTag != WAVE_FORMAT_PCM) {
        // Other formats go on with a 2-byte count of extra bytes. In a 50-byte chunk a count of 32
        // just fits, as 16 + 2 + 32 = 50, and 33 is refused.
        WORD extra = 0;
        if (mmioRead(m_hmmio, reinterpret_cast<HPSTR>(&extra), sizeof(extra)) != sizeof(extra)) {
            return E_FAIL;
        }
        // The extra bytes must lie inside the chunk that announces them.
        if (static_cast<DWORD>(kCommonFormatBytes) + sizeof(extra) + extra > chunk.cksize) {
            return E_FAIL;
        }
        format.cbSize = extra;
        m_format.resize(sizeof(WAVEFORMATEX) + extra);
        if (extra > 0 && mmioRead(m_hmmio, reinterpret_cast<HPSTR>(m_format.data() + sizeof(WAVEFORMATEX)),
                                  extra) != extra) {
            return E_FAIL;
        }
    }
    format.cbSize = format.wFormatTag == WAVE_FORMAT_PCM ? 0 : format.cbSize;
    // cbSize was settled in the local copy; this puts it back in front of the extra bytes, which
    // stay as read.
    std::memcpy(m_format.data(), &format, sizeof(format));
    return mmioAscend(m_hmmio, &chunk, 0) == MMSYSERR_NOERROR ? S_OK : E_FAIL;
}

const WAVEFORMATEX* CWaveStream::GetFormat() const {
    return m_format.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(m_format.data());
}

HRESULT CWaveStream::Rewind() {
    if (m_hmmio == nullptr) {
        return CO_E_NOTINITIALIZED;
    }
    // Cleared first, so a failure below leaves an empty stream.
    m_dwSize = 0;
    m_dwRemaining = 0;
    // The RIFF data begins with the 4-byte form type, and the first inner chunk follows it: byte
    // 12 when RIFF starts the file. The search only runs forward, so it has to begin there each
    // time.
    if (mmioSeek(m_hmmio, static_cast<LONG>(m_ckRiff.dwDataOffset + sizeof(FOURCC)), SEEK_SET) < 0) {
        return E_FAIL;
    }
    m_ck.ckid = kDataChunk;
    if (mmioDescend(m_hmmio, &m_ck, &m_ckRiff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        return E_FAIL;
    }
    // A size that claims more than the file holds is cut to what is there.
    const LONG end = mmioSeek(m_hmmio, 0, SEEK_END);
    // With data at byte 44, a claimed size of 1000 and a file of 544 bytes, 500 are present and
    // the size becomes 500.
    const DWORD present =
        end > static_cast<LONG>(m_ck.dwDataOffset) ? static_cast<DWORD>(end) - m_ck.dwDataOffset : 0;
    // Measuring the end moved the file position, so it goes back to the first sample.
    if (mmioSeek(m_hmmio, static_cast<LONG>(m_ck.dwDataOffset), SEEK_SET) < 0) {
        return E_FAIL;
    }
    m_dwSize = std::min(m_ck.cksize, present);
    m_dwRemaining = m_dwSize;
    return S_OK;
}

HRESULT CWaveStream::Read(BYTE* destination, DWORD bytes, DWORD* bytesRead) {
    if (bytesRead != nullptr) {
        *bytesRead = 0;
    }
    if (m_hmmio == nullptr || destination == nullptr) {
        return CO_E_NOTINITIALIZED;
    }
    // At the end of the data this is 0 and the call succeeds with 0 bytes, which FillBuffer takes
    // as the end.
    const DWORD wanted = std::min(bytes, m_dwRemaining);
    const LONG read = mmioRead(m_hmmio, reinterpret_cast<HPSTR>(destination), static_cast<LONG>(wanted));
    // A short read leaves m_dwRemaining unchanged although the file position may have moved, so a
    // caller rewinds before reading on.
    if (read < 0 || static_cast<DWORD>(read) != wanted) {
        return E_FAIL;
    }
    m_dwRemaining -= wanted;
    if (bytesRead != nullptr) {
        *bytesRead = wanted;
    }
    return S_OK;
}

void CWaveStream::Close() {
    if (m_hmmio != nullptr) {
        mmioClose(m_hmmio, 0);
        m_hmmio = nullptr;
    }
}
