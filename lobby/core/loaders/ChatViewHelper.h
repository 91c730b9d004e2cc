#pragma once
// The loader of the chat component's view ("Korrin.dll", "CreateChatView"), for the room's chat bar
// and the frame's panel alike. A failure of any kind leaves no view; its reason is kept and never
// shown.

#include "components/Korrin/ChatComponent.h"
#include "lobby/core/loaders/ComponentLoader.h"

class CIChatViewHelper : public CComponentLoader {
public:
    CIChatViewHelper();
    ~CIChatViewHelper() override;

    // The view inside `host`, its clicks told to `sink`; FALSE leaves nothing loaded.
    BOOL Create(IChatViewSink* sink, HWND host, LPCSTR programFolder);
    IChatView* GetInterface() const { return static_cast<IChatView*>(Object()); }
};
