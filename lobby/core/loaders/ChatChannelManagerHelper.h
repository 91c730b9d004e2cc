#pragma once
// The room chat bar's loader of the chat component's channel manager ("Korrin.dll",
// "CreateChatChannelManager"), the lobby's version with the room's sink.

#include "components/Korrin/ChatComponent.h"
#include "lobby/core/loaders/ComponentLoader.h"

class CIChatChannelManagerHelper : public CComponentLoader {
public:
    CIChatChannelManagerHelper();
    ~CIChatChannelManagerHelper() override;

    BOOL Create(IRoomChatChannelSink* sink, LPCSTR programFolder);
    IChatChannelManager* GetInterface() const { return static_cast<IChatChannelManager*>(Object()); }
};
