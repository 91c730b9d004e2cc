/*
 * Binds the generic component loader to the avatar factory and the object's own release.
 */
#include "lobby/core/loaders/AvatarImageHelper.h"

CAvatarImageHelper::CAvatarImageHelper()
    : CComponentLoader("Faxel.dll", "CreateAvatarImage",
                       [](void* object) { static_cast<IAvatarImage*>(object)->Release(); }) {}

CAvatarImageHelper::~CAvatarImageHelper() {
    Release();
}

BOOL CAvatarImageHelper::Create(IAvatarImageSink* sink) {
    // A repeated call keeps the existing object and ignores the new sink.
    if (IsLoaded()) {
        return TRUE;
    }
    return Load([sink](FARPROC factory) -> void* {
        IAvatarImage* object = nullptr;
        if (!reinterpret_cast<CreateAvatarImageProc>(factory)(AVATAR_IMAGE_VERSION, &object, sink)) {
            return nullptr;
        }
        return object;
    });
}
