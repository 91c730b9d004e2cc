/*
 * Hands the server address and port to the factory through the loader's callback. Capturing them
 * by reference holds because Load runs the callback before it returns.
 */
#include "lobby/core/loaders/QuerelHelper.h"

#include "lobby/core/diagnostics/DebugOutput.h"

CQuerelHelper::CQuerelHelper()
    : CComponentLoader("QuerelDLL.dll", "dllCreateQuerel",
                       [](void* object) { static_cast<IQuerel*>(object)->Release(); }) {}

BOOL CQuerelHelper::Create(LPCSTR serverAddress, WORD serverPort) {
    if (!Load([&](FARPROC factory) -> void* {
            return reinterpret_cast<CreateQuerelProc>(factory)(QUEREL_VERSION, serverAddress, serverPort);
        })) {
        DebugOutputText(GetErrorText());
        return FALSE;
    }
    return TRUE;
}
