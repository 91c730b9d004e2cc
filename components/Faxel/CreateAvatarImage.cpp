// The factory of the avatar picture component: an object for callers built against this version's
// major number, none for others or without a sink.

#include "components/Faxel/AvatarImageComponent.h"

extern "C" BOOL CreateAvatarImage(DWORD version, IAvatarImage** object, IAvatarImageSink* sink) {
    if (object == nullptr) {
        return FALSE;
    }
    *object = nullptr;
    if (HIWORD(version) != HIWORD(AVATAR_IMAGE_VERSION) || sink == nullptr) {
        return FALSE;
    }
    *object = new CAvatarImageComponent(sink);
    return TRUE;
}
