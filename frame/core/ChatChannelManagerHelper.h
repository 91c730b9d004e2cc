#pragma once
// The core's loader of the chat component's channel manager ("Korrin.dll"). Without it, typed
// lines go to the room as plain chat.

#include "components/Korrin/ChatComponent.h"
#include "lobby/core/loaders/ComponentLoader.h"

class CIChatChannelManagerHelper : public CComponentLoader {
public:
    CIChatChannelManagerHelper();

    BOOL Create(IChatChannelManagerSink* sink, const char* programFolder);
    IChatChannelManager* GetInterface() const { return static_cast<IChatChannelManager*>(Object()); }

    // The manager's operations when it is loaded; nothing (or null) otherwise.
    IChatChannel* CreateChannel(IChatView* view) const;
    void SetLocalUser(WORD userIndex, const char* name, const BYTE* block, DWORD userId) const;
    void OnChannelData(const void* data, int length) const;
    void SetColors(COLORREF name, COLORREF local, COLORREF link) const;
};
