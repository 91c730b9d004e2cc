#pragma once
// A link's owner that counts the packets it hears, and the loop that runs until it heard enough:
// what the link benchmarks wait on between a send and its echo.

#include "lobby/core/link/SocketLine.h"
#include "platform/sys/Time.h"
#include "platform/user/User.h"

namespace bench {

class CountingOwner : public IClientSocketService {
public:
    int connected = -1;
    long packets = 0; // command and short packets alike
    BOOL OnSocketConnect(int error, ISocketLine*) override {
        connected = error;
        return TRUE;
    }
    BOOL OnSocketReadShort(DWORD, const void*, WORD, ISocketLine*) override {
        ++packets;
        return TRUE;
    }
    BOOL OnSocketRead(DWORD, const void*, WORD, ISocketLine*) override {
        ++packets;
        return TRUE;
    }
    BOOL OnSocketClose(ISocketLine*, int) override { return TRUE; }
};

// Runs the loop until the owner heard `packets` packets (or `connected` when packets < 0); false
// after 10 s. The caller keeps a thread timer running so that the wait wakes should no message come.
inline bool Pump(CountingOwner& owner, long packets) {
    MSG msg;
    const DWORD start = GetTickCount();
    while (packets < 0 ? owner.connected < 0 : owner.packets < packets) {
        if (GetTickCount() - start > 10000) {
            return false;
        }
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            return false;
        }
        DispatchMessage(&msg);
    }
    return true;
}

} // namespace bench
