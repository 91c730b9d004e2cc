// WAVE files as a game could ship them, damaged or hostile: the frame's reader opens each, reads its
// data in pieces of the sizes the input's last byte picks, rewinds and reads the same again; then the sound
// pool makes a sound of it, which plays while the device-less output is pulled. The reader never
// hands out more than its data chunk holds, nor more than the file holds.

#include "frame/media/SoundPool.h"
#include "frame/media/WaveStream.h"
#include "fuzz/media/SoundFiles.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

DWORD ReadAll(CWaveStream& stream, DWORD piece) {
    std::vector<BYTE> buffer(piece);
    DWORD total = 0;
    for (int pieces = 0; pieces < 4096; ++pieces) {
        DWORD got = 0;
        if (stream.Read(buffer.data(), piece, &got) != S_OK || got == 0) {
            break;
        }
        if (got > piece) {
            __builtin_trap(); // more than was asked for
        }
        total += got;
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) {
        return 0;
    }
    const std::string path = test::sound_fuzz::WriteInput("sound.wav", data, size);
    static CSoundPool* pool = [] {
        auto* made = new CSoundPool();
        made->Initialize(nullptr, DSSCL_NORMAL, 2, 22050, 16);
        return made;
    }();
    const DWORD piece = size > 0 ? 1 + data[size - 1] * 7u : 1;
    {
        CWaveStream stream;
        if (stream.Open(path.c_str(), nullptr, CWaveStream::WAVEFILE_READ) == S_OK) {
            if (stream.GetFormat() == nullptr || stream.GetSize() > size) {
                __builtin_trap(); // an open file without its format, or data past the file's end
            }
            const DWORD size = stream.GetSize();
            const DWORD first = ReadAll(stream, piece);
            if (first > size) {
                __builtin_trap(); // past the data chunk
            }
            // A file without a data chunk has nothing to rewind to.
            if (stream.Rewind() == S_OK ? ReadAll(stream, piece) != first : first != 0) {
                __builtin_trap(); // a rewind that reads otherwise
            }
        } else if (stream.GetFormat() != nullptr || stream.GetSize() != 0) {
            __builtin_trap(); // a refused file that still describes itself
        }
    }
    CSound* sound = nullptr;
    if (SUCCEEDED(pool->Create(&sound, path.c_str(), 0, GUID{}, 1)) && sound != nullptr) {
        sound->SetVolume(-600);
        sound->SetPan(300);
        sound->Play(0, (size & 1) != 0 ? DSBPLAY_LOOPING : 0);
        test::sound_fuzz::Render(1024);
        sound->Stop();
        sound->ReleaseBuffer();
    }
    pool->ReleaseFinished();
    return 0;
}
