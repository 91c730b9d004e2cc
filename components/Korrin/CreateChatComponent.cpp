// The chat component's two factories and its shared component context.

#include "components/Korrin/ComponentContext.h"
#include "components/Korrin/KorrinChannelManager.h"
#include "components/Korrin/KorrinChatView.h"

namespace {

// The context has nothing of its own to offer the other stand-ins; it is one object per process,
// never freed, so that every holder may keep it.
class CKorrinContext final : public IComponentContext {
public:
    void Slot0() override {}
    void Slot1() override {}
    void Slot2() override {}
    void Slot3() override {}
    void Slot4() override {}
    void Slot5() override {}
    void Release() override {}
};

} // namespace

namespace korrin {

IComponentContext& SharedContext() {
    static CKorrinContext context;
    return context;
}

} // namespace korrin

extern "C" __attribute__((visibility("default"))) BOOL
CreateChatView(DWORD version, IChatView** out, IChatViewSink* sink, HWND parent, LPCSTR programFolder) {
    if (version != KORRIN_VERSION || out == nullptr) {
        return FALSE;
    }
    *out = CKorrinChatView::Create(sink, parent, programFolder);
    return *out != nullptr;
}

extern "C" __attribute__((visibility("default"))) BOOL CreateChatChannelManager(DWORD version,
                                                                                IChatChannelManager** out,
                                                                                IChatChannelManagerSink* sink,
                                                                                LPCSTR programFolder) {
    if (out == nullptr || sink == nullptr) {
        return FALSE;
    }
    if (version == KORRIN_ROOM_MANAGER_VERSION) {
        // The lobby's manager takes the lobby's sink in the same place.
        *out = new CKorrinChannelManager(reinterpret_cast<IRoomChatChannelSink*>(sink), programFolder);
        return TRUE;
    }
    if (version != KORRIN_VERSION) {
        return FALSE;
    }
    *out = new CKorrinChannelManager(sink, programFolder);
    return TRUE;
}
