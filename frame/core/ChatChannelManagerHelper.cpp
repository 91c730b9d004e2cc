/*
 * Loads the channel manager through the general component loader and forwards the core's calls to
 * it. The constructor names the library, the factory and the way to release the object; Create
 * runs the factory, and each forwarding method checks for the object first, so callers need no
 * check of their own.
 */
#include "frame/core/ChatChannelManagerHelper.h"

CIChatChannelManagerHelper::CIChatChannelManagerHelper()
    : CComponentLoader("Korrin.dll", "CreateChatChannelManager",
                       [](void* object) { static_cast<IChatChannelManager*>(object)->Release(); }) {}

BOOL CIChatChannelManagerHelper::Create(IChatChannelManagerSink* sink, const char* programFolder) {
    // The factory hands the manager back through a pointer argument, while the loader wants it as
    // the result, with null for failure. The pointer must leave here as IChatChannelManager*,
    // because GetInterface and the release function cast the untyped pointer straight back to that
    // type.
    return Load([sink, programFolder](FARPROC factory) -> void* {
        IChatChannelManager* manager = nullptr;
        if (!reinterpret_cast<CreateChatChannelManagerProc>(factory)(KORRIN_VERSION, &manager, sink,
                                                                     programFolder)) {
            return nullptr;
        }
        return manager;
    });
}

IChatChannel* CIChatChannelManagerHelper::CreateChannel(IChatView* view) const {
    return GetInterface() != nullptr ? GetInterface()->CreateChannel(view) : nullptr;
}

void CIChatChannelManagerHelper::SetLocalUser(WORD userIndex, const char* name, const BYTE* block,
                                              DWORD userId) const {
    if (GetInterface() != nullptr) {
        GetInterface()->SetLocalUser(userIndex, name, block, userId);
    }
}

void CIChatChannelManagerHelper::OnChannelData(const void* data, int length) const {
    if (GetInterface() != nullptr) {
        GetInterface()->OnChannelData(data, length);
    }
}

void CIChatChannelManagerHelper::SetColors(COLORREF name, COLORREF local, COLORREF link) const {
    if (GetInterface() != nullptr) {
        GetInterface()->SetColors(name, local, link);
    }
}
