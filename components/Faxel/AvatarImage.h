#pragma once
// The avatar picture component ("Faxel.dll"): a picture control creates one through the factory
// "CreateAvatarImage" with the sink it wants to hear from, asks it for a player's avatar, and is
// called back with a local file to show (or null when there is none). The callback may come on a
// thread of the component's own; the caller takes it to its window's thread. The slots are declared
// in their order; a module built apart relies on it.

#include "platform/base/Types.h"

constexpr DWORD AVATAR_IMAGE_VERSION = 0x10000;

class IAvatarImageSink {
public:
    // `file` is a Windows path of a picture, or null when the avatar could not be had.
    virtual void OnAvatarImage(LPCSTR file) = 0;

protected:
    ~IAvatarImageSink() = default;
};

class IAvatarImage {
public:
    virtual BOOL IsReady() = 0; // 0
    // Cancels what is being fetched, waits for the component's thread and frees the object; the
    // sink hears nothing more afterwards.
    virtual void Release() = 0; // 1
    // Fetches the avatar at `url` (http or https only) for the player, replacing a request that has
    // not started yet; the other values are passed as the caller has them. FALSE when refused: the
    // sink then hears nothing.
    virtual BOOL RequestAvatar(int userId, LPCSTR url, int defaultFace, int avatarType, int param,
                               int sex) = 0; // 2

protected:
    ~IAvatarImage() = default;
};

extern "C" {
// Fills `object` and returns non-zero for a caller of this version's major number.
using CreateAvatarImageProc = BOOL (*)(DWORD version, IAvatarImage** object, IAvatarImageSink* sink);
}
