#pragma once
// An owner of a link that records what it hears, for the link tests.

#include "lobby/core/link/LinkInterfaces.h"

#include <functional>
#include <string>
#include <vector>

namespace test::link {

struct Heard {
    enum Kind { CONNECT, SHORT, COMMAND, CLOSE } kind;
    DWORD value = 0; // error, command, command word or reason
    std::string payload;
    ISocketLine* link = nullptr;
};

class RecordingOwner : public IClientSocketService {
public:
    std::vector<Heard> heard;
    // Runs after each packet is recorded (a test may close the link from inside the callback).
    std::function<void(const Heard&)> onPacket;

    BOOL OnSocketConnect(int error, ISocketLine* link) override {
        heard.push_back({Heard::CONNECT, static_cast<DWORD>(error), {}, link});
        return TRUE;
    }
    BOOL OnSocketReadShort(DWORD command, const void* payload, WORD size, ISocketLine* link) override {
        return Packet(Heard::SHORT, command, payload, size, link);
    }
    BOOL OnSocketRead(DWORD command, const void* payload, WORD size, ISocketLine* link) override {
        return Packet(Heard::COMMAND, command, payload, size, link);
    }
    BOOL OnSocketClose(ISocketLine* link, int reason) override {
        heard.push_back({Heard::CLOSE, static_cast<DWORD>(reason), {}, link});
        return TRUE;
    }

    std::size_t Count(Heard::Kind kind) const {
        std::size_t n = 0;
        for (const auto& h : heard) {
            n += h.kind == kind ? 1 : 0;
        }
        return n;
    }

private:
    BOOL Packet(Heard::Kind kind, DWORD command, const void* payload, WORD size, ISocketLine* link) {
        heard.push_back({kind, command, std::string(static_cast<const char*>(payload), size), link});
        if (onPacket) {
            onPacket(heard.back());
        }
        return TRUE;
    }
};

// The payload byte j of the server's pattern packet i.
inline std::string Pattern(int i, std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t j = 0; j < size; ++j) {
        s[j] = static_cast<char>((i + static_cast<int>(j)) & 0xFF);
    }
    return s;
}

} // namespace test::link
