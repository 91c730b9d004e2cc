#pragma once
// The loader of the chat component's channel manager ("Korrin.dll", "CreateChatChannelManager"),
// for the room's chat bar and the frame's core. The two programs ask for different versions of the
// manager, and each version calls back a sink of its own: the room's (0x30005) an
// IRoomChatChannelSink, which also decides per user whether a line is shown and names the room; the
// frame's (0x30004) an IChatChannelManagerSink. The sink handed to Create chooses the version.
// Without the manager the frame's typed lines go to the room as plain chat.

#include "components/Korrin/ChatComponent.h"
#include "lobby/core/loaders/ComponentLoader.h"

class CIChatChannelManagerHelper : public CComponentLoader {
public:
    CIChatChannelManagerHelper();
    ~CIChatChannelManagerHelper() override;

    // The room's manager.
    BOOL Create(IRoomChatChannelSink* sink, LPCSTR programFolder);
    // The frame's manager.
    BOOL Create(IChatChannelManagerSink* sink, LPCSTR programFolder);
    IChatChannelManager* GetInterface() const { return static_cast<IChatChannelManager*>(Object()); }

    // The manager's operations when it is loaded; nothing (or null) otherwise.
    IChatChannel* CreateChannel(IChatView* view) const;
    void SetLocalUser(WORD userIndex, const char* name, const BYTE* block, DWORD userId) const;
    void OnChannelData(const void* data, int length) const;
    void SetColors(COLORREF name, COLORREF local, COLORREF link) const;

private:
    BOOL Make(DWORD version, IChatChannelManagerSink* sink, LPCSTR programFolder);
};
