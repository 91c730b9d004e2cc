/*
 * Fetches a log-on record that another process left in shared memory and hands it to the settings
 * object. The event and the mapping are opened by name, the view is copied into a local block, and
 * that copy alone is checked and passed on. A guard object releases whatever was opened on each
 * way out.
 */
#include "lobby/app/AutoLogonHandOver.h"

#include "lobby/core/settings/AutoLogonInfo.h"
#include "lobby/core/settings/GlobalSettings.h"
#include "platform/base/SecretWipe.h"
#include "platform/sys/FileMapping.h"
#include "platform/sys/Handle.h"
#include "platform/sys/Synch.h"

#include <cstring>
#include <string>

namespace {

// Closes what it holds when the hand-over ends, whichever way.
struct HandOverObjects {
    HANDLE event = nullptr;
    HANDLE mapping = nullptr;
    void* view = nullptr;
    // The members are released in the reverse order of opening; null marks a step that was not
    // reached.
    ~HandOverObjects() {
        if (view != nullptr) {
            UnmapViewOfFile(view);
        }
        if (mapping != nullptr) {
            CloseHandle(mapping);
        }
        if (event != nullptr) {
            CloseHandle(event);
        }
    }
};

} // namespace

BOOL TakeAutoLogon(LPCSTR name, CGlobalSettings& settings) {
    if (name == nullptr || name[0] == '\0') {
        return FALSE;
    }
    HandOverObjects objects;
    objects.event = OpenEvent(EVENT_MODIFY_STATE, FALSE, (std::string(name) + "_EVENT_MAP").c_str());
    if (objects.event == nullptr) {
        return FALSE; // "OpenEvent Error !"
    }
    objects.mapping = OpenFileMapping(FILE_MAP_READ, FALSE, (std::string(name) + "_FILE_MAP").c_str());
    if (objects.mapping == nullptr) {
        return FALSE; // "OpenFileMapping Error !"
    }
    objects.view = MapViewOfFile(objects.mapping, FILE_MAP_READ, 0, 0, sizeof(tagAutoLogonShare));
    if (objects.view == nullptr) {
        return FALSE;
    }
    // Check and use share this copy, so a writer that changes the mapping meanwhile cannot alter a
    // record already checked.
    tagAutoLogonShare block;
    std::memcpy(&block, objects.view, sizeof(block));
    const DWORD type = block.info.dwLogonType;
    const bool valid = block.wRecordSize == AUTO_LOGON_RECORD_SIZE &&
                       block.wFormatMark == AUTO_LOGON_FORMAT_MARK && type >= 1 && type <= 3;
    if (valid) {
        // The settings come first: once the event is set, the other side may go on.
        settings.SetAutoLogonInfo(1, &block.info);
        SetEvent(objects.event);
    }
    platform::WipeSecret(&block, sizeof(block)); // "Data No Fix !" when invalid: nothing kept
    return valid ? TRUE : FALSE;
}
