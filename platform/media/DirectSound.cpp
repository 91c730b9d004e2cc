/*
 * Implements the DirectSound interfaces on top of the process's AudioMixer. DirectSoundCreate
 * wraps the mixer in a Device, whose CreateSoundBuffer checks the description and makes either a
 * primary buffer without samples or a SecondaryBuffer that shares a Voice with the mixer. Programs
 * write samples through Lock and Unlock by way of a staging copy, while the mixer reads the voice
 * under its mutex. A registry of secondary buffers lets LoseSoundBuffers silence them all; where
 * both locks are held, the registry's is taken before the mixer's.
 */
#include "platform/media/DirectSound.h"

#include "platform/media/AudioDevice.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace {

using platform::media::AudioMixer;
using platform::media::Voice;

class SecondaryBuffer;

// Every live secondary buffer, for a device that loses them all at once.
struct BufferRegistry {
    std::mutex lock;
    std::set<SecondaryBuffer*> buffers;
    std::atomic<bool> available{true};
};

BufferRegistry& Registry() {
    static BufferRegistry registry;
    return registry;
}

class SecondaryBuffer final : public IDirectSoundBuffer {
public:
    SecondaryBuffer(AudioMixer& mixer, const DSBUFFERDESC& description)
        : m_mixer(mixer), m_flags(description.dwFlags) {
        m_voice = std::make_shared<Voice>();
        const WAVEFORMATEX& format = *description.lpwfxFormat;
        m_voice->format = {format.nChannels, static_cast<int>(format.nSamplesPerSec), format.wBitsPerSample};
        // The buffer starts as silence, which is 128 in unsigned 8-bit and 0 in signed 16-bit.
        m_voice->data.assign(description.dwBufferBytes, format.wBitsPerSample == 8 ? 128 : 0);
        m_staging.resize(description.dwBufferBytes);
        mixer.Add(m_voice);
        // Add has already let go of the mixer's lock; holding it here would reverse the order
        // LoseSoundBuffers uses and could deadlock.
        std::lock_guard guard(Registry().lock);
        Registry().buffers.insert(this);
    }

    HRESULT GetStatus(DWORD* status) override {
        if (status == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        std::lock_guard guard(m_mixer.Mutex());
        *status = (m_voice->playing ? DSBSTATUS_PLAYING : 0) |
                  (m_voice->playing && m_voice->looping ? DSBSTATUS_LOOPING : 0) |
                  (m_lost ? DSBSTATUS_BUFFERLOST : 0);
        return DS_OK;
    }

    HRESULT Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
                 DWORD* secondBytes, DWORD flags) override {
        if (first == nullptr || firstBytes == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        if (m_lost) {
            return DSERR_BUFFERLOST;
        }
        const DWORD size = static_cast<DWORD>(m_staging.size());
        if ((flags & DSBLOCK_ENTIREBUFFER) != 0) {
            offset = 0;
            bytes = size;
        }
        // Comparing with size - offset avoids wrap-around: with size 1000, offset 900 and bytes
        // 0xFFFFFFFF, offset + bytes would come to 899 and pass.
        if (offset > size || bytes > size - offset) {
            return DSERR_INVALIDPARAM;
        }
        {
            std::lock_guard guard(m_mixer.Mutex());
            // The whole voice is copied, not just the asked range, because Unlock writes the whole
            // staging area back.
            std::copy(m_voice->data.begin(), m_voice->data.end(), m_staging.begin());
        }
        *first = m_staging.data() + offset;
        *firstBytes = bytes;
        // A range may not run past the end of the buffer, so there is no wrapped second part to
        // report.
        if (second != nullptr) {
            *second = nullptr;
        }
        if (secondBytes != nullptr) {
            *secondBytes = 0;
        }
        return DS_OK;
    }

    HRESULT Unlock(void*, DWORD, void*, DWORD) override {
        std::lock_guard guard(m_mixer.Mutex());
        // Publishing under the lock lets a mix see either the old samples or the new ones, not a
        // blend.
        std::copy(m_staging.begin(), m_staging.end(), m_voice->data.begin());
        return DS_OK;
    }

    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        if (m_lost) {
            return DSERR_BUFFERLOST;
        }
        std::lock_guard guard(m_mixer.Mutex());
        // Playing goes on from the current position, which Stop leaves as it was.
        m_voice->looping = (flags & DSBPLAY_LOOPING) != 0;
        m_voice->playing = true;
        return DS_OK;
    }

