#include "frame/widgets/CoolButtonExtend.h"

#include "platform/base/Gbk.h"
#include "platform/sys/FileOps.h"

BOOL CCoolButtonExtend::SetImage(const char* path, UINT resourceId, HINSTANCE module) {
    if (path == nullptr) {
        return SetButtonImage(resourceId, module, 0);
    }
    // Paths longer than 259 bytes are cut there, never inside a character.
    char file[260] = {};
    platform::CopyGbk(file, sizeof(file), path);
    if (!PathFileExists(file) || !SetButtonImage(file, 0)) {
        return SetButtonImage(resourceId, module, 0);
    }
    return TRUE;
}
