// The receive path of the link: header forms, check byte, unscrambling and the dispatch to an owner,
// fed in pieces, with an owner that sometimes closes the link from inside its callback.

#include "lobby/core/link/LinkStream.h"

#include <cstdint>
#include <cstring>

namespace {

class ClosingOwner : public IClientSocketService {
public:
    CLinkStream* stream = nullptr;
    unsigned closeAfter = 0;
    unsigned heard = 0;

    BOOL OnSocketConnect(int, ISocketLine*) override { return TRUE; }
    BOOL OnSocketReadShort(DWORD command, const void* payload, WORD size, ISocketLine*) override {
        return Heard(command, payload, size);
    }
    BOOL OnSocketRead(DWORD command, const void* payload, WORD size, ISocketLine*) override {
        return Heard(command, payload, size);
    }
    BOOL OnSocketClose(ISocketLine*, int) override { return TRUE; }

private:
    BOOL Heard(DWORD command, const void* payload, WORD size) {
        // Touch every byte handed over, so that a read past the body shows.
        volatile BYTE sum = static_cast<BYTE>(command);
        for (WORD i = 0; i < size; ++i) {
            sum = static_cast<BYTE>(sum + static_cast<const BYTE*>(payload)[i]);
        }
        if (++heard == closeAfter) {
            stream->Reset();
        }
        return TRUE;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // First byte: the role and how many packets until the owner closes; second: the piece size.
    const auto role = (data[0] & 0x80) != 0 ? CLinkCodec::ROLE_SERVER : CLinkCodec::ROLE_CLIENT;
    static CLinkStream* const streams[2] = {new CLinkStream(CLinkCodec::ROLE_CLIENT),
                                            new CLinkStream(CLinkCodec::ROLE_SERVER)};
    CLinkStream* const stream = streams[role == CLinkCodec::ROLE_SERVER ? 1 : 0];
    stream->Reset();
    ClosingOwner owner;
    owner.stream = stream;
    owner.closeAfter = data[0] & 0x0F;
    const std::size_t piece = data[1] == 0 ? size : data[1];
    data += 2;
    size -= 2;
    while (size > 0) {
        const std::size_t n = piece < size ? piece : size;
        const std::size_t room = stream->FreeSize();
        if (room == 0) {
            break;
        }
        const std::size_t take = n < room ? n : room;
        std::memcpy(stream->FreeSpace(), data, take);
        stream->Commit(take);
        data += take;
        size -= take;
        if (stream->Dispatch(&owner, nullptr) != 0) {
            stream->Reset(); // the link closes
        }
    }
    return 0;
}