    HRESULT Stop() override {
        std::lock_guard guard(m_mixer.Mutex());
        m_voice->playing = false;
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD position) override {
        std::lock_guard guard(m_mixer.Mutex());
        const int frameBytes = std::max(1, m_voice->format.channels * (m_voice->format.bits / 8));
        // Bytes become whole frames, rounded down: in 16-bit stereo, byte 10 falls in frame 2. A
        // position past the end is accepted here; the next mix of the playing voice stops it or
        // wraps it.
        m_voice->position = static_cast<double>(position / static_cast<DWORD>(frameBytes));
        return DS_OK;
    }

    HRESULT SetVolume(LONG volume) override {
        if ((m_flags & DSBCAPS_CTRLVOLUME) == 0) {
            return DSERR_CONTROLUNAVAIL;
        }
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) {
            return DSERR_INVALIDPARAM;
        }
        // Volume and pan are both remembered because the gains depend on the two together.
        m_volume = volume;
        ApplyGains();
        return DS_OK;
    }

    HRESULT SetPan(LONG pan) override {
        if ((m_flags & DSBCAPS_CTRLPAN) == 0) {
            return DSERR_CONTROLUNAVAIL;
        }
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) {
            return DSERR_INVALIDPARAM;
        }
        m_pan = pan;
        ApplyGains();
        return DS_OK;
    }

    HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDPARAM; }

    HRESULT Restore() override {
        if (!Registry().available) {
            return DSERR_BUFFERLOST;
        }
        // Only the lost mark is cleared. The samples Lose wiped stay silent and the voice stopped
        // until the program refills the buffer and calls Play.
        m_lost = false;
        return DS_OK;
    }

    ULONG Release() override {
        {
            // Leaving the registry first keeps LoseSoundBuffers, which holds this lock for its
            // whole loop, from reaching a buffer that is being deleted.
            std::lock_guard guard(Registry().lock);
            Registry().buffers.erase(this);
        }
        m_mixer.Remove(m_voice.get());
        // No reference count is kept, so the first Release destroys the object.
        delete this;
        return 0;
    }

    // The device was reset: the samples are gone and the buffer stops.
    void Lose() {
        std::lock_guard guard(m_mixer.Mutex());
        m_voice->playing = false;
        std::fill(m_voice->data.begin(), m_voice->data.end(), m_voice->format.bits == 8 ? 128 : 0);
        m_lost = true;
    }

private:
    void ApplyGains() {
        float left = 1;
        float right = 1;
        platform::media::GainsFor(m_volume, m_pan, left, right);
        // Both sides change under one lock, so a mix does not pair a new left gain with an old
        // right one.
        std::lock_guard guard(m_mixer.Mutex());
        m_voice->gainLeft = left;
        m_voice->gainRight = right;
    }

    AudioMixer& m_mixer;
    DWORD m_flags;
    std::shared_ptr<Voice> m_voice;
    // The memory Lock hands out; the program writes here without holding the mixer's lock.
    std::vector<std::uint8_t> m_staging;
    // Atomic because Lock, Play and Restore touch it without the mixer's lock.
    std::atomic<bool> m_lost{false};
    LONG m_volume = 0;
    LONG m_pan = 0;
};

