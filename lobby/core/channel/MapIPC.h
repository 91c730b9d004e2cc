#pragma once
// The lobby's end of the shared-memory channel to a game frame. The layout, the batching and the
// worker are the platform's channel end, which the frame's channel client shares; the lobby adds
// its box for a channel that cannot be set up.

#include "platform/ipc/IpcChannel.h"

class CMapIPC : public platform::ipc::CIpcChannel {
protected:
    void OnOpenError() override;
};
