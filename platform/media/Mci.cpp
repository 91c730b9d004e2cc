/*
 * Turns media control commands into calls on MIDI sequencers kept in one process-wide table. An
 * open passes its checks from cheapest to dearest, the file's name before its bytes and its bytes
 * before the output and the font, and only then takes an id and enters the table. Other commands
 * find their sequencer by that id and work on a shared reference, so the table's lock is not held
 * while a piece is started, sought or paused.
 */
#include "platform/media/Mci.h"

#include "platform/media/AudioDevice.h"
#include "platform/media/MidiSequencer.h"
#include "platform/sys/FileOps.h"
#include "platform/sys/Path.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

using platform::media::MidiSequencer;

// The lock guards both the map and the id counter. Shared ownership lets a command already under
// way on another thread finish with its sequencer after a close has erased the entry.
struct Devices {
    std::mutex lock;
    std::map<MCIDEVICEID, std::shared_ptr<MidiSequencer>> open;
    MCIDEVICEID next = 1;
};

Devices& TheDevices() {
    static Devices devices;
    return devices;
}

bool IsSequencerFile(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* extension : {".mid", ".midi", ".rmi"}) {
        const std::string ending = extension;
        // The strict comparison wants something before the extension: "Song.MID" is lowered and
        // accepted, a bare ".mid" is refused.
        if (name.size() > ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
            return true;
        }
    }
    return false;
}

MCIERROR Open(DWORD_PTR flags, MCI_OPEN_PARMS* open) {
    if (open == nullptr || (flags & MCI_OPEN_ELEMENT) == 0 || open->lpstrElementName == nullptr) {
        return MCIERR_MISSING_PARAMETER;
    }
    if (!IsSequencerFile(open->lpstrElementName)) {
        return MCIERR_EXTENSION_NOT_FOUND;
    }
    std::string bytes;
    if (!platform::ReadWholeFile(platform::ResolvePath(open->lpstrElementName), bytes)) {
        return MCIERR_FILE_NOT_FOUND;
    }
    if (!MidiSequencer::IsMidiFile(bytes)) {
        return MCIERR_INVALID_FILE;
    }
    platform::media::AudioMixer* mixer = platform::media::AudioOutput();
    if (mixer == nullptr) {
        return MCIERR_HARDWARE;
    }
    const std::string font = MidiSequencer::FindSoundFont();
    if (font.empty()) {
        return MCIERR_SEQ_NOMIDIPRESENT;
    }
    Devices& devices = TheDevices();
    std::lock_guard guard(devices.lock);
    // The id is spent even when Load then fails, so ids may have gaps but are not handed out twice
    // before the counter wraps. They start at 1, leaving 0 unused until then.
    const MCIDEVICEID id = devices.next++;
    auto sequencer = std::make_shared<MidiSequencer>(*mixer, id, std::move(bytes));
    if (!sequencer->Load(font)) {
        return MCIERR_INVALID_FILE;
    }
    devices.open.emplace(id, std::move(sequencer));
    open->wDeviceID = id;
    return 0;
}

std::shared_ptr<MidiSequencer> Find(MCIDEVICEID device) {
    Devices& devices = TheDevices();
    std::lock_guard guard(devices.lock);
    const auto found = devices.open.find(device);
    return found != devices.open.end() ? found->second : nullptr;
}

HWND CallbackOf(DWORD_PTR flags, DWORD_PTR parameters) {
    if ((flags & MCI_NOTIFY) == 0 || parameters == 0) {
        return nullptr;
    }
    // The callback is the first field of the command parameter blocks, so the generic block reads
    // it from a play's parameters too.
    return reinterpret_cast<HWND>(reinterpret_cast<MCI_GENERIC_PARMS*>(parameters)->dwCallback);
}

} // namespace

MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
    if (message == MCI_OPEN) {
        return Open(flags, reinterpret_cast<MCI_OPEN_PARMS*>(parameters));
    }
    std::shared_ptr<MidiSequencer> sequencer = Find(device);
    if (sequencer == nullptr) {
        return MCIERR_INVALID_DEVICE_ID;
    }
    switch (message) {
    case MCI_CLOSE: {
        // Erasing drops only the table's reference. The local one outlives this guard, so the
        // destructor, which takes the mixer's lock, does not run under the table's lock here.
        std::lock_guard guard(TheDevices().lock);
        TheDevices().open.erase(device);
        return 0;
    }
    case MCI_PLAY:
        // Success can also mean that the piece is waiting for the font; a later failure then
        // reaches the callback window only.
        return sequencer->Play(CallbackOf(flags, parameters)) ? 0 : MCIERR_HARDWARE;
    case MCI_SEEK:
        if ((flags & MCI_SEEK_TO_START) == 0) {
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
        return sequencer->SeekToStart() ? 0 : MCIERR_HARDWARE;
    case MCI_PAUSE:
        sequencer->Pause();
        return 0;
    case MCI_STATUS: {
        auto* status = reinterpret_cast<MCI_STATUS_PARMS*>(parameters);
        if (status == nullptr || (flags & MCI_STATUS_ITEM) == 0) {
            return MCIERR_MISSING_PARAMETER;
        }
        if (status->dwItem != MCI_SEQ_STATUS_PORT) {
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
        status->dwReturn = MCI_SEQ_MAPPER;
        return 0;
    }
    default:
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
}
