#pragma once
// The room's holder of the file-transfer plug-in ("Probix.dll" of the program folder), loaded on
// the first file-transfer message and kept until the room goes. A missing library, a missing
// factory or a factory that refuses leaves nothing loaded and tells only the debugger output;
// the next message tries again.

#include "components/Probix/FileTransfer.h"
#include "platform/sys/Library.h"

class CFileTransferHolder {
public:
    CFileTransferHolder() = default;
    ~CFileTransferHolder();
    CFileTransferHolder(const CFileTransferHolder&) = delete;
    CFileTransferHolder& operator=(const CFileTransferHolder&) = delete;

    // TRUE when the plug-in is (now) loaded.
    BOOL Load(IGameRoom* room, void* chatContext, HWND mainWnd);
    IFileTransferPlugIn* GetPlugIn() const { return m_pPlugIn; }
    void Release();

private:
    IFileTransferPlugIn* m_pPlugIn = nullptr;
    HMODULE m_hModule = nullptr;
};
