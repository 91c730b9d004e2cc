#include "lobby/core/loaders/ChatChannelManagerHelper.h"

CIChatChannelManagerHelper::CIChatChannelManagerHelper()
    : CComponentLoader("Korrin.dll", "CreateChatChannelManager",
                       [](void* object) { static_cast<IChatChannelManager*>(object)->Release(); }) {}

CIChatChannelManagerHelper::~CIChatChannelManagerHelper() {
    Release();
}

BOOL CIChatChannelManagerHelper::Create(IRoomChatChannelSink* sink, LPCSTR programFolder) {
    return Load([&](FARPROC factory) -> void* {
        IChatChannelManager* manager = nullptr;
        // The lobby's version takes the room's sink where the frame's takes its table of functions.
        if (!reinterpret_cast<CreateChatChannelManagerProc>(factory)(
                KORRIN_ROOM_MANAGER_VERSION, &manager, reinterpret_cast<IChatChannelManagerSink*>(sink),
                programFolder)) {
            return nullptr;
        }
        return manager;
    });
}
