/*
 * Creates the chat channel manager through the generic loader and forwards calls to it. Both
 * Create overloads end in Make, differing only in the version and the sink they pass. The
 * forwarding methods check GetInterface first, so callers may use them when no manager was loaded.
 */
#include "lobby/core/loaders/ChatChannelManagerHelper.h"

CIChatChannelManagerHelper::CIChatChannelManagerHelper()
    : CComponentLoader("Korrin.dll", "CreateChatChannelManager",
                       [](void* object) { static_cast<IChatChannelManager*>(object)->Release(); }) {}

CIChatChannelManagerHelper::~CIChatChannelManagerHelper() {
    Release();
}

// The cast discards the sink's real type, so the version number is all that tells the factory
// which interface it received; the two must change together.
BOOL CIChatChannelManagerHelper::Create(IRoomChatChannelSink* sink, LPCSTR programFolder) {
    // The room's version takes the room's sink where the frame's takes its table of functions.
    return Make(KORRIN_ROOM_MANAGER_VERSION, reinterpret_cast<IChatChannelManagerSink*>(sink), programFolder);
}

BOOL CIChatChannelManagerHelper::Create(IChatChannelManagerSink* sink, LPCSTR programFolder) {
    return Make(KORRIN_VERSION, sink, programFolder);
}

BOOL CIChatChannelManagerHelper::Make(DWORD version, IChatChannelManagerSink* sink, LPCSTR programFolder) {
    // A null result stands for a factory that reported failure, whatever it may have left in
    // manager.
    return Load([version, sink, programFolder](FARPROC factory) -> void* {
        IChatChannelManager* manager = nullptr;
        if (!reinterpret_cast<CreateChatChannelManagerProc>(factory)(version, &manager, sink,
                                                                     programFolder)) {
            return nullptr;
        }
        return manager;
    });
}

// Callers must be ready for null, which is also the answer when no manager is loaded.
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
