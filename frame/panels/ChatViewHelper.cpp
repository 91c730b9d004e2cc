/*
 * Gives the base loader the export to call and a way to release the object, and turns a failure
 * result of the factory into a null object.
 */
#include "frame/panels/ChatViewHelper.h"

CIChatViewHelper::CIChatViewHelper()
    : CComponentLoader("Korrin.dll", "CreateChatView",
                       [](void* object) { static_cast<IChatView*>(object)->Release(); }) {}

BOOL CIChatViewHelper::Create(IChatViewSink* sink, HWND parent, LPCSTR programFolder) {
    return Load([sink, parent, programFolder](FARPROC factory) -> void* {
        IChatView* view = nullptr;
        if (!reinterpret_cast<CreateChatViewProc>(factory)(KORRIN_VERSION, &view, sink, parent, programFolder)) {
            return nullptr;
        }
        return view;
    });
}
