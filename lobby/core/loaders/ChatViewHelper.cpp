/*
 * Adapts the chat view's factory to the shared loader: the factory reports success by its return
 * value and hands the view back through a pointer, while Load expects the object itself or null.
 */
#include "lobby/core/loaders/ChatViewHelper.h"

CIChatViewHelper::CIChatViewHelper()
    : CComponentLoader("Korrin.dll", "CreateChatView",
                       [](void* object) { static_cast<IChatView*>(object)->Release(); }) {}

CIChatViewHelper::~CIChatViewHelper() {
    Release();
}

BOOL CIChatViewHelper::Create(IChatViewSink* sink, HWND host, LPCSTR programFolder) {
    return Load([&](FARPROC factory) -> void* {
        IChatView* view = nullptr;
        if (!reinterpret_cast<CreateChatViewProc>(factory)(KORRIN_VERSION, &view, sink, host,
                                                           programFolder)) {
            return nullptr;
        }
        return view;
    });
}
