#pragma once
// The room chat bar's loader of the chat component's view ("Korrin.dll", "CreateChatView").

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