// The primary buffer stands for the device's own output format, which stays the mixer's.
class PrimaryBuffer final : public IDirectSoundBuffer {
public:
    // The level is copied at creation; a later SetCooperativeLevel on the device does not reach
    // this buffer.
    explicit PrimaryBuffer(DWORD level) : m_level(level) {}
    HRESULT GetStatus(DWORD* status) override {
        if (status != nullptr) {
            *status = DSBSTATUS_PLAYING;
        }
        return DS_OK;
    }
    HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override {
        return DSERR_PRIOLEVELNEEDED;
    }
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDPARAM; }
    HRESULT Play(DWORD, DWORD, DWORD) override { return DS_OK; }
    HRESULT Stop() override { return DS_OK; }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDPARAM; }
    HRESULT SetVolume(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
    // The mixer resamples every sound to its own rate, so a format asked at the priority level is
    // taken and changes nothing.
    HRESULT SetFormat(const WAVEFORMATEX* format) override {
        if (format == nullptr) {
            return DSERR_INVALIDPARAM;
        }
        return m_level >= DSSCL_PRIORITY ? DS_OK : DSERR_PRIOLEVELNEEDED;
    }
    HRESULT Restore() override { return DS_OK; }
    ULONG Release() override {
        delete this;
        return 0;
    }

private:
    DWORD m_level;
};

// Mixing relies on these bounds: at least one channel of 8 or 16 bits gives a nonzero frame size,
// and a positive rate moves the position forward.
bool IsPlayableFormat(const WAVEFORMATEX* format) {
    return format != nullptr && format->wFormatTag == WAVE_FORMAT_PCM && format->nChannels >= 1 &&
           format->nChannels <= 8 && (format->wBitsPerSample == 8 || format->wBitsPerSample == 16) &&
           format->nSamplesPerSec >= 100 && format->nSamplesPerSec <= 192000;
}

class Device final : public IDirectSound {
public:
    explicit Device(AudioMixer& mixer) : m_mixer(mixer) {}

    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        if (level < DSSCL_NORMAL || level > 3) {
            return DSERR_INVALIDPARAM;
        }
        m_level = level;
        return DS_OK;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void*) override {
        if (description == nullptr || buffer == nullptr || description->dwSize < sizeof(DSBUFFERDESC)) {
            return DSERR_INVALIDPARAM;
        }
        if ((description->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) {
            *buffer = new PrimaryBuffer(m_level);
            return DS_OK;
        }
        if (!IsPlayableFormat(description->lpwfxFormat)) {
            return DSERR_BADFORMAT;
        }
        const WAVEFORMATEX& format = *description->lpwfxFormat;
        const DWORD frameBytes = static_cast<DWORD>(format.nChannels) * (format.wBitsPerSample / 8u);
        // At least one whole frame, so that the voice is not empty, and at most 64 MiB (64 << 20
        // bytes).
        if (description->dwBufferBytes < frameBytes || description->dwBufferBytes > (64u << 20)) {
            return DSERR_INVALIDPARAM;
        }
        *buffer = new SecondaryBuffer(m_mixer, *description);
        return DS_OK;
    }

    ULONG Release() override {
        delete this;
        return 0;
    }

private:
    AudioMixer& m_mixer;
    DWORD m_level = DSSCL_NORMAL;
};

} // namespace

HRESULT DirectSoundCreate(const GUID*, IDirectSound** out, void*) {
    if (out == nullptr) {
        return DSERR_INVALIDPARAM;
    }
    *out = nullptr;
    // A program's sound objects are made while its window is: they do not wait for a device that
    // is being opened ahead.
    AudioMixer* mixer = platform::media::AudioOutputSoon();
    // Null means that opening has ended without a device; while one is still being opened ahead,
    // the mixer comes back at once.
    if (mixer == nullptr) {
        return DSERR_NODRIVER;
    }
    *out = new Device(*mixer);
    return DS_OK;
}

namespace platform::media {

void LoseSoundBuffers() {
    std::lock_guard guard(Registry().lock);
    for (SecondaryBuffer* buffer : Registry().buffers) {
        buffer->Lose();
    }
}

// Changes only what Restore answers; buffers already playing go on. For a lasting loss, pass false
// before LoseSoundBuffers, and true once Restore may succeed again.
void SetSoundDeviceAvailable(bool available) {
    Registry().available = available;
}

} // namespace platform::media
