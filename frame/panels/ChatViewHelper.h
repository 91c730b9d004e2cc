#pragma once
// The panel's loader of the chat view ("Korrin.dll", "CreateChatView"). A failure of any kind
// leaves no view; its reason is kept for the curious and never shown.

#include "components/Korrin/ChatComponent.h"
#include "lobby/core/loaders/ComponentLoader.h"

class CIChatViewHelper : public CComponentLoader {
public:
    CIChatViewHelper();

    BOOL Create(IChatViewSink* sink, HWND parent, LPCSTR programFolder);
    IChatView* GetInterface() const { return static_cast<IChatView*>(Object()); }
};
