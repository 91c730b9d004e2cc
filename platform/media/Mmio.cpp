/*
 * Reads RIFF files through a C stream, whose position is the only state kept between calls. A
 * caller descends into a chunk, reads its data and ascends to reach the next one, handing the
 * outer chunk back as the parent to bound a search. Offsets are absolute from the start of the
 * file, so ascending works wherever reading stopped.
 */
#include "platform/media/Mmio.h"

#include "platform/sys/Path.h"

#include <cstdio>

struct MmioFile {
    std::FILE* stream;
};

HMMIO mmioOpen(LPCSTR name, void*, DWORD flags) {
    if (name == nullptr || (flags & 0x3) != MMIO_READ) {
        return nullptr;
    }
    std::FILE* stream = std::fopen(platform::ResolvePath(name).c_str(), "rb");
    return stream != nullptr ? new MmioFile{stream} : nullptr;
}

MMRESULT mmioClose(HMMIO file, UINT) {
    if (file != nullptr) {
        std::fclose(file->stream);
        delete file;
    }
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO file, HPSTR buffer, LONG bytes) {
    if (file == nullptr || bytes < 0) {
        return -1;
    }
    const std::size_t read = std::fread(buffer, 1, static_cast<std::size_t>(bytes), file->stream);
    // A short count at the end of the file is not an error; only a stream error gives -1.
    return std::ferror(file->stream) ? -1 : static_cast<LONG>(read);
}

LONG mmioSeek(HMMIO file, LONG offset, int origin) {
    if (file == nullptr || std::fseek(file->stream, offset, origin) != 0) {
        return -1;
    }
    return static_cast<LONG>(std::ftell(file->stream));
}

namespace {

bool ReadDword(HMMIO file, DWORD& value) {
    BYTE bytes[4];
    if (mmioRead(file, reinterpret_cast<HPSTR>(bytes), 4) != 4) {
        return false;
    }
    // Assembled from the lowest byte up, whatever the machine's own order: 24 00 00 00 gives 36.
    value = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 |
            static_cast<DWORD>(bytes[2]) << 16 | static_cast<DWORD>(bytes[3]) << 24;
    return true;
}

} // namespace

MMRESULT mmioDescend(HMMIO file, LPMMCKINFO chunk, const MMCKINFO* parent, UINT flags) {
    if (file == nullptr || chunk == nullptr) {
        return MMIOERR_CANNOTREAD;
    }
    const FOURCC wantedId = (flags & MMIO_FINDRIFF) != 0 ? FOURCC_RIFF : chunk->ckid;
    // The wanted id and type are taken from the caller's chunk, which is overwritten only on a
    // match and so stays as it was when nothing is found.
    const FOURCC wantedType = chunk->fccType;
    const bool find = (flags & (MMIO_FINDCHUNK | MMIO_FINDRIFF)) != 0;
    // The parent's data ends here; a parent's size may claim more than the file holds.
    const long long parentEnd =
        parent != nullptr ? static_cast<long long>(parent->dwDataOffset) + parent->cksize : -1;
    for (;;) {
        const LONG start = mmioSeek(file, 0, SEEK_CUR);
        // A whole 8-byte header must fit before the parent's end. With parent data at 8 and size
        // 36 the end is 44: a header at 36 is read, one at 37 is not.
        if (start < 0 || (parentEnd >= 0 && start + 8LL > parentEnd)) {
            return MMIOERR_CHUNKNOTFOUND;
        }
        MMCKINFO found{};
        if (!ReadDword(file, found.ckid) || !ReadDword(file, found.cksize)) {
            return MMIOERR_CHUNKNOTFOUND;
        }
        // For RIFF and LIST this offset is that of the form type, not of what follows it, because
        // the chunk's size counts those four bytes.
        found.dwDataOffset = static_cast<DWORD>(start) + 8;
        const bool list = found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST;
        if (list && !ReadDword(file, found.fccType)) {
            return MMIOERR_CHUNKNOTFOUND;
        }
        const bool matches =
            !find || (found.ckid == wantedId && (!(flags & MMIO_FINDRIFF) || found.fccType == wantedType));
        if (matches) {
            *chunk = found;
            return MMSYSERR_NOERROR;
        }
        // Chunks start on even boundaries, so an odd size has a pad byte: data at 20 with size 5
        // leads to 26. The 64-bit sum cannot wrap, and one too large for a LONG seek is refused
        // below.
        const long long next = static_cast<long long>(found.dwDataOffset) + found.cksize + (found.cksize & 1);
        if (next > 0x7FFFFFFF || mmioSeek(file, static_cast<LONG>(next), SEEK_SET) < 0) {
            return MMIOERR_CHUNKNOTFOUND;
        }
    }
}

MMRESULT mmioAscend(HMMIO file, LPMMCKINFO chunk, UINT) {
    if (file == nullptr || chunk == nullptr) {
        return MMIOERR_CANNOTSEEK;
    }
    const long long end = static_cast<long long>(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize & 1);
    if (end > 0x7FFFFFFF || mmioSeek(file, static_cast<LONG>(end), SEEK_SET) < 0) {
        return MMIOERR_CANNOTSEEK;
    }
    return MMSYSERR_NOERROR;
}
