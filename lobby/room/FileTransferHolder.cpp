/*
 * Loads the plug-in library on demand, lets its factory make one object and keeps both until
 * Release. The object's code lives in the library, so the object must go before the library is
 * freed. After a failed Load both members are null again and the next call starts afresh.
 */
#include "lobby/room/FileTransferHolder.h"

#include "lobby/core/diagnostics/DebugOutput.h"

CFileTransferHolder::~CFileTransferHolder() {
    Release();
}

void CFileTransferHolder::Release() {
    if (m_pPlugIn != nullptr) {
        m_pPlugIn->Release();
        m_pPlugIn = nullptr;
    }
    if (m_hModule != nullptr) {
        FreeLibrary(m_hModule);
        m_hModule = nullptr;
    }
}

BOOL CFileTransferHolder::Load(IGameRoom* room, void* chatContext, HWND mainWnd) {
    // Once an object exists, the arguments of later calls are ignored.
    if (m_pPlugIn != nullptr) {
        return TRUE;
    }
    Release();
    tagFileTransferInit init{};
    init.pGameRoom = room;
    init.pChatContext = chatContext;
    init.hMainWnd = mainWnd;
    // By its fixed name in the program folder, never by a search path.
    m_hModule = LoadLibrary("Probix.dll");
    if (m_hModule == nullptr) {
        DebugOutputText("Probix.dll: library not found");
        return FALSE;
    }
    auto create = ProcAddressAs<CreateFileTransferPlugInsProc>(m_hModule, "CreateFileTransferPlugIns");
    if (create == nullptr) {
        DebugOutputText("Probix.dll: version mismatch");
        Release();
        return FALSE;
    }
    IFileTransferPlugIn* plugIn = nullptr;
    // The factory must both report success and deliver an object.
    if (!create(FILE_TRANSFER_VERSION, &init, &plugIn) || plugIn == nullptr) {
        DebugOutputText("Probix.dll: version too old");
        m_pPlugIn = plugIn; // released with the library
        Release();
        return FALSE;
    }
    m_pPlugIn = plugIn;
    return TRUE;
}
